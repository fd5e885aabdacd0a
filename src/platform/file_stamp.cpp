/*
 * Turns a DOS name into a FileStamp with one stat call, or returns the default stamp when that
 * fails.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

#include <string>

namespace orbidex {

FileStamp StampOf(const DosFiles& files, std::string_view dosName) {
  FileStamp stamp;
  std::string path;
  struct stat st;
  if (files.Resolve(dosName, path) != 0 || stat(path.c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::int64_t>(st.st_size);
  // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
  stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace orbidex
