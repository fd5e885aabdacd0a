// Computing a person's chart and writing the natal file: the one way every
// natal file of the package is made, by the form and by the build's sample
// files alike.
#pragma once

#include <string>

#include "astro/natal_file/natal_file.h"
#include "platform/dos_files.h"

namespace orbidex::rezazeva {

// Computes the chart of details and replaces BASE.NAT (details.baseName) in
// the files' current directory through a temporary file and a rename. False
// with a sentence for the user when the details cannot be computed or the
// file cannot be written; an old file then stays as it was.
bool SaveNatalFile(const DosFiles& files, const astro::NatalDetails& details, std::string& message);

}  // namespace orbidex::rezazeva
