/*
 * Writes kPlannerFileBytes as decimal text.
 */
#include "print_layout/planner_shape.h"

namespace orbidex {

std::string PlannerFileSizeText() { return std::to_string(kPlannerFileBytes); }

std::string PlannerFileSizeGrouped() {
  std::string text = PlannerFileSizeText();
  // Right to left: for 307840, at = 6 puts a comma at 3, then at = 3 stops.
  for (std::size_t at = text.size(); at > 3; at -= 3) text.insert(at - 3, ",");
  return text;
}

}  // namespace orbidex
