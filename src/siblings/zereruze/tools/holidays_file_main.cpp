// Build tool: writes the package's HOLIDAYS.DAT for a first year and the
// two years after it.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "siblings/zereruze/us_holidays.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FIRST-YEAR HOLIDAYS.DAT\n", argv[0]);
    return 2;
  }
  const int firstYear = std::atoi(argv[1]);
  // Two-digit years reach from 1970 to 2069.
  if (firstYear < 1970 || firstYear > 2067) {
    std::fprintf(stderr, "%s: the first year must lie in 1970 to 2067\n", argv[0]);
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << orbidex::zereruze::PackageHolidaysFile(firstYear, 3);
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
