/*
 * Joins the constant commands into whole set-ups: page set-up first, then the font selection, the
 * starting column last.
 */
#include "print_layout/print_set_ups.h"

namespace orbidex {

namespace {

std::string BookletSetUp(std::string_view firstHalf) {
  std::string text(kBookletSize.pageSetUp);
  return (text += kSelectSoftfont) += firstHalf;
}

}  // namespace

// fontFile is the font's content, not its name: it goes into the stream as it is.
std::string SoftfontDownload(std::string_view fontFile) {
  std::string out(kSoftfontReset);
  return (out += fontFile) += kSoftfontKeep;
}

std::string ChartSetUp() { return BookletSetUp(kBookletSize.rightPage); }

std::string QuestionnaireSetUp() { return BookletSetUp(kBookletSize.leftPage); }

std::string DocumentSetUpText() {
  std::string text(kDocumentSetUp.pageSetUp);
  return (text += kSelectSoftfont) += kDocumentSetUp.leftMargin;
}

}  // namespace orbidex
