// dovoziri: the planet-locations program. The shell runs it with the tail
// "≈" and waits; the persons to compute are the lines of PLANNERS.
#include "core/shell.h"
#include "platform/linux/linux_host.h"
#include "siblings/common/sibling_screen.h"
#include "siblings/dovoziri/planet_locations.h"
#include "startup/start_up.h"

int main() {
  orbidex::LinuxHost host;
  orbidex::Shell shell(host.platform());
  orbidex::StartUp(shell);
  const auto summary =
      orbidex::dovoziri::PlanetLocationsProgram(shell, orbidex::astro::ZoneDatabase());
  orbidex::siblings::LeaveScreen(shell);
  return summary.failed == 0 ? 0 : 1;
}
