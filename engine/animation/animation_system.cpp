// The per-context animation pass: advance, deliver callbacks safely, then move bone followers.
#include "engine/animation/animation_system.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>

#include "engine/animation/bone_follower.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/log.h"
#include "engine/time.h"

namespace {

bool Before(const AnimationSystem::Pending& a, const AnimationSystem::Pending& b) {
  return a.at < b.at || (a.at == b.at && a.track < b.track);
}

// A view's own time scale as the pass applies it: below zero or NaN stands still.
double ViewScale(const SkeletonAnimation& view) {
  const float own = view.timeScale;
  return own > 0 ? own : 0.0;
}

// What a view's own scale makes of a frame's game time.
double ViewStep(double dt, const SkeletonAnimation& view) {
  return dt * ViewScale(view);
}

// Asleep views wake a little before the time they can take runs out, so that rounding in the sums never
// lets one sleep through the frame its run ends in.
constexpr double kWakeEarly = 1e-6;    // of the time slept
constexpr double kClockSlack = 1e-11;  // seconds: what kKeptSteps additions to clock_ can drift, with room
constexpr double kShortestNap = 1e-6;  // seconds of game time
// Above it a view may step past SkeletonAnimation::kMaxStep in a frame, which coasting does not do.
constexpr double kFastestSleeper = 1e6;
// The kept steps are replayed into every sleeper and dropped this often, which also keeps clock_ small
// next to one frame's time.
constexpr size_t kKeptSteps = 1024;
constexpr double kClockSpan = 64;  // seconds

}  // namespace

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
  systemId_ = engine_.AddSystem(FramePhase::Animation, [this] { Step(); });
}

AnimationSystem::~AnimationSystem() {
  for (SkeletonAnimation* v : views_) {
    if (!v) continue;
    Settle(*v);
    v->asleep_ = false;
    v->system_ = nullptr;
  }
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
  if (awake_.size() * 64 < views_.size()) awake_.push_back(0);
  SetAwake(view->slot_, true);
}

