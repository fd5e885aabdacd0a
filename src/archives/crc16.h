// CRC-16 as the LZH, ARC and ZOO formats use it (reflected polynomial 0xA001,
// initial value 0).
#pragma once

#include <cstdint>
#include <string_view>

namespace orbidex {

// Continues crc over bytes; start with 0. Crc16(bytes of "123456789") is
// 0xBB3D.
std::uint16_t Crc16(std::string_view bytes, std::uint16_t crc = 0);

}  // namespace orbidex
