// The window's Renderer: the software renderer's pixels shown through an SDL render target, text by SDL_ttf.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/soft_renderer.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

// Where the fonts are: the regular and bold faces. Empty paths are looked up among the usual places.
struct SdlFontPaths {
  std::filesystem::path regular;
  std::filesystem::path bold;
};
// SPROUTWALL_FONT (and SPROUTWALL_FONT_BOLD) override the given paths, then the system's DejaVu faces.
SdlFontPaths FindFonts(const SdlFontPaths& requested);

// A font file mapped read-only: its pages are the page cache's, not the heap's.
class MappedFontFile {
 public:
  MappedFontFile() = default;
  MappedFontFile(MappedFontFile&& other) noexcept { *this = std::move(other); }
  MappedFontFile& operator=(MappedFontFile&& other) noexcept;
  ~MappedFontFile() { Unmap(); }
  bool Map(const std::filesystem::path& path);
  // Its pages leave this process; the file stays mapped, so a face opens from it again even after the
  // file was moved or deleted.
  void Release();
  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void Unmap();
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
};

// Both faces opened, their files mapped: needs no window, so it can be made on another thread while the
// window opens. Owns the faces until a renderer takes them.
struct SdlFonts {
  SdlFonts() = default;
  SdlFonts(SdlFonts&& other) noexcept;
  SdlFonts& operator=(SdlFonts&& other) noexcept;
  ~SdlFonts();
  // Closes both faces and lets their files' pages go; the mappings and the paths stay.
  void Close();
  // Opens the faces again from the mapped files, the bold one only `withBold`. False when the regular
  // face does not open.
  bool Reopen(bool withBold);

  SdlFontPaths paths;
  MappedFontFile regularFile, boldFile;  // the faces opened from these need them mapped
  TTF_Font* regular = nullptr;
  TTF_Font* bold = nullptr;  // the regular face when the bold one cannot be opened

 private:
  void CloseFaces();
};
// Starts SDL_ttf and opens both faces at `paths` (as FindFonts gives them). Throws std::runtime_error
// when the regular face cannot be opened.
SdlFonts OpenFonts(const SdlFontPaths& paths);

// Every frame is drawn in memory (SDL's own shapes cost a temporary surface per triangle on the software
// renderer): straight into the window's surface when there is no accelerated renderer, otherwise into
// pixels handed to `renderer` as one streaming texture on Present. Only the parts that changed are sent.
class SdlRenderer : public SoftRenderer {
 public:
  // Text is made with one face per weight, set to each size as it is needed: texts are kept as masks, so
  // a size is asked for a few times a minute, while a face costs about 200 KB of glyph tables and shaping
  // data. Not needed for this many frames, both faces are closed and their files' pages let go; opening them
  // again takes a fraction of a millisecond.
  static constexpr uint64_t kIdleFontFrames = 120;

  // Shows frames in `window` through `renderer`, or through the window's surface when `renderer` is null
  // (neither owned). Throws std::runtime_error when no font can be opened.
  SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, const SdlFontPaths& fonts,
              Vector2 virtualSize = {1080, 1920});
  // With faces opened beforehand.
  SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, SdlFonts fonts, Vector2 virtualSize = {1080, 1920});
  // Through `renderer` (not null), into whatever it draws on.
  SdlRenderer(SDL_Renderer* renderer, const SdlFontPaths& fonts, Vector2 virtualSize = {1080, 1920});
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Follows the window's size first.
  void Clear(Color color) override;
  Vector2 MeasureText(std::string_view text, float size, bool bold) override;
  void Present() override;

  // The next Present writes the frame to this PNG first; the result is reported to `done`.
  void RequestScreenshot(std::filesystem::path path, std::function<void(bool ok)> done = {});
  // What was shown is gone (a reset render device): the next frame makes its texture again and is sent whole.
  void ContentsLost();

 protected:
  int TextPixelSize(float linePixels) const override;
  bool RasterizeText(std::string_view text, int pixelSize, bool bold, Soft::Mask& out) override;

 private:
  TTF_Font* FontFor(bool bold, int pixelSize);
  // Draws into the window's surface (locked while `lock`) when it can, else into pixels of our own.
  void FollowWindow(bool lock);
  void ShowThroughRenderer();
  void ShowThroughSurface();
  void WriteScreenshot();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Surface* locked_ = nullptr;   // the window's surface while a frame is drawn into it
  SDL_Texture* texture_ = nullptr;  // the frame, at the output size
  int textureW_ = 0, textureH_ = 0;
  // Opens the faces again when they were closed; false when they cannot be.
  bool FacesOpen();
  SdlFonts fonts_;
  bool hasBold_ = false;
  int regularSize_ = 0, boldSize_ = 0;   // the pixel size each face is set to; 0 when not known
  uint64_t frames_ = 0, textFrame_ = 0;  // frames presented; the last of them that made or measured text
  bool fontsLost_ = false;               // they could not be opened again, and that was logged
  float pointsPerLine_ = 0.86f;          // font point size per unit of line height
  std::vector<SDL_Rect> rects_;          // the parts of the window surface to send
  std::filesystem::path screenshot_;
  std::function<void(bool)> screenshotDone_;
};
