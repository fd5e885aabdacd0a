/*
 * Runs the natal form on the console, from filling it to saving the file. NatalDetailsForm chooses
 * between an existing file and a new person, then Run loops: edit one field, store and check its
 * text, bring dependent offsets up to date and act on the key that ended the edit. The drawing
 * methods show what form_ and problems_ hold, so both must be set before a field is drawn. A save
 * passes CheckAll, DetailsFromForm and AskToSave, in that order, before SaveNatalFile writes
 * anything.
 */
#include "siblings/rezazeva/natal_form_screen.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "astro/natal_file/coordinates.h"
#include "astro/natal_file/text_fields.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "public_holidays/public_holidays.h"
#include "siblings/common/base_names.h"
#include "siblings/common/file_texts.h"
#include "siblings/common/sibling_screen.h"
#include "siblings/rezazeva/atlas.h"
#include "siblings/rezazeva/natal_form.h"
#include "siblings/rezazeva/natal_writer.h"
#include "siblings/rezazeva/town_list.h"
#include "siblings/rezazeva/zone_fields.h"
#include "ui/colours.h"
#include "ui/confirm_box.h"
#include "ui/line_field_editor.h"
#include "ui/sounds.h"
#include "ui/texts.h"

namespace orbidex::rezazeva {

namespace {

using namespace orbidex::literals;

constexpr int kKeyHelpRow = 23;
// A note on the file read, or what the atlas could not do.
constexpr int kMessageRow = 22;
// Enough to choose from; the list says how many it shows.
constexpr std::size_t kMostTowns = 200;

struct Heading {
  int row;
  std::string_view text;
};

// Row 5 is free for this because the field table goes from row 4 to row 6; moving fields means
// keeping such a gap.
constexpr std::array<Heading, 1> kHeadings = {{
    {5, "Birth, in the local civil time of the birth place:"},
}};

// Built on the first call and kept, so the reference handed out stays valid.
const std::string& KeyHelp() {
  static const std::string text = std::string(" ENTER/") + std::string("↓"_cp) + " next  " +
                                  std::string("↑"_cp) +
                                  " previous  F2 atlas of towns  F3 compute and save  ESC leave";
  return text;
}

// The fields a town picked from the atlas fills, for each of the two places.
struct PlaceGroup {
  FormField place, latitude, longitude, zone, offset;
};
// Run searches this table by the place field, and these two fields are the only ones where F2
// opens the atlas.
constexpr std::array<PlaceGroup, 2> kPlaceGroups = {{
    {FormField::kBirthPlace, FormField::kBirthLatitude, FormField::kBirthLongitude,
     FormField::kBirthZone, FormField::kBirthOffset},
    {FormField::kUsePlace, FormField::kUseLatitude, FormField::kUseLongitude, FormField::kUseZone,
     FormField::kUseOffset},
}};

// Holds the form while it is open. The cursor's position is an index into order_, whereas texts
// and problems are indexed by the FormField value; the two kinds of index must not be mixed, since
// order_ can lack the base name.
class FormScreen {
 public:
  FormScreen(Shell& shell, NatalForm form, std::string note, const astro::ZoneDatabase& zones)
      : shell_(shell), form_(std::move(form)), note_(std::move(note)), zones_(zones) {
    // For an existing file the base name is left out, so the cursor visits 17 of the 18 fields.
    for (const FieldSpec& def : FormFields())
      if (def.field != FormField::kBaseName || form_.newPerson) order_.push_back(def.field);
    // A file's zone the database does not know is pointed out at once; its
    // offset stays as the file has it.
    if (!form_.newPerson)
      for (const FormField f : {FormField::kBirthZone, FormField::kUseZone})
        ProblemOf(f) = Check(f);
    // Taken from the form as it was filled: walking through an unchanged date, time or zone then
    // finds the same key and leaves the file's own offset alone.
    birthClockKey_ = BirthClockKey();
    useClockKey_ = UseClockKey();
  }

  FormOutcome Run();

