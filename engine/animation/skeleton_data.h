// Skeleton assets: skins, named animations with timed events, and anchor points that move over them.
//
// One JSON document per skeleton (resources "animations/<name>"):
//
//   {
//     "skeleton": "plant_12",       optional: the key the art draws by; default: the asset's name
//     "skins": {                    optional; the first skin is the default one; absent: one "default"
//       "default": {"anchors": {"bullet": [40, 60], "HP": [0, 120]}},
//       "gold":    {"anchors": {"bullet": [44, 66]}}       anchors not listed come from the first skin
//     },
//     "animations": {               required (may be empty)
//       "idleL": {"duration": 1.0},
//       "atkR": {
//         "duration": 0.6,                                 seconds, required, >= 0
//         "events": [{"name": "onatk", "time": 0.3}],      0 <= time <= duration
//         "anchors": {"bullet": [[0, 0, 0], [0.3, 12, 4], [0.6, 0, 0]]}
//       }
//     }
//   }
//
// Anchor positions are in skeleton units relative to the skeleton root (the view's transform). A skin
// gives each anchor its rest position (the set-up pose); an animation keys anchors with [time, dx, dy]:
// an offset from the rest position, linearly interpolated between keys (times in order, inside the
// duration) and held before the first and after the last. Anchors an animation does not key keep the
// pose they had. A duration under a millisecond is an instant: each advance plays it whole, once.
// Unknown fields are ignored, so the art may add its own (colours, parts) freely.
// What is drawn is fully given by (skeleton, skin, animation, time into the animation).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

struct AnimationEventData {
  std::string name;
  float time = 0;  // seconds into the animation
};

struct AnchorKey {
  float time = 0;
  Vector2 offset;  // from the anchor's rest position
};

struct AnchorTimeline {
  int anchor = -1;              // index into SkeletonData::AnchorNames()
  std::vector<AnchorKey> keys;  // at least one, in time order

  Vector2 Sample(double time) const;
};

struct AnimationData {
  std::string name;
  float duration = 0;                      // seconds
  std::vector<AnimationEventData> events;  // in time order (ties keep the asset's order)
  std::vector<AnchorTimeline> anchors;
};

struct SkinData {
  std::string name;
  std::vector<std::optional<Vector2>> rest;  // per anchor index; empty where this skin has no such anchor
};

class SkeletonData {
 public:
  struct ParseResult {
    std::shared_ptr<const SkeletonData> data;  // null on error
    std::string error;
    explicit operator bool() const { return data != nullptr; }
  };

  // Outside input: a malformed document is an error (also logged), never a crash. `name` labels the
  // errors; its last part ("animations/plant" -> "plant") is the drawing key unless the document gives one.
  static ParseResult Parse(std::string_view text, std::string_view name);
  // Reads the text resource at `path` ("animations/plant") of the current engine and parses it; null
  // (logged) when missing or malformed.
  static std::shared_ptr<const SkeletonData> Load(std::string_view path);

  const std::string& Name() const { return name_; }
  const std::vector<SkinData>& Skins() const { return skins_; }
  const SkinData& DefaultSkin() const { return skins_.front(); }
  const std::vector<AnimationData>& Animations() const { return animations_; }
  const std::vector<std::string>& AnchorNames() const { return anchorNames_; }

  const AnimationData* FindAnimation(std::string_view name) const;
  const SkinData* FindSkin(std::string_view name) const;
  int FindAnchor(std::string_view name) const;  // -1 when no skin has it

 private:
  friend struct SkeletonParser;
  std::string name_;
  std::vector<SkinData> skins_;  // never empty
  std::vector<AnimationData> animations_;
  std::vector<std::string> anchorNames_;
};
