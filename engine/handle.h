// Weak handles to objects and components that know when their target died or began a new pooled life.
#pragma once

#include <cstdint>
#include <memory>

// Shared between an object (or component) and every handle aimed at it.
struct LifeToken {
  bool alive = true;
  uint32_t generation = 0;  // bumped each time a pooled object is handed back
  uint32_t tweens = 0;      // tweens and delayed calls bound to the object, not yet ended
};

// A handle stays valid while its target is alive and still in the life it was taken in.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target, std::shared_ptr<LifeToken> token)
      : target_(target), token_(std::move(token)), generation_(token_ ? token_->generation : 0) {}

  T* Get() const { return IsValid() ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return IsValid(); }
  bool IsValid() const { return token_ && token_->alive && token_->generation == generation_; }
  void Reset() { *this = Handle(); }
  // The target's token whatever its state (null for an empty handle).
  LifeToken* Token() const { return token_.get(); }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }

 private:
  T* target_ = nullptr;
  std::shared_ptr<LifeToken> token_;
  uint32_t generation_ = 0;
};
