// Fixtures that stand for other people's programs: small executables put
// on a search path (the program under test runs them as its children) and
// LZH members as other archivers wrote them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orbidex::test {

// Writes an executable /bin/sh script called name into dir and returns its
// path. body is the script after the "#!/bin/sh" line.
std::string WriteFakeProgram(const std::filesystem::path& dir, const std::string& name,
                             const std::string& body);

// A stored LZH member with a level-0 header and no OS byte, as DOS
// archivers wrote them (readers show such all-capital names in lower case).
std::string LzhLevel0Member(std::string_view name, std::string_view data);
// A stored LZH member with a level-1 header, OS 'M', and the name in the
// base header; directory, when not empty, goes into an extended header.
std::string LzhLevel1Member(std::string_view name, std::string_view data,
                            std::string_view directory = {});

// Bytes of a given length that do not repeat in short cycles.
std::string PseudoRandomBytes(std::size_t length, unsigned seed);

// Runs a host tool (arguments as given, no shell) in dir and returns its exit
// status; its standard output and error go to output.
int RunHostTool(const std::string& tool, const std::vector<std::string>& arguments,
                const std::string& dir, std::string& output);
// True when the tool is on PATH.
bool HostHasTool(const std::string& tool);

}  // namespace orbidex::test
