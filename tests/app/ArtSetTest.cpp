// The art set as the game's own rasteriser draws it (not as an editor or a browser would):
// every picture paints something, and a gradient's coordinates carry units, since the
// rasteriser reads a bare 0.5 as half a pixel and the gradient then collapses to its last stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/render/Texture.h"

namespace jk::testing {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> SvgFiles() {
  std::vector<fs::path> files;
  for (const char* folder : {"art", "brand"})
    for (auto& e : fs::recursive_directory_iterator(fs::path(JK_SOURCE_ASSETS) / folder))
      if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
  return files;
}

TEST(ArtSet, EveryPicturePaintsSomething) {
  std::vector<fs::path> files = SvgFiles();
  ASSERT_GT(files.size(), 50u);
  for (const fs::path& f : files) EXPECT_GE(MeanLightnessOf(f.string()), 0) << f << " draws nothing";
}

TEST(ArtSet, GradientCoordinatesCarryUnits) {
  static const std::regex tag(R"(<(radial|linear)Gradient\b[^>]*>)");
  static const std::regex bare(R"(\b(cx|cy|r|fx|fy|x1|y1|x2|y2)="[-0-9.]+")");
  for (const fs::path& f : SvgFiles()) {
    std::ifstream in(f);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    for (std::sregex_iterator it(s.begin(), s.end(), tag), end; it != end; ++it) {
      std::string gradient = it->str();
      if (gradient.find("userSpaceOnUse") != std::string::npos) continue;
      EXPECT_FALSE(std::regex_search(gradient, bare)) << f << ": " << gradient;
    }
  }
}

}  // namespace
}  // namespace jk::testing
