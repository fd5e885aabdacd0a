// Build tool: writes the package's four softfont downloads, rasterised from
// a text face and a symbol face (DejaVu Sans Mono and DejaVu Sans).
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/softfont/softfont_builder.h"

namespace {

// Written beside the target and renamed over it, so that a failed run never
// leaves a cut font in the package.
bool WriteFile(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  namespace sf = orbidex::softfont;
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s TEXT-FONT SYMBOL-FONT PACKAGE-DIR\n", argv[0]);
    return 2;
  }
  sf::Faces faces;
  std::string error;
  if (!faces.Open(argv[1], argv[2], error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  for (const sf::SoftfontDesign& design : sf::PackageSoftfonts()) {
    sf::BuiltSoftfont font;
    if (!sf::BuildSoftfont(faces, design, font, error)) {
      std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
      return 1;
    }
    const std::string path = std::string(argv[3]) + "/" + std::string(design.fileName);
    if (!WriteFile(path, font.download)) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
      return 1;
    }
  }
  return 0;
}
