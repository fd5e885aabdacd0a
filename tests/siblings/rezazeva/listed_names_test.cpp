// Whatever the shell's pickers list, the sibling programs load: the shell
// and the siblings share one rule for a base name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "astro/natal_chart.h"
#include "natal/natal_directory.h"
#include "platform/dos_files.h"
#include "platform/dos_names.h"
#include "platform/keys.h"
#include "siblings/common/base_names.h"
#include "siblings/dovoziri/planet_locations.h"
#include "siblings/rezazeva/natal_form_screen.h"
#include "siblings/rezazeva/sample_persons.h"
#include "support/headless.h"
#include "ui/texts.h"

namespace orbidex {
namespace {

using test::HeadlessShell;

// The count is zeroed first so that the loop reads only what this scan leaves behind. Entries run
// from 1 to the count inclusive, and trailing blanks go, so the names compare equal to plain base
// names.
std::set<std::string> Listed(Shell& shell) {
  shell.fileNames.count = 0;
  ScanNatalDirectory(shell, "*.NAT");
  std::set<std::string> names;
  for (int i = 1; i <= shell.fileNames.count; ++i)
    names.insert(TrimRight(shell.fileNames.names[static_cast<std::size_t>(i)]));
  return names;
}

TEST(ListedNatalFiles, AreTheOnesTheSiblingsLoad) {
  HeadlessShell hs;
  hs.StartLikeTheShell();
  astro::NatalChart chart;
  std::string error;
  const astro::NatalDetails person = rezazeva::SamplePersons().front();
  ASSERT_TRUE(astro::ComputeNatalChart(person, chart, error)) << error;
  const std::string bytes = astro::WriteNatalFile(person, chart);
  // Each file gets the same valid bytes, so only its name can decide whether it is listed.
  for (const char* name : {"A;B.NAT", "A+B.NAT", "A=B.NAT", "A[B].NAT", "A,B.NAT", "CON.NAT",
                           "A$B.NAT", "a~1.nat", "{X}.NAT"})
    hs.dir.Write(name, bytes);

  const std::set<std::string> listed = Listed(*hs.shell);
  // Six of the nine names must be missing here. The lower-case a~1.nat is expected as A~1, without
  // its extension.
  EXPECT_EQ(listed, (std::set<std::string>{"A$B", "A~1", "{X}"}));
  for (const std::string& base : listed) {
    SCOPED_TRACE(base);
    astro::NatalDetails details;
    astro::NatalChart loaded;
    std::string reason;
    EXPECT_TRUE(dovoziri::LoadPerson(hs.platform->files, base, details, loaded, reason)) << reason;
    // The ESC has to be queued before the call, because the form reads its keys from the script
    // while it runs.
    hs.script().Type(KeyEsc);
    rezazeva::NatalDetailsForm(*hs.shell, FitText(base, 8), astro::ZoneDatabase());
    const std::string editing = " Natal details of a person.  Editing file: " + base + ".NAT ";
    EXPECT_EQ(hs.screen().Text(2, 1, static_cast<int>(editing.size())), editing);
  }
}

// Every one-character difference, the same answer on both sides.
TEST(ListedNatalFiles, ListingAndSiblingsAgreeOnEveryCharacter) {
  HeadlessShell hs;
  for (int c = 0x21; c <= 0xFF; ++c) {
    if (c == '.' || c == '/') continue;  // no host name can hold them as a character
    hs.dir.Write("A" + std::string(1, static_cast<char>(c)) + ".NAT", "Someone\r\n");
  }
  const std::set<std::string> listed = Listed(*hs.shell);
  for (int c = 0x21; c <= 0xFF; ++c) {
    if (c == '.' || c == '/') continue;
    // The listing gives names in capitals, so the lookup folds the character too: the files for
    // 'a' and 'A' both answer for the base name AA.
    const std::string base =
        "A" + std::string(1, static_cast<char>(DosUpper(static_cast<char>(c))));
    EXPECT_EQ(listed.count(base) == 1, siblings::BaseNameProblem(base).empty()) << "byte " << c;
  }
  // Two fixed answers, since the loop would also pass if both sides took every name or refused
  // every name.
  EXPECT_EQ(listed.count("A$"), 1u);
  EXPECT_EQ(listed.count("A;"), 0u);
}

}  // namespace
}  // namespace orbidex
