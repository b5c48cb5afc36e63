// Scene objects: a name, an active flag, a transform in a parent/child tree, and the components they own.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

class Component;
class GameObject;
class Scene;

// Bumped by every change that can reorder, add or remove something the pointer can hit (changes in
// subtrees without pointer targets leave it alone, and so does a target switched on or off, which hit
// tests read themselves); cached hit tests compare it. Moves alone (a new position, rotation or scale)
// are listed instead, so a kept hit list can refresh just the moved subtrees, and so are subtrees with
// targets switched off (the top object of each), which it leaves out from then on; a structural change
// drops the list, and so does a list grown too long to be worth it.
struct PointerScene {
  static inline uint64_t version = 0;
  static inline std::vector<GameObject*> moved;
  static inline uint64_t movedBase = 0;  // moves taken or dropped before moved[0]
  static inline std::vector<GameObject*> hidden;
  static inline uint64_t hiddenBase = 0;  // likewise for hidden
  // Objects whose subtree came into hit tests (switched on, or moved while active): a kept list walks
  // just those subtrees again.
  static inline std::vector<GameObject*> added;
  static inline uint64_t addedBase = 0;
  static void Changed() {
    ++version;
    DropMoves();
    DropHidden();
    DropAdded();
  }
  static void DropAdded() {
    addedBase += added.size();
    added.clear();
  }
  static void Added(GameObject* object);
  static void DropMoves() {
    movedBase += moved.size();
    moved.clear();
  }
  static void DropHidden() {
    hiddenBase += hidden.size();
    hidden.clear();
  }
  // Past the cap the names are dropped, not the lists: a list that misses some looks at all its objects.
  static void Hidden(GameObject* object) {
    if (hidden.size() >= 256) DropHidden();
    hidden.push_back(object);
  }
};

// A 2D placement (position with a depth z, rotation about z in degrees, scale) relative to the parent.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  float localRotation() const { return localRotation_; }  // degrees
  void SetLocalRotation(float degrees);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  Vector3 position() const;         // inline, below GameObject
  void SetPosition(Vector3 world);  // likewise
  float rotation() const;           // world rotation, degrees
  void SetRotation(float worldDegrees);
  Vector3 lossyScale() const;

  // The tick of the last set of this transform's own placement or parent; every later set gives a newer
  // one, so a reader may keep what it worked out from them while it stays.
  uint64_t ChangedAt() const { return changedAt_; }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* parent() const;  // inline, below GameObject
  // Moves this object under `parent` (nullptr: a root of its scene). With worldPositionStays the world
  // placement is kept, otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* Find(std::string_view childName) const;

 private:
  friend class GameObject;
  // Out of line, so that the setters of objects without targets stay a store and a test.
  void NoteMove(Vector3 position, float degrees, Vector3 scale);
  Vector3 PositionUnderParent() const;
  void SetPositionUnderParent(Vector3 world);

  GameObject& owner_;
  Vector3 localPosition_{};
  float localRotation_ = 0;
  Vector3 localScale_{1, 1, 1};
  // A copy of "the subtree holds pointer targets" beside the fields the setters write, so that the
  // many moves of objects without any (bones, effects) cost one test of a byte already at hand.
  bool holdsTargets_ = false;

  // position() is kept until this transform or one above it is set or given a new parent; each set takes
  // the next tick of one clock, so a kept value is good while no tick on its chain is newer. Sets are
  // frequent, so they do not look whether the value changed.
  void Touch() { changedAt_ = ++clock_; }
  bool UnchangedSince(uint64_t tick) const;
  static inline uint64_t clock_ = 0;
  uint64_t changedAt_ = 0;
  mutable uint64_t positionAt_ = 0;  // 0: none kept
  mutable Vector3 position_{};
};

// dynamic_cast<T*>(c) for the component lookups, which ask it of every component they pass. Whether a
// component is a T depends on its dynamic type alone, so the answer is worked out once per type and then
// costs a compare or two: kept per thread in pairs of slots (a walk up the parents asks it of a dozen
// kinds), the type's address multiplied so that where the linker put the type records does not decide
// which collide, the latest answer of a pair first. A cast across to an interface still needs a
// dynamic_cast when the answer is yes, but most components are not one, and that answer is kept as well.
// Searches that pass every kind of component (FindObjectOfType) keep more types.
template <class T, size_t kTypes = 8, class C>
T* ComponentCast(C* c) {
  static_assert(kTypes >= 2 && (kTypes & (kTypes - 1)) == 0);
  struct Known {
    const std::type_info* type = nullptr;
    bool isT = false;
  };
  thread_local Known known[2 * kTypes];
  const std::type_info* type = &typeid(*c);
  const uintptr_t hash = reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull;
  Known* pair = &known[2 * (hash >> (64 - std::countr_zero(kTypes)))];
  if (pair[0].type != type) {
    const Known answer = pair[1].type == type ? pair[1] : Known{type, dynamic_cast<T*>(c) != nullptr};
    pair[1] = pair[0];
    pair[0] = answer;
  }
  if (!pair[0].isT) return nullptr;
  if constexpr (std::is_base_of_v<C, T> && requires { static_cast<T*>(c); })
    return static_cast<T*>(c);
  else
    return dynamic_cast<T*>(c);
}

