// Scene objects and transforms: the tree, activation, 2D placement and handles.
#include "engine/game_object.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/input/pointer_targets.h"
#include "engine/scene.h"

namespace {

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Scale is applied first, then rotation, then translation. With p = (10, 0), 90 degrees and
  // scale (2, 1), the point (1, 0) becomes (2, 0), turns to (0, 2) and lands on (10, 2).
  static Affine Local(Vector3 p, float degrees, Vector3 s) {
    float r = degrees * Mathf::Deg2Rad;
    float cs = r == 0 ? 1.0f : std::cos(r), sn = r == 0 ? 0.0f : std::sin(r);  // most objects never turn
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
  }
  // The right operand acts first: (A * B).Apply(p) equals A.Apply(B.Apply(p)), so a parent's
  // matrix goes on the left.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyInverse(Vector2 p) const {
    float det = a * d - b * c;
    // A scale of zero on either axis flattens the plane and leaves no inverse; the origin is
    // returned instead of dividing by almost nothing.
    if (std::fabs(det) < 1e-12f) return {0, 0};
    float x = p.x - tx, y = p.y - ty;
    return {(d * x - c * y) / det, (-b * x + a * y) / det};
  }
};

// Builds the local-to-world matrix by climbing to the root, so its cost grows with depth. z is not
// part of it; WorldZ handles that.
Affine WorldOf(const Transform& t) {
  Affine m = Affine::Local(t.localPosition(), t.localRotation(), t.localScale());
  for (Transform* p = t.parent(); p; p = p->parent())
    m = Affine::Local(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}

// Depth is a plain sum of local z values; the parents' scale and rotation do not affect it.
float WorldZ(const Transform& t) {
  float z = t.localPosition().z;
  for (Transform* p = t.parent(); p; p = p->parent()) z += p->localPosition().z;
  return z;
}

}  // namespace

void PointerScene::Added(GameObject* object) {
  // The list takes at most 256 objects; the next one is not listed, and Changed() is called in its
  // place.
  if (added.size() >= 256) {
    Changed();
    return;
  }
  // The list holds raw pointers. The mark set here is what makes ~GameObject report a change when
  // a listed object dies.
  object->KeepForPointer();
  added.push_back(object);
}

// ---- Transform ----

void Transform::NoteMove(Vector3 position, float degrees, Vector3 scale) {
  if (position == localPosition_ && degrees == localRotation_ && scale == localScale_) return;
  auto& moved = PointerScene::moved;
  // The same few objects move frame after frame; a look at the last ones listed keeps them once.
  const size_t n = moved.size();
  // Looks at the last eight entries only: with n = 20 it checks indexes 19 down to 12. An object
  // listed earlier than that may appear twice.
  for (size_t i = n; i > 0 && i + 8 > n; --i)
    if (moved[i - 1] == &owner_) return;
  // Past the cap the names are dropped: a list that misses some places everything again.
  if (n >= 1024) PointerScene::DropMoves();
  moved.push_back(&owner_);
}

// The whole parent chain is checked, because a moved ancestor moves this transform too. A change
// stamped exactly at `tick` counts as already seen, so later changes need a greater stamp.
bool Transform::UnchangedSince(uint64_t tick) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t->changedAt_ > tick) return false;
  return true;
}

// Needs a parent, which is dereferenced unchecked. The result is cached with the clock value it
// was computed at; a stamp of 0 means nothing is cached yet.
Vector3 Transform::PositionUnderParent() const {
  // Bullets ask for their target's place several times a frame, down a deep tree.
  if (positionAt_ != 0 && UnchangedSince(positionAt_)) return position_;
  // Only the parent's matrix is needed: an object's own rotation and scale do not move its origin.
  Vector2 xy = WorldOf(*parent()).Apply(localPosition_.xy());
  position_ = {xy.x, xy.y, WorldZ(*this)};
  positionAt_ = clock_;
  return position_;
}

// Inverse of PositionUnderParent, with the same need for a parent. Under a parent flattened to
// zero scale, local x and y become 0.
void Transform::SetPositionUnderParent(Vector3 world) {
  Transform* p = parent();
  Vector2 local = WorldOf(*p).ApplyInverse(world.xy());
  SetLocalPosition({local.x, local.y, world.z - WorldZ(*p)});
}

// Degrees are summed without wrapping: 350 under a parent at 20 gives 370.
float Transform::rotation() const {
  float r = localRotation_;
  for (Transform* p = parent(); p; p = p->parent()) r += p->localRotation_;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  SetLocalRotation(worldDegrees - (parent() ? parent()->rotation() : 0.0f));
}

// Multiplies scales axis by axis and ignores rotation, so a parent's x scale counts towards x even
// when the child is turned.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent())
    s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
  return s;
}

