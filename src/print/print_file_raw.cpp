#include "print/print_file_raw.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "print/printer_channel.h"
#include "print/printer_trouble.h"
#include "ui/trouble_box.h"

namespace orbidex {

namespace {

constexpr std::int64_t kBlockBytes = 1024;
// The file is read in pieces of many blocks; a piece that fails is read
// again block by block, so that only the blocks that fail are reported.
constexpr std::int64_t kPieceBytes = 64 * kBlockBytes;

// Sends the blocks of one piece of the file, starting at offset.
void SendPiece(Shell& shell, const RawFile& file, std::int64_t offset, std::int64_t length) {
  std::string piece;
  const bool whole = file.ReadAt(offset, static_cast<std::size_t>(length), piece) == 0;
  std::string block;
  for (std::int64_t at = 0; at < length; at += kBlockBytes) {
    const auto count = static_cast<std::size_t>(std::min(kBlockBytes, length - at));
    if (whole) {
      const auto start = std::min(static_cast<std::size_t>(at), piece.size());
      PrintText(shell, std::string_view(piece).substr(start, count));
    } else if (shell.Check(file.ReadAt(offset + at, count, block))) {
      // A block that could not be read is reported and skipped, not read again.
      PrintText(shell, block);
    }
  }
}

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
  std::int64_t length = 0;
  if (shell.Check(file.Open(shell.os.files, path))) shell.Check(file.Length(length));
  PrinterPort& printer = shell.os.printer;
  printer.BeginRawCopy();
  for (std::int64_t offset = 0; offset < length; offset += kPieceBytes)
    SendPiece(shell, file, offset, std::min(kPieceBytes, length - offset));
  shell.Check(printer.EndRawCopy());
  file.Close();
  UseModuleErrorHandler(shell);
  shell.state.LastErrorCode = 0;
}

}  // namespace orbidex