class GameObject {
 public:
  // Creates an active object under `parent`, or as a root of the scene being built (the active scene
  // outside of builds). Owned by its parent or scene; hand it to Destroy, never delete it.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Deferred to the end of the frame; children go with it.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);

  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  Scene* scene() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  // kTypes: how many component types the cast memo keeps for T (see ComponentCast); lookups that pass
  // many kinds (walks up to a canvas, pooled objects) keep more.
  template <class T, size_t kTypes = 8>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T, kTypes>(c.get())) return t;
    return nullptr;
  }
  // Searches this object, then its descendants depth first; inactive objects only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (auto& child : children_)
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // A weak handle that goes stale when the object is destroyed or starts a new pooled life.
  Handle<GameObject> handle() { return Handle<GameObject>(this, life_); }
  uint32_t generation() const { return life_->generation; }
  // Ends the current life for every handle aimed at this object or its descendants, and at once every
  // tween and delayed call bound to them (the pool calls this when an object is handed back).
  void BeginNewLife();
  bool IsPendingDestroy() const { return pendingDestroy_; }
  // Graphics and colliders with raycastTarget on (see PointerTargets) on this object and below it:
  // pointer hit tests leave out subtrees without any.
  uint32_t pointerTargetsInTree() const { return pointerTargets_; }
  // A kept hit list, or a change waiting for one, points at it: destroyed before the scene changes
  // otherwise, it changes the scene.
  void KeepForPointer() { pointerKept_ = PointerScene::version; }
  bool KeptForPointer() const { return pointerKept_ == PointerScene::version; }
  // What a change to it can alter for hit tests: it holds targets, or a kept list holds it (perhaps with
  // its targets set aside since).
  bool InPointerScene() const { return pointerTargets_ || KeptForPointer(); }

  // Kept out of scene listings and never saved (objects the engine makes for itself).
  bool hideAndDontSave = false;
  // Drawing-order override (sorting order) for the renderer; unset by default.
  bool overrideSorting = false;
  int sortingOrder = 0;

 private:
  friend class Transform;
  friend class Engine;
  friend class Scene;
  friend class SceneManager;
  friend class PointerTargets;
  explicit GameObject(std::string name);

  void Attach(std::unique_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);
  bool SceneLoaded() const;
  void AwakenTree();  // scene activation: wake every component of an active subtree
  void NotifyActivation(bool nowActive);
  std::unique_ptr<GameObject> DetachFromOwner();
  void CountPointerTargets(int delta);  // here and in every ancestor

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  uint32_t pointerTargets_ = 0;
  uint64_t pointerKept_ = ~uint64_t{0};
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots; children ask their root
  Transform transform_;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

// On every walk up the tree (world placement, followers), so inline.
inline Transform* Transform::parent() const {
  GameObject* p = owner_.parent_;
  return p ? &p->transform_ : nullptr;
}

// A root's world position is its local one; bullets and effects are roots and ask for it every frame.
inline Vector3 Transform::position() const {
  return owner_.parent_ ? PositionUnderParent() : localPosition_;
}
inline void Transform::SetPosition(Vector3 world) {
  if (owner_.parent_)
    SetPositionUnderParent(world);
  else
    SetLocalPosition(world);
}

// Written every time (a -0 stays as given); only a real change to a subtree with targets counts.
inline void Transform::SetLocalPosition(Vector3 p) {
  if (holdsTargets_) [[unlikely]]
    NoteMove(p, localRotation_, localScale_);
  localPosition_ = p;
  Touch();
}
inline void Transform::SetLocalRotation(float degrees) {
  if (holdsTargets_) [[unlikely]]
    NoteMove(localPosition_, degrees, localScale_);
  localRotation_ = degrees;
  Touch();
}
inline void Transform::SetLocalScale(Vector3 s) {
  if (holdsTargets_) [[unlikely]]
    NoteMove(localPosition_, localRotation_, s);
  localScale_ = s;
  Touch();
}
