// The per-context animation pass: advance, deliver callbacks safely, then move bone followers.
#include "engine/animation/animation_system.h"

#include <exception>
#include <functional>

#include "engine/animation/bone_follower.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/log.h"
#include "engine/time.h"

namespace {

bool Before(const AnimationSystem::Pending& a, const AnimationSystem::Pending& b) {
  return a.at < b.at || (a.at == b.at && a.track < b.track);
}

}  // namespace

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
  systemId_ = engine_.AddSystem(FramePhase::Animation, [this] { Step(); });
}

AnimationSystem::~AnimationSystem() {
  for (SkeletonAnimation* v : views_)
    if (v) v->system_ = nullptr;
  for (BoneFollower* f : followers_)
    if (f) f->system_ = nullptr;
  engine_.RemoveSystem(systemId_);
}

std::shared_ptr<const SkeletonData> AnimationSystem::LoadSkeleton(std::string_view path) {
  auto it = cache_.find(path);
  if (it != cache_.end()) return it->second;
  std::shared_ptr<const SkeletonData> data = SkeletonData::Load(path);
  if (data) cache_.emplace(std::string(path), data);
  return data;
}

void AnimationSystem::Join(SkeletonAnimation* view) {
  if (view->system_ == this) return;
  view->system_ = this;
  view->slot_ = views_.size();
  views_.push_back(view);
}

void AnimationSystem::Leave(SkeletonAnimation* view) {
  if (view->system_ != this) return;
  view->system_ = nullptr;
  if (view->slot_ < views_.size() && views_[view->slot_] == view) {
    views_[view->slot_] = nullptr;
    ++vacant_;
  }
}

void AnimationSystem::Join(BoneFollower* follower) {
  if (follower->system_ == this) return;
  follower->system_ = this;
  follower->slot_ = followers_.size();
  followers_.push_back(follower);
}

void AnimationSystem::Leave(BoneFollower* follower) {
  if (follower->system_ != this) return;
  follower->system_ = nullptr;
  if (follower->slot_ < followers_.size() && followers_[follower->slot_] == follower) {
    followers_[follower->slot_] = nullptr;
    ++vacant_;
  }
}

void AnimationSystem::Compact() {
  if (vacant_ == 0 || stepping_) return;
  size_t write = 0;
  for (SkeletonAnimation* v : views_) {
    if (!v) continue;
    v->slot_ = write;
    views_[write++] = v;
  }
  views_.resize(write);
  write = 0;
  for (BoneFollower* f : followers_) {
    if (!f) continue;
    f->slot_ = write;
    followers_[write++] = f;
  }
  followers_.resize(write);
  vacant_ = 0;
}

void AnimationSystem::Step() {
  Compact();
  stepping_ = true;
  const double dt = Time::deltaTime();
  const size_t viewCount = views_.size();
  for (size_t i = 0; i < viewCount; ++i) {
    SkeletonAnimation* view = views_[i];
    // Views lie scattered on the heap; the next one's state is on its way while this one advances.
    if (i + 1 < viewCount && views_[i + 1]) {
      const char* next = reinterpret_cast<const char*>(views_[i + 1]);
      // Its own fields, its first track and the entry that track most likely plays (see the header).
      for (int line = 1; line <= 5; ++line) __builtin_prefetch(next + 64 * line);
    }
    if (!view) continue;
    double scale = view->timeScale > 0 ? view->timeScale : 0.0;  // NaN stands still too
    const double step = dt * scale;
    if (view->AtRest(step) || view->Coast(step)) continue;
    AdvanceView(i, view, step);
  }
  const size_t followerCount = followers_.size();
  for (size_t i = 0; i < followerCount; ++i)
    if (BoneFollower* follower = followers_[i]) follower->Follow();
  stepping_ = false;
  Compact();
}

void AnimationSystem::AdvanceView(size_t slot, SkeletonAnimation* view, double step) {
  pending_.clear();
  view->Advance(step, pending_);
  if (pending_.empty()) return;
  Deliver(slot, view);
  if (views_[slot] == view) view->ReleaseRetired();
}

namespace {

// Whether a view is still in the slot it was advanced from (it leaves when disabled or destroyed).
struct ViewRef {
  const std::vector<SkeletonAnimation*>& views;
  size_t slot;
  SkeletonAnimation* view;
  bool Alive() const { return views[slot] == view; }
};

// Runs the callback kept in `holder`. The callback may replace it or make its owner go away, so it runs
// from a local copy and is put back only if the owner is still there and nothing took its place.
template <class Signature, class Present, class... Args>
void RunCallback(std::function<Signature>& holder, Present present, const char* what, const ViewRef& ref,
                 const Args&... args) {
  if (!holder) return;
  std::function<Signature> fn = std::move(holder);
  holder = nullptr;
  try {
    fn(args...);
  } catch (const std::exception& e) {
    Debug::LogError(std::string(what) + " callback of SkeletonAnimation on " +
                    (ref.Alive() ? ref.view->gameObject().name() : std::string("a destroyed object")) +
                    " threw: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(what) + " callback of SkeletonAnimation on " +
                    (ref.Alive() ? ref.view->gameObject().name() : std::string("a destroyed object")) +
                    " threw a non-standard exception");
  }
  if (present() && !holder) holder = std::move(fn);
}

}  // namespace

void AnimationSystem::Deliver(size_t slot, SkeletonAnimation* view) {
  // Each track's records are in time order; merge the tracks so the whole view is.
  for (size_t k = 1; k < pending_.size(); ++k) {
    if (!Before(pending_[k], pending_[k - 1])) continue;
    Pending moving = pending_[k];
    size_t j = k;
    for (; j > 0 && Before(moving, pending_[j - 1]); --j) pending_[j] = pending_[j - 1];
    pending_[j] = moving;
  }
  // Event names live in the asset; a callback that swaps the asset must not free them mid-delivery.
  std::shared_ptr<const SkeletonData> keep = view->data_;
  const ViewRef ref{views_, slot, view};
  for (size_t k = 0; k < pending_.size(); ++k) {
    if (!ref.Alive()) return;
    const Pending p = pending_[k];
    TrackEntry* entry = p.entry;
    if (entry->serial_ != p.serial) continue;  // replaced or cleared by an earlier callback
    auto entryThere = [&] { return ref.Alive() && entry->serial_ == p.serial; };
    auto viewThere = [&] { return ref.Alive(); };
    // The view-wide callback still hears of it when the entry's own callback replaced the entry.
    const std::string& animation = entry->AnimationName();
    if (p.event) {
      RunCallback(entry->Event, entryThere, "Event", ref, p.event->name, p.event->time);
      if (ref.Alive()) RunCallback(view->Event, viewThere, "Event", ref, p.event->name, p.event->time);
    } else {
      RunCallback(entry->Complete, entryThere, "Complete", ref, animation);
      if (ref.Alive()) RunCallback(view->Complete, viewThere, "Complete", ref, animation);
    }
  }
  if (ref.Alive() && view->poseDirty_) view->ApplyPose();
}
