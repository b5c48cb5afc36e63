// Plants: the family of the level's band, its motion (breathing, recoil, hop) and the level badge.
#include <cmath>
#include <cstdio>

#include "art/pen.h"
#include "art/plant_families.h"
#include "art/skeleton_art.h"
#include "player/format_constants.h"

namespace Art {

void DrawPlant(Renderer& renderer, const SkeletonPose& pose) {
  const int level = PlantLevelOfSkin(pose.skin);
  const int band = level / kPlantRanks, rank = level % kPlantRanks;
  const float s = 0.8f + 0.055f * static_cast<float>(rank);
  const Color colour = Constants::TrailColorOf(level);
  const std::string_view anim = pose.animation;
  const float t = pose.time;

  Pen shadow(renderer, pose.origin, pose.unit, pose.alpha);
  shadow.Ellipse({0, -0.55f}, 0.5f * s, 0.13f * s, Color{0.1f, 0.15f, 0.05f, 0.28f});

  Pen pen(renderer, pose.origin, pose.unit, pose.alpha, pose.flipX);
  pen.Shift({0, -0.55f});
  if (anim.starts_with("atk")) {
    // Recoil on the shot (the event sits mid-way): squash, then spring back.
    float r = Pulse(t, 0.27f, 0.16f);
    float away = anim.starts_with("atkL") ? 1.0f : -1.0f;
    pen.Shift({away * 0.07f * r, 0});
    pen.Squash(1 + 0.12f * r, 1 - 0.14f * r);
  } else if (anim == "income") {
    float hop = std::sin(Mathf::Clamp01(t / 0.5f) * Mathf::PI);
    pen.Shift({0, 0.18f * hop});
    pen.Squash(1 - 0.05f * hop, 1 + 0.08f * hop);
  } else {
    float w = Wave(t, 1.2f);  // breathing
    pen.Squash(1 - 0.02f * w, 1 + 0.035f * w);
  }
  const auto& families = PlantFamilies();
  families[static_cast<size_t>(band) % families.size()](pen, PlantLook{colour, rank, s, t});

  // The level, always readable: a dark badge with the number in bold.
  char text[16];
  std::snprintf(text, sizeof text, "%d", level + 1);
  Pen badge(renderer, pose.origin, pose.unit, pose.alpha);
  badge.Circle({0.62f, -0.62f}, 0.27f, Color{1, 1, 1, 0.9f});
  badge.Circle({0.62f, -0.62f}, 0.23f, Darker(colour, 0.55f));
  badge.Text(text, {0.62f, -0.61f}, 0.28f, Color::white());
}

}  // namespace Art
