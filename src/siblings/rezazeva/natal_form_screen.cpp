#include "siblings/rezazeva/natal_form_screen.h"

#include <vector>

#include "holidays/line_field_editor.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "siblings/common/base_names.h"
#include "siblings/common/file_texts.h"
#include "siblings/common/sibling_screen.h"
#include "siblings/rezazeva/natal_form.h"
#include "siblings/rezazeva/natal_writer.h"
#include "ui/colours.h"
#include "ui/confirm_box.h"
#include "ui/sounds.h"
#include "ui/texts.h"

namespace orbidex::rezazeva {

namespace {

using namespace orbidex::literals;

constexpr int kNoteRow = 3;
constexpr int kKeyHelpRow = 23;
constexpr int kMessageRow = 22;

struct Heading {
  int row;
  std::string_view text;
};

constexpr std::array<Heading, 3> kHeadings = {{
    {6, "Birth, in the local civil time of the birth place:"},
    {13, "Where the planner will be used; its times are given at this UTC offset:"},
    {18, "The planner:"},
}};

const std::string& KeyHelp() {
  static const std::string text = std::string(" ENTER/") + std::string("↓"_cp) + " next field    " +
                                  std::string("↑"_cp) +
                                  " previous field    F3  compute and save    ESC  leave";
  return text;
}

class FormScreen {
 public:
  FormScreen(Shell& shell, NatalForm form, std::string note)
      : shell_(shell), form_(std::move(form)), note_(std::move(note)) {
    for (const FieldSpec& def : FormFields())
      if (def.field != FormField::BaseName || form_.newPerson) order_.push_back(def.field);
  }

  FormOutcome Run();

 private:
  Console& screen() { return shell_.screen(); }
  std::string& ProblemOf(FormField f) { return problems_[static_cast<std::size_t>(f)]; }
  std::string FileName() const {
    return astro::NatalFileName(siblings::CanonicalBaseName(form_[FormField::BaseName]));
  }

  std::string Check(FormField field) const {
    if (field == FormField::BaseName && form_.newPerson)
      return CheckNewBaseName(form_[field], shell_.os.files);
    astro::NatalDetails scratch;
    return TakeField(field, form_[field], scratch);
  }

  void DrawAll();
  void DrawField(FormField field);
  void DrawMessage(FormField field);
  void ClearBottom();
  bool CheckAll();
  bool AskToSave();
  void ShowFailure(const std::string& message);

