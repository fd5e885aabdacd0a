// A small LZW encoder for ZOO's packing method 1, written from the format's
// description for the tests' fixtures: codes of 9 to 13 bits from the
// lowest bit up, 256 to clear, 257 to end, each code after the first of a
// table adding the previous string and the next byte.
#pragma once

#include <string>
#include <string_view>

namespace orbidex::test {

struct ZooLzwOptions {
  // A clear code after this many codes of one table as well (0: only when
  // the table is full), to test clears in the middle of the data.
  std::size_t clearEvery = 0;
  // Leaves the end code out.
  bool withoutEnd = false;
};

std::string ZooLzwEncode(std::string_view data, const ZooLzwOptions& options = {});

}  // namespace orbidex::test
