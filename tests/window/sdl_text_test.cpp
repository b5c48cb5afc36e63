// The window's text: one face per weight set to each size draws and measures as a face opened at it.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/platform_sdl/sdl_renderer.h"

namespace {

class TextProbe : public SdlRenderer {
 public:
  using SdlRenderer::RasterizeText;
  using SdlRenderer::SdlRenderer;
};

// White text from a face opened at `size`, as coverage.
std::vector<uint8_t> FreshMask(const std::filesystem::path& font, const std::string& text, int size, int& w,
                               int& h) {
  std::vector<uint8_t> alpha;
  TTF_Font* face = TTF_OpenFont(font.c_str(), size);
  if (!face) return alpha;
  if (SDL_Surface* s = TTF_RenderUTF8_Blended(face, text.c_str(), {255, 255, 255, 255})) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    w = argb->w, h = argb->h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        alpha.push_back(static_cast<uint8_t>(
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch)[x] >>
            24));
    SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
  }
  TTF_CloseFont(face);
  return alpha;
}

int FreshWidth(const std::filesystem::path& font, const std::string& text, int size) {
  int w = 0, h = 0;
  if (TTF_Font* face = TTF_OpenFont(font.c_str(), size)) {
    TTF_SizeUTF8(face, text.c_str(), &w, &h);
    TTF_CloseFont(face);
  }
  return w;
}

class SdlText : public ::testing::Test {
 protected:
  void SetUp() override {
    paths_ = FindFonts({});
    if (paths_.regular.empty()) GTEST_SKIP() << "no DejaVu font on this machine";
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 54, 96, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  SdlFontPaths paths_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(SdlText, SizesInAnyOrderDrawAsAFaceOpenedAtEachSize) {
  TextProbe probe(renderer_, paths_, {108, 192});
  struct Case {
    const char* text;
    int size;
    bool bold;
    bool idleBefore = false;  // the faces were closed for want of use, and opened again
  };
  // Up and down and back again, the weights interleaved, as a zoom and a counter ask for them.
  // After the faces were closed, each weight first at the size it was last set to.
  const Case cases[] = {{"Gold 2,450", 31, false},
                        {"x2", 47, true},
                        {"Gold 2,451", 31, false},
                        {"BOSS", 7, true},
                        {"Stage 12", 4, false},
                        {"Unlock at stage 6", 22, true},
                        {"BOSS", 48, true},
                        {"Gold 2,452", 31, false},
                        {"AVAJ 1/1", 31, false, true},
                        {"Unlock at stage 6", 48, true},
                        {"AVAJ 1/1", 13, false},
                        {"Unlock at stage 6", 21, true},
                        {"AVAJ 1/1", 100, false}};
  for (const Case& c : cases) {
    if (c.idleBefore)
      for (uint64_t i = 0; i <= SdlRenderer::kIdleFontFrames; ++i) probe.Present();
    Soft::Mask mask;
    ASSERT_TRUE(probe.RasterizeText(c.text, c.size, c.bold, mask)) << c.text;
    int w = 0, h = 0;
    const std::vector<uint8_t> fresh = FreshMask(c.bold ? paths_.bold : paths_.regular, c.text, c.size, w, h);
    ASSERT_FALSE(fresh.empty()) << c.text;
    EXPECT_EQ(mask.width, w) << c.text << " at " << c.size;
    EXPECT_EQ(mask.height, h) << c.text << " at " << c.size;
    EXPECT_EQ(mask.alpha, fresh) << c.text << " at " << c.size;
  }
}

TEST_F(SdlText, FacesClosedForWantOfUseOpenAgainAfterTheirFilesAreGone) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sdl_text_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const SdlFontPaths copies{dir / "regular.ttf", dir / "bold.ttf"};
  std::filesystem::copy_file(paths_.regular, copies.regular,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(paths_.bold, copies.bold, std::filesystem::copy_options::overwrite_existing);
  TextProbe probe(renderer_, copies, {108, 192});
  Soft::Mask before[2];
  for (bool bold : {false, true}) ASSERT_TRUE(probe.RasterizeText("Gold 2,450", 31, bold, before[bold]));
  // Moved away while the faces are closed, as an update of the font package does.
  for (uint64_t i = 0; i <= SdlRenderer::kIdleFontFrames; ++i) probe.Present();
  std::filesystem::remove_all(dir);
  for (bool bold : {false, true}) {
    Soft::Mask after;
    ASSERT_TRUE(probe.RasterizeText("Gold 2,450", 31, bold, after)) << "bold " << bold;
    EXPECT_EQ(after.width, before[bold].width);
    EXPECT_EQ(after.alpha, before[bold].alpha) << "bold " << bold;
  }
}

TEST_F(SdlText, MeasuringBetweenOtherSizesGivesTheWidthOfAFaceOpenedAtItsSize) {
  TextProbe probe(renderer_, paths_, {108, 192});
  // Font points per unit of line height, from the regular face's line height at 100 points.
  TTF_Font* hundred = TTF_OpenFont(paths_.regular.c_str(), 100);
  ASSERT_NE(hundred, nullptr);
  const float pointsPerLine = 100.0f / static_cast<float>(TTF_FontHeight(hundred));
  TTF_CloseFont(hundred);
  struct Case {
    const char* text;
    float line;
    bool bold;
    int drawnBefore;  // a size drawn just before, so the face was set to another one
  };
  const Case cases[] = {{"Merge 3 to grow", 40, true, 9},
                        {"Merge 3 to grow", 40, true, 55},
                        {"Offline earnings", 17.5f, false, 17},
                        {"1,234,567", 90, false, 8}};
  for (const Case& c : cases) {
    Soft::Mask mask;
    ASSERT_TRUE(probe.RasterizeText("warm up", c.drawnBefore, c.bold, mask));
    const int points = static_cast<int>(std::lround(c.line * pointsPerLine));
    const float width =
        static_cast<float>(FreshWidth(c.bold ? paths_.bold : paths_.regular, c.text, points)) *
        (c.line / (static_cast<float>(points) / pointsPerLine));
    EXPECT_GT(width, 0);
    EXPECT_FLOAT_EQ(probe.MeasureText(c.text, c.line, c.bold).x, width)
        << c.text << " after " << c.drawnBefore;
  }
}

}  // namespace

int main(int argc, char** argv) {
  Logging::SetStderr(false);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