void AnimationSystem::Leave(SkeletonAnimation* view) {
  if (view->system_ != this) return;
  Settle(*view);
  view->asleep_ = false;
  view->system_ = nullptr;
  if (view->slot_ < views_.size() && views_[view->slot_] == view) {
    views_[view->slot_] = nullptr;
    SetAwake(view->slot_, false);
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
  Rebuild();
  write = 0;
  for (BoneFollower* f : followers_) {
    if (!f) continue;
    f->slot_ = write;
    followers_[write++] = f;
  }
  followers_.resize(write);
  vacant_ = 0;
}

size_t AnimationSystem::AwakeViews() const {
  size_t n = 0;
  for (uint64_t word : awake_) n += static_cast<size_t>(__builtin_popcountll(word));
  return n;
}

void AnimationSystem::Step() {
  Compact();
  stepping_ = true;
  cursor_ = 0;
  const double dt = Time::deltaTime();
  ++frame_;
  steps_.push_back(dt > 0 ? dt : -0.0);  // a frame that does not move a view is kept as -0 (see SumSteps)
  clock_ += dt;
  if (dt > SkeletonAnimation::kMaxStep / kFastestSleeper)
    for (SkeletonAnimation* view : views_)
      if (view) Rouse(*view);
  WakeDue();
  const size_t viewCount = views_.size();
  size_t i = NextAwake(0);
  while (i < viewCount) {
    SkeletonAnimation* view = views_[i];
    // Views lie scattered on the heap; the next one's state is on its way while this one advances.
    const size_t next = NextAwake(i + 1);
    if (next < viewCount) {
      const char* ahead = reinterpret_cast<const char*>(views_[next]);
      // Its own fields, its first track and the entry that track most likely plays (see the header).
      for (int line = 1; line <= 5; ++line) __builtin_prefetch(ahead + 64 * line);
    }
    cursor_ = i;
    const double step = ViewStep(dt, *view);
    if (view->AtRest(step) || view->Coast(step)) {
      if (Nap(*view)) SetAwake(i, false);
      i = next;
      continue;
    }
    const uint64_t roused = roused_;
    AdvanceView(i, view, step);
    // Its callbacks may have woken views between it and the next.
    i = roused == roused_ ? next : NextAwake(i + 1);
  }
  cursor_ = SIZE_MAX;
  const size_t followerCount = followers_.size();
  for (size_t f = 0; f < followerCount; ++f)
    if (BoneFollower* follower = followers_[f]) follower->Follow();
  stepping_ = false;
  if (steps_.size() >= kKeptSteps || clock_ >= kClockSpan) Rebase();
  Compact();
}

bool AnimationSystem::Nap(SkeletonAnimation& view) {
  const double allowance = view.Allowance();
  if (!(allowance >= 0)) return false;
  const double scale = ViewScale(view);
  double at = std::numeric_limits<double>::infinity();
  if (view.heads_ > 0 && scale > 0 && allowance < at) {
    if (scale > kFastestSleeper) return false;
    const double span = allowance / scale * (1 - kWakeEarly) - kClockSlack;
    if (!(span > kShortestNap)) return false;
    at = clock_ + span;
  } else if (view.heads_ > 0 && scale > kFastestSleeper) {
    return false;
  }
  view.asleep_ = true;
  ++view.nap_;
  view.settled_ = frame_;
  view.wakeAt_ = at;
  if (at != std::numeric_limits<double>::infinity()) {
    wakeUps_.push_back({at, view.slot_, view.nap_});
    std::push_heap(wakeUps_.begin(), wakeUps_.end(), Later);
  }
  return true;
}

namespace {

// sum + steps[0] * scale + steps[1] * scale + ... in that order, as MoveOn adds them: four at a time, still
// one after the other, and at scale 1 without the products.
template <bool kUnscaled>
double SumSteps(double sum, const double* steps, size_t n, double scale) {
  auto add = [&](double s) { sum += kUnscaled ? s : s * scale; };
  size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    add(steps[k]);
    add(steps[k + 1]);
    add(steps[k + 2]);
    add(steps[k + 3]);
  }
  for (; k < n; ++k) add(steps[k]);
  return sum;
}

// With a finite scale above zero a moving step's product is above zero and a still step's -0 stays -0,
// which adds nothing to any sum: summing them all is the same as skipping the still ones. A sleeper's
// scale is at most kFastestSleeper (Nap sees to it, and a new scale wakes the view first); anything else
// takes the steps one test at a time.
double SumSteps(double sum, const double* steps, size_t n, double scale) {
  if (scale == 1) return SumSteps<true>(sum, steps, n, scale);
  if (scale <= kFastestSleeper) return SumSteps<false>(sum, steps, n, scale);
  for (size_t k = 0; k < n; ++k)
    if (const double step = steps[k] * scale; step > 0) sum += step;
  return sum;
}

// kLive sums side by side over the same steps, each still taking them one after the other: one sum's
// additions wait for each other, several sums' do not.
template <int kLive>
void SumSide(double* sums, const double* scales, const double* steps, size_t n) {
  double v[kLive];
  for (int j = 0; j < kLive; ++j) v[j] = sums[j];
  for (size_t k = 0; k < n; ++k) {
    const double s = steps[k];
    for (int j = 0; j < kLive; ++j) v[j] += s * scales[j];
  }
  for (int j = 0; j < kLive; ++j) sums[j] = v[j];
}

}  // namespace

void AnimationSystem::Settle(SkeletonAnimation& view) {
  if (!view.asleep_) return;
  // A step the pass is still to reach is not one the view missed.
  const uint64_t through = stepping_ && view.slot_ >= cursor_ ? frame_ - 1 : frame_;
  if (view.settled_ >= through) return;
  const double scale = ViewScale(view);
  if (view.heads_ > 0 && scale > 0) {
    // Entry by entry, each time summed in the order of the frames it missed. An unfinished entry's two
    // times take the same steps from different starts, so each is a sum of its own.
    const double* steps = steps_.data() + (view.settled_ + 1 - stepsFrom_);
    const size_t n = static_cast<size_t>(through - view.settled_);
    for (TrackEntry* e : view.tracks_) {
      if (!e) continue;
      e->trackTime_ = SumSteps(e->trackTime_, steps, n, scale);
      if (!e->completed_) e->localTime_ = SumSteps(e->localTime_, steps, n, scale);
    }
  }
  view.settled_ = through;
}