  Shell& shell_;
  NatalForm form_;
  std::string note_;
  std::vector<FormField> order_;
  std::array<std::string, kFormFieldCount> problems_;
};

void FormScreen::DrawAll() {
  SelectColours(shell_, ColourRole::PageEmphasis);
  screen().ResetScrollArea();
  screen().ClearScreen();
  screen().ShowCursor(false);
  siblings::DrawKeyBar(shell_, "F3  save   ESC  leave without saving");
  siblings::DrawTitleBar(
      shell_, form_.newPerson ? std::string(" Natal details of a new person. ")
                              : " Natal details of a person.  Editing file: " + FileName() + " ");
  SelectColours(shell_, ColourRole::Attention);
  if (!note_.empty()) screen().WriteAt(kNoteRow, kLabelColumn, note_);
  SelectColours(shell_, ColourRole::Page);
  for (const Heading& heading : kHeadings)
    screen().WriteAt(heading.row, kLabelColumn, heading.text);
  for (const FieldSpec& def : FormFields()) DrawField(def.field);
  siblings::DrawKeyHelp(shell_, kKeyHelpRow, KeyHelp());
}

void FormScreen::DrawField(FormField field) {
  const FieldSpec& def = SpecOf(field);
  SelectColours(shell_, ColourRole::PageEmphasis);
  screen().WriteAt(def.row, kLabelColumn, FitText(def.label, kFieldColumn - kLabelColumn));
  if (field == FormField::BaseName && !form_.newPerson) {
    // The file being edited keeps its name.
    screen().WriteAt(def.row, kFieldColumn, FileName());
    return;
  }
  SelectColours(shell_, ColourRole::Accent);
  screen().WriteAt(def.row, kFieldColumn,
                   FitText(form_[field], static_cast<std::size_t>(def.width)));
  DrawMessage(field);
}

// The check message in the attention colours where the hint stands, or the
// hint again once the text is right.
void FormScreen::DrawMessage(FormField field) {
  const FieldSpec& def = SpecOf(field);
  const std::string& problem = ProblemOf(field);
  SelectColours(shell_, ColourRole::PageEmphasis);
  screen().WriteAt(def.row, MessageColumn(field) - 1, " ");
  const auto width = static_cast<std::size_t>(MessageWidth(field));
  if (problem.empty()) {
    SelectColours(shell_, ColourRole::Page);
    screen().Write(FitText(def.hint, width));
  } else {
    SelectColours(shell_, ColourRole::Attention);
    screen().Write(problem.substr(0, width));
    SelectColours(shell_, ColourRole::PageEmphasis);
    if (problem.size() < width) screen().Write(std::string(width - problem.size(), ' '));
  }
}

void FormScreen::ClearBottom() {
  SelectColours(shell_, ColourRole::PageEmphasis);
  screen().ClearRows(kMessageRow, kRows);
}

// Every field's check at once; the cursor goes to the first wrong one.
bool FormScreen::CheckAll() {
  bool allRight = true;
  for (const FormField field : order_) {
    ProblemOf(field) = Check(field);
    DrawMessage(field);
    allRight = allRight && ProblemOf(field).empty();
  }
  return allRight;
}

bool FormScreen::AskToSave() {
  ClearBottom();
  SelectColours(shell_, ColourRole::Attention);
  screen().WriteAt(23, kLabelColumn, " Save " + FileName() + "? ");
  SelectColours(shell_, ColourRole::Page);
  screen().WriteAt(23, 52, "ENTER  compute and save");
  screen().WriteAt(24, 52, "ESC    back to the form");
  const bool yes = ConfirmBox(shell_);
  ClearBottom();
  siblings::DrawKeyHelp(shell_, kKeyHelpRow, KeyHelp());
  return yes;
}

void FormScreen::ShowFailure(const std::string& message) {
  DrawAll();
  ClearBottom();
  SelectColours(shell_, ColourRole::Attention);
  screen().WriteAt(kMessageRow, kLabelColumn, " " + message.substr(0, kColumns - 4) + " ");
  screen().WriteAt(24, kLabelColumn, " Press any key to go back to the form. ");
  screen().ShowCursor(false);
  AlarmSound(shell_);
  shell_.keys().DiscardWaiting();
  shell_.keys().WaitKey();
  ClearBottom();
  siblings::DrawKeyHelp(shell_, kKeyHelpRow, KeyHelp());
}

FormOutcome FormScreen::Run() {
  DrawAll();
  std::size_t at = 0;
  for (;;) {
    const FormField field = order_[at];
    const FieldSpec& def = SpecOf(field);
    screen().Locate(def.row, kFieldColumn);
    std::string key;
    std::string text = LineFieldEdit(shell_, form_[field], def.width, key);
    if (key == KeyEsc) {
      AttentionBeep(shell_);
      return FormOutcome::Left;
    }
    form_[field] = std::move(text);
    ProblemOf(field) = Check(field);
    // The file name is shown as it will be written.
    if (field == FormField::BaseName && ProblemOf(field).empty()) {
      form_[field] = siblings::CanonicalBaseName(form_[field]);
      DrawField(field);
    }
    if (shell_.state.ColourChanged || shell_.state.SoundChanged) {
      // F9 or F10 while the field was open: the new palette and indicators.
      shell_.state.ColourChanged = false;
      shell_.state.SoundChanged = false;
      DrawAll();
    } else {
      DrawMessage(field);
    }

    const bool forward = key == KeyEnter || key == KeyDown || key == KeyTab;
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
      continue;
    }

    // F3, or ENTER on the last field.
    astro::NatalDetails details;
    if (!CheckAll() || DetailsFromForm(form_, shell_.os.files, details)) {
      AlarmSound(shell_);
      for (std::size_t i = 0; i < order_.size(); ++i)
        if (!ProblemOf(order_[i]).empty()) {
          at = i;
          break;
        }
      continue;
    }
    if (!AskToSave()) continue;
    ShowBusyBanner(shell_);
    std::string message;
    if (SaveNatalFile(shell_.os.files, details, message)) {
      // The shell wrote PLANNERS with the request for a new person; the next
      // steps must find the person just entered there.
      if (form_.newPerson) shell_.os.files.ReplaceFile("PLANNERS", details.baseName + "\r\n");
      AttentionBeep(shell_);
      return FormOutcome::Saved;
    }
    ShowFailure(message);
  }
}

}  // namespace

FormOutcome NatalDetailsForm(Shell& shell, std::string_view tailRest) {
  const std::string base = siblings::CanonicalBaseName(tailRest);
  const std::string fileName = astro::NatalFileName(base);
  const DosFiles& files = shell.os.files;
  std::string note;
  NatalForm form;
  if (!base.empty() && siblings::BaseNameProblem(base).empty() && files.Exists(fileName) &&
      !files.IsDirectory(fileName)) {
    std::string bytes;
    const int error = siblings::ReadWholeFile(files, fileName, bytes, siblings::kNatalFileLimit);
    std::string problem;
    form =
        FormFromFileBytes(base, error == 0 ? std::string_view(bytes) : std::string_view(), problem);
    if (error != 0)
      note = " " + fileName + " cannot be read (" + siblings::ErrorText(error) +
             "): fill in every field. ";
    else if (!problem.empty())
      note = " " + fileName + " could not be read whole: fill in the empty fields and save. ";
  } else {
    form = NewPersonForm(base, shell.os.clock.Today());
  }
  FormScreen screen(shell, std::move(form), std::move(note));
  return screen.Run();
}

}  // namespace orbidex::rezazeva
