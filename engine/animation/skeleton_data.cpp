// Reading skeleton assets: validation of every field the runtime relies on, and look-ups.
#include "engine/animation/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"

using Json = nlohmann::ordered_json;

namespace {

// Turns a skeleton's JSON text into a SkeletonData that is handed out as const, or into an error
// message. Load fetches the text and passes it to Parse, which runs a SkeletonParser over a fresh
// object: skins first, because they fill the anchor name table that the animations' timelines are
// looked up in. The first broken rule throws AssetError; Parse catches it along with the JSON
// library's own exceptions and drops the half-filled object. Sampling and look-ups afterwards lean
// on what was checked here.
struct AssetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& what) {
  throw AssetError(what);
}

double Number(const Json& value, const std::string& where) {
  // is_number accepts integers as well as fractions, so an asset may write 1 or 1.0.
  if (!value.is_number()) Fail(where + " is not a number");
  double v = value.get<double>();
  if (!std::isfinite(v)) Fail(where + " is not finite");
  return v;
}

Vector2 Point(const Json& value, const std::string& where) {
  if (!value.is_array() || value.size() != 2) Fail(where + " is not an [x, y] pair");
  return {static_cast<float>(Number(value[0], where + " x")),
          static_cast<float>(Number(value[1], where + " y"))};
}

const Json& Object(const Json& value, const std::string& where) {
  if (!value.is_object()) Fail(where + " is not an object");
  return value;
}

}  // namespace

struct SkeletonParser {
  SkeletonData& out;

  // Gives a name its index, appending it on first sight. Names are never removed or reordered, so
  // an index handed out for one skin stays right for the others.
  int AnchorIndex(const std::string& name) {
    auto& names = out.anchorNames_;
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    names.push_back(name);
    return static_cast<int>(names.size()) - 1;
  }

  void Skins(const Json& root) {
    auto found = root.find("skins");
    // Without skins there are no anchor names either, so a timeline in such a document fails as
    // naming an unknown anchor.
    if (found == root.end()) {
      out.skins_.push_back({"default", {}});
      return;
    }
    const Json& skins = Object(*found, "skins");
    // DefaultSkin() takes the front of skins_ unchecked, so at least one skin must exist.
    if (skins.empty()) Fail("skins is empty");
    std::vector<std::vector<std::pair<int, Vector2>>> listed;
    // ordered_json iterates in document order, which is what makes the first skin written the
    // default one; the plain json type would sort them by name.
    for (auto& [skinName, skin] : skins.items()) {
      std::string where = "skin '" + skinName + "'";
      if (skinName.empty()) Fail("a skin has an empty name");
      Object(skin, where);
      std::vector<std::pair<int, Vector2>> anchors;
      if (auto a = skin.find("anchors"); a != skin.end()) {
        for (auto& [anchorName, pos] : Object(*a, where + " anchors").items()) {
          if (anchorName.empty()) Fail(where + " has an anchor with an empty name");
          anchors.emplace_back(AnchorIndex(anchorName), Point(pos, where + " anchor '" + anchorName + "'"));
        }
      }
      out.skins_.push_back({skinName, {}});
      // Positions wait in `listed`, parallel to skins_, because a later skin can still add anchors
      // and the size of `rest` is known only after the last one.
      listed.push_back(std::move(anchors));
    }
    // Every skin starts from the default skin's anchors and overrides those it lists.
    size_t count = out.anchorNames_.size();
    for (size_t s = 0; s < out.skins_.size(); ++s) {
      auto& rest = out.skins_[s].rest;
      // Skin 0 must be completed first, since the others copy it. If the default lists bullet and
      // HP, and gold lists bullet and muzzle, each `rest` has three slots: the default's muzzle
      // slot stays empty, while gold has its own bullet, the default's HP and its own muzzle.
      rest = s == 0 ? std::vector<std::optional<Vector2>>(count) : out.skins_[0].rest;
      for (auto& [index, pos] : listed[s]) rest[static_cast<size_t>(index)] = pos;
    }
  }

