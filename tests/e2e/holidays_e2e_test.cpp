// The holiday editor in a real terminal: the question about past years, an
// edit, a find, a swap, a new date with an accented title, a sort and the
// save with its backup.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "shell_screens.h"
#include "support/files.h"
#include "terminal_harness.h"

namespace orbidex::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kOtherTitle = Blanks(11) + "Other functions " + Blanks(11);
constexpr int kEditorItemRow = 14;  // item 6, rows counted from 9

// Keys the harness has no name for, as xterm sends them.
constexpr std::string_view kF3 = "\x1bOR";
constexpr std::string_view kF4 = "\x1bOS";
constexpr std::string_view kF5 = "\x1b[15~";
constexpr std::string_view kF6 = "\x1b[17~";
constexpr std::string_view kCtrlEnd = "\x1b[1;5F";

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A field editor waiting for the first key of the field at row, column.
ScreenCondition FieldAt(int row, int column) {
  return [=](const TerminalSession& s) {
    const Cursor c = s.CursorState();
    return c.visible && c.row == row && c.column == column;
  };
}

ScreenCondition DateField() { return FieldAt(5, 9); }
ScreenCondition Line1Field() { return FieldAt(9, 11); }
ScreenCondition Line2Field() { return FieldAt(13, 11); }

const char* const kWeekdays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};

TEST(HolidaysE2e, EditFindSwapSortAndSaveWithABackup) {
  using namespace std::chrono;
  const year_month_day today{floor<days>(system_clock::now())};
  const int thisYear = static_cast<int>(today.year());
  const year next = today.year() + years{1};
  const std::string yy = std::to_string(static_cast<int>(next) % 100 + 100).substr(1);

  TempPackageDir package;
  const std::string original = "991225,Christmas 1999\r\n" + yy + "0101,New Year's Day\r\n" + yy +
                               "0704,Independence Day\r\n" + yy +
                               "1225,Xmas/Christmas Day\r\n"
                               "999999,null\r\n";
  WriteFile(package / "HOLIDAYS.DAT", original);
  fs::remove(package / "HOLIDAYS.BAK");

  std::unique_ptr<TerminalSession> session;
  ASSERT_TRUE(StartAtMainMenu(session, package));
  TerminalSession& term = *session;
  ASSERT_TRUE(OpenSubmenu(term, '4', kOtherTitle));
  term.Send("6");
  ASSERT_TRUE(term.WaitFor(MarkerAt(kEditorItemRow), "item 6"));
  term.Press(Key::Enter);

  // 1999 is a past year: drop it.
  ASSERT_TRUE(term.WaitFor(ScreenContains("The holidays file contains dates for years prior to " +
                                          std::to_string(thisYear) + "."),
                           "the question about past years"));
  ASSERT_TRUE(term.WaitFor(ScreenContains("Do you want these deleted?  (y/n) ==> "), "the prompt"));
  term.Send("y");
  term.Press(Key::Enter);

  // The editor starts on the last entry, its weekday as the calendar has it.
  const weekday christmas{sys_days{next / December / 25}};
  ASSERT_TRUE(
      term.WaitFor(AllOf({ShowsAt(2, 1, " Holiday date and title file editor."),
                          ShowsAt(9, 11, "Christmas Day"), ShowsAt(13, 11, "Xmas"), DateField()}),
                   "the editor on Christmas"));
  EXPECT_EQ(term.Text(5, 9, 6), yy + "1225");
  EXPECT_EQ(term.Text(5, 17, 11),
            Field(" " + std::string(kWeekdays[christmas.iso_encoding() - 1]), 11));
  EXPECT_EQ(term.Text(5, 27, 24), Field("   December 25, " + std::to_string(int(next)), 24));
  EXPECT_EQ(term.Text(8, 10, 1), "┌");

  // Edit: Christmas gets "Noel" as LINE 2.
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(Line1Field(), "LINE 1"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(Line2Field(), "LINE 2"));
  term.Send(kCtrlEnd);
  term.Send("Noel");
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(DateField(), "the date field after LINE 2"));

  // Find Independence Day and give it a second line.
  term.Send(kF5);
  ASSERT_TRUE(term.WaitFor(FieldAt(19, 16), "the find field"));
  term.Send("independence");
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(AllOf({ShowsAt(21, 16, "  FOUND  "), ShowsAt(19, 16, "INDEPENDENCE"),
                                  ShowsAt(9, 11, "Independence Day"), DateField()}),
                           "Independence Day found"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(Line1Field(), "LINE 1 of Independence Day"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(Line2Field(), "LINE 2 of Independence Day"));
  term.Send("Fireworks");
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(DateField(), "the date field"));

  // Swap its two lines.
  term.Send(kF6);
  ASSERT_TRUE(term.WaitFor(AllOf({ShowsAt(9, 11, Field("Fireworks", 42)),
                                  ShowsAt(13, 11, Field("Independence Day", 30)), DateField()}),
                           "the lines swapped"));

  // A new date goes after the last entry until the table is sorted; its
  // title is typed in UTF-8 and kept in the code page.
  term.Send(kCtrlEnd);
  term.Send(yy + "0714");
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(AllOf({Line1Field(), ShowsAt(9, 11, Blanks(42))}), "a new entry"));
  term.Send("F\u00eate nationale");
  ASSERT_TRUE(term.WaitFor(ShowsAt(9, 11, "F\u00eate nationale "), "the title typed"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(Line2Field(), "LINE 2 of the new entry"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(AllOf({DateField(), ShowsAt(9, 11, "F\u00eate nationale")}),
                           "the new entry in the date field"));

  // F4: slot 4 of the sorted table is Christmas.
  term.Send(kF4);
  ASSERT_TRUE(term.WaitFor(AllOf({ShowsAt(9, 11, "Christmas Day"), DateField()}), "sorted"));

  term.Send(kF3);
  ASSERT_TRUE(term.WaitFor(
      AllOf({ShowsAt(2, 1, "To save your changes to HOLIDAYS.DAT, press ENTER (else press ESC)."),
             ShowsAt(23, 30, "YES")}),
      "the save dialogue"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kOtherTitle, kEditorItemRow), "Other functions again"));

  EXPECT_EQ(test::ReadWholeHostFile(package / "HOLIDAYS.BAK"), original);
  EXPECT_EQ(test::ReadWholeHostFile(package / "HOLIDAYS.DAT"),
            yy + "0101,New Year's Day\r\n" + yy + "0704,Fireworks/Independence Day\r\n" + yy +
                "0714,F\x88te nationale\r\n" + yy +
                "1225,Christmas Day/Noel\r\n"
                "999999,null\r\n");
}

}  // namespace
}  // namespace orbidex::e2e