// The z offset is added unscaled, matching WorldZ, while x and y go through the full matrix.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector2 xy = WorldOf(*this).Apply(local.xy());
  return {xy.x, xy.y, WorldZ(*this) + local.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector2 xy = WorldOf(*this).ApplyInverse(world.xy());
  return {xy.x, xy.y, world.z - WorldZ(*this)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& self = owner_;
  GameObject* target = newParent ? &newParent->owner_ : nullptr;
  // Setting the current parent again does nothing, so sibling order stays as it was.
  if (target == self.parent_) return;
  // A cycle would make each walk up the parents endless. The check works through assert, so it is
  // absent in builds with NDEBUG.
  for (GameObject* a = target; a; a = a->parent_)
    assert(a != &self && "an object cannot become its own descendant");

  // A kept hit list takes it out where it was and walks it again where it lands (also when the list holds
  // it with its targets set aside since); so too the topmost of the old parents it leaves without targets,
  // which the hit tests no longer enter.
  if (self.InPointerScene()) {
    // An ancestor with the same count as this object has no targets outside this subtree. With
    // counts of 2 here, 2 in the parent and 5 above, the parent is the one emptied. This must run
    // before detaching, which lowers those counts.
    GameObject* emptied = nullptr;
    for (GameObject* a = self.parent_; a && a->pointerTargets_ == self.pointerTargets_; a = a->parent_)
      emptied = a;
    if (emptied) PointerScene::Added(emptied);
    PointerScene::Added(&self);
  }
  // World placement and scene are read through the parent chain, so they must be taken before the
  // object is detached.
  Vector3 worldPos = position();
  float worldRot = rotation();
  Vector3 worldScale = lossyScale();
  Scene* scene = self.scene();

  // From here until one of the push_back calls below, this local pointer is the sole owner;
  // leaving in between would destroy the object.
  std::unique_ptr<GameObject> owned = self.DetachFromOwner();
  Touch();
  if (target) {
    self.parent_ = target;
    self.scene_ = nullptr;
    target->children_.push_back(std::move(owned));
    if (self.pointerTargets_) target->CountPointerTargets(static_cast<int>(self.pointerTargets_));
  } else {
    self.parent_ = nullptr;
    Scene* home = scene ? scene : &Engine::Current().Scenes().BuildTarget();
    self.scene_ = home;
    home->roots_.push_back(std::move(owned));
  }

  // Local values are worked out again under the new parent. A world scale of 6 under a parent
  // scale of 3 becomes 2; where the parent's scale is nearly zero, the world value is used
  // undivided.
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = target ? target->transform_.lossyScale() : Vector3{1, 1, 1};
    auto safeDiv = [](float v, float by) { return std::fabs(by) < 1e-12f ? v : v / by; };
    SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  // Comes last because it can run OnEnable and OnDisable, which then see the object in its final
  // place. A root counts as having an active parent.
  self.UpdateActiveInHierarchy(target ? target->activeInHierarchy_ : true);
}

int Transform::childCount() const {
  return static_cast<int>(owner_.children_.size());
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &owner_.children_[static_cast<size_t>(index)]->transform_;
}

int Transform::GetSiblingIndex() const {
  GameObject* p = owner_.parent_;
  const auto& list = p ? p->children_ : owner_.scene()->roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &owner_) return static_cast<int>(i);
  return -1;
}

// The index is the final position, counted after removal: moving A to 2 in A, B, C, D gives B, C,
// A, D. Out-of-range values are clamped.
void Transform::SetSiblingIndex(int index) {
  GameObject* p = owner_.parent_;
  Scene* scene = owner_.scene();
  if (!p && !scene) return;
  auto& list = p ? p->children_ : scene->roots_;
  int current = GetSiblingIndex();
  if (current < 0) return;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index != current && owner_.InPointerScene()) PointerScene::Added(&owner_);
  // Ownership is taken out first, so the erase removes an empty slot and not the object.
  auto owned = std::move(list[static_cast<size_t>(current)]);
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
  GameObject* p = owner_.parent_;
  size_t n = p ? p->children_.size() : (owner_.scene() ? owner_.scene()->roots().size() : 0);
  if (n > 0) SetSiblingIndex(static_cast<int>(n) - 1);
}

// Searches direct children only; with duplicate names the first in sibling order wins.
Transform* Transform::Find(std::string_view childName) const {
  for (auto& child : owner_.children_)
    if (child->name() == childName) return &child->transform_;
  return nullptr;
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Tweens and delayed calls bound to it end now, not at the next tick: nothing may reach freed memory.
  if (life_->tweens > 0)
    if (Engine* engine = Engine::TryCurrent()) engine->Tweens().EndLife(*life_);
  // The flags drop in the destructor's body, before the components and children are destroyed as
  // members, so code running then already finds these lives ended.
  life_->alive = false;
  for (auto& c : components_) c->life_->alive = false;
  if (KeptForPointer()) PointerScene::Changed();
}