 private:
  Console& screen() { return shell_.screen(); }
  std::string& ProblemOf(FormField f) { return problems_[static_cast<std::size_t>(f)]; }
  // Worked out from the current text at each call, so it follows a base name that is still being
  // typed.
  std::string FileName() const {
    return astro::NatalFileName(siblings::CanonicalBaseName(form_[FormField::kBaseName]));
  }

  std::string Check(FormField field);
  FieldNote Hint(FormField field);
  // The zone of a zone field's text, if the database has it.
  const astro::TimeZone* ZoneOf(FormField zoneField);
  // What the birth zone says of the birth's local time, and that time.
  BirthClock BirthClockNow(int& minuteOfDay);
  std::optional<astro::ZoneState> UseClockNow();
  // What the offsets depend on, as typed; an offset is decided again only
  // when that changed, so that passing through a field keeps a choice.
  std::string BirthClockKey() const;
  std::string UseClockKey() const;
  // After a field is taken: the offsets its zone decides.
  void Refresh(FormField field);
  void RefreshBirthOffset();
  void RefreshUseOffset();
  // F2 in a place field. The index of the field to go on with.
  std::size_t LookUpPlace(const PlaceGroup& group, std::size_t at);
  void Fill(const PlaceGroup& group, const AtlasTown& town);
  std::size_t IndexOf(FormField field) const;

  void DrawAll();
  void DrawField(FormField field);
  void DrawMessage(FormField field);
  void DrawMessageRow();
  void ShowStatus(std::string text);
  void ClearBottom();
  bool CheckAll();
  bool AskToSave();
  void ShowFailure(const std::string& message);

