/*
 * Recognises a planner file by its size and line ends alone, and builds its print stream in steps
 * that each stop with a reason: size from the name, softfont from the directory, then the stream
 * from both.
 */
#include "render/planner_file_job.h"

#include "platform/dos_names.h"
#include "platform/host_files.h"
#include "print_layout/planner_shape.h"
#include "print_layout/print_set_ups.h"
#include "render/streams/print_job_streams.h"

namespace orbidex::render {

bool IsPlannerFile(std::string_view bytes) {
  if (bytes.size() != kPlannerFileBytes) return false;
  // The size check comes first, so each record's last two bytes are there to compare; the text
  // before them is not examined.
  for (std::size_t end = kPlannerRecordBytes; end <= bytes.size(); end += kPlannerRecordBytes)
    if (bytes.substr(end - 2, 2) != "\r\n") return false;
  return true;
}

bool PlannerFileStream(const std::string& path, std::string_view planner,
                       const std::string& fontDirectory, std::string& stream, std::string& error) {
  // Names on Linux may be lower case: smith.b07 is a booklet too.
  const PlannerSize* size = PlannerSizeOf(DosUpper(SizeLetterOfName(path)));
  if (!size) {
    error = "a planner file's name gives its size, B, P or W after the dot (SMITH.B07)";
    return false;
  }
  const std::string fontPath = fontDirectory + "/" + std::string(size->softfont);
  std::string font;
  if (!ReadHostFile(fontPath, font)) {
    error = "cannot read the " + std::string(size->name) + " softfont " + fontPath;
    return false;
  }
  return PlannerJobStream(size->letter, planner, font, stream, error);
}

}  // namespace orbidex::render
