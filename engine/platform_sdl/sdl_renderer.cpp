// Shapes as soft-edged triangle fans through SDL_RenderGeometry, text as cached SDL_ttf textures.
#include "engine/platform_sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/log.h"

namespace {

constexpr float kFringe = 1.0f;  // pixels of soft edge around every shape

SDL_Color ToSdl(Color c, float alphaScale = 1) {
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alphaScale)};
}

std::filesystem::path FirstExisting(std::initializer_list<const char*> candidates) {
  for (const char* c : candidates) {
    std::error_code ec;
    if (std::filesystem::exists(c, ec)) return c;
  }
  return {};
}

}  // namespace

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

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const SdlFontPaths& fonts, Vector2 virtualSize)
    : renderer_(renderer), virtual_(virtualSize) {
  if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
  regular_ = TTF_OpenFont(fonts.regular.c_str(), 32);
  if (!regular_)
    throw std::runtime_error("cannot open the font " + fonts.regular.string() + ": " + TTF_GetError());
  bold_ = TTF_OpenFont(fonts.bold.c_str(), 32);
  if (!bold_) {
    Debug::Log("cannot open the bold font " + fonts.bold.string() + "; using the regular face");
    bold_ = regular_;
  }
  TTF_SetFontSize(regular_, 100);
  if (int h = TTF_FontHeight(regular_); h > 0) pointsPerLine_ = 100.0f / static_cast<float>(h);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  UpdateMapping();
}

SdlRenderer::~SdlRenderer() {
  for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.texture);
  if (bold_ && bold_ != regular_) TTF_CloseFont(bold_);
  if (regular_) TTF_CloseFont(regular_);
}

void SdlRenderer::UpdateMapping() {
  SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
  if (outputW_ <= 0 || outputH_ <= 0) outputW_ = 1, outputH_ = 1;
  scale_ = std::min(outputW_ / virtual_.x, outputH_ / virtual_.y);
  // Whole-pixel offsets keep text and rectangle edges crisp.
  offsetX_ = std::floor((outputW_ - virtual_.x * scale_) / 2);
  offsetY_ = std::floor((outputH_ - virtual_.y * scale_) / 2);
}

SdlRenderer::Point SdlRenderer::ToPixel(Vector2 p) const {
  return {offsetX_ + (p.x + shake_.x) * scale_, offsetY_ + (virtual_.y - (p.y + shake_.y)) * scale_};
}

Vector2 SdlRenderer::PixelToScreen(Vector2 pixel) const {
  return {(pixel.x - offsetX_) / scale_, virtual_.y - (pixel.y - offsetY_) / scale_};
}

void SdlRenderer::Submit() {
  if (!vertices_.empty())
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
  vertices_.clear();
  indices_.clear();
}

