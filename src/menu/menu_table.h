// The four menus: titles, items, introduction lines and help lines.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace orbidex {

struct MenuItem {
  std::string_view caption;
  int row;
  std::string_view help1;
  std::string_view help2;
};

struct MenuDefinition {
  int number;
  std::string_view title;
  std::string_view introduction;
  std::vector<MenuItem> items;
};

// The menu with this number, or nullptr for a number no menu has.
const MenuDefinition* FindMenu(int number);
// The item count of a menu (0 for an unknown menu).
int MenuItemCount(int number);

}  // namespace orbidex
