// The host calls under every data file the programs read or rewrite. A data
// file is a regular file: a FIFO, device, socket or directory under a data
// file's name is refused, so that no open waits for a writer and no save
// turns a device node into a file. (The printer port has its own rules.)
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace orbidex {

// Opens a regular file for reading, without ever waiting: the open does not
// block, then the file is checked and set back to blocking reads. 0 and the
// descriptor in fd (to be closed by the caller), or the error number: 75
// for anything that is not a regular file, the host's error otherwise.
int OpenRegularFile(const std::string& hostPath, int& fd);

// True when a regular file stands at hostPath (a link followed to it).
bool IsRegularHostFile(const std::string& hostPath);

// Where a save of hostPath must go: a symbolic link is followed to the file
// it names, so the link stays. 0 with exists and mode (permission bits)
// telling about the file found there, or, when there is none yet, exists
// false; 75 when something other than a regular file stands there.
int ReplaceTarget(std::string& hostPath, bool& exists, mode_t& mode);

// The whole of a regular file, for the build's tools; false when it cannot
// be opened or read.
bool ReadHostFile(const std::string& hostPath, std::string& bytes);

// Writes all of bytes, going on after short writes; false with errno set.
bool WriteAllTo(int fd, std::string_view bytes);

}  // namespace orbidex
