// Whole files for the tests: any file of the host, or one the build put
// into the package directory. It uses nothing of the program, so that the
// end-to-end tests link it as well.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orbidex::test {

// A whole file's bytes; empty when it cannot be read.
std::string ReadWholeHostFile(const std::filesystem::path& path);

// The bytes of a file of the built package (SAMPLE.B07, ZODIAC.07L, ...).
std::string PackageFile(std::string_view name);

}  // namespace orbidex::test
