// The fictional persons whose natal files come with the package, among them
// the person of the sample planner SAMPLE.B07.
#pragma once

#include <string>
#include <vector>

#include "astro/natal_file/natal_file.h"
#include "platform/dos_files.h"

namespace orbidex::rezazeva {

std::vector<astro::NatalDetails> SamplePersons();

// Writes every sample person's natal file into the files' current
// directory, as the form would; false with the first failure's message.
bool WriteSampleNatalFiles(const DosFiles& files, std::string& message);

}  // namespace orbidex::rezazeva
