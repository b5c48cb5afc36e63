// The painter registry and the marker drawn for skeletons that have no art yet.
#include "art/skeleton_art.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "art/pen.h"
#include "art/timeline_art.h"

namespace {
// A soft shadow at the origin with a plain ball resting just above it. It is painted live, never
// through a kept picture.
void DrawMarker(Renderer& renderer, const SkeletonPose& pose) {
  Art::Pen pen(renderer, pose.origin, pose.unit, pose.alpha);
  pen.Ellipse({0, 0}, 0.45f, 0.14f, Color{0, 0, 0, 0.18f});
  pen.Outlined({0, 0.35f}, 0.32f, 0.32f, Color::FromRgb(0xB9A27A));
}

// Time steps of the kept poses. Loops get 10 to 16 poses; one-shots that move a lot in a short time
// (falls, bursts, deaths, births) are painted live, so their motion stays smooth.
using Clip = SkeletonPictures::Clip;
// Folds the animation names into four looks. The look, not the name asked for, goes into the
// picture key in SkeletonArt::Draw, so names that share one also share pictures. Unknown and empty
// names become "idle".
Clip PlantClip(std::string_view a) {
  // The painter tells only the side of a shot and breathes the same facing either way.
  if (a.starts_with("atkL")) return {"atkL", 0.05f};
  if (a.starts_with("atkR")) return {"atkR", 0.05f};
  if (a == "income") return {a, 0.05f};
  return {"idle", 0.1f};
}
Clip ZombieClip(std::string_view a) {
  return {a, a == "die" ? 0.0f : 0.05f};
}
Clip PotClip(std::string_view a) {
  return {a, a == "fall" || a == "explode" ? 0.0f : 0.1f};
}
Clip SlotEffectClip(std::string_view a) {
  // Here live painting is the default, and only the three listed animations are kept.
  return {a, a == "cooldown" || a == "done" || a == "done_idle" ? 0.05f : 0.0f};
}
Clip GeneratorClip(std::string_view a) {
  return {a, a.ends_with("born") ? 0.0f : 0.05f};
}
Clip StillClip(std::string_view a) {
  return {a, 1.0f};  // no motion of its own
}
Clip LoopClip(std::string_view a) {
  return {a, 0.05f};
}
}  // namespace

SkeletonArt::SkeletonArt(Engine& /*engine*/) {
  // The bounds are x, y, width and height around the origin in figure units: -1.05 with a width of
  // 2.1 reaches from -1.05 to 1.05. A painter that starts to draw further out needs larger bounds
  // here. Entries without pictures have no clip function and are painted live.
  Register("slot_effect", &Art::DrawSlotEffect, -10, {{-1.05f, -1.05f, 2.1f, 2.1f}, &SlotEffectClip});
  Register("pot", &Art::DrawPot, 0, {{-0.6f, -0.8f, 1.2f, 1.25f}, &PotClip});
  Register("plant", &Art::DrawPlant, 10, {{-1.0f, -1.0f, 2.0f, 2.35f}, &PlantClip});
  Register("zombie", &Art::DrawZombie, 12, {{-0.8f, -0.2f, 2.85f, 2.2f}, &ZombieClip});
  Register("trash", &Art::DrawTrash, 0);
  Register("generator", &Art::DrawGenerator, 0, {{-0.75f, -0.9f, 1.55f, 1.6f}, &GeneratorClip});
  Register("merge_effect", &Art::DrawMergeEffect, 20);
  Register("change_plant", &Art::DrawMergeEffect, 20);  // the lab's new level bursts like a merge
  Register("crit_effect", &Art::DrawCritEffect, 25);
  Register("slot_bg", &Art::DrawSlotBackdrop, -20, {{-1.05f, -1.15f, 2.15f, 2.2f}, &StillClip});
  Register("stage_node", &Art::DrawStageNode, 0, {{-0.75f, -0.75f, 1.5f, 1.5f}, &LoopClip});
  Register("boss_label", &Art::DrawBossLabel, 0, {{-1.1f, -0.6f, 2.2f, 1.2f}, &LoopClip});
}

const SkeletonPictures* SkeletonArt::PicturesOf(std::string_view skeleton) const {
  auto it = painters_.find(skeleton);
  return it == painters_.end() ? nullptr : &it->second.pictures;
}

