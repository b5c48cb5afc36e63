// The painter registry and the marker drawn for skeletons that have no art yet.
#include "art/skeleton_art.h"

#include <charconv>

#include "art/pen.h"
#include "art/timeline_art.h"

namespace {
void DrawMarker(Renderer& renderer, const SkeletonPose& pose) {
  Art::Pen pen(renderer, pose.origin, pose.unit, pose.alpha);
  pen.Ellipse({0, 0}, 0.45f, 0.14f, Color{0, 0, 0, 0.18f});
  pen.Outlined({0, 0.35f}, 0.32f, 0.32f, Color::FromRgb(0xB9A27A));
}
}  // namespace

SkeletonArt::SkeletonArt(Engine& /*engine*/) {
  Register("slot_effect", &Art::DrawSlotEffect, -10);
  Register("pot", &Art::DrawPot, 0);
  Register("plant", &Art::DrawPlant, 10);
  Register("zombie", &Art::DrawZombie, 12);
  Register("trash", &Art::DrawTrash, 0);
  Register("generator", &Art::DrawGenerator, 0);
  Register("merge_effect", &Art::DrawMergeEffect, 20);
  Register("crit_effect", &Art::DrawCritEffect, 25);
  Register("slot_bg", &Art::DrawSlotBackdrop, -20);
  Register("stage_node", &Art::DrawStageNode);
  Register("boss_label", &Art::DrawBossLabel);
}

void SkeletonArt::Register(std::string skeleton, SkeletonPainter painter, int layer) {
  painters_[std::move(skeleton)] = {painter, layer};
}

int SkeletonArt::LayerOf(std::string_view skeleton) const {
  auto it = painters_.find(skeleton);
  return it == painters_.end() ? 5 : it->second.layer;
}

void SkeletonArt::Draw(Renderer& renderer, std::string_view skeleton, const SkeletonPose& pose) const {
  auto it = painters_.find(skeleton);
  (it == painters_.end() ? &DrawMarker : it->second.painter)(renderer, pose);
}

int Art::PlantLevelOfSkin(std::string_view skin) {
  int level = 0;
  auto [end, ec] = std::from_chars(skin.data(), skin.data() + skin.size(), level);
  if (ec != std::errc() || end != skin.data() + skin.size()) return 0;
  return std::clamp(level, 0, 69);
}
