#include "holidays/holiday_table.h"

#include <utility>

#include "holidays/holiday_dates.h"
#include "platform/console.h"
#include "platform/text.h"
#include "ui/texts.h"

namespace orbidex {

namespace {

bool StartsWithTwoDigits(std::string_view date) {
  return date.size() >= 2 && IsDigit(date[0]) && IsDigit(date[1]);
}

int TwoDigitYear(std::string_view date) { return (date[0] - '0') * 10 + (date[1] - '0'); }

void ShowWorking(Shell& shell) { shell.screen().WriteAt(25, 1, FitText("working...", kColumns)); }

}  // namespace

bool DateOfPastYear(std::string_view date, int currentYear) {
  if (date == kHolidayEndMarker || !StartsWithTwoDigits(date)) return false;
  return FullYearOfTwoDigits(TwoDigitYear(date)) < currentYear;
}

std::string DateSortKey(std::string_view date) {
  if (!StartsWithTwoDigits(date)) return std::string(date);
  return std::to_string(FullYearOfTwoDigits(TwoDigitYear(date))) + std::string(date.substr(2));
}

void SortHolidayTable(Shell& shell, HolidayTable& table) {
  ShowWorking(shell);
  const auto n = static_cast<std::size_t>(table.count);
  std::vector<std::string> keys;
  keys.reserve(n);
  for (std::size_t i = 0; i < n; ++i) keys.push_back(DateSortKey(table.slots[i].date));

  // Each pass ends where the previous one made its last exchange: every
  // entry above that pair is already in place. Only a strictly later date
  // moves, so entries of one date keep their order.
  std::size_t pairs = n == 0 ? 0 : n - 1;
  while (pairs > 0) {
    std::size_t lastExchange = 0;
    bool exchanged = false;
    for (std::size_t i = 0; i < pairs; ++i) {
      if (keys[i] > keys[i + 1]) {
        std::swap(keys[i], keys[i + 1]);
        std::swap(table.slots[i], table.slots[i + 1]);
        lastExchange = i;
        exchanged = true;
      }
    }
    if (!exchanged) break;
    pairs = lastExchange;
  }
  ShowWorking(shell);
}

}  // namespace orbidex
