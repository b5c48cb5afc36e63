// The pictures the software renderer keeps: which keys earn a place, the byte budget, one copy of pixels
// that several keys paint alike, and letting go of what was not drawn lately.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/soft_canvas.h"

namespace Soft {
// Keyed by string, looked up by string_view without building a string.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class T>
using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;
}  // namespace Soft

class PictureCache {
 public:
  // Keys asked for once and not again within this many frames are forgotten.
  static constexpr uint64_t kAskedFrames = 60;
  // Evicting at least this many bytes at once hands the heap's free pages back to the system.
  static constexpr size_t kReturnBytes = size_t{512} << 10;

  struct Picture {
    // Shared with the frame's drawings, which lay it after the frame is recorded.
    std::shared_ptr<const Soft::Sprite> sprite = std::make_shared<const Soft::Sprite>();
    int dx = 0, dy = 0;  // its top-left pixel from the origin's pixel
    uint64_t lastFrame = 0;
    uint64_t content = 0;  // the sprite's hash, set by Keep
  };

  Picture* Find(std::string_view key);
  // Kept from its second frame on: what changes every frame is painted live and never stored.
  bool Admit(std::string_view key, uint64_t frame);
  // Keeps it under `key`, letting the least recently drawn go first until it fits the budget. A sprite
  // equal to one kept already is swapped for that one (the frames of a pulse that holds still, a walk's
  // way back), which then counts once and, being the same sprite, is not laid again when it follows itself.
  Picture& Keep(std::string_view key, Picture picture);
  // Lets every picture go (they were painted at another scale).
  void Clear();
  // Lets go of pictures not drawn for more than `idleFrames` frames before `now`.
  void Evict(uint64_t now, uint64_t idleFrames);

  size_t budget() const { return budget_; }
  void SetBudget(size_t bytes) { budget_ = bytes; }
  size_t count() const { return pictures_.size(); }
  // Of the distinct sprites kept.
  size_t bytes() const { return bytes_; }
  size_t sprites() const { return sprites_.size(); }

 private:
  struct Shared {
    std::shared_ptr<const Soft::Sprite> sprite;
    size_t pictures = 0;
  };
  void MakeRoom(size_t bytes);
  // Lets the picture's hold on its sprite go; returns the bytes that freed.
  size_t Release(const Picture& picture);

  Soft::KeyMap<Picture> pictures_;
  std::unordered_multimap<uint64_t, Shared> sprites_;  // by content hash
  Soft::KeyMap<uint64_t> seen_;  // keys asked for but not kept yet, with the frame they were last asked for
  size_t bytes_ = 0, budget_ = 0;
};