  Shell& shell_;
  NatalForm form_;
  std::string note_;
  // Takes the place of note_ on the message row while it is set. Run clears it after the next
  // edit, and the note shows again.
  std::string status_;
  ZoneCache zones_;
  // Empty until F2 first needs the atlas, then kept for later searches.
  std::optional<Atlas> atlas_;
  // The inputs for which each offset was last decided.
  std::string birthClockKey_;
  std::string useClockKey_;
  std::vector<FormField> order_;
  std::array<std::string, kFormFieldCount> problems_;
};

// Values are read into a scratch record and form_ is not changed, so a check can be repeated at
// any time. The result is only returned; the caller stores it in problems_.
std::string FormScreen::Check(FormField field) {
  if (field == FormField::kBaseName && form_.newPerson)
    return CheckNewBaseName(form_[field], shell_.os.files);
  astro::NatalDetails scratch;
  if (field == FormField::kBirthOffset) {
    int minute = 0;
    // The empty offset is dealt with before TakeField, which would only ask for an offset without
    // saying that the clocks skipped this time or showed it twice.
    const BirthClock clock = BirthClockNow(minute);
    // A time the clocks skipped or showed twice: the person chooses.
    if (clock.known() && clock.kind != astro::LocalKind::kUnique &&
        TrimBlanks(form_[field]).empty())
      return OffsetProblem(clock, minute);
    std::string problem = TakeField(field, form_[field], scratch);
    // A well-written offset can still contradict the zone at that date and time, and that counts
    // as a problem too.
    if (problem.empty() && !ZoneAllows(clock, scratch.birthUtcOffset))
      problem = OffsetProblem(clock, minute);
    return problem;
  }
  // The form of a zone name is judged first; the database is asked only about a name that passes.
  std::string problem = TakeField(field, form_[field], scratch);
  if (problem.empty() && (field == FormField::kBirthZone || field == FormField::kUseZone))
    problem = ZoneFieldProblem(form_[field], zones_);
  return problem;
}

// An empty problem does not prove a good text: when a new form is first drawn, nothing has been
// checked yet. For that reason the fields are read again here before a note is made from their
// values.
FieldNote FormScreen::Hint(FormField field) {
  const std::string_view hint = SpecOf(field).hint;
  if (field == FormField::kHolidayRegion) {
    const std::string_view code = TrimBlanks(form_[field]);
    return {code.empty() ? "none: no public holidays" : public_holidays::RegionName(code), false};
  }
  if (field == FormField::kBirthZone || field == FormField::kUseZone)
    return ZoneFieldNote(form_[field], zones_, hint);
  astro::NatalDetails scratch;
  if (field == FormField::kBirthOffset) {
    int minute = 0;
    const BirthClock clock = BirthClockNow(minute);
    if (clock.known() && TakeField(field, form_[field], scratch).empty())
      return {OffsetNote(clock, scratch.birthUtcOffset, TrimBlanks(form_[FormField::kBirthZone]),
                         minute),
              false};
  }
  // The note names the planner's month and year, so it appears only when both can be read; until
  // then the plain hint stands.
  if (field == FormField::kUseOffset)
    if (const auto state = UseClockNow())
      if (TakeField(FormField::kPlannerMonth, form_[FormField::kPlannerMonth], scratch).empty() &&
          TakeField(FormField::kPlannerYear, form_[FormField::kPlannerYear], scratch).empty())
        return {UseOffsetNote(*state, scratch.plannerMonth, scratch.plannerYear), false};
  return {std::string(hint), false};
}

// Null covers three cases: a badly written zone, an empty one and one the database does not have.
// The clock functions receive that null as it is.
const astro::TimeZone* FormScreen::ZoneOf(FormField zoneField) {
  astro::NatalDetails scratch;
  if (!TakeField(zoneField, form_[zoneField], scratch).empty()) return nullptr;
  const std::string& name =
      zoneField == FormField::kBirthZone ? scratch.birthZone : scratch.useZone;
  return name.empty() ? nullptr : zones_.Find(name);
}

// When date or time cannot be read, minuteOfDay keeps the caller's value, which is why callers
// start it at 0. A birth at 13:45 gives 13 * 60 + 45 = 825.
BirthClock FormScreen::BirthClockNow(int& minuteOfDay) {
  astro::NatalDetails d;
  if (!TakeField(FormField::kBirthDate, form_[FormField::kBirthDate], d).empty() ||
      !TakeField(FormField::kBirthTime, form_[FormField::kBirthTime], d).empty())
    return {};
  minuteOfDay = d.birthHour * 60 + d.birthMinute;
  return BirthClockOf(ZoneOf(FormField::kBirthZone), {d.birthYear, d.birthMonth, d.birthDay},
                      minuteOfDay);
}

std::optional<astro::ZoneState> FormScreen::UseClockNow() {
  astro::NatalDetails d;
  if (!TakeField(FormField::kPlannerMonth, form_[FormField::kPlannerMonth], d).empty() ||
      !TakeField(FormField::kPlannerYear, form_[FormField::kPlannerYear], d).empty())
    return std::nullopt;
  return UseZoneStart(ZoneOf(FormField::kUseZone), d.plannerMonth, d.plannerYear);
}

std::string FormScreen::BirthClockKey() const {
  std::string key;
  // The bar after each part keeps neighbouring texts from running together, as in
  // "Europe/Paris|1990-03-05|13:45|". Blanks at the ends make no difference, but the same date in
  // the other notation counts as a change.
  for (const FormField f : {FormField::kBirthZone, FormField::kBirthDate, FormField::kBirthTime})
    key += std::string(TrimBlanks(form_[f])) + "|";
  return key;
}

std::string FormScreen::UseClockKey() const {
  std::string key;
  for (const FormField f : {FormField::kUseZone, FormField::kPlannerMonth, FormField::kPlannerYear})
    key += std::string(TrimBlanks(form_[f])) + "|";
  return key;
}

void FormScreen::Refresh(FormField field) {
  if (field == FormField::kBirthDate || field == FormField::kBirthTime ||
      field == FormField::kBirthZone)
    RefreshBirthOffset();
  if (field == FormField::kUseZone || field == FormField::kPlannerMonth ||
      field == FormField::kPlannerYear)
    RefreshUseOffset();
}

void FormScreen::RefreshBirthOffset() {
  const std::string key = BirthClockKey();
  if (key == birthClockKey_) return;
  // Remembered even if no clock can be worked out yet. Completing the date or time changes the key
  // again, so the offset is still decided then.
  birthClockKey_ = key;
  int minute = 0;
  const BirthClock clock = BirthClockNow(minute);
  // Without a known clock there is nothing to decide by, and a typed offset stays.
  if (!clock.known()) return;
  // One offset is filled in; of two, the person chooses: an offset left
  // from another date or zone is no choice.
  form_[FormField::kBirthOffset] = OffsetToFill(clock);
  // The check comes before the drawing because DrawField also shows the message, which it takes
  // from problems_.
  ProblemOf(FormField::kBirthOffset) = Check(FormField::kBirthOffset);
  DrawField(FormField::kBirthOffset);
}

void FormScreen::RefreshUseOffset() {
  const std::string key = UseClockKey();
  if (key == useClockKey_) return;
  useClockKey_ = key;
  const auto state = UseClockNow();
  if (!state) return;
  // The zone state counts in seconds and the form in hours: 19800 / 3600.0 is 5.5. An integer
  // divisor would lose the half hour.
  form_[FormField::kUseOffset] = astro::FormatUtcOffset(state->utcOffset / 3600.0);
  ProblemOf(FormField::kUseOffset).clear();
  DrawField(FormField::kUseOffset);
}

// Gives the first field when the one asked for is not in the order. An offset, the only kind asked
// for here, is always in it.
std::size_t FormScreen::IndexOf(FormField field) const {
  for (std::size_t i = 0; i < order_.size(); ++i)
    if (order_[i] == field) return i;
  return 0;
}

void FormScreen::Fill(const PlaceGroup& group, const AtlasTown& town) {
  astro::NatalDetails scratch;
  // The birth members serve for both places: FieldText writes birth and use coordinates alike, so
  // only the target fields differ.
  scratch.birthLatitude = town.latitude;
  scratch.birthLongitude = town.longitude;
  form_[group.place] = PlaceTextOf(town, atlas_ && RegionTellsApart(*atlas_, town),
                                   static_cast<std::size_t>(SpecOf(group.place).width));
  form_[group.latitude] = FieldText(FormField::kBirthLatitude, scratch);
  form_[group.longitude] = FieldText(FormField::kBirthLongitude, scratch);
  form_[group.zone] = town.zone;
  // All four texts are in place before the first check, so none is judged beside an old neighbour.
  for (const FormField f : {group.place, group.latitude, group.longitude, group.zone})
    ProblemOf(f) = Check(f);
  // The place of use's country and region choose its public holidays.
  if (group.place == FormField::kUsePlace) {
    // Picking a town replaces a region typed earlier, and the field becomes empty if the town's
    // place has none.
    form_[FormField::kHolidayRegion] =
        public_holidays::RegionOfPlace(town.countryCode, town.region);
    ProblemOf(FormField::kHolidayRegion).clear();
  }
  // Comes last because the offset depends on the new zone. If zone and date or planner month are
  // as before, the key is unchanged and the offset stays.
  Refresh(group.zone);
}

// Each way out without a town returns the same index, so the cursor stays on the place field with
// its text kept.
std::size_t FormScreen::LookUpPlace(const PlaceGroup& group, std::size_t at) {
  const std::string typed(TrimBlanks(form_[group.place]));
  if (typed.empty()) {
    AlarmSound(shell_);
    ShowStatus("Type the start of the town's name, then press F2 for the atlas.");
    return at;
  }
  // The atlas is moved into the member only after loading has worked, so a failed load is tried
  // again at the next F2.
  if (!atlas_) {
    Atlas atlas;
    std::string message;
    if (!LoadAtlas(shell_.os.files, atlas, message)) {
      AlarmSound(shell_);
      ShowStatus(message);
      return at;
    }
    atlas_ = std::move(atlas);
  }
  // One more than shown tells whether there are more.
  std::vector<const AtlasTown*> towns = FindTowns(*atlas_, typed, kMostTowns + 1);
  // With exactly 200 matches nothing is dropped and more is false; the 201st match only proves
  // that the list was cut and is removed again.
  const bool more = towns.size() > kMostTowns;
  if (more) towns.pop_back();
  if (towns.empty()) {
    AlarmSound(shell_);
    // The typed name is cut to 20 characters to leave room for the advice after it on the one
    // message row.
    ShowStatus("The atlas has no \"" + typed.substr(0, 20) +
               "\": type latitude, longitude and zone.");
    return at;
  }
  ClickSound(shell_);
  const AtlasTown* town = PickTown(shell_, towns, typed, more);
  if (town) Fill(group, *town);
  // Needed with or without a choice, to put the form back after the town list.
  DrawAll();
  // With the place, its coordinates and zone filled in, the offset is next.
  return town ? IndexOf(group.offset) : at;
}

// Paints the whole page from the members alone, so it can be called whenever something else has
// covered the form.
void FormScreen::DrawAll() {
  SelectColours(shell_, ColourRole::kPageEmphasis);
  screen().ResetScrollArea();
  screen().ClearScreen();
  screen().ShowCursor(false);
  siblings::DrawKeyBar(shell_, "F3  save   ESC  leave without saving");
  siblings::DrawTitleBar(
      shell_, form_.newPerson ? std::string(" Natal details of a new person. ")
                              : " Natal details of a person.  Editing file: " + FileName() + " ");
  DrawMessageRow();
  SelectColours(shell_, ColourRole::kPage);
  for (const Heading& heading : kHeadings)
    screen().WriteAt(heading.row, kLabelColumn, heading.text);
  // Goes through all fields and not order_, so the name of an existing file is shown although the
  // cursor never stops there.
  for (const FieldSpec& def : FormFields()) DrawField(def.field);
  siblings::DrawKeyHelp(shell_, kKeyHelpRow, KeyHelp());
}

void FormScreen::DrawField(FormField field) {
  const FieldSpec& def = SpecOf(field);
  SelectColours(shell_, ColourRole::kPageEmphasis);
  screen().WriteAt(def.row, kLabelColumn, FitText(def.label, kFieldColumn - kLabelColumn));
  if (field == FormField::kBaseName && !form_.newPerson) {
    // The file being edited keeps its name.
    screen().WriteAt(def.row, kFieldColumn, FileName());
    // A fixed file name is not edited and so gets neither input colours nor a message.
    return;
  }
  SelectColours(shell_, ColourRole::kAccent);
  screen().WriteAt(def.row, kFieldColumn,
                   FitText(form_[field], static_cast<std::size_t>(def.width)));
  DrawMessage(field);
}

// The check message in the attention colours where the hint stands, or the
// hint again once the text is right.
void FormScreen::DrawMessage(FormField field) {
  const FieldSpec& def = SpecOf(field);
  const std::string& problem = ProblemOf(field);
  SelectColours(shell_, ColourRole::kPageEmphasis);
  // Also sets the position: the Write calls below go on from here, at the message column. Nothing
  // may be written in between.
  screen().WriteAt(def.row, MessageColumn(field) - 1, " ");
  const auto width = static_cast<std::size_t>(MessageWidth(field));
  if (problem.empty()) {
    const FieldNote note = Hint(field);
    SelectColours(shell_, note.attention ? ColourRole::kAttention : ColourRole::kPage);
    screen().Write(FitText(note.text, width));
  } else {
    SelectColours(shell_, ColourRole::kAttention);
    screen().Write(problem.substr(0, width));
    SelectColours(shell_, ColourRole::kPageEmphasis);
    // The rest of the room is blanked in page colours, so a longer message from before leaves no
    // tail and the attention colour ends with the words.
    if (problem.size() < width) screen().Write(std::string(width - problem.size(), ' '));
  }
}

void FormScreen::DrawMessageRow() {
  SelectColours(shell_, ColourRole::kPageEmphasis);
  // Cleared even when there is nothing to show, which is how an old status disappears.
  screen().ClearRows(kMessageRow, kMessageRow);
  const std::string& text = status_.empty() ? note_ : status_;
  if (text.empty()) return;
  SelectColours(shell_, ColourRole::kAttention);
  screen().WriteAt(kMessageRow, kLabelColumn, FitText(text, kColumns - kLabelColumn));
}

void FormScreen::ShowStatus(std::string text) {
  status_ = " " + std::move(text) + " ";
  DrawMessageRow();
}

void FormScreen::ClearBottom() {
  SelectColours(shell_, ColourRole::kPageEmphasis);
  // This takes the key help away too, so whoever calls it has to draw that again when the form
  // goes on.
  screen().ClearRows(kMessageRow, kRows);
}

// Every field's check at once; the cursor goes to the first wrong one.
bool FormScreen::CheckAll() {
  bool allRight = true;
  // Does not stop at the first wrong text, so the person sees every message in one go.
  for (const FormField field : order_) {
    ProblemOf(field) = Check(field);
    DrawMessage(field);
    allRight = allRight && ProblemOf(field).empty();
  }
  return allRight;
}

bool FormScreen::AskToSave() {
  ClearBottom();
  // form_.read is the file's stamp from when the form was opened. A different stamp now only
  // brings up a warning; ENTER still saves over the other version.
  SelectColours(shell_, ColourRole::kAttention);
  // Beside the confirmation box, which covers the middle of the rows.
  if (StampOf(shell_.os.files, FileName()) != form_.read)
    screen().WriteAt(kMessageRow, 51, " Another run saved it since. ");
  screen().WriteAt(23, kLabelColumn, " Save " + FileName() + "? ");
  SelectColours(shell_, ColourRole::kPage);
  screen().WriteAt(23, 52, "ENTER  compute and save");
  screen().WriteAt(24, 52, "ESC    back to the form");
  const bool yes = ConfirmBox(shell_);
  ClearBottom();
  siblings::DrawKeyHelp(shell_, kKeyHelpRow, KeyHelp());
  return yes;
}

void FormScreen::ShowFailure(const std::string& message) {
  // The form is drawn again first because the busy banner was shown over it during the save.
  DrawAll();
  ClearBottom();
  SelectColours(shell_, ColourRole::kAttention);
  screen().WriteAt(kMessageRow, kLabelColumn, " " + message.substr(0, kColumns - 4) + " ");
  screen().WriteAt(24, kLabelColumn, " Press any key to go back to the form. ");
  screen().ShowCursor(false);
  AlarmSound(shell_);
  // Keys typed during the save are dropped; one of them would otherwise dismiss the message before
  // it could be read.
  shell_.keys().DiscardWaiting();
  shell_.keys().WaitKey();
  ClearBottom();
  siblings::DrawKeyHelp(shell_, kKeyHelpRow, KeyHelp());
}

FormOutcome FormScreen::Run() {
  DrawAll();
  std::size_t at = 0;
  // A field opens at its start; reopened after a key the form does not
  // know, the cursor goes on where the person was typing.
  std::size_t cursor = 1;
  bool goOn = false;
  for (;;) {
    if (!goOn) cursor = 1;
    goOn = false;
    const FormField field = order_[at];
    const FieldSpec& def = SpecOf(field);
    screen().Locate(def.row, kFieldColumn);
    std::string key;
    std::string text = LineFieldEdit(shell_, form_[field], def.width, key, &cursor);
    // Handled before the text is stored: ESC gives up the whole form at once, without a question.
    if (key == KeyEsc) {
      AttentionBeep(shell_);
      return FormOutcome::kLeft;
    }
    // Cleared before the key is acted on, so a status raised by this key is not wiped straight
    // away.
    if (!status_.empty()) {
      status_.clear();
      DrawMessageRow();
    }
    form_[field] = std::move(text);
    ProblemOf(field) = Check(field);
    // The file name is shown as it will be written.
    if (field == FormField::kBaseName && ProblemOf(field).empty()) {
      // Only a valid name is rewritten; a wrong one stays as typed so that it can be corrected.
      form_[field] = siblings::CanonicalBaseName(form_[field]);
      DrawField(field);
    }
    if (shell_.state.ColourChanged || shell_.state.SoundChanged) {
      // F9 or F10 while the field was open: the new palette and indicators.
      shell_.state.ColourChanged = false;
      // Both flags are reset before the redraw. Left set, they would cause a full redraw after
      // every edit.
      shell_.state.SoundChanged = false;
      DrawAll();
    } else {
      DrawMessage(field);
    }

    if (key == KeyF2) {
      const auto group = std::find_if(kPlaceGroups.begin(), kPlaceGroups.end(),
                                      [&](const PlaceGroup& g) { return g.place == field; });
      if (group == kPlaceGroups.end()) {
        AlarmSound(shell_);
        goOn = true;
      } else {
        // A successful lookup moves on to the offset of the same place. A wrong text does not hold
        // the cursor here, as it would with ENTER.
        at = LookUpPlace(*group, at);
      }
      continue;
    }
    const bool forward = key == KeyEnter || key == KeyDown || key == KeyTab;
    if (forward) Refresh(field);
    if (forward) {
      if (!ProblemOf(field).empty()) {
        AlarmSound(shell_);
        continue;
      }
      if (at + 1 < order_.size()) {
        ClickSound(shell_);
        ++at;
        continue;
      }
      // On the last field only ENTER leads on to saving; DOWN and TAB just beep, so nobody starts
      // a save by walking down the form.
      if (key != KeyEnter) {
        AttentionBeep(shell_);
        continue;
      }
    } else if (key == KeyUp) {
      // Going back is allowed with a wrong text; its message stays shown.
      if (at == 0) {
        AttentionBeep(shell_);
      } else {
        ClickSound(shell_);
        --at;
      }
      continue;
    } else if (key != KeyF3) {
      AlarmSound(shell_);
      goOn = true;
      continue;
    }

    // F3, or ENTER on the last field.
    astro::NatalDetails details;
    // CheckAll runs first so that all messages are up to date. DetailsFromForm then runs only on a
    // form without problems, and a result that holds a value means a field was refused.
    if (!CheckAll() || DetailsFromForm(form_, shell_.os.files, details)) {
      AlarmSound(shell_);
      // Goes by visiting order, so the cursor lands on the topmost wrong field. If none is marked,
      // it stays where it is.
      for (std::size_t i = 0; i < order_.size(); ++i)
        if (!ProblemOf(order_[i]).empty()) {
          at = i;
          break;
        }
      continue;
    }
    // Saying no keeps every text and returns to the same field.
    if (!AskToSave()) continue;
    ShowBusyBanner(shell_);
    std::string message;
    if (SaveNatalFile(shell_.os.files, details, message)) {
      // The shell wrote PLANNERS with the request for a new person; the next
      // steps must find the person just entered there.
      if (form_.newPerson) shell_.os.files.ReplaceFile("PLANNERS", details.baseName + "\r\n");
      AttentionBeep(shell_);
      return FormOutcome::kSaved;
    }
    // The form is kept after a failed save, so the person can change something or simply press F3
    // again.
    ShowFailure(message);
  }
}

}  // namespace

// An existing file is opened only under a well-formed name that is not a directory. Any other case
// becomes a new person's form, with the given name already in the field to be accepted or
// corrected.
FormOutcome NatalDetailsForm(Shell& shell, std::string_view tailRest,
                             const astro::ZoneDatabase& zones) {
  const std::string base = siblings::CanonicalBaseName(tailRest);
  const std::string fileName = astro::NatalFileName(base);
  const DosFiles& files = shell.os.files;
  std::string note;
  NatalForm form;
  if (!base.empty() && siblings::BaseNameProblem(base).empty() && files.Exists(fileName) &&
      !files.IsDirectory(fileName)) {
    std::string bytes;
    // The stamp is taken before the reading. If another run saves in between, the stamps differ
    // later and AskToSave warns; taken afterwards, it would hide that save.
    const FileStamp read = StampOf(files, fileName);
    const int error = siblings::ReadWholeFile(files, fileName, bytes, siblings::kNatalFileLimit);
    std::string problem;
    // After a read error the bytes are ignored, even if some arrived: an empty view makes
    // FormFromFileBytes clear every field but the base name.
    form =
        FormFromFileBytes(base, error == 0 ? std::string_view(bytes) : std::string_view(), problem);
    form.read = read;
    // The read error goes first, because the empty view also makes the parser complain, and its
    // message would hide the real cause.
    if (error != 0)
      note = " " + fileName + " cannot be read (" + siblings::ErrorText(error) +
             "): fill in every field. ";
    else if (!problem.empty())
      note = " " + fileName + " could not be read whole: fill in the empty fields and save. ";
  } else {
    form = NewPersonForm(base, shell.os.clock.Today());
  }
  FormScreen screen(shell, std::move(form), std::move(note), zones);
  return screen.Run();
}

}  // namespace orbidex::rezazeva
