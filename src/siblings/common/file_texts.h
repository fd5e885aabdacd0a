// Reading a whole file and telling the user why a file operation failed.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace orbidex::siblings {

// Reads every byte of a file; 0 or the error number.
int ReadWholeFile(const DosFiles& files, std::string_view dosName, std::string& bytes);

// "permission denied (70)": the error number in words, for the messages.
std::string ErrorText(int error);

}  // namespace orbidex::siblings
