// How light a picture file is where it is painted, which a gallery uses to choose the tile a
// picture shows on: coverage weights the pixels, so faint white art still counts as white.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/render/Texture.h"

namespace jk::testing {
namespace {

std::string SvgFile(const std::string& name, const std::string& body) {
  std::string path = ::testing::TempDir() + "mean-lightness-" + name + ".svg";
  std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">)"
                      << body << "</svg>\n";
  return path;
}

TEST(MeanLightness, WeighsPaintedPixelsByTheirCoverage) {
  struct Case { const char* name; const char* body; float lightness; };
  const Case cases[] = {
      {"white", R"(<rect width="20" height="20" fill="#FFFFFF"/>)", 1},
      {"black", R"(<rect width="20" height="20" fill="#000000"/>)", 0},
      {"half", R"(<rect width="10" height="20" fill="#FFFFFF"/><rect x="10" width="10" height="20" fill="#000000"/>)", 0.5f},
      {"faint_white_dot", R"(<rect x="5" y="5" width="10" height="10" fill="#FFFFFF" fill-opacity="0.3"/>)", 1},
      {"grey", R"(<rect width="20" height="20" fill="#808080"/>)", 0.502f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(MeanLightnessOf(SvgFile(c.name, c.body)), c.lightness, 0.02f) << c.name;
}

TEST(MeanLightness, NothingPaintedOrNoFileIsMinusOne) {
  EXPECT_EQ(MeanLightnessOf(SvgFile("empty", "")), -1);
  EXPECT_EQ(MeanLightnessOf(SvgFile("transparent", R"(<rect width="20" height="20" fill="#FFFFFF" fill-opacity="0"/>)")), -1);
  EXPECT_EQ(MeanLightnessOf(::testing::TempDir() + "mean-lightness-no-such-file.svg"), -1);
}

}  // namespace
}  // namespace jk::testing