void SdlRenderer::FillConvex(const std::vector<Point>& outline, Color color) {
  const size_t n = outline.size();
  if (n < 3 || color.a <= 0) return;
  // Fringe: each corner pushed out along its averaged edge normal, fading to transparent.
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Point& a = outline[i];
    const Point& b = outline[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  const float side = area >= 0 ? 1.0f : -1.0f;
  const SDL_Color solid = ToSdl(color), faded = ToSdl(color, 0);
  const int base = static_cast<int>(vertices_.size());
  vertices_.push_back({{outline[0].x, outline[0].y}, solid, {0, 0}});
  for (size_t i = 0; i < n; ++i) vertices_.push_back({{outline[i].x, outline[i].y}, solid, {0, 0}});
  for (size_t i = 0; i < n; ++i) {
    const Point& prev = outline[(i + n - 1) % n];
    const Point& cur = outline[i];
    const Point& next = outline[(i + 1) % n];
    auto normal = [side](Point a, Point b) {
      float ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
      return len > 1e-6f ? Point{side * ey / len, -side * ex / len} : Point{0, 0};
    };
    Point n1 = normal(prev, cur), n2 = normal(cur, next);
    float nx = n1.x + n2.x, ny = n1.y + n2.y, len = std::hypot(nx, ny);
    if (len > 1e-6f) nx /= len, ny /= len;
    float dot = nx * n1.x + ny * n1.y;
    float miter = kFringe / std::max(dot, 0.5f);
    vertices_.push_back({{cur.x + nx * miter, cur.y + ny * miter}, faded, {0, 0}});
  }
  // Fan from the first point (the polygon contract), then the fringe quads.
  for (size_t i = 1; i + 1 < n; ++i) {
    indices_.insert(indices_.end(),
                    {base + 1, base + 1 + static_cast<int>(i), base + 2 + static_cast<int>(i)});
  }
  for (size_t i = 0; i < n; ++i) {
    int a = base + 1 + static_cast<int>(i), b = base + 1 + static_cast<int>((i + 1) % n);
    int fa = a + static_cast<int>(n), fb = b + static_cast<int>(n);
    indices_.insert(indices_.end(), {a, b, fb, a, fb, fa});
  }
  Submit();
}

void SdlRenderer::FillBand(const std::vector<Point>& outer, const std::vector<Point>& inner, Color color) {
  const size_t n = outer.size();
  if (n < 2 || inner.size() != n || color.a <= 0) return;
  const SDL_Color solid = ToSdl(color);
  const int base = static_cast<int>(vertices_.size());
  for (const Point& p : outer) vertices_.push_back({{p.x, p.y}, solid, {0, 0}});
  for (const Point& p : inner) vertices_.push_back({{p.x, p.y}, solid, {0, 0}});
  for (size_t i = 0; i < n; ++i) {
    int a = base + static_cast<int>(i), b = base + static_cast<int>((i + 1) % n);
    int ia = a + static_cast<int>(n), ib = b + static_cast<int>(n);
    indices_.insert(indices_.end(), {a, b, ib, a, ib, ia});
  }
  Submit();
}

void SdlRenderer::RoundedOutline(const Rect& rect, float radius, float grow, std::vector<Point>& out) const {
  out.clear();
  float r = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) / 2);
  float rg = std::max(0.0f, r + grow);
  const int segments = std::clamp(static_cast<int>(rg * scale_ / 3), 2, 16);
  const Vector2 centres[4] = {{rect.x + rect.width - r, rect.y + r},
                              {rect.x + rect.width - r, rect.y + rect.height - r},
                              {rect.x + r, rect.y + rect.height - r},
                              {rect.x + r, rect.y + r}};
  for (int c = 0; c < 4; ++c) {
    float start = (c - 1) * Mathf::PI / 2;
    for (int s = 0; s <= segments; ++s) {
      float a = start + (Mathf::PI / 2) * static_cast<float>(s) / static_cast<float>(segments);
      // Square corners still grow outward along both sides.
      float gx = r > 0 ? rg : grow, gy = gx;
      out.push_back(ToPixel({centres[c].x + std::cos(a) * gx, centres[c].y + std::sin(a) * gy}));
    }
  }
}

void SdlRenderer::CircleOutline(Vector2 centre, float radius, float grow, std::vector<Point>& out) const {
  out.clear();
  float r = std::max(0.0f, radius + grow);
  const int segments = std::clamp(static_cast<int>(radius * scale_ * 0.7f), 12, 96);
  for (int s = 0; s < segments; ++s) {
    float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
    out.push_back(ToPixel({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r}));
  }
}

void SdlRenderer::Clear(Color color) {
  ++frame_;
  UpdateMapping();
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0x1E, 0x24, 0x18, 0xFF);  // the letterbox bands
  SDL_RenderClear(renderer_);
  ApplyClip();
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 0xFF);
  SDL_FRect all{offsetX_, offsetY_, virtual_.x * scale_, virtual_.y * scale_};
  SDL_RenderFillRectF(renderer_, &all);
}

