// Key texts: one character for an ordinary key, or CHR 0 followed by the scan
// code for an extended key. Every key comparison in the system is an exact
// comparison with these texts.
#pragma once

#include <string>
#include <string_view>

namespace orbidex {

inline std::string ExtendedKey(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

inline const std::string KeyBackspace = "\x08";
inline const std::string KeyTab = "\x09";
inline const std::string KeyEnter = "\x0d";
inline const std::string KeyEsc = "\x1b";
inline const std::string KeyF1 = ExtendedKey(59);
inline const std::string KeyF2 = ExtendedKey(60);
inline const std::string KeyF3 = ExtendedKey(61);
inline const std::string KeyF4 = ExtendedKey(62);
inline const std::string KeyF5 = ExtendedKey(63);
inline const std::string KeyF6 = ExtendedKey(64);
inline const std::string KeyF7 = ExtendedKey(65);
inline const std::string KeyF8 = ExtendedKey(66);
inline const std::string KeyF9 = ExtendedKey(67);
inline const std::string KeyF10 = ExtendedKey(68);
inline const std::string KeyHome = ExtendedKey(71);
inline const std::string KeyUp = ExtendedKey(72);
inline const std::string KeyPgUp = ExtendedKey(73);
inline const std::string KeyLeft = ExtendedKey(75);
inline const std::string KeyRight = ExtendedKey(77);
inline const std::string KeyEnd = ExtendedKey(79);
inline const std::string KeyDown = ExtendedKey(80);
inline const std::string KeyPgDn = ExtendedKey(81);
inline const std::string KeyIns = ExtendedKey(82);
inline const std::string KeyDel = ExtendedKey(83);
inline const std::string KeyCtrlEnd = ExtendedKey(117);
// A typed character that code page 437 cannot show and that has no plain
// look-alike (€, a Cyrillic letter): no PC key sends this code, so a field
// answers it with the alarm and every other screen as an unknown key.
inline const std::string KeyNoCharacter = ExtendedKey(255);

// The keys that can be trapped: handled by a handler, never queued.
enum class TrapKey { kF9, kF10, kEsc };

}  // namespace orbidex
