// The menu shell.
#include "core/resume_tail.h"
#include "core/shell.h"
#include "platform/linux/linux_host.h"
#include "shell/shell_run.h"

int main(int argc, char** argv) {
  orbidex::LinuxHost host;
  orbidex::Shell shell(host.platform());
  orbidex::StartUp(shell);
  orbidex::RunShell(shell, orbidex::TailFromArguments(argc, argv));
  return 0;
}
