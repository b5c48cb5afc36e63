// Picture bookkeeping: admission on the second frame, the byte budget, and eviction of idle pictures.
#include "engine/render/picture_cache.h"

#include <iterator>

#include "engine/heap.h"

PictureCache::Picture* PictureCache::Find(std::string_view key) {
  auto it = pictures_.find(key);
  return it != pictures_.end() ? &it->second : nullptr;
}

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
  MakeRoom(picture.sprite->Bytes());
  bytes_ += picture.sprite->Bytes();
  if (auto s = seen_.find(key); s != seen_.end()) seen_.erase(s);
  return pictures_.insert_or_assign(std::string(key), std::move(picture)).first->second;
}

void PictureCache::MakeRoom(size_t bytes) {
  while (bytes_ + bytes > budget_ && !pictures_.empty()) {
    auto oldest = pictures_.begin();
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
      if (it->second.lastFrame < oldest->second.lastFrame) oldest = it;
    bytes_ -= oldest->second.sprite->Bytes();
    pictures_.erase(oldest);
  }
}

void PictureCache::Clear() {
  pictures_.clear();
  seen_.clear();
  bytes_ = 0;
}

void PictureCache::Evict(uint64_t now, uint64_t idleFrames) {
  size_t freed = 0;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (now - it->second.lastFrame > idleFrames) {
      freed += it->second.sprite->Bytes();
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
