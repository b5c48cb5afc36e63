// The engine context and the frame: component passes, routines, tweens, destroys and scene loads.
#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/input/pointer_targets.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/type_name.h"

namespace {
std::vector<void (*)()>& ResetHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

std::string TypeName(const Component& c) {
  return TypeNameOf(typeid(c));
}

template <class F>
void Guarded(Component* c, const char* callback, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(callback) + " of " + TypeName(*c) + " on " + c->gameObject().name() +
                    " threw: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(callback) + " of " + TypeName(*c) + " on " + c->gameObject().name() +
                    " threw a non-standard exception");
  }
}
}  // namespace

Engine::Engine(EngineOptions options)
    : clock_(options.clock ? std::move(options.clock) : std::make_unique<VirtualClock>()),
      dataDir_(std::move(options.dataDir)),
      gameRandom_(options.seed),
      cosmeticRandom_(options.seed ^ 0x9E3779B97F4A7C15ULL) {
  assert(!current_ && "only one engine context at a time");
  // The log file first, so that what the prefs store finds at open (a file set aside, a dir in use)
  // reaches it. The store's open makes the dir and says why it cannot.
  if (!dataDir_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (!Logging::OpenFile(dataDir_ / "log.txt"))
      Debug::LogError("Cannot open the log file in " + dataDir_.string());
  }
  // Opened before the context is published: an unusable data dir throws and leaves no half-made context.
  try {
    prefs_ = dataDir_.empty() ? Prefs::InMemory() : Prefs::Open(dataDir_, std::move(options.prefsWriteFile));
  } catch (const std::exception& e) {
    Debug::LogError(e.what());
    if (!dataDir_.empty()) Logging::CloseFile();
    throw;
  }
  current_ = this;
  for (auto reset : ResetHooks()) reset();
  resources_ = std::make_unique<Resources>();
  scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
  scenes_->DestroyAll();
  awakeQueue_.clear();
  destroyObjects_.clear();
  destroyComponents_.clear();
  scenes_.reset();
  // Newest first: a service may rely on ones made before it.
  while (!services_.empty()) {
    EngineService* last = services_.back().get();
    std::replace(serviceSlots_.begin(), serviceSlots_.end(), last, static_cast<EngineService*>(nullptr));
    services_.pop_back();
  }
  systems_.clear();
  if (prefs_) prefs_->Save();
  prefs_.reset();
  if (!dataDir_.empty()) Logging::CloseFile();
  current_ = nullptr;
}

void Engine::RegisterContextReset(void (*reset)()) {
  ResetHooks().push_back(reset);
}

int Engine::AddSystem(FramePhase phase, std::function<void()> step) {
  int id = nextSystemId_++;
  systems_.push_back(std::make_unique<System>(System{id, phase, std::move(step)}));
  return id;
}

void Engine::RemoveSystem(int id) {
  for (auto& s : systems_)
    if (s->id == id) s->removed = true;
}

void Engine::RunSystems(FramePhase phase) {
  for (size_t i = 0; i < systems_.size(); ++i) {
    System* s = systems_[i].get();
    if (!s->removed && s->phase == phase) s->step();
  }
  if (phase == FramePhase::Render)
    std::erase_if(systems_, [](const std::unique_ptr<System>& s) { return s->removed; });
}

// ---- components ----

void Engine::Register(Component* c) {
  c->order_ = nextComponentOrder_++;
  c->registryIndex_ = components_.size();
  components_.push_back(c);
}

void Engine::Unregister(Component* c) {
  if (c->registryIndex_ < components_.size() && components_[c->registryIndex_] == c) {
    components_[c->registryIndex_] = nullptr;
    ++nullComponents_;
  }
  for (int which = 0; which < kCallLists; ++which)
    if (c->listed_ & (1u << which)) Leave(which, c);
}

void Engine::ChangeCallLists(Component* c) {
  const uint8_t want = WantedLists(*c);
  const uint8_t change = want ^ c->listed_;
  for (int which = 0; which < kCallLists; ++which) {
    if (!(change & (1u << which))) continue;
    if (want & (1u << which))
      Join(which, c);
    else
      Leave(which, c);
  }
}

