// Pointer hit testing and the delivery of down, up, click, enter, exit and drag events.
#include "engine/input/event_system.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/input/collider_2d.h"
#include "engine/input/input_queue.h"
#include "engine/input/pointer_targets.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/scene_walk.h"
#include "engine/render/screen_info.h"
#include "engine/type_name.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {

// Most components handle no pointer events; the cast memo keeps room for every kind of component a
// pointer passes over in play, so only handlers pay for a cast.
constexpr size_t kHandlerTypes = 64;

template <class I>
bool HasHandler(const GameObject& object) {
  for (auto& c : object.components())
    if (ComponentCast<I, kHandlerTypes>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// The object itself or its nearest ancestor that handles I.
template <class I>
GameObject* FindHandler(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent())
    if (o->activeInHierarchy() && HasHandler<I>(*o)) return o;
  return nullptr;
}

// Calls every active, enabled handler of I on `target`. Game code may deactivate, re-parent or even
// replace the scene from a handler, so the target is re-checked through its handle before each call.
template <class I>
void Send(GameObject* target, void (I::*method)(const PointerEventData&), const PointerEventData& data,
          const char* name) {
  if (!target) return;
  Handle<GameObject> alive = target->handle();
  size_t count = target->components().size();
  for (size_t i = 0; i < count; ++i) {
    if (!alive || !target->activeInHierarchy() || i >= target->components().size()) return;
    Component* c = target->components()[i].get();
    const Component& ref = *c;
    auto* handler = ComponentCast<I, kHandlerTypes>(c);
    if (!handler || !c->isActiveAndEnabled()) continue;
    try {
      (handler->*method)(data);
    } catch (const std::exception& e) {
      Debug::LogError(std::string(name) + " of " + TypeNameOf(typeid(ref), true) + " on " + target->name() +
                      " threw: " + e.what());
    } catch (...) {
      Debug::LogError(std::string(name) + " of " + TypeNameOf(typeid(ref), true) + " on " + target->name() +
                      " threw a non-standard exception");
    }
  }
}

bool InChain(const std::vector<Handle<GameObject>>& chain, const GameObject* object) {
  for (auto& h : chain)
    if (h.Get() == object) return true;
  return false;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine), queue_(engine.GetService<InputQueue>()) {
  systemId_ = engine_.AddSystem(FramePhase::PointerEvents, [this] { Process(); });
}

EventSystem::~EventSystem() {
  engine_.RemoveSystem(systemId_);
}

GameObject* EventSystem::hovered() const {
  return hovered_.empty() ? nullptr : hovered_.front().Get();
}
GameObject* EventSystem::pressed() const {
  return press_.Get();
}
GameObject* EventSystem::dragged() const {
  return dragging_ ? drag_.Get() : nullptr;
}

GameObject* EventSystem::Raycast(Vector2 screen, const GameObject* ignore) const {
  return RaycastImpl(screen, ignore, nullptr);
}

bool EventSystem::IsOverUI(Vector2 screen) const {
  bool ui = false;
  return RaycastImpl(screen, nullptr, &ui) && ui;
}

GameObject* EventSystem::RaycastImpl(Vector2 screen, const GameObject* ignore, bool* ui) const {
  CameraView view = Camera::MainView();
  PointerTargets& targets = PointerTargets::Of(engine_);
  targets.CatchUp();
  HitIndex::Hit hit;
  bool answered = index_.Query(engine_, view, screen, ignore, targets, hit);
  // The list pays for its building only once full walks in a row found the scene unchanged, as under a
  // held finger; where lists keep going stale after a hit test or two, it waits for longer calm. This
  // hit test finds the scene as the last walk left it, so it counts as one of those.
  const bool still = PointerScene::version == settledVersion_;
  if (!answered && !index_.valid() && still && stillWalks_ + 1 >= buildAfter_) {
    bool paid = !built_ || index_.answers() - answersAtBuild_ >= 3;
    built_ = true;
    buildAfter_ = paid ? 1 : std::min(buildAfter_ * 2, 32);
    stillWalks_ = 0;
    index_.Build(engine_, view, targets);
    answersAtBuild_ = index_.answers();
    answered = index_.Query(engine_, view, screen, ignore, targets, hit);
  }
  if (answered) {
    if (ui) *ui = hit.ui;
    return hit.object;
  }
  GameObject* best = Walk(view, screen, ignore, ui);
  // A calm that ended unused but long enough to have paid for a list (a list costs about three walks):
  // build at the next one.
  if (!still && stillWalks_ >= 3) buildAfter_ = 1;
  stillWalks_ = still ? stillWalks_ + 1 : 0;
  settledVersion_ = PointerScene::version;
  return best;
}

GameObject* EventSystem::RaycastByWalk(Vector2 screen, const GameObject* ignore, bool* ui) const {
  PointerTargets::Of(engine_).CatchUp();
  return Walk(Camera::MainView(), screen, ignore, ui);
}

GameObject* EventSystem::Walk(const CameraView& view, Vector2 screen, const GameObject* ignore,
                              bool* ui) const {
  Vector2 world = view.ScreenToWorld({screen.x, screen.y, 0}).xy();
  GameObject* best = nullptr;
  DrawKey bestKey;
  PointerTargets& targets = PointerTargets::Of(engine_);
  SceneWalk walk(engine_, view);
  // Returns whether anything below the object can still be hit: a group that lets the pointer through
  // and a mask the point lies outside hold for the whole subtree.
  auto visit = [&](GameObject& object, const WalkState& state, uint32_t index) {
    if (!state.blocksRaycasts || !state.ClipContains(screen)) return false;
    if (!(state.kinds & (kKindGraphic | kKindCollider))) return true;
    // Graphics are interface hits only inside a canvas; colliders are world hits wherever they sit.
    DrawKey uiKey = DrawKey::Of(state, index);
    DrawKey worldKey{0, state.sortingOrder, index};
    if (best && uiKey < bestKey) return true;
    Vector2 local;
    if (!state.world.ApplyInverse(world, local)) return true;
    for (const KindedComponent& kc : walk.components()) {
      Component& c = *kc.component;
      uint32_t k = kc.kinds;
      if (!(k & (kKindGraphic | kKindCollider))) continue;
      const DrawKey* key = nullptr;
      if (k & kKindGraphic) {
        auto& g = static_cast<Graphic&>(c);
        if (!g.raycastTarget) {
          targets.SetAside(c);
          continue;
        }
        if (!state.inCanvas || !state.hasRect || !g.visible || !state.rect.Contains(local)) continue;
        key = &uiKey;
      } else {
        auto& col = static_cast<Collider2D&>(c);
        if (!col.raycastTarget) {
          targets.SetAside(c);
          continue;
        }
        if (!col.ContainsLocal(local)) continue;
        key = &worldKey;
      }
      if (!best || bestKey < *key) {
        best = &object;
        bestKey = *key;
      }
    }
    return true;
  };
  // Subtrees without a target hold nothing to hit (nor the layout of anything hit).
  walk.Run(visit, ignore, [](const GameObject& object) { return object.pointerTargetsInTree() > 0; });
  if (ui) *ui = best && bestKey.layer == 1;
  return best;
}

float EventSystem::ThresholdInScreenUnits() const {
  return dragThreshold * ScreenInfo::Size().x / 1080.0f;
}

void EventSystem::RefreshData() {
  data_.position = position_;
  data_.dragging = dragging_;
  data_.pointerPress = press_.Get();
  data_.pointerDrag = drag_.Get();
  data_.pointerEnter = hovered();
}

void EventSystem::Process() {
  if (!enabled) {
    queue_.TakeAll();
    return;
  }
  queue_.BeginFrame();
  std::vector<PointerInput> events = queue_.TakeAll();
  // A held pointer is tested again each frame so that objects moving under it get enter and exit; a
  // released one waits for its next move, which keeps idle frames free of hit tests.
  if (events.empty() && present_ && pressedDown_) HandleMove(position_, true);
  for (const PointerInput& e : events) {
    queue_.Note(e);
    switch (e.action) {
      case PointerAction::Down:
        HandleDown(e.position);
        break;
      case PointerAction::Move:
        HandleMove(e.position, false);
        break;
      case PointerAction::Up:
        HandleUp(e.position);
        break;
      case PointerAction::Leave:
        HandleLeave();
        break;
    }
  }
}

void EventSystem::HandleMove(Vector2 position, bool stationary) {
  data_.delta = stationary ? Vector2{} : position - position_;
  position_ = position;
  present_ = true;
  if (!drag_) dragging_ = false;  // the dragged object is gone
  if (pressedDown_ && !dragging_ && drag_ &&
      Vector2::Distance(position, data_.pressPosition) >= ThresholdInScreenUnits())
    BeginDrag();
  UpdateHover(Raycast(position, dragging_ ? drag_.Get() : nullptr));
  if (dragging_ && (data_.delta.x != 0 || data_.delta.y != 0)) {
    RefreshData();
    Send(drag_.Get(), &IDragHandler::OnDrag, data_, "OnDrag");
  }
}

void EventSystem::BeginDrag() {
  dragging_ = true;
  data_.eligibleForClick = false;
  RefreshData();
  Send(drag_.Get(), &IBeginDragHandler::OnBeginDrag, data_, "OnBeginDrag");
  if (press_ && press_.Get() != drag_.Get()) {
    RefreshData();
    Send(press_.Get(), &IPointerUpHandler::OnPointerUp, data_, "OnPointerUp");
    press_.Reset();
  }
}

void EventSystem::HandleDown(Vector2 position) {
  if (pressedDown_) HandleUp(position_);  // a release we never heard of
  HandleMove(position, position == position_);
  GameObject* hit = hovered();
  pressedDown_ = true;
  dragging_ = false;
  data_.pressPosition = position;
  data_.delta = {};
  data_.eligibleForClick = true;
  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  GameObject* drag = FindHandler<IDragHandler>(hit);
  press_ = down ? down->handle() : click ? click->handle() : Handle<GameObject>();
  drag_ = drag ? drag->handle() : Handle<GameObject>();
  RefreshData();
  if (down) Send(down, &IPointerDownHandler::OnPointerDown, data_, "OnPointerDown");
}

void EventSystem::HandleUp(Vector2 position) {
  if (position != position_) HandleMove(position, false);
  if (!pressedDown_) return;
  RefreshData();
  GameObject* press = press_.Get();
  if (press) Send(press, &IPointerUpHandler::OnPointerUp, data_, "OnPointerUp");
  if (press && data_.eligibleForClick && press_ && FindHandler<IPointerClickHandler>(hovered()) == press) {
    RefreshData();
    Send(press, &IPointerClickHandler::OnPointerClick, data_, "OnPointerClick");
  }
  bool wasDragging = dragging_;
  Handle<GameObject> drag = drag_;
  ResetPress();
  if (wasDragging && drag) {
    data_.dragging = false;
    data_.pointerDrag = drag.Get();
    data_.pointerEnter = hovered();
    Send(drag.Get(), &IEndDragHandler::OnEndDrag, data_, "OnEndDrag");
  }
  UpdateHover(Raycast(position_));
  RefreshData();
}

void EventSystem::ResetPress() {
  pressedDown_ = false;
  dragging_ = false;
  data_.eligibleForClick = false;
  press_.Reset();
  drag_.Reset();
}

void EventSystem::HandleLeave() {
  present_ = false;
  UpdateHover(nullptr);
}

void EventSystem::UpdateHover(GameObject* hit) {
  data_.pointerCurrentRaycast = hit;
  // The same chain, every object in the same life, as under a held finger: nothing enters or leaves.
  size_t same = 0;
  for (GameObject* o = hit; o && same < hovered_.size() && hovered_[same].Get() == o; o = o->parent()) ++same;
  if (same == hovered_.size() && (same == 0 ? !hit : !hovered_.back().Get()->parent())) {
    RefreshData();
    return;
  }
  std::vector<Handle<GameObject>> chain;
  for (GameObject* o = hit; o; o = o->parent()) chain.push_back(o->handle());
  std::vector<Handle<GameObject>> old;
  old.swap(hovered_);
  hovered_ = chain;
  RefreshData();
  for (auto& h : old)
    if (GameObject* o = h.Get(); o && !InChain(chain, o))
      Send(o, &IPointerExitHandler::OnPointerExit, data_, "OnPointerExit");
  for (auto& h : chain)
    if (GameObject* o = h.Get(); o && !InChain(old, o))
      Send(o, &IPointerEnterHandler::OnPointerEnter, data_, "OnPointerEnter");
}
