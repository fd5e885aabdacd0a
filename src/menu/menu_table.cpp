/*
 * Holds the content of the menus in one constant table and answers lookups in it. FindMenu is the
 * one search; MenuItemCount and FindMenuItem go through it, so they agree on which numbers exist.
 * The screen code takes captions, rows and help lines from the table, while an item's action names
 * either the submenu to open or the feature to run and what follows it. The pointers given out
 * lead into the table itself and stay good for as long as it lives.
 */
#include "menu/menu_table.h"

#include <array>
#include <utility>

#include "planners/print_planners.h"
#include "holidays/holiday_editor.h"
#include "menu/document_viewer.h"
#include "natal/multi_file_picker.h"
#include "options/installation_dialog.h"
#include "print/documentation_job.h"
#include "print/natal_chart_job.h"
#include "print/sample_planner_job.h"
#include "questionnaire/questionnaire.h"
#include "runner/preparation_steps.h"

namespace orbidex {

namespace {

// Fills submenu and leaves feature empty, where Runs does the opposite. Each item below uses one
// or the other, so whoever acts on an item can tell the two kinds apart by submenu.
MenuAction Opens(std::int16_t menu) { return {menu, nullptr, Afterwards::kNothing}; }

// Nothing follows the feature unless the row says so. That is how "Specify personal details"
// completes a step in the sequence of the prepare menu but leaves the selection alone among the
// other functions. The function is taken by value and moved into the action, so the table owns its
// own copy.
MenuAction Runs(std::function<void(Shell&)> feature, Afterwards afterwards = Afterwards::kNothing) {
  return {std::nullopt, std::move(feature), afterwards};
}

// Wraps ViewDocument so that it fits the feature signature. The lambda keeps the view, not the
// characters, so name must outlive the table; the string literals used below do. Unlike Runs, the
// default here completes a step, so reading one help text leads on to the next, and the licence
// text asks for the wrap back to the first.
MenuAction Document(std::string_view name, Afterwards afterwards = Afterwards::kCompleteStep) {
  return Runs([name](Shell& shell) { ViewDocument(shell, name); }, afterwards);
}

// The help lines of "Specify personal details" serve both menus that have it.
constexpr std::string_view kSpecifyHelp1 =
    " `Specify personal details' begins with a list of `natal' files on disk, pick";
constexpr std::string_view kSpecifyHelp2 =
    " one or type a new name.  You then fill-in-the-blanks with natal information.";

// An item's number is its place in the list, not a stored value, so inserting or moving a row
// renumbers those after it. Number and screen row are independent: "Print this documentation" is
// item 8 but stands on row 17, after a blank row. Keep rows within 9 to 20, the range
// DrawMenuScreen searches for the selected digit, and keep a menu to nine items, since ItemLine
// writes one digit. ItemLine spends 6 of its 38 columns on the number, which leaves 32 for a
// caption.
const std::array<MenuDefinition, 4>& Menus() {
  // Built on the first call and kept until the program ends. As the array is const, its item
  // vectors are not resized, and pointers to menus and items remain valid between calls.
  static const std::array<MenuDefinition, 4> menus = {{
      {kMainMenu,
       "Main Menu",
       " Pick with up/down arrow keys or press a number, then press ENTER to run it.",
       {
           {"Prepare a personal planner", 9,
            " `Prepare a personal planner' takes you through the steps to prepare and print",
            " a Orbidex planner.  This involves entering details and running programs.",
            Opens(kPrepareMenu)},
           {"Print the sample planner", 11,
            " `Print the sample planner' is a good way to see what this is all about.  There",
            " is no better way to appreciate Orbidex until you hold one in your hands.",
            Runs(PrintSamplePlanner)},
           {"Horoscopes for the unbeliever", 13,
            " `Horoscopes for the unbeliever' prints a questionnaire of seven horoscope",
            " readings, one of the unbeliever and the others are random selections.",
            Runs(UnbelieverQuestionnaire)},
           {"Other functions", 15,
            " `Other functions' provides features useful for preparing several Orbidexs at",
            " a time.  Also for printing a horoscope chart and updating the holidays file.",
            Opens(kOtherMenu)},
           {"Installation options", 17,
            " `Installation options' allows you to set up Orbidex according to your needs.",
            " Tell Orbidex if you have a color display, where you want your archive, etc.",
            Runs(InstallationOptionsDialog)},
           {"Help and license information", 19,
            " `Help and license information' describes Orbidex, services avaliable from",
            " Quillmoor Inc., and information about your license to use Orbidex.",
            Opens(kHelpMenu)},
       }},
      {kPrepareMenu,
       "Prepare a personal planner",
       " Select these items in sequence to prepare a Orbidex personal planner booklet.",
       {
           {"Specify personal details", 9, kSpecifyHelp1, kSpecifyHelp2,
            Runs(SpecifyPersonalDetails, Afterwards::kCompleteStep)},
           {"Compute planet locations", 10,
            " `Compute planet locations' figures where the planets will be at the time and",
            " place that the Orbidex personal planner is to be used.",
            Runs(ComputePlanetLocations, Afterwards::kCompleteStep)},
           {"Build the Orbidex planner file", 11,
            " `Build the Orbidex planner file' builds the pages of a Orbidex planner on",
            " disk for subsequent printing.  Additional software provides online access.",
            Runs(BuildPlannerFile, Afterwards::kCompleteStep)},
           {"Print a planner", 12,
            " `Print a planner' does the actual printing of your Orbidex planner.",
            " This function can be used to re-print pages if Grimby's Law strikes.",
            Runs(PrintAPlanner)},
       }},
      {kOtherMenu,
       "Other functions ",
       " Prepare group of planners, print a horoscope chart, update the holidays file.",
       {
           {"Specify personal details", 9, kSpecifyHelp1, kSpecifyHelp2,
            Runs(SpecifyPersonalDetails)},
           {"Print natal chart", 10,
            " `Print natal chart' prints a horoscope chart with a simple horoscope reading",
            " and several technical astrological charts for further professional analysis.",
            Runs(PrintNatalChart)},
           {"Enter file(s) to process", 11,
            " `Enter file(s) to process' builds a list of files for unattended processing of",
            " several planners.  You are given a list of existing file names to pick from.",
            Runs(BuildBatchList)},
           {"Unattended processing", 12,
            " `Unattended processing' computes planet locations and builds files for the",
            " several planners listed using `Enter file(s) to process'.",
            Runs(UnattendedProcessing)},
           {"Print several planners", 13,
            " `Print several planners' prints the planners built by `Unattended processing'.",
            " An excellent tool for the busy professional astrologer.", Runs(PrintSeveralPlanners)},
           {"Update holidays file", 14,
            " `Update holidays file' allows you to add or change the names of holidays that",
            " show on the planner daily pages.  Good for birthday and anniversary reminders.",
            Runs(HolidayEditor)},
       }},
      {kHelpMenu,
       "Help and license information",
       " A collection of essays about Orbidex and the services of Quillmoor Inc.",
       {
           {"What is Orbidex?", 9,
            " `What is Orbidex?' describes what you get when you use this software package:",
            " an 80-page monthly personal planner in booklet, pocket and wallet sizes.",
            Document("WHAT.DOC")},
           {"What do I need?", 10,
            " `What do I need?' describes the computer equipment you'll need to prepare and",
            " print Orbidex planners, and what to do if you don't have a laser printer.",
            Document("NEED.DOC")},
           {"How do I print a Orbidex?", 11,
            " `How do I print a Orbidex?' describes the steps and tricks for preparing and",
            " printing Orbidex planners, with hints on paper, punching, cutting and binding.",
            Document("HOW.DOC")},
           {"Is there more?", 12,
            " `Is there more?' describes the software and services that Quillmoor Inc.",
            " provides to make a professional astrologer's life easier and productive.",
            Document("MORE.DOC")},
           {"Where can I get help?", 13,
            " `Where can I get help?' describes Tellwick(tm), the computer-enhanced phone",
            " system used by Quillmoor Inc. and available to professional astrologers.",
            Document("HELP.DOC")},
           {"What does it cost?", 14,
            " `What does it cost?' describes the various registration plans, providing the", " ",
            Document("COST.DOC")},
           {"License information", 15,
            " `License information' details permission granted by Quillmoor Inc. for",
            " your use of this software.  ALL USERS AND DISTRIBUTORS MUST READ THIS.",
            Document("LICENSE.DOC", Afterwards::kCompleteStepAndWrap)},
           {"Print this documentation", 17,
            " `Print this documentation' will prepare a user guide of the above help items.",
            " There is a great deal of information here; read all about it at your leisure.",
            Runs(PrintDocumentation)},
       }},
  }};
  return menus;
}

}  // namespace

const MenuDefinition* FindMenu(int number) {
  // A plain search in table order, where the first match wins, so each menu needs a number of its
  // own. The loop variable must be a reference: the address of a copy would dangle after the
  // return.
  for (const MenuDefinition& menu : Menus())
    if (menu.number == number) return &menu;
  return nullptr;
}

int MenuItemCount(int number) {
  const MenuDefinition* menu = FindMenu(number);
  // HandleMenuKey takes its limit for the arrow keys and digits from this count, so a row added to
  // the table is reachable without a change there. The main menu gives 6.
  return menu ? static_cast<int>(menu->items.size()) : 0;
}

const MenuItem* FindMenuItem(int menu, int item) {
  const MenuDefinition* found = FindMenu(menu);
  // The range is checked while item is still signed. Item 0 would otherwise turn into a huge index
  // when 1 is subtracted and the result is cast. In the prepare menu, item 4 gives items[3],
  // "Print a planner", and item 5 gives nullptr.
  if (!found || item < 1 || item > static_cast<int>(found->items.size())) return nullptr;
  return &found->items[static_cast<std::size_t>(item - 1)];
}

}  // namespace orbidex
