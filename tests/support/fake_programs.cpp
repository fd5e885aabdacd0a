/*
 * Builds test programs and LZH members, and runs real tools of the host. The LZH builders assemble
 * the header fields first and put the size and checksum bytes in front last, because both are
 * worked out from the finished fields. Member data is stored unpacked, so the CRC covers the same
 * bytes that follow the header. The tool helpers look along PATH and treat an unset one as empty.
 */
#include "fake_programs.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "archives/archive_file.h"
#include "archives/crc16.h"
#include "platform/host_tools/tool_process.h"

namespace orbidex::test {

namespace {

// The part of a level-0/1 header after its first two bytes up to the name.
std::string CommonFields(std::uint32_t packedOrSkip, std::uint32_t size, int level) {
  std::string h = "-lh0-";
  PutLe32(h, packedOrSkip);
  PutLe32(h, size);
  PutLe32(h, 0x5A944C00);  // a DOS date and time: 2025-04-20 09:32
  h.push_back(0x20);
  h.push_back(static_cast<char>(level));
  return h;
}

// The size byte counts rest alone, not itself or the sum, and the sum wraps at 256. A level-0 name
// of 5 characters gives 19 + 1 + 5 + 2 = 27. As one byte holds the size, rest must stay within 255
// bytes.
std::string WithSizeAndSum(const std::string& rest) {
  unsigned sum = 0;
  for (char c : rest) sum += static_cast<unsigned char>(c);
  std::string out;
  out.push_back(static_cast<char>(rest.size()));
  out.push_back(static_cast<char>(sum & 0xFF));
  return out + rest;
}

}  // namespace

std::string WriteFakeProgram(const std::filesystem::path& dir, const std::string& name,
                             const std::string& body) {
  std::filesystem::create_directories(dir);
  const auto path = (dir / name).string();
  // The unnamed stream closes at the end of this statement, so the script is complete before it
  // becomes executable.
  std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body << "\n";
  chmod(path.c_str(), 0755);
  return path;
}

std::string LzhLevel0Member(std::string_view name, std::string_view data) {
  const auto size = static_cast<std::uint32_t>(data.size());
  std::string rest = CommonFields(size, size, 0);
  rest.push_back(static_cast<char>(name.size()));
  rest += name;
  PutLe16(rest, Crc16(data));
  return WithSizeAndSum(rest) + std::string(data);
}

std::string LzhLevel1Member(std::string_view name, std::string_view data,
                            std::string_view directory) {
  const auto size = static_cast<std::uint32_t>(data.size());
  std::string extensions;
  if (!directory.empty()) {
    // A type byte, the directory, then a zero next-size that ends the chain: "SUB" makes 1 + 3 + 2
    // = 6 bytes. With 10 bytes of data the skip size is 16, while the original size stays 10.
    extensions.push_back(0x02);
    extensions += directory;
    PutLe16(extensions, 0);
  }
  std::string rest = CommonFields(static_cast<std::uint32_t>(size + extensions.size()), size, 1);
  rest.push_back(static_cast<char>(name.size()));
  rest += name;
  PutLe16(rest, Crc16(data));
  rest.push_back('M');
  PutLe16(rest, directory.empty() ? 0u : static_cast<std::uint32_t>(extensions.size()));
  return WithSizeAndSum(rest) + extensions + std::string(data);
}

std::string PseudoRandomBytes(std::size_t length, unsigned seed) {
  std::string bytes(length, '\0');
  // The added 1 starts seed 0 at state 1, since the shifts and XORs would never leave 0; its first
  // byte is then 0x21.
  std::uint32_t x = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<char>(x & 0xFF);
  }
  return bytes;
}

int RunHostTool(const std::string& tool, const std::vector<std::string>& arguments,
                const std::string& dir, std::string& output) {
  const char* path = std::getenv("PATH");
  const auto program = FindExecutable(path ? path : "", tool, false, dir);
  // When the tool is not found, output keeps what the caller had in it.
  if (!program) return kStatusNotFound;
  ToolRun run;
  run.program = *program;
  run.arguments = arguments;
  run.directory = dir;
  run.timeLimit = std::chrono::seconds(20);
  output.clear();
  const auto result = RunTool(run, [&output](std::string_view line) {
    output.append(line);
    output += '\n';
  });
  return result.status;
}

bool HostHasTool(const std::string& tool) {
  const char* path = std::getenv("PATH");
  return FindExecutable(path ? path : "", tool, false, "/").has_value();
}

}  // namespace orbidex::test