// Components drop out and come back often (pooled objects), so the entry each one had is looked at first;
// entries only move when one is placed before them or a list is compacted.
void Engine::Join(int which, Component* c) {
  ComponentList& list = callLists_[which];
  auto& items = list.items;
  uint32_t& hint = c->listAt_[which];
  if (hint < items.size() && items[hint].order == c->order_) {
    assert(!items[hint].component);
    items[hint].component = c;
    --list.nulls;
  } else if (items.empty() || items.back().order < c->order_) {
    // The newest on the list (new components, or pooled ones whose entries a compaction dropped).
    hint = static_cast<uint32_t>(items.size());
    items.push_back({c->order_, c});
    ++list.grown;
  } else {
    auto at = std::lower_bound(items.begin(), items.end(), c->order_,
                               [](const CallEntry& e, uint64_t order) { return e.order < order; });
    hint = static_cast<uint32_t>(at - items.begin());
    if (at->order == c->order_) {
      assert(!at->component);
      at->component = c;
      --list.nulls;
    } else {
      items.insert(at, {c->order_, c});
      ++list.inserts;
      ++list.grown;
    }
  }
  c->listed_ |= static_cast<uint8_t>(1u << which);
}

void Engine::Leave(int which, Component* c) {
  ComponentList& list = callLists_[which];
  auto& items = list.items;
  uint32_t& hint = c->listAt_[which];
  if (hint >= items.size() || items[hint].component != c) {
    auto at = std::lower_bound(items.begin(), items.end(), c->order_,
                               [](const CallEntry& e, uint64_t order) { return e.order < order; });
    hint = static_cast<uint32_t>(at - items.begin());
  }
  assert(hint < items.size() && items[hint].component == c);
  if (hint < items.size() && items[hint].component == c) {
    items[hint].component = nullptr;
    ++list.nulls;
  }
  c->listed_ &= static_cast<uint8_t>(~(1u << which));
}

void Engine::CompactRegistry() {
  if (nullComponents_ > 0) {
    size_t write = 0;
    for (size_t read = 0; read < components_.size(); ++read) {
      if (Component* c = components_[read]) {
        c->registryIndex_ = write;
        components_[write++] = c;
      }
    }
    components_.resize(write);
    nullComponents_ = 0;
  }
  // Empty entries cost a pass little and let returning components refill them, so they are kept
  // until they make up a quarter of a list.
  for (ComponentList& list : callLists_) {
    if (list.nulls == 0 || list.nulls * 4 < list.items.size()) continue;
    const int which = static_cast<int>(&list - callLists_);
    size_t write = 0;
    for (const CallEntry& e : list.items) {
      if (!e.component) continue;
      e.component->listAt_[which] = static_cast<uint32_t>(write);  // the next Leave finds it at once
      list.items[write++] = e;
    }
    list.items.resize(write);
    list.nulls = 0;
    ++list.grown;
  }
}

bool Engine::Findable(const Component& c) {
  return !c.IsDestroyed() && c.enabled() && c.gameObject().activeInHierarchy() &&
         c.gameObject().SceneLoaded();
}

void Engine::QueueAwake(Component* c) {
  awakeQueue_.push_back(c->handle());
}

void Engine::EndConstruction() {
  assert(constructionDepth_ > 0);
  if (--constructionDepth_ > 0) return;
  std::vector<Handle<Component>> queue;
  queue.swap(awakeQueue_);
  for (auto& h : queue)
    if (Component* c = h.Get()) Wake(c);
}

void Engine::Wake(Component* c) {
  if (c->IsDestroyed() || c->pendingDestroy_) return;
  GameObject& object = c->gameObject();
  if (!object.activeInHierarchy() || !object.SceneLoaded()) return;
  WakeChecked(c);
}

