// Number and line helpers for the sibling programs' text files. Numbers are
// written and read the same way whatever locale a program has set (a
// terminal program usually sets one, and a decimal comma would break the
// files), and readers take any bytes without reading outside them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace orbidex::astro {

// value with exactly `decimals` digits after the point, e.g. "280.368920".
std::string FormatFixed(double value, int decimals);
// The same with a sign always shown: "+1.019434", "-0.250000".
std::string FormatSigned(double value, int decimals);
// An integer padded with leading zeros to width: "07", "2026".
std::string FormatPadded(int value, int width);

// Reads a decimal number (optional sign, digits, point; no exponent, so that
// "74E30" is not a power of ten) at the start
// of text after any blanks; on success advances text past it.
bool ReadNumber(std::string_view& text, double& value);
// Reads a whole number the same way.
bool ReadInteger(std::string_view& text, int& value);
// The whole text (blanks around it allowed) as one number.
bool ParseNumber(std::string_view text, double& value);
bool ParseInteger(std::string_view text, int& value);

// The fields of a line between commas, as they stand.
std::vector<std::string_view> SplitFields(std::string_view line);

// Rounds to 6 decimals so that a value written with 6 decimals reads back as
// the same double.
double RoundMicro(double value);

// A text fit for one line of a file: control characters become blanks.
std::string OneLine(std::string_view text);

}  // namespace orbidex::astro
