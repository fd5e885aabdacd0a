// Key scripts for the holidays file's and the holiday editor's tests: keys,
// barriers that hold the following keys back until the screen shows what
// the test waits for, and the screen in the failure when it never does.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "headless.h"
#include "holidays/holiday_table.h"

namespace orbidex {

inline void PrintTo(const HolidayEntry& e, std::ostream* os) {
  *os << "{\"" << e.date << "\", \"" << e.line1 << "\", \"" << e.line2 << "\"}";
}

namespace test {

inline std::string ScreenDump(const Console& screen) {
  std::string dump;
  for (int row = 1; row <= kRows; ++row) {
    const std::string number = std::to_string(row);
    dump += std::string(3 - number.size(), ' ') + number + "|" + screen.Text(row) + "|\n";
  }
  return dump;
}

class HolidayScript {
 public:
  explicit HolidayScript(HeadlessShell& hs) : hs_(hs) {}

  HolidayScript& Keys(std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) hs_.script().Type(key);
    return *this;
  }
  // One key per character.
  HolidayScript& Text(std::string_view text) {
    hs_.script().TypeText(text);
    return *this;
  }
  HolidayScript& When(std::string what, std::function<bool(const Console&)> condition) {
    hs_.script().When([waiting = waiting_, what = std::move(what),
                       condition = std::move(condition)](const Console& c) {
      const bool met = condition(c);
      *waiting = met ? "more keys after " + what : what;
      return met;
    });
    return *this;
  }
  HolidayScript& Shows(int row, int column, std::string text) {
    return When("row " + std::to_string(row) + " column " + std::to_string(column) + " showing \"" +
                    text + "\"",
                [=](const Console& c) {
                  return c.Text(row, column, static_cast<int>(text.size())) == text;
                });
  }
  // Runs checks at the moment the barrier before it is passed.
  HolidayScript& Check(std::function<void(const Console&)> checks) {
    hs_.script().When([checks = std::move(checks)](const Console& c) {
      checks(c);
      return true;
    });
    return *this;
  }
  // The cursor waiting at the start of a field.
  HolidayScript& EditingAt(int row, int column) {
    return When("the field at row " + std::to_string(row) + " column " + std::to_string(column),
                [=](const Console& c) {
                  return c.CursorVisible() && c.Row() == row && c.Column() == column;
                });
  }
  // After the next discard of the keys typed ahead (a box asking).
  HolidayScript& AfterDiscard() {
    const int needed = ++discards_;
    ScriptedKeys& keys = hs_.script();
    return When("a box to ask",
                [&keys, needed](const Console&) { return keys.Discards() >= needed; });
  }

  // Runs the feature. A barrier it never reaches fails the test and shows
  // what was waited for and the screen.
  void Run(const std::function<void()>& feature) {
    try {
      feature();
    } catch (const ScriptExhausted&) {
      ADD_FAILURE() << "the keys ran out, waiting for " << *waiting_ << "\n"
                    << ScreenDump(hs_.screen());
      return;
    }
    EXPECT_TRUE(hs_.script().Finished()) << "keys left over\n" << ScreenDump(hs_.screen());
  }

 private:
  HeadlessShell& hs_;
  int discards_ = 0;
  std::shared_ptr<std::string> waiting_ = std::make_shared<std::string>("nothing");
};

}  // namespace test
}  // namespace orbidex