void SdlRenderer::FillRect(const Rect& rect, Color color) {
  if (color.a <= 0) return;
  Point a = ToPixel({rect.x, rect.y + rect.height}), b = ToPixel({rect.x + rect.width, rect.y});
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_FRect r{a.x, a.y, b.x - a.x, b.y - a.y};
  SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderer::StrokeRect(const Rect& rect, Color color, float width) {
  float w = std::max(width, 1 / scale_);
  FillRect({rect.x, rect.y, rect.width, w}, color);
  FillRect({rect.x, rect.y + rect.height - w, rect.width, w}, color);
  FillRect({rect.x, rect.y + w, w, rect.height - 2 * w}, color);
  FillRect({rect.x + rect.width - w, rect.y + w, w, rect.height - 2 * w}, color);
}

void SdlRenderer::FillRoundedRect(const Rect& rect, float radius, Color color) {
  RoundedOutline(rect, radius, 0, scratchA_);
  FillConvex(scratchA_, color);
}

void SdlRenderer::StrokeRoundedRect(const Rect& rect, float radius, Color color, float width) {
  float half = std::max(width, 1 / scale_) / 2;
  RoundedOutline(rect, radius, half, scratchA_);
  RoundedOutline(rect, radius, -half, scratchB_);
  FillBand(scratchA_, scratchB_, color);
}

void SdlRenderer::FillCircle(Vector2 centre, float radius, Color color) {
  CircleOutline(centre, radius, 0, scratchA_);
  FillConvex(scratchA_, color);
}

void SdlRenderer::StrokeCircle(Vector2 centre, float radius, Color color, float width) {
  float half = std::max(width, 1 / scale_) / 2;
  CircleOutline(centre, radius, half, scratchA_);
  CircleOutline(centre, radius, -half, scratchB_);
  FillBand(scratchA_, scratchB_, color);
}

void SdlRenderer::FillPolygon(std::span<const Vector2> points, Color color) {
  scratchA_.clear();
  for (Vector2 p : points) scratchA_.push_back(ToPixel(p));
  FillConvex(scratchA_, color);
}

void SdlRenderer::DrawLine(Vector2 from, Vector2 to, Color color, float width) {
  float dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
  if (len <= 0) return;
  float half = std::max(width, 1 / scale_) / 2;
  float nx = -dy / len * half, ny = dx / len * half;
  scratchA_ = {ToPixel({from.x + nx, from.y + ny}), ToPixel({to.x + nx, to.y + ny}),
               ToPixel({to.x - nx, to.y - ny}), ToPixel({from.x - nx, from.y - ny})};
  FillConvex(scratchA_, color);
}

void SdlRenderer::DrawTexture(std::string_view textureId, const TextureDraw& draw) {
  if (painter_ && !painting_) {
    painting_ = true;
    bool drawn = false;
    try {
      drawn = painter_(*this, textureId, draw);
    } catch (...) {
      painting_ = false;
      throw;
    }
    painting_ = false;
    if (drawn) return;
  }
  Color tint = draw.tint;
  if (draw.grey) {
    float l = 0.3f * tint.r + 0.59f * tint.g + 0.11f * tint.b;
    tint = {l, l, l, tint.a};
  }
  FillRoundedRect(draw.dest, std::min(draw.dest.width, draw.dest.height) * 0.2f, tint);
}

TTF_Font* SdlRenderer::FontFor(bool bold, int pixelSize) {
  TTF_Font* font = bold ? bold_ : regular_;
  TTF_SetFontSize(font, std::max(1, pixelSize));
  return font;
}

SdlRenderer::TextEntry* SdlRenderer::TextureFor(std::string_view text, int pixelSize, bool bold) {
  std::string key(text);
  key += bold ? "\x1f"
                "b"
              : "\x1f"
                "r";
  key += std::to_string(pixelSize);
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastFrame = frame_;
    return &it->second;
  }
  std::string line(text);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(FontFor(bold, pixelSize), line.c_str(), {255, 255, 255, 255});
  if (!surface) return nullptr;
  TextEntry entry;
  entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  entry.width = surface->w;
  entry.height = surface->h;
  entry.lastFrame = frame_;
  SDL_FreeSurface(surface);
  if (!entry.texture) return nullptr;
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  return &texts_.emplace(std::move(key), entry).first->second;
}

