// The frame drawn in memory, and of it only what changed shown; text as SDL_ttf coverage masks.
#include "engine/platform_sdl/sdl_renderer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/platform_sdl/png_file.h"
#include "engine/platform_sdl/sdl_library.h"

namespace {

// The size faces are opened at; every use sets its own.
constexpr int kOpenedSize = 32;

// From the mapped file where there is one: the file is not read a second time.
TTF_Font* OpenFace(const MappedFontFile& file, const std::filesystem::path& path, int size) {
  // The font reads straight from the mapping for as long as it is open, so the file must stay
  // mapped until the face is closed. SDL_ttf owns the stream (the 1). Without a mapping, or when
  // opening from it fails, the path is tried instead.
  if (file.data())
    if (SDL_RWops* rw = Sdl().RWFromConstMem(file.data(), static_cast<int>(file.size())))
      if (TTF_Font* font = Ttf().OpenFontRW(rw, 1, size)) return font;
  return Ttf().OpenFont(path.c_str(), size);
}

// The error_code overload makes a path that cannot be examined count as missing instead of
// throwing. The result is empty when no candidate exists.
std::filesystem::path FirstExisting(std::initializer_list<const char*> candidates) {
  for (const char* c : candidates) {
    std::error_code ec;
    if (std::filesystem::exists(c, ec)) return c;
  }
  return {};
}

}  // namespace

// The environment wins even over a requested path, and the usual install places are tried only for
// a face still unnamed. With no bold file the regular path stands in, which OpenFonts then opens
// as a second face with a size of its own.
SdlFontPaths FindFonts(const SdlFontPaths& requested) {
  SdlFontPaths found = requested;
  if (const char* env = std::getenv("SPROUTWALL_FONT"); env && *env) found.regular = env;
  if (const char* env = std::getenv("SPROUTWALL_FONT_BOLD"); env && *env) found.bold = env;
  if (found.regular.empty())
    found.regular =
        FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                       "/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"});
  if (found.bold.empty())
    found.bold = FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"});
  if (found.bold.empty()) found.bold = found.regular;
  return found;
}

SdlFonts::SdlFonts(SdlFonts&& other) noexcept {
  *this = std::move(other);
}

SdlFonts& SdlFonts::operator=(SdlFonts&& other) noexcept {
  if (this == &other) return *this;
  // The old faces go before their files are replaced below, since assigning a MappedFontFile
  // unmaps what the faces may still read. The faces taken over stay valid because a mapping moves
  // without changing its address.
  CloseFaces();
  paths = std::move(other.paths);
  regularFile = std::move(other.regularFile);
  boldFile = std::move(other.boldFile);
  regular = std::exchange(other.regular, nullptr);
  bold = std::exchange(other.bold, nullptr);
  return *this;
}

SdlFonts::~SdlFonts() {
  CloseFaces();
}

// Lets the faces and the resident file pages go but keeps the mappings, which Reopen needs.
void SdlFonts::Close() {
  CloseFaces();
  regularFile.Release();
  boldFile.Release();
}

bool SdlFonts::Reopen(bool withBold) {
  CloseFaces();
  regular = OpenFace(regularFile, paths.regular, kOpenedSize);
  if (!regular) return false;
  bold = withBold ? OpenFace(boldFile, paths.bold, kOpenedSize) : nullptr;
  if (!bold) bold = regular;
  return true;
}

void SdlFonts::CloseFaces() {
  // Without a bold face both pointers name the same font, which must be closed only once.
  if (bold && bold != regular) Ttf().CloseFont(bold);
  if (regular) Ttf().CloseFont(regular);
  regular = bold = nullptr;
}

SdlFonts OpenFonts(const SdlFontPaths& paths) {
  if (!Ttf().WasInit() && Ttf().Init() != 0)
    throw std::runtime_error(std::string("TTF_Init: ") + Sdl().GetError());
  SdlFonts fonts;
  fonts.paths = paths;
  // The result can be ignored: with nothing mapped, OpenFace goes by the path.
  fonts.regularFile.Map(paths.regular);
  fonts.regular = OpenFace(fonts.regularFile, paths.regular, kOpenedSize);
  if (!fonts.regular)
    throw std::runtime_error("cannot open the font " + paths.regular.string() + ": " + Sdl().GetError());
  fonts.boldFile.Map(paths.bold);
  fonts.bold = OpenFace(fonts.boldFile, paths.bold, kOpenedSize);
  if (!fonts.bold) {
    fonts.bold = fonts.regular;
    // No face reads this mapping now, so it is dropped at once.
    fonts.boldFile = MappedFontFile();
  }
  return fonts;
}

SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, const SdlFontPaths& fonts,
                         Vector2 virtualSize)
    : SdlRenderer(window, renderer, OpenFonts(fonts), virtualSize) {}

SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, SdlFonts fonts, Vector2 virtualSize)
    : SoftRenderer(virtualSize), window_(window), renderer_(renderer) {
  fonts_ = std::move(fonts);
  if (!fonts_.regular) throw std::runtime_error("no font to draw text with");
  hasBold_ = fonts_.bold != fonts_.regular;
  if (!hasBold_)
    Debug::Log("cannot open the bold font " + fonts_.paths.bold.string() + "; using the regular face");
  Ttf().SetFontSize(fonts_.regular, 100);
  regularSize_ = 100;
  if (int h = Ttf().FontHeight(fonts_.regular); h > 0) pointsPerLine_ = 100.0f / static_cast<float>(h);
  FollowWindow(false);  // the pointer maps right before the first frame
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const SdlFontPaths& fonts, Vector2 virtualSize)
    : SdlRenderer(Sdl().RenderGetWindow(renderer), renderer, fonts, virtualSize) {}

bool MappedFontFile::Map(const std::filesystem::path& path) {
  Unmap();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // Starting from MAP_FAILED lets a failed fstat and an empty file, which mmap would refuse, leave
  // by the same exit as a failed mmap. Closing the descriptor does not end the mapping.
  void* at = MAP_FAILED;
  if (::fstat(fd, &st) == 0 && st.st_size > 0)
    at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (at == MAP_FAILED) return false;
  data_ = static_cast<const unsigned char*>(at);
  size_ = static_cast<size_t>(st.st_size);
  return true;
}

MappedFontFile& MappedFontFile::operator=(MappedFontFile&& other) noexcept {
  if (this == &other) return *this;
  Unmap();
  // The source is left empty, so its own Unmap cannot take away the pages handed over here.
  data_ = std::exchange(other.data_, nullptr);
  size_ = std::exchange(other.size_, 0);
  return *this;
}

void MappedFontFile::Release() {
  // The address range stays valid: the mapping is read-only, so its pages hold nothing unsaved and
  // are read from the file again when next touched.
  if (data_) ::madvise(const_cast<unsigned char*>(data_), size_, MADV_DONTNEED);
}

