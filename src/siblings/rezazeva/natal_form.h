// The fields of the natal-details form: where each stands, how its text is
// read and checked, and how a value is shown. Nothing here touches the
// screen, so every rule can be tried on its own.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "astro/natal_file/natal_file.h"
#include "platform/clock.h"
#include "platform/dos_files.h"
#include "platform/file_stamp.h"

namespace orbidex::rezazeva {

// In screen order. A place comes before its coordinates and its zone (and
// the place of use before its holiday region), so that the atlas fills them
// in, and a zone before the offset it decides.
enum class FormField : int {
  kName,
  kBaseName,
  kBirthDate,
  kBirthTime,
  kBirthPlace,
  kBirthLatitude,
  kBirthLongitude,
  kBirthZone,
  kBirthOffset,
  kUsePlace,
  kUseLatitude,
  kUseLongitude,
  kUseZone,
  kUseOffset,
  kHolidayRegion,
  kPlannerSize,
  kPlannerMonth,
  kPlannerYear,
};
inline constexpr int kFormFieldCount = 18;

struct FieldSpec {
  FormField field;
  std::string_view label;  // at column 2
  int row;
  int width;              // the field starts at kFieldColumn
  std::string_view hint;  // beside the field while its text is right
};

inline constexpr int kLabelColumn = 2;
inline constexpr int kFieldColumn = 20;

// In screen order, which is also the order the cursor walks.
const std::array<FieldSpec, kFormFieldCount>& FormFields();
const FieldSpec& SpecOf(FormField field);
// Where a field's hint or check message starts, and how much room it has.
int MessageColumn(FormField field);
int MessageWidth(FormField field);

// The texts of the form, one per field, as typed.
struct NatalForm {
  std::array<std::string, kFormFieldCount> texts;
  // A new person is asked for the base name; an existing file keeps its own.
  bool newPerson = true;
  // The natal file as it was when the form was filled from it (none for a
  // new person), so that a save can tell another run's save meanwhile.
  FileStamp read;
  std::string& operator[](FormField f) { return texts[static_cast<std::size_t>(f)]; }
  const std::string& operator[](FormField f) const { return texts[static_cast<std::size_t>(f)]; }
};

// Reads and checks one field's text. On success stores the value in details
// and gives ""; otherwise gives the message shown beside the field (it fits
// MessageWidth) and leaves details as they were. The base name is checked
// only for its form here; CheckNewBaseName adds the rule for a new file. A
// zone is checked only for its form too; whether the database knows it, and
// what it says of the offsets, is zone_fields.h.
std::string TakeField(FormField field, std::string_view text, astro::NatalDetails& details);

// The rule for a new person's base name: 1 to 8 characters valid in an 8.3
// file name, and no natal file of that name yet.
std::string CheckNewBaseName(std::string_view text, const DosFiles& files);

// The text a field shows for a value (what TakeField reads back to it).
std::string FieldText(FormField field, const astro::NatalDetails& details);

// A new person's form: empty, but for a booklet planner of next month.
NatalForm NewPersonForm(std::string_view baseName, const CalendarDate& today);
// The form of an existing file, every field from details.
NatalForm FormFromDetails(const astro::NatalDetails& details);

struct FormProblem {
  FormField field;
  std::string message;
};

// All fields in screen order into details (baseName included); the first
// field that is wrong, if any.
std::optional<FormProblem> DetailsFromForm(const NatalForm& form, const DosFiles& files,
                                           astro::NatalDetails& details);

// The form for what an existing natal file holds. A file that cannot be read
// whole keeps the fields before its first wrong line and leaves the others
// empty, so the user fills in only what is missing; problem then says why.
NatalForm FormFromFileBytes(std::string_view baseName, std::string_view bytes,
                            std::string& problem);

}  // namespace orbidex::rezazeva