void SdlRenderer::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
  if (text.empty() || style.color.a <= 0 || style.size <= 0) return;
  const int pixelSize = static_cast<int>(std::lround(style.size * scale_ * pointsPerLine_));
  if (pixelSize < 2) return;
  TextEntry* entry = TextureFor(text, pixelSize, style.bold);
  if (!entry) return;
  Point topLeft = ToPixel({box.x, box.y + box.height});
  Point bottomRight = ToPixel({box.x + box.width, box.y});
  const float w = static_cast<float>(entry->width), h = static_cast<float>(entry->height);
  float x = topLeft.x, y = topLeft.y;
  switch (HorizontalOf(style.alignment)) {
    case 1:
      x = (topLeft.x + bottomRight.x - w) / 2;
      break;
    case 2:
      x = bottomRight.x - w;
      break;
    default:
      break;
  }
  switch (VerticalOf(style.alignment)) {
    case 0:
      y = bottomRight.y - h;
      break;
    case 1:
      y = (topLeft.y + bottomRight.y - h) / 2;
      break;
    default:
      break;
  }
  SDL_Color c = ToSdl(style.color);
  SDL_SetTextureColorMod(entry->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(entry->texture, c.a);
  SDL_Rect dest{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), entry->width,
                entry->height};
  SDL_RenderCopy(renderer_, entry->texture, nullptr, &dest);
}

Vector2 SdlRenderer::MeasureText(std::string_view text, float size, bool bold) {
  if (text.empty() || size <= 0) return {0, size};
  const int points = std::max(1, static_cast<int>(std::lround(size * pointsPerLine_)));
  int w = 0, h = 0;
  std::string line(text);
  TTF_SizeUTF8(FontFor(bold, points), line.c_str(), &w, &h);
  const float unitsPerPixel = size / (static_cast<float>(points) / pointsPerLine_);
  return {static_cast<float>(w) * unitsPerPixel, size};
}

void SdlRenderer::ApplyClip() {
  float x0 = offsetX_, y0 = offsetY_;
  float x1 = offsetX_ + virtual_.x * scale_, y1 = offsetY_ + virtual_.y * scale_;
  if (!clips_.empty()) {
    const Rect& c = clips_.back();
    Point a = ToPixel({c.x, c.y + c.height}), b = ToPixel({c.x + c.width, c.y});
    x0 = std::max(x0, a.x), y0 = std::max(y0, a.y), x1 = std::min(x1, b.x), y1 = std::min(y1, b.y);
  }
  SDL_Rect r{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
             std::max(0, static_cast<int>(std::lround(x1 - x0))),
             std::max(0, static_cast<int>(std::lround(y1 - y0)))};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::PushClip(const Rect& rect) {
  Rect next = rect;
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    float x0 = std::max(o.x, rect.x), y0 = std::max(o.y, rect.y);
    float x1 = std::min(o.x + o.width, rect.x + rect.width),
          y1 = std::min(o.y + o.height, rect.y + rect.height);
    next = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(next);
  ApplyClip();
}

void SdlRenderer::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void SdlRenderer::RequestScreenshot(std::filesystem::path path, std::function<void(bool)> done) {
  screenshot_ = std::move(path);
  screenshotDone_ = std::move(done);
}

void SdlRenderer::Present() {
  if (!screenshot_.empty()) {
    bool ok = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, outputW_, outputH_, 32, SDL_PIXELFORMAT_ARGB8888)) {
      if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0)
        ok = IMG_SavePNG(s, screenshot_.c_str()) == 0;
      SDL_FreeSurface(s);
    }
    if (!ok) Debug::LogError("cannot write the screenshot " + screenshot_.string() + ": " + SDL_GetError());
    screenshot_.clear();
    if (auto done = std::move(screenshotDone_)) done(ok);
  }
  SDL_RenderPresent(renderer_);
  if (frame_ % 60 == 0) Evict();
}

void SdlRenderer::Evict() {
  // Texts not drawn for two seconds go: counters change every frame and would pile up otherwise.
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastFrame > 120) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}
