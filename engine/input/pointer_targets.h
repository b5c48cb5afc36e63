// The graphics and colliders the pointer may hit, counted for every object's subtree so that hit tests
// leave out subtrees with nothing to hit.
#pragma once

#include <vector>

#include "engine/engine.h"

class ComponentKinds;

// raycastTarget is a plain field, so the counts catch up with it: a graphic or collider counts from when
// it is added with raycastTarget on; one that a hit test reaches with it off is set aside, and every hit
// test first counts again the set-aside ones switched back on. So a live target is always counted. The
// set-aside ones of inactive objects (closed panels, pooled bullets) sleep until their object is active
// again, so a hit test looks only at those of active objects.
class PointerTargets : public EngineService {
 public:
  explicit PointerTargets(Engine& engine);

  static PointerTargets& Of(Engine& engine) { return engine.GetService<PointerTargets>(); }

  // From the object that takes the component, and from the engine as the component is released.
  void Added(Component& component);
  void Released(Component& component);
  // From the object as its activeInHierarchy changes, for components set aside or sleeping.
  void ActiveChanged(Component& component, bool active);
  // Before a hit test.
  void CatchUp();
  // A hit test reached this graphic or collider with raycastTarget off.
  void SetAside(Component& component);

 private:
  struct SetAsideEntry {
    Component* component;
    const bool* raycastTarget;
  };
  void Count(Component& component);
  void Watch(Component& component, const bool* raycastTarget);
  void Remove(Component& component);

  ComponentKinds& kinds_;
  std::vector<SetAsideEntry> setAside_;
};
