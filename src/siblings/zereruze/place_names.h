// The place of use (or birth) as the pages show it: the natal file's place
// text when it fits the room a page has for it, else a short form, and
// never a word cut in the middle.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orbidex::zereruze {

// The two-letter code of a country as the atlas names it ("Australia" ->
// "AU"), accents and case aside; empty for a name it does not know.
std::string_view CountryCodeOf(std::string_view country);

// The place in at most width characters: the whole text ("Melbourne,
// Victoria, Australia"); else the town and its country's code ("Melbourne,
// AU"), or the town and the last part when that names no country the table
// knows; else the town alone; else its words that fit whole; else empty
// (the page then names no place).
std::string PlaceThatFits(std::string_view place, std::size_t width);

}  // namespace orbidex::zereruze