void Engine::WakeChecked(Component* c) {
  GameObject& object = c->gameObject();
  if (!c->awoken_) {
    c->awoken_ = true;
    Invoke(c, "Awake", &Component::OnBeforeAwake);
    Invoke(c, "Awake", &Component::Awake);
  }
  if (c->enabled_ && !c->onEnableCalled_ && object.activeInHierarchy() && !c->IsDestroyed()) {
    c->onEnableCalled_ = true;
    InvokeOnEnable(c);
  }
  UpdateCallLists(c);
}

void Engine::Invoke(Component* c, const char* callback, void (Component::*method)()) {
  Guarded(c, callback, [&] { (c->*method)(); });
}

void Engine::ReleaseComponent(Component* c) {
  if (c->IsDestroyed()) return;
  routines_.StopAllOf(c);
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    InvokeOnDisable(c);
  }
  routines_.StopAllOf(c);  // OnDisable may have started one
  if (c->awoken_) Invoke(c, "OnDestroy", &Component::OnDestroy);
  routines_.StopAllOf(c);
  c->life_->alive = false;
  if (c->pointerTarget_ != Component::kNoTarget)
    PointerTargets::Of(*this).Released(*c);
  else if (c->gameObject().InPointerScene())
    PointerScene::Changed();  // a rectangle, canvas, group or mask above targets, or one a list holds
  Unregister(c);
}

namespace {
void ReleaseTree(Engine& engine, GameObject& object) {
  for (size_t i = 0; i < object.components().size(); ++i)
    engine.ReleaseComponent(object.components()[i].get());
  if (object.children().empty()) return;
  // A callback may move a child out (it lives on) or add one (it goes with us): walk a copy, then catch
  // whatever arrived meanwhile, so every object that is freed was released first.
  std::vector<GameObject*> children;
  for (const auto& child : object.children()) children.push_back(child.get());
  // Kept sorted: most objects have a few children and a hash set cost an allocation for each.
  std::vector<GameObject*> released;
  auto wasReleased = [&](GameObject* o) { return std::binary_search(released.begin(), released.end(), o); };
  while (!children.empty()) {
    for (GameObject* child : children) {
      if (child->parent() != &object || wasReleased(child)) continue;
      released.insert(std::upper_bound(released.begin(), released.end(), child), child);
      ReleaseTree(engine, *child);
    }
    children.clear();
    for (const auto& child : object.children())
      if (!wasReleased(child.get())) children.push_back(child.get());
  }
}
}  // namespace

void Engine::DestroyNow(GameObject* object) {
  object->pendingDestroy_ = true;
  ReleaseTree(*this, *object);
  std::unique_ptr<GameObject> owned = object->DetachFromOwner();
  owned.reset();
}

void Engine::QueueDestroy(GameObject* object) {
  if (object->pendingDestroy_) return;
  object->pendingDestroy_ = true;
  destroyObjects_.push_back(object->handle());
}

void Engine::QueueDestroy(Component* c) {
  if (c->pendingDestroy_) return;
  c->pendingDestroy_ = true;
  destroyComponents_.push_back(c->handle());
}

void Engine::ProcessDestroys() {
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Handle<Component>> components;
    components.swap(destroyComponents_);
    for (auto& h : components) {
      Component* c = h.Get();
      if (!c) continue;
      ReleaseComponent(c);
      auto& list = c->gameObject().components_;
      auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
      if (it != list.end()) list.erase(it);
    }
    std::vector<Handle<GameObject>> objects;
    objects.swap(destroyObjects_);
    for (auto& h : objects)
      if (GameObject* o = h.Get()) DestroyNow(o);
  }
}

// ---- the frame ----