void MappedFontFile::Unmap() {
  if (data_) ::munmap(const_cast<unsigned char*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

// Only the surface lock and the texture are given back here; window_ and renderer_ are not
// destroyed.
SdlRenderer::~SdlRenderer() {
  if (locked_) Sdl().UnlockSurface(locked_);
  if (texture_) Sdl().DestroyTexture(texture_);
}

// Chooses where the frame is drawn: straight into the window's surface when its layout matches,
// else into a frame of the output's size. It runs again at each Clear, because a resize makes SDL
// replace the window surface. Without `lock` the frame only takes the surface's size and layout,
// ahead of any drawing.
void SdlRenderer::FollowWindow(bool lock) {
  // A frame that was cleared but never presented still holds its lock.
  if (locked_) Sdl().UnlockSurface(locked_), locked_ = nullptr;
  SDL_Surface* surface = renderer_ ? nullptr : Sdl().GetWindowSurface(window_);
  const Uint32 format = surface ? surface->format->format : 0;
  // Our pixels are 0xAARRGGBB words: a surface laid out so (alpha ignored or not) is drawn into directly.
  if (surface && (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) &&
      (!lock || Sdl().LockSurface(surface) == 0)) {
    // A set locked_ also tells ShowThroughSurface that the pixels are already in the window's
    // surface and need no copying.
    if (lock) locked_ = surface;
    // SDL's pitch is in bytes and the frame's stride in pixels: a pitch of 4320 with 4-byte pixels
    // gives 1080.
    UseFrame({static_cast<Soft::Pixel*>(surface->pixels), surface->w, surface->h,
              surface->pitch / static_cast<int>(sizeof(Soft::Pixel))});
    return;
  }
  int w = 0, h = 0;
  if (renderer_)
    Sdl().GetRendererOutputSize(renderer_, &w, &h);
  else
    Sdl().GetWindowSizeInPixels(window_, &w, &h);
  SetOutputSize(w, h);
}

void SdlRenderer::Clear(Color color) {
  FollowWindow(true);
  SoftRenderer::Clear(color);
}

TTF_Font* SdlRenderer::FontFor(bool bold, int pixelSize) {
  pixelSize = std::max(1, pixelSize);
  // Measuring and rasterizing both pass here, so either one restarts the idle count that Present
  // checks.
  textFrame_ = frames_;
  if (!FacesOpen()) return nullptr;
  // Read after FacesOpen, which can clear hasBold_ when the bold face does not come back.
  bold = bold && hasBold_;
  TTF_Font* font = bold ? fonts_.bold : fonts_.regular;
  // Each face remembers its own size. A failed change stores 0, which no request equals since
  // sizes start at 1, so the next call sets the size again.
  int& size = bold ? boldSize_ : regularSize_;
  // A new size drops the glyphs the face rendered at the last one: cheap, as texts are kept as masks.
  if (size != pixelSize) size = Ttf().SetFontSize(font, pixelSize) == 0 ? pixelSize : 0;
  return font;
}

int SdlRenderer::TextPixelSize(float linePixels) const {
  return static_cast<int>(std::lround(linePixels * pointsPerLine_));
}

bool SdlRenderer::RasterizeText(std::string_view text, int pixelSize, bool bold, Soft::Mask& out) {
  // A string_view need not end in a zero byte, which SDL_ttf requires.
  const std::string line(text);
  SDL_Surface* surface =
      Ttf().RenderUTF8_Blended(FontFor(bold, pixelSize), line.c_str(), {255, 255, 255, 255});
  if (!surface) return false;
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : Sdl().ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  const bool ok = argb && Sdl().LockSurface(argb) == 0;
  if (ok) {
    // White glyphs: the alpha channel is all there is.
    out.width = argb->w, out.height = argb->h;
    out.alpha.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    // Rows are stepped by the pitch in bytes, as a surface may pad them, while the mask is packed
    // with no gaps.
    for (int y = 0; y < out.height; ++y) {
      const auto* row =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < out.width; ++x)
        out.alpha[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] =
            static_cast<uint8_t>(row[x] >> 24);
    }
    Sdl().UnlockSurface(argb);
  }
  // A converted surface is a second one to free; otherwise argb is `surface` itself, freed below.
  if (argb && argb != surface) Sdl().FreeSurface(argb);
  Sdl().FreeSurface(surface);
  return ok;
}

Vector2 SdlRenderer::MeasureText(std::string_view text, float size, bool bold) {
  if (text.empty() || size <= 0) return {0, size};
  const int points = std::max(1, static_cast<int>(std::lround(size * pointsPerLine_)));
  int w = 0, h = 0;
  std::string line(text);
  Ttf().SizeUTF8(FontFor(bold, points), line.c_str(), &w, &h);
  // Undoes the rounding to a whole font size. At 0.8 points per line, size 50.5 asks for 40.4 and
  // gets 40, a 50 pixel line; each pixel then counts 1.01 units, so 200 pixels measure 202.
  const float unitsPerPixel = size / (static_cast<float>(points) / pointsPerLine_);
  return {static_cast<float>(w) * unitsPerPixel, size};
}

void SdlRenderer::ContentsLost() {
  // A size no frame matches makes ShowThroughRenderer replace the texture and upload it whole.
  textureW_ = textureH_ = 0;
  RepaintAll();
}

// Nothing is written until the next Present; another request before then replaces both path and
// callback.
void SdlRenderer::RequestScreenshot(std::filesystem::path path, std::function<void(bool)> done) {
  screenshot_ = std::move(path);
  screenshotDone_ = std::move(done);
}

void SdlRenderer::WriteScreenshot() {
  // The frame in memory is what the window shows.
  const Soft::PixelView& f = frame();
  std::string error;
  const bool ok = WritePngFile(f, screenshot_, error);
  if (!ok) Debug::LogError("cannot write the screenshot " + screenshot_.string() + ": " + error);
  // Path and callback are cleared before the call, so `done` may itself request another
  // screenshot.
  screenshot_.clear();
  if (auto done = std::move(screenshotDone_)) done(ok);
}

void SdlRenderer::ShowThroughRenderer() {
  const Soft::PixelView& f = frame();
  bool whole = false;
  if (!texture_ || textureW_ != f.width || textureH_ != f.height) {
    if (texture_) Sdl().DestroyTexture(texture_);
    texture_ = Sdl().CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, f.width,
                                   f.height);
    textureW_ = f.width, textureH_ = f.height;
    // A new texture has undefined contents, so the changed boxes alone would not fill it.
    whole = true;
    if (texture_)
      Sdl().SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    else
      Debug::LogError(std::string("cannot make the frame texture: ") + Sdl().GetError());
  }
  Sdl().RenderSetClipRect(renderer_, nullptr);
  if (texture_) {
    const int pitch = f.stride * static_cast<int>(sizeof(Soft::Pixel));
    if (whole) {
      Sdl().UpdateTexture(texture_, nullptr, f.pixels, pitch);
    } else {
      for (const Soft::Box& b : changed()) {
        // Boxes exclude their right and bottom edges: x from 10 to 40 is 30 pixels wide. The
        // source pointer starts at the box's corner, but the pitch stays that of a full frame row.
        const SDL_Rect rect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
        Sdl().UpdateTexture(texture_, &rect, f.Row(b.y0) + b.x0, pitch);
      }
    }
    // The renderer's own buffer holds nothing between frames: the whole texture is laid again.
    Sdl().RenderCopy(renderer_, texture_, nullptr, nullptr);
  }
  Sdl().RenderPresent(renderer_);
}

