// rezazeva: the natal-details program. The shell runs it with "≈" and the
// person's base name (or one blank for a new person) and waits for it.
#include "core/resume_tail.h"
#include "core/shell.h"
#include "platform/linux/linux_host.h"
#include "siblings/common/sibling_screen.h"
#include "siblings/rezazeva/natal_form_screen.h"
#include "startup/start_up.h"

int main(int argc, char** argv) {
  orbidex::LinuxHost host;
  orbidex::Shell shell(host.platform());
  orbidex::StartUp(shell);
  const std::string rest = orbidex::TailRest(orbidex::TailFromArguments(argc, argv));
  const auto outcome =
      orbidex::rezazeva::NatalDetailsForm(shell, rest, orbidex::astro::ZoneDatabase());
  orbidex::siblings::LeaveScreen(shell);
  return outcome == orbidex::rezazeva::FormOutcome::kSaved ? 0 : 1;
}
