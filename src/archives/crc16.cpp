/*
 * Folds each byte into the running CRC with one look-up in a table built at compile time.
 */
#include "archives/crc16.h"

#include <array>

namespace orbidex {

namespace {

constexpr std::array<std::uint16_t, 256> MakeTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned n = 0; n < 256; ++n) {
    unsigned c = n;
    // Eight shifts, low bit first: n = 1 ends as 0xC0C1.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001u : c >> 1;
    table[n] = static_cast<std::uint16_t>(c);
  }
  return table;
}

constexpr auto kTable = MakeTable();

}  // namespace

std::uint16_t Crc16(std::string_view bytes, std::uint16_t crc) {
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    crc = static_cast<std::uint16_t>(kTable[(crc ^ b) & 0xFFu] ^ (crc >> 8));
  }
  // No final inversion, so the result can be passed back in as crc.
  return crc;
}

}  // namespace orbidex
