/*
 * Computes the chart before touching the disk, so details that fail the computation never reach
 * the file system, and either failure leaves its sentence in message.
 */
#include "siblings/rezazeva/natal_writer.h"

#include "astro/natal_chart.h"
#include "siblings/common/file_texts.h"

namespace orbidex::rezazeva {

bool SaveNatalFile(const DosFiles& files, const astro::NatalDetails& details,
                   std::string& message) {
  message.clear();
  astro::NatalChart chart;
  std::string error;
  if (!astro::ComputeNatalChart(details, chart, error)) {
    message = "The chart cannot be computed: " + error;
    return false;
  }
  const std::string fileName = astro::NatalFileName(details.baseName);
  const int result = files.ReplaceFile(fileName, astro::WriteNatalFile(details, chart));
  // Zero means success; any other result is an error code that ErrorText puts into words.
  if (result != 0) {
    message = fileName + " cannot be written: " + siblings::ErrorText(result) + ".";
    return false;
  }
  return true;
}

}  // namespace orbidex::rezazeva
