#include "print/print_file_raw.h"

#include <cstdint>
#include <string>

#include "platform/dos_files.h"
#include "print/printer_channel.h"
#include "print/printer_trouble.h"
#include "ui/trouble_box.h"

namespace orbidex {

namespace {

constexpr std::int64_t kBlockBytes = 1024;

}  // namespace

void PrintFileRaw(Shell& shell, std::string_view path) {
  UseModuleErrorHandler(shell);
  shell.state.LastErrorCode = 0;
  {
    TextReader probe;
    shell.Check(probe.Open(shell.os.files, path));
  }
  if (shell.state.LastErrorCode != 0) {
    TroubleBox(shell, "read " + std::string(path));
    shell.state.LastErrorCode = 0;
    return;
  }

  UsePrinterTrouble(shell);
  shell.state.LastErrorCode = 0;
  RawFile file;
  std::int64_t left = 0;
  if (shell.Check(file.Open(shell.os.files, path))) shell.Check(file.Length(left));
  std::string block;
  for (std::int64_t offset = 0; left > 0; offset += kBlockBytes, left -= kBlockBytes) {
    const auto count = static_cast<std::size_t>(left < kBlockBytes ? left : kBlockBytes);
    // A block that could not be read is reported and skipped, not read again.
    if (!shell.Check(file.ReadAt(offset, count, block))) continue;
    PrintText(shell, block);
  }
  file.Close();
  UseModuleErrorHandler(shell);
  shell.state.LastErrorCode = 0;
}

}  // namespace orbidex
