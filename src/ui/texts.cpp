/*
 * Pads, centres and words short screen texts, and puts up the busy banner. The text helpers count
 * bytes as cells, which suits single-byte code page text.
 */
#include "ui/texts.h"

#include <cmath>

#include "platform/dos_names.h"
#include "ui/colours.h"

namespace orbidex {

std::string FitText(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string UpperCase(std::string_view text) { return DosUpperCase(text); }

std::string CenterText(std::string_view text, int width) {
  const int n = static_cast<int>(text.size());
  // Seven characters in ten cells leave 1.5, giving 2 blanks left and 1 right; five leave 2.5,
  // giving 2 and 3.
  const int left = static_cast<int>(std::nearbyint((width - n) / 2.0));  // ties to even
  const int right = width - n - left;
  std::string out;
  if (left > 0) out.append(static_cast<std::size_t>(left), ' ');
  out += text;
  if (right > 0) out.append(static_cast<std::size_t>(right), ' ');
  return out;
}

std::string ColourIndicator(const Shell& shell) {
  // The blank after "on" makes both forms equally long, so either one fully covers the other when
  // redrawn in place.
  return std::string("F9: color ") + (shell.options.colourDisplay ? "off" : "on ");
}

std::string SoundIndicator(const Shell& shell) {
  return std::string("F10: sound ") + (shell.state.SoundOn ? "off" : "on ");
}

void ShowBusyBanner(Shell& shell, std::string_view banner) {
  SelectColours(shell, ColourRole::kNormal);
  shell.screen().ResetScrollArea();
  shell.screen().ClearScreen();
  SelectColours(shell, ColourRole::kBlinkingAttention);
  shell.screen().ShowCursor(false);
  shell.screen().WriteAt(1, 21, banner);
  shell.keys().Present();
}

}  // namespace orbidex