// Walks a call list in order. Components made during the walk wait for the next frame, as do those that
// join it behind the walk; those that join ahead of it are reached. The list's storage is only looked up
// again when it grew. Only the Start list can take components made during the walk (pass lists take
// started ones), so only its walk looks at the orders.
template <bool kNewJoin, class Call>
void Engine::WalkCallList(int which, Call&& call) {
  ComponentList& list = callLists_[which];
  const uint64_t limit = nextComponentOrder_;
  uint64_t inserts = list.inserts;
  uint64_t grown = list.grown;
  const CallEntry* items = list.items.data();
  size_t size = list.items.size();
  uint64_t last = 0;
  size_t i = 0;
  for (;;) {
    if (list.grown != grown) [[unlikely]] {
      grown = list.grown;
      items = list.items.data();
      size = list.items.size();
      if (list.inserts != inserts) {
        inserts = list.inserts;
        i = static_cast<size_t>(
            std::upper_bound(items, items + size, last,
                             [](uint64_t order, const CallEntry& e) { return order < e.order; }) -
            items);
      }
    }
    if (i >= size) break;
    const CallEntry entry = items[i++];
    if (kNewJoin && entry.order >= limit) break;
    assert(entry.order < limit);
    last = entry.order;
    if (entry.component) call(entry.component);
  }
}

void Engine::RunStarts() {
  WalkCallList<true>(kStartList, [this](Component* c) {
    c->started_ = true;
    UpdateCallLists(c);  // off the Start list, onto the pass lists
    Invoke(c, "Start", &Component::Start);
  });
}

// The callback is a template argument, so each pass makes a plain virtual call per component.
template <void (Component::*Method)()>
void Engine::RunPass(int which, const char* name, uint8_t skipBit) {
  WalkCallList<false>(which, [&](Component* c) {
    assert(c->started_ && c->enabled_ && !c->IsDestroyed() && c->gameObject().activeInHierarchy());
    if (c->skipPasses_ & skipBit)
      Leave(which, c);  // it has no callback of its own for this pass
    else
      Guarded(c, name, [c] { (c->*Method)(); });
  });
}

void Engine::RunFrame() {
  double real = clock_->NextFrameDelta();
  if (!(real >= 0)) real = 0;  // a clock that went backwards or produced NaN stands still
  if (!clock_->IsVirtual()) real = std::min(real, static_cast<double>(time_.maximumDeltaTime));
  // In the background the game stands still, as a suspended phone app does; the calendar and real-time
  // waits go on, and the return pays the time away through the game's own offline rules.
  double scaled = paused_ ? 0.0 : real * time_.timeScale;
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(real);
  time_.deltaTime = static_cast<float>(scaled);
  time_.unscaledTime += real;
  time_.time += scaled;

  prefs_->AnnounceWriteFailures();
  RunSystems(FramePhase::Input);
  RunStarts();

  fixedAccumulator_ += scaled;
  const double step = time_.fixedDeltaTime;
  int steps = 0;
  const int maxSteps = static_cast<int>(std::ceil(time_.maximumDeltaTime / step)) + 1;
  while (fixedAccumulator_ + Time::kEpsilon >= step && steps < maxSteps) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    RunPass<&Component::FixedUpdate>(kFixedList, "FixedUpdate", Component::kSkipFixedUpdate);
    time_.inFixedStep = false;
    ++steps;
  }
  if (steps == maxSteps) fixedAccumulator_ = std::min(fixedAccumulator_, step);

  RunSystems(FramePhase::PointerEvents);
  RunPass<&Component::Update>(kUpdateList, "Update", Component::kSkipUpdate);
  routines_.Tick(time_.frameCount, time_.time, time_.unscaledTime);
  tweens_.Tick(time_.frameCount, time_.deltaTime, time_.unscaledDeltaTime, time_.time, time_.unscaledTime);
  RunSystems(FramePhase::Animation);
  RunPass<&Component::LateUpdate>(kLateList, "LateUpdate", Component::kSkipLateUpdate);
  ProcessDestroys();
  scenes_->EndOfFrame();
  ProcessDestroys();
  CompactRegistry();
  RunSystems(FramePhase::Render);
}

void Engine::SetApplicationPause(bool paused) {
  paused_ = paused;
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && !c->IsDestroyed())
      Guarded(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
  if (paused) prefs_->Save();
}

void Engine::Quit() {
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && !c->IsDestroyed()) Invoke(c, "OnApplicationQuit", &Component::OnApplicationQuit);
  }
  prefs_->Save();
  quitRequested_ = true;
}