// The parent or the scene owns the new object; the returned pointer does not. Under a parent it
// takes over the parent's activity directly, without callbacks.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Engine& engine = Engine::Current();
  std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(object));
  } else {
    Scene& scene = engine.Scenes().BuildTarget();
    raw->scene_ = &scene;
    scene.roots_.push_back(std::move(object));
  }
  return raw;
}

// Only queues the object, which stays valid until the engine processes its destroys. Null is
// ignored.
void GameObject::Destroy(GameObject* object) {
  if (object) Engine::Current().QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
  if (component) Engine::Current().QueueDestroy(component);
}

// Only roots carry a scene pointer, since SetParent clears it on children; hence the climb. The
// result can be null.
Scene* GameObject::scene() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->scene_;
}

bool GameObject::SceneLoaded() const {
  Scene* s = scene();
  return s && s->isLoaded();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Engine& engine = Engine::Current();
  Component* raw = component.get();
  // Set before Register and Wake, since the engine reads the component's object when it picks its
  // call lists.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  engine.Register(raw);
  PointerTargets::Of(engine).Added(*raw);
  // An open construction scope queues the component even on an inactive object. Otherwise, one
  // that cannot wake now waits for NotifyActivation or AwakenTree.
  if (engine.Constructing())
    engine.QueueAwake(raw);
  else if (activeInHierarchy_ && SceneLoaded())
    engine.Wake(raw);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Under an inactive parent only the object's own flag changes; the update finds the effective
  // state unchanged and stops.
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  // Switched off, a subtree can only drop out of hit tests; the top object stands for all below it.
  if (pointerTargets_) {
    if (now)
      PointerScene::Added(this);
    else if (!parent_ || parent_->activeInHierarchy_)
      PointerScene::Hidden(this);
  }
  // Set before the recursion: children then see an inactive parent and skip Hidden, which leaves
  // that call to the topmost object.
  activeInHierarchy_ = now;
  NotifyActivation(now);
  // Walks by index because callbacks may add children and reallocate the vector. A child switched
  // off itself stays inactive, which ends the walk in its branch.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(now);
}

void GameObject::NotifyActivation(bool nowActive) {
  Engine& engine = Engine::Current();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->pointerTarget_ >= Component::kSetAsideTarget)
      PointerTargets::Of(engine).ActiveChanged(*c, nowActive);
    // A component queued for destruction before its Awake gets no callbacks at all.
    if (c->pendingDestroy_ && !c->awoken_) continue;
    if (nowActive) {
      if (engine.Constructing()) {
        engine.QueueAwake(c);
      } else if (SceneLoaded() && activeInHierarchy_ && !c->IsDestroyed() && !c->pendingDestroy_) {
        engine.WakeChecked(c);  // which ends by listing it for the passes
        continue;
      }
    } else {
      // Deactivation stops the component's routines; disabling the component alone does not.
      if (c->runningRoutines_) engine.Routines().StopAllOf(c);
      if (c->onEnableCalled_) {
        // Cleared before the call, so a callback that switches the object again cannot cause a
        // second OnDisable for one OnEnable.
        c->onEnableCalled_ = false;
        engine.InvokeOnDisable(c);
      }
    }
    engine.UpdateCallLists(c);
  }
}

// Inactive branches are skipped; their components wake through NotifyActivation once switched on.
// An object's own components come before its children.
void GameObject::AwakenTree() {
  if (!activeInHierarchy_) return;
  Engine& engine = Engine::Current();
  for (size_t i = 0; i < components_.size(); ++i) engine.Wake(components_[i].get());
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->AwakenTree();
}

// Raises the generation throughout the subtree without freeing anything, so whoever remembers an
// old generation can tell that life is over. Tweens bound to the old life end first.
void GameObject::BeginNewLife() {
  if (life_->tweens > 0) Engine::Current().Tweens().EndLife(*life_);
  ++life_->generation;
  for (auto& c : components_) ++c->life_->generation;
  for (auto& child : children_) child->BeginNewLife();
}

void GameObject::CountPointerTargets(int delta) {
  for (GameObject* o = this; o; o = o->parent_) {
    // A negative delta works through unsigned wraparound: 5 plus the converted -2 gives 3.
    o->pointerTargets_ += static_cast<uint32_t>(delta);
    o->transform_.holdsTargets_ = o->pointerTargets_ != 0;
  }
}

// Takes the targets off the old ancestors but keeps this object's own count, which SetParent adds
// to the new ones. parent_ and scene_ stay unchanged for the caller to set.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  if (parent_ && pointerTargets_) parent_->CountPointerTargets(-static_cast<int>(pointerTargets_));
  auto& list = parent_ ? parent_->children_ : scene()->roots_;
  // From the back: pooled objects go back and forth between the scene's roots and the pool's container,
  // and the one moved is most often among the last arrivals.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].get() == this) {
      std::unique_ptr<GameObject> owned = std::move(list[i]);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return owned;
    }
  }
  assert(false && "object missing from its owner");
  return nullptr;
}
