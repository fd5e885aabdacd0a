// A printed side as a PNG picture for a quick look: grey levels, black ink on
// white, one pixel a dot.
#pragma once

#include <string>

#include "render/page_image.h"

namespace orbidex::render {

bool WritePng(const PageImage& side, const std::string& path, std::string& error);

}  // namespace orbidex::render
