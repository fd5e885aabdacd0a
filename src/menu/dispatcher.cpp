#include "menu/dispatcher.h"

#include <functional>

#include "archive/print_planners.h"
#include "holidays/holiday_editor.h"
#include "menu/document_viewer.h"
#include "menu/menu_screen.h"
#include "natal/multi_file_picker.h"
#include "options/installation_dialog.h"
#include "print/documentation_job.h"
#include "print/natal_chart_job.h"
#include "print/sample_planner_job.h"
#include "runner/preparation_steps.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"
#include "questionnaire/questionnaire.h"

namespace orbidex {

namespace {

enum class Afterwards { Nothing, CompleteStep, CompleteStepAndWrap };

struct DispatchRow {
  int menu;
  int item;
  // A submenu row opens menu `item`; otherwise `feature` runs.
  bool opensSubmenu;
  std::function<void(Shell&)> feature;
  Afterwards afterwards;
};

std::function<void(Shell&)> Document(std::string_view name) {
  return [name](Shell& shell) { ViewDocument(shell, name); };
}

const std::vector<DispatchRow>& DispatchTable() {
  static const std::vector<DispatchRow> table = {
      {0, 1, true, nullptr, Afterwards::Nothing},
      {0, 2, false, PrintSamplePlanner, Afterwards::Nothing},
      {0, 3, false, UnbelieverQuestionnaire, Afterwards::Nothing},
      {0, 4, true, nullptr, Afterwards::Nothing},
      {0, 5, false, InstallationOptionsDialog, Afterwards::Nothing},
      {0, 6, true, nullptr, Afterwards::Nothing},
      {1, 1, false, SpecifyPersonalDetails, Afterwards::CompleteStep},
      {1, 2, false, ComputePlanetLocations, Afterwards::CompleteStep},
      {1, 3, false, BuildPlannerFile, Afterwards::CompleteStep},
      {1, 4, false, PrintAPlanner, Afterwards::Nothing},
      {4, 1, false, SpecifyPersonalDetails, Afterwards::Nothing},
      {4, 2, false, PrintNatalChart, Afterwards::Nothing},
      {4, 3, false, BuildBatchList, Afterwards::Nothing},
      {4, 4, false, UnattendedProcessing, Afterwards::Nothing},
      {4, 5, false, PrintSeveralPlanners, Afterwards::Nothing},
      {4, 6, false, HolidayEditor, Afterwards::Nothing},
      {6, 1, false, Document("WHAT.DOC"), Afterwards::CompleteStep},
      {6, 2, false, Document("NEED.DOC"), Afterwards::CompleteStep},
      {6, 3, false, Document("HOW.DOC"), Afterwards::CompleteStep},
      {6, 4, false, Document("MORE.DOC"), Afterwards::CompleteStep},
      {6, 5, false, Document("HELP.DOC"), Afterwards::CompleteStep},
      {6, 6, false, Document("COST.DOC"), Afterwards::CompleteStep},
      {6, 7, false, Document("LICENSE.DOC"), Afterwards::CompleteStepAndWrap},
      {6, 8, false, PrintDocumentation, Afterwards::Nothing},
  };
  return table;
}

}  // namespace

void DispatchItem(Shell& shell) {
  ShellState& s = shell.state;
  if (s.CurrentMenu == 6) AttentionBeep(shell);
  for (const DispatchRow& row : DispatchTable()) {
    if (row.menu != s.CurrentMenu || row.item != s.CurrentItem) continue;
    if (row.opensSubmenu) {
      s.CurrentMenu = static_cast<std::int16_t>(row.item);
      s.ReturnItem = static_cast<std::int16_t>(row.item);
      s.CurrentItem = 1;
      return;
    }
    row.feature(shell);
    if (row.afterwards != Afterwards::Nothing) CompleteStep(shell);
    if (row.afterwards == Afterwards::CompleteStepAndWrap) s.CurrentItem = 1;
    return;
  }
}

void CompleteStep(Shell& shell) {
  DrawMenuScreen(shell);
  SelectColours(shell, ColourRole::Normal);
  shell.screen().WriteAt(shell.state.MarkerRow, 19, DoneGlyph);
  ++shell.state.CurrentItem;
}

}  // namespace orbidex
