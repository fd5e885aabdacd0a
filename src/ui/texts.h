// Shared texts: glyphs, busy banners, mode indicators and centring.
#pragma once

#include <string>
#include <string_view>

#include "core/shell.h"
#include "platform/cp437.h"
#include "platform/text.h"

namespace orbidex {

inline constexpr std::string_view GlyphUp = "↑"_cp;
inline constexpr std::string_view GlyphDown = "↓"_cp;
inline constexpr std::string_view GlyphUpDown = "↕"_cp;
inline constexpr std::string_view MarkerGlyph = "»"_cp;
inline constexpr std::string_view DoneGlyph = "«"_cp;
inline constexpr std::string_view PointerGlyph = "►"_cp;

inline constexpr std::string_view WorkingBanner = "           ... working ...            ";
inline constexpr std::string_view PrintingBanner = "           ... printing ...           ";

// Pads with blanks or cuts to exactly width characters.
std::string FitText(std::string_view text, std::size_t width);
std::string UpperCase(std::string_view text);

// Centres text in a field of width blanks; a half goes to the even side.
// A text as long as the field or longer comes back unchanged.
std::string CenterText(std::string_view text, int width);

// "F9: color off" / "F9: color on " and the F10 pair: the word names what
// pressing the key will do.
std::string ColourIndicator(const Shell& shell);
std::string SoundIndicator(const Shell& shell);

// Clears the screen in the normal colours and shows a busy banner at row 1,
// column 21 in the blinking attention colours, cursor hidden.
void ShowBusyBanner(Shell& shell, std::string_view banner = WorkingBanner);

}  // namespace orbidex
