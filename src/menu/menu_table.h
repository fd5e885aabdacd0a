// The four menus, one row per item: its caption and screen row, its help
// lines, what ENTER does on it and what follows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/menu_numbers.h"
#include "core/shell.h"

namespace orbidex {

// What follows a feature: a step of a sequence leaves its done mark and
// selects the next item; after the last help text the selection goes back
// to the first.
enum class Afterwards { kNothing, kCompleteStep, kCompleteStepAndWrap };

// ENTER opens a submenu or runs a feature.
struct MenuAction {
  std::optional<std::int16_t> submenu;
  std::function<void(Shell&)> feature;
  Afterwards afterwards = Afterwards::kNothing;
};

struct MenuItem {
  std::string_view caption;
  int row;
  std::string_view help1;
  std::string_view help2;
  MenuAction action;
};

struct MenuDefinition {
  std::int16_t number;
  std::string_view title;
  std::string_view introduction;
  std::vector<MenuItem> items;
};

// The menu with this number, or nullptr for a number no menu has.
const MenuDefinition* FindMenu(int number);
// The item count of a menu (0 for an unknown menu).
int MenuItemCount(int number);
// Item `item` (from 1) of a menu, or nullptr when the menu has no such item.
const MenuItem* FindMenuItem(int menu, int item);

}  // namespace orbidex
