// A printed side as a PNG picture for a quick look, one pixel a dot, black
// ink on white. A printer's dot is on or off, so one bit a pixel loses
// nothing and encodes about ten times faster than grey levels; the grey
// form is kept for viewers that want eight bits.
#pragma once

#include <string>

#include "render/page_image.h"

namespace orbidex::render {

enum class PngDepth { kOneBit, kGrey };

bool WritePng(const PageImage& side, const std::string& path, PngDepth depth, std::string& error);

}  // namespace orbidex::render