void AnimationSystem::Rouse(SkeletonAnimation& view) {
  if (!view.asleep_) return;
  Settle(view);
  view.asleep_ = false;
  SetAwake(view.slot_, true);
  ++roused_;
}

void AnimationSystem::WakeDue() {
  while (!wakeUps_.empty() && wakeUps_.front().at <= clock_) {
    const WakeUp due = wakeUps_.front();
    std::pop_heap(wakeUps_.begin(), wakeUps_.end(), Later);
    wakeUps_.pop_back();
    SkeletonAnimation* view = due.slot < views_.size() ? views_[due.slot] : nullptr;
    if (view && view->asleep_ && view->nap_ == due.nap) Rouse(*view);
  }
}

void AnimationSystem::SettleAll() {
  assert(!stepping_);
  // Every time of every sleeper is a sum of its own over the steps since the frame it fell asleep; up to
  // four of them are taken side by side, the latest to fall asleep joining as their steps begin.
  chains_.clear();
  for (SkeletonAnimation* view : views_) {
    if (!view || !view->asleep_ || view->settled_ >= frame_) continue;
    const double scale = ViewScale(*view);
    if (view->heads_ == 0 || !(scale > 0) || !(scale <= kFastestSleeper)) {
      Settle(*view);
      continue;
    }
    for (TrackEntry* e : view->tracks_) {
      if (!e) continue;
      chains_.push_back({&e->trackTime_, view->settled_, scale});
      if (!e->completed_) chains_.push_back({&e->localTime_, view->settled_, scale});
    }
    view->settled_ = frame_;
  }
  std::sort(chains_.begin(), chains_.end(), [](const Chain& a, const Chain& b) { return a.after < b.after; });
  for (size_t first = 0; first < chains_.size(); first += 4) {
    const size_t count = std::min<size_t>(4, chains_.size() - first);
    const Chain* group = chains_.data() + first;
    double sums[4] = {}, scales[4] = {};
    for (size_t j = 0; j < count; ++j) sums[j] = *group[j].value, scales[j] = group[j].scale;
    // The steps of frames after..frame_ of the first `live` sums; the next one joins at its own.
    for (size_t live = 1; live <= count; ++live) {
      const uint64_t from = group[live - 1].after + 1;
      const uint64_t to = live < count ? group[live].after : frame_;
      if (to < from) continue;
      const double* steps = steps_.data() + (from - stepsFrom_);
      const size_t n = static_cast<size_t>(to - from + 1);
      switch (live) {
        case 1:
          sums[0] = SumSteps(sums[0], steps, n, scales[0]);
          break;
        case 2:
          SumSide<2>(sums, scales, steps, n);
          break;
        case 3:
          SumSide<3>(sums, scales, steps, n);
          break;
        default:
          SumSide<4>(sums, scales, steps, n);
          break;
      }
    }
    for (size_t j = 0; j < count; ++j) *group[j].value = sums[j];
  }
}

void AnimationSystem::Rebase() {
  SettleAll();
  steps_.clear();
  stepsFrom_ = frame_ + 1;
  clock_ = 0;
  for (SkeletonAnimation* view : views_) {
    if (!view || !view->asleep_) continue;
    view->asleep_ = false;
    if (!Nap(*view)) SetAwake(view->slot_, true);
  }
  Rebuild();
}

void AnimationSystem::Rebuild() {
  awake_.assign((views_.size() + 63) / 64, 0);
  wakeUps_.clear();
  for (SkeletonAnimation* view : views_) {
    if (!view) continue;
    if (!view->asleep_)
      SetAwake(view->slot_, true);
    else if (view->wakeAt_ != std::numeric_limits<double>::infinity())
      wakeUps_.push_back({view->wakeAt_, view->slot_, view->nap_});
  }
  std::make_heap(wakeUps_.begin(), wakeUps_.end(), Later);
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
