// Picture bookkeeping: admission on the second frame, the byte budget, shared sprites, and eviction of idle
// pictures.
#include "engine/render/picture_cache.h"

#include <algorithm>
#include <iterator>

#include "engine/heap.h"

// The caller can write through the pointer. Nothing in here refreshes lastFrame, yet eviction goes
// by it.
PictureCache::Picture* PictureCache::Find(std::string_view key) {
  auto it = pictures_.find(key);
  return it != pictures_.end() ? &it->second : nullptr;
}

// True only if an earlier frame asked too: first asked in frame 7 gives false, again in 7 still
// false, then in 8 true.
bool PictureCache::Admit(std::string_view key, uint64_t frame) {
  auto it = seen_.find(key);
  if (it == seen_.end()) {
    seen_.emplace(std::string(key), frame);
    return false;
  }
  const bool earlier = it->second < frame;
  it->second = frame;
  return earlier;
}

PictureCache::Picture& PictureCache::Keep(std::string_view key, Picture picture) {
  if (auto old = pictures_.find(key); old != pictures_.end()) {
    bytes_ -= Release(old->second);
    pictures_.erase(old);
  }
  // The hash only narrows the search. The full pixel comparison decides, so two different sprites
  // with one hash stay separate entries.
  picture.content = picture.sprite->Hash();
  auto [first, last] = sprites_.equal_range(picture.content);
  auto same = std::find_if(first, last, [&](const auto& s) { return *s.second.sprite == *picture.sprite; });
  if (same != last) {
    ++same->second.pictures;
    picture.sprite = same->second.sprite;
  } else {
    const size_t bytes = picture.sprite->Bytes();
    // Runs before the new sprite is counted, so it can't be evicted for itself. One larger than
    // the whole budget empties the cache and is kept all the same.
    MakeRoom(bytes);
    bytes_ += bytes;
    sprites_.emplace(picture.content, Shared{picture.sprite, 1});
  }
  if (auto s = seen_.find(key); s != seen_.end()) seen_.erase(s);
  return pictures_.emplace(std::string(key), std::move(picture)).first->second;
}

// Leaves bytes_ to the caller. With two pictures on one 4000-byte sprite, the first release
// returns 0 and the second 4000.
size_t PictureCache::Release(const Picture& picture) {
  auto [first, last] = sprites_.equal_range(picture.content);
  for (auto it = first; it != last; ++it) {
    if (it->second.sprite != picture.sprite) continue;
    if (--it->second.pictures > 0) return 0;
    const size_t bytes = it->second.sprite->Bytes();
    sprites_.erase(it);
    return bytes;
  }
  return 0;
}

void PictureCache::MakeRoom(size_t bytes) {
  // Dropping a picture whose sprite is still shared frees nothing, so the loop goes on to the next
  // oldest.
  while (bytes_ + bytes > budget_ && !pictures_.empty()) {
    auto oldest = pictures_.begin();
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
      if (it->second.lastFrame < oldest->second.lastFrame) oldest = it;
    bytes_ -= Release(oldest->second);
    pictures_.erase(oldest);
  }
}

void PictureCache::Clear() {
  pictures_.clear();
  sprites_.clear();
  seen_.clear();
  bytes_ = 0;
}

void PictureCache::Evict(uint64_t now, uint64_t idleFrames) {
  size_t freed = 0;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    // Unsigned arithmetic: `now` must not lie before lastFrame. With idleFrames 10 and now 50, a
    // picture last drawn in 40 stays and one from 39 goes.
    if (now - it->second.lastFrame > idleFrames) {
      freed += Release(it->second);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
  bytes_ -= freed;
  // Pictures smaller than a mapping of their own leave holes in the heap: a scene's worth goes back.
  if (freed >= kReturnBytes) Heap::ReturnFree();
  for (auto it = seen_.begin(); it != seen_.end();)
    it = now - it->second > kAskedFrames ? seen_.erase(it) : std::next(it);
}