void SkeletonArt::Register(std::string skeleton, SkeletonPainter painter, int layer,
                           SkeletonPictures pictures) {
  painters_[std::move(skeleton)] = {painter, layer, pictures};
}

int SkeletonArt::LayerOf(std::string_view skeleton) const {
  auto it = painters_.find(skeleton);
  // Markers of unknown skeletons lie above the pots (0) and below the plants (10).
  return it == painters_.end() ? 5 : it->second.layer;
}

void SkeletonArt::Draw(Renderer& renderer, std::string_view skeleton, const SkeletonPose& pose) const {
  auto it = painters_.find(skeleton);
  if (it == painters_.end()) {
    DrawMarker(renderer, pose);
    return;
  }
  const Entry& entry = it->second;
  const SkeletonPictures::Clip clip =
      entry.pictures.clip ? entry.pictures.clip(pose.animation) : SkeletonPictures::Clip{};
  const float step = clip.step;
  // Written as !(unit > 0) so that a NaN size also takes the live path and never reaches the
  // rounding below.
  if (step <= 0 || !renderer.KeepsPictures() || !(pose.unit > 0)) {
    entry.painter(renderer, pose);
    return;
  }
  // The callback below holds this by reference, so it is usable only while this call of Draw runs.
  struct Job {
    SkeletonPainter painter;
    SkeletonPose pose;
  } job{entry.painter, pose};
  // At a step of 0.1 a time of 0.27 falls in frame 2 and is painted as 0.2. Negative times count
  // as 0.
  const long frame = std::lround(std::floor(std::max(0.0f, pose.time) / step));
  // Quarter units let nearly equal sizes share a picture: 100.3 becomes 401 quarters, painted at
  // 100.25.
  const long units = std::lround(pose.unit * 4);
  job.pose.animation = clip.look;
  job.pose.time = static_cast<float>(frame) * step;
  job.pose.unit = static_cast<float>(units) / 4;
  char key[192];
  // A key looks like "plant|3|idle|2|p|401". Whatever changes the painted picture must be part of
  // it, or two different poses would share one. Origin and alpha stay out because they are passed
  // separately. The explicit lengths are needed since string views need not end in a null.
  const int n = std::snprintf(key, sizeof key, "%.*s|%.*s|%.*s|%ld|%c|%ld", static_cast<int>(skeleton.size()),
                              skeleton.data(), static_cast<int>(pose.skin.size()), pose.skin.data(),
                              static_cast<int>(clip.look.size()), clip.look.data(), frame,
                              pose.flipX ? 'm' : 'p', units);
  // snprintf returns the length it wanted to write, so 192 or more means a cut key. That could
  // match another pose's, hence the live painting.
  if (n <= 0 || n >= static_cast<int>(sizeof key)) {
    entry.painter(renderer, pose);
    return;
  }
  const Rect& b = entry.pictures.bounds;
  const float u = job.pose.unit;
  // Mirroring swaps the left and right edges: the zombie's -0.8 to 2.05 becomes -2.05 to 0.8. The
  // rounded unit is used so that the bounds fit what the painter draws.
  const Rect bounds{(pose.flipX ? -(b.x + b.width) : b.x) * u, b.y * u, b.width * u, b.height * u};
  renderer.DrawPicture(std::string_view(key, static_cast<size_t>(n)), pose.origin, bounds, pose.alpha,
                       [&job](Renderer& r, Vector2 origin, float alpha) {
                         SkeletonPose placed = job.pose;
                         // Origin and alpha come from the renderer's call, not from the pose, so
                         // the picture can be painted wherever the renderer wants it.
                         placed.origin = origin;
                         placed.alpha = alpha;
                         job.painter(r, placed);
                       });
}

int Art::PlantLevelOfSkin(std::string_view skin) {
  int level = 0;
  auto [end, ec] = std::from_chars(skin.data(), skin.data() + skin.size(), level);
  // The whole skin must be a number: "12" gives 12, while "12a", "" and numbers too large for an
  // int give 0. "80" parses and is then clamped to 69.
  if (ec != std::errc() || end != skin.data() + skin.size()) return 0;
  return std::clamp(level, 0, 69);
}