void SdlRenderer::ShowThroughSurface() {
  const std::vector<Soft::Box>& boxes = changed();
  // The frame was drawn in the surface itself, so unlocking is enough; it has to happen before the
  // window is updated from it.
  if (locked_) {
    Sdl().UnlockSurface(locked_), locked_ = nullptr;
  } else if (SDL_Surface* surface = Sdl().GetWindowSurface(window_)) {
    // A surface of another layout: SDL converts our pixels into it.
    const Soft::PixelView& f = frame();
    // Wraps the frame's memory without copying it. The format has no alpha, so the blit copies the
    // pixels instead of blending them.
    if (SDL_Surface* ours = Sdl().CreateRGBSurfaceWithFormatFrom(
            f.pixels, f.width, f.height, 32, f.stride * static_cast<int>(sizeof(Soft::Pixel)),
            SDL_PIXELFORMAT_RGB888)) {
      for (const Soft::Box& b : boxes) {
        SDL_Rect rect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
        // The blit writes the clipped area back into its target rectangle, hence a copy.
        SDL_Rect to = rect;
        Sdl().UpperBlit(ours, &rect, surface, &to);
      }
      Sdl().FreeSurface(ours);
    }
  }
  // A frame that looks like the last one is not sent at all.
  if (boxes.empty()) return;
  rects_.clear();
  for (const Soft::Box& b : boxes) rects_.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
  Sdl().UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

void SdlRenderer::Present() {
  // A screenshot is of a frame laid whole, as a window shown afresh would be.
  if (!screenshot_.empty()) RepaintAll();
  FinishFrame();  // an empty frame still shows its clear colour
  // Taken before showing, which unlocks the window surface that the frame's pixels may lie in.
  if (!screenshot_.empty()) WriteScreenshot();
  if (renderer_)
    ShowThroughRenderer();
  else
    ShowThroughSurface();
  SoftRenderer::Present();
  // Text used in frame 10 leaves a difference of 1 at the end of that frame, growing by one with
  // each frame without text. Testing the regular face keeps Close from running again on every idle
  // frame.
  if (++frames_ - textFrame_ > kIdleFontFrames && fonts_.regular) {
    fonts_.Close();
    regularSize_ = boldSize_ = 0;
  }
}

bool SdlRenderer::FacesOpen() {
  if (fonts_.regular) return true;
  // From the files kept mapped: a font moved or deleted while the game runs still opens.
  if (!fonts_.Reopen(hasBold_)) {
    // Each text tries again to open the faces, but the error is logged once until an attempt
    // succeeds.
    if (!fontsLost_)
      Debug::LogError("cannot open the font " + fonts_.paths.regular.string() + " again (" +
                      Sdl().GetError() + "); texts are left out");
    fontsLost_ = true;
    return false;
  }
  fontsLost_ = false;
  // Reopen puts the regular face in place of a bold one that fails; from then on bold is not tried
  // again.
  hasBold_ = hasBold_ && fonts_.bold != fonts_.regular;
  regularSize_ = boldSize_ = kOpenedSize;
  return true;
}