  void Events(const Json& list, AnimationData& anim, const std::string& where) {
    if (!list.is_array()) Fail(where + " events is not a list");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string at = where + " event " + std::to_string(i);
      const Json& e = Object(list[i], at);
      auto name = e.find("name");
      if (name == e.end() || !name->is_string() || name->get<std::string>().empty())
        Fail(at + " has no name");
      auto time = e.find("time");
      if (time == e.end()) Fail(at + " has no time");
      double t = Number(*time, at + " time");
      if (t < 0 || t > anim.duration)
        Fail(at + " ('" + name->get<std::string>() + "' at " + std::to_string(t) + " s) lies outside the " +
             std::to_string(anim.duration) + " s of the animation");
      anim.events.push_back({name->get<std::string>(), static_cast<float>(t)});
    }
    // Events may be listed in any order. hit at 0.3, step at 0.1, flash at 0.3 becomes step, hit,
    // flash; a plain sort could swap the two at 0.3.
    std::stable_sort(
        anim.events.begin(), anim.events.end(),
        [](const AnimationEventData& a, const AnimationEventData& b) { return a.time < b.time; });
  }

  void Timelines(const Json& anchors, AnimationData& anim, const std::string& where) {
    for (auto& [anchorName, keys] : Object(anchors, where + " anchors").items()) {
      std::string at = where + " anchor '" + anchorName + "'";
      auto& names = out.anchorNames_;
      auto it = std::find(names.begin(), names.end(), anchorName);
      // Looked up, not added through AnchorIndex: the skins' `rest` lists are already sized, so a
      // new index here would lie past their end.
      if (it == names.end()) Fail(at + " is not an anchor of any skin");
      if (!keys.is_array() || keys.empty()) Fail(at + " has no keys");
      AnchorTimeline timeline;
      timeline.anchor = static_cast<int>(it - names.begin());
      for (size_t k = 0; k < keys.size(); ++k) {
        std::string key = at + " key " + std::to_string(k);
        const Json& v = keys[k];
        if (!v.is_array() || v.size() != 3) Fail(key + " is not [time, dx, dy]");
        double t = Number(v[0], key + " time");
        if (t < 0 || t > anim.duration) Fail(key + " time lies outside the animation");
        // Unlike events, keys are not sorted for the asset; disorder is an error, because Sample's
        // binary search needs them ascending.
        if (!timeline.keys.empty() && t < timeline.keys.back().time) Fail(key + " is out of time order");
        timeline.keys.push_back(
            {static_cast<float>(t),
             {static_cast<float>(Number(v[1], key + " dx")), static_cast<float>(Number(v[2], key + " dy"))}});
      }
      anim.anchors.push_back(std::move(timeline));
    }
  }

  void Animations(const Json& root) {
    auto found = root.find("animations");
    // The field must be there, but an empty object passes and gives a skeleton with no animations.
    if (found == root.end()) Fail("animations are missing");
    for (auto& [animName, def] : Object(*found, "animations").items()) {
      std::string where = "animation '" + animName + "'";
      if (animName.empty()) Fail("an animation has an empty name");
      Object(def, where);
      AnimationData anim;
      anim.name = animName;
      auto duration = def.find("duration");
      if (duration == def.end()) Fail(where + " has no duration");
      double d = Number(*duration, where + " duration");
      if (d < 0) Fail(where + " has a negative duration");
      // Set before Events and Timelines run, as both check their times against it.
      anim.duration = static_cast<float>(d);
      if (auto e = def.find("events"); e != def.end()) Events(*e, anim, where);
      if (auto a = def.find("anchors"); a != def.end()) Timelines(*a, anim, where);
      out.animations_.push_back(std::move(anim));
    }
  }
};

Vector2 AnchorTimeline::Sample(double time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().offset;
  if (time >= keys.back().time) return keys.back().offset;
  // The two returns above leave a time strictly between the first and last key, so `after` is
  // neither begin nor end and has a key before it. With keys (0: 0, 0), (0.3: 12, 4), (0.6: 0, 0),
  // time 0.15 finds the key at 0.3, f is 0.5 and the offset is (6, 2).
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](double t, const AnchorKey& k) { return t < k.time; });
  const AnchorKey& b = *after;
  const AnchorKey& a = *(after - 1);
  float span = b.time - a.time;
  float f = span > 0 ? static_cast<float>((time - a.time) / span) : 1.0f;
  return Vector2::Lerp(a.offset, b.offset, f);
}

SkeletonData::ParseResult SkeletonData::Parse(std::string_view text, std::string_view name) {
  ParseResult result;
  auto data = std::make_shared<SkeletonData>();
  try {
    Json root = Json::parse(text);
    if (!root.is_object()) Fail("the document is not a JSON object");
    std::string_view key = name;
    if (size_t slash = key.rfind('/'); slash != std::string_view::npos) key.remove_prefix(slash + 1);
    data->name_ = std::string(key);
    // A field that is present but not a non-empty string is an error; it does not fall back to the
    // name taken from the path.
    if (auto key = root.find("skeleton"); key != root.end()) {
      if (!key->is_string() || key->get<std::string>().empty()) Fail("skeleton is not a name");
      data->name_ = key->get<std::string>();
    }
    SkeletonParser parser{*data};
    parser.Skins(root);
    parser.Animations(root);
    // Handed over only once everything has parsed, so null data is the mark of failure that the
    // logging below and the callers test.
    result.data = std::move(data);
  } catch (const Json::exception& e) {
    result.error = std::string("bad JSON: ") + e.what();
  } catch (const AssetError& e) {
    result.error = e.what();
  }
  if (!result.data) Debug::LogError("Animation asset " + std::string(name) + ": " + result.error);
  return result;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view path) {
  std::optional<std::string> text = Engine::Current().GetResources().LoadText(path);
  if (!text) {
    Debug::LogError("Animation asset not found: " + std::string(path));
    return nullptr;
  }
  // Parse logs its own errors, so nothing more is reported here; the path doubles as the label and
  // the source of the default name.
  return Parse(*text, path).data;
}

// The pointer leads into this object's own list, so whoever keeps it must also keep the
// SkeletonData alive.
const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  for (auto& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

const SkinData* SkeletonData::FindSkin(std::string_view name) const {
  for (auto& s : skins_)
    if (s.name == name) return &s;
  return nullptr;
}

// The index fits every skin's `rest` list, but the slot there can still be empty. Check for -1
// before using it.
int SkeletonData::FindAnchor(std::string_view name) const {
  for (size_t i = 0; i < anchorNames_.size(); ++i)
    if (anchorNames_[i] == name) return static_cast<int>(i);
  return -1;
}
