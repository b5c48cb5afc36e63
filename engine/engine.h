// The engine context: owns time, routines, tweens, scenes, prefs and resources, and runs one frame.
#pragma once

#include <cassert>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/tween.h"

class Resources;

struct EngineOptions {
  std::unique_ptr<Clock> clock;   // default: a virtual clock of 60 frames per second
  std::filesystem::path dataDir;  // empty: prefs kept in memory, no log file
  uint64_t seed = 1;
  PrefsFileWriter prefsWriteFile;  // empty: the store writes its files itself (tests fail the disk here)
};

// Points in the frame where engine services (input, pointer events, animation, render) plug in.
enum class FramePhase { Input, PointerEvents, Animation, Render };

class Engine;

// A per-context engine service (animation clock, event system, web requests, ...). Made on first use by
// Engine::GetService; its constructor may add frame systems. Destroyed with the context, after the scenes.
class EngineService {
 public:
  virtual ~EngineService() = default;
};

class Engine {
 public:
  // Throws PrefsError when the data dir cannot be created or written. Only one context exists at a time;
  // creating one resets the game's singletons and statics.
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Inline: reached many times a frame (services, routines, time).
  static Engine& Current() {
    assert(current_ && "no engine context");
    return *current_;
  }
  static Engine* TryCurrent() { return current_; }
  // Statics of the game register a reset here; every new context runs them all.
  static void RegisterContextReset(void (*reset)());

  // Frame order: the prefs store's write failures announced (Prefs::OnWriteFailed), input, Start of new
  // components, FixedUpdate steps, pointer events, Update, routines, tweens and delayed calls, animations,
  // LateUpdate, deferred destroys, scene loads, render.
  void RunFrame();

  TimeState& GetTime() { return time_; }
  Clock& GetClock() { return *clock_; }
  RoutineScheduler& Routines() { return routines_; }
  TweenManager& Tweens() { return tweens_; }
  SceneManager& Scenes() { return *scenes_; }
  Prefs& GetPrefs() { return *prefs_; }
  Resources& GetResources() { return *resources_; }
  Rng& GameRandom() { return gameRandom_; }
  Rng& CosmeticRandom() { return cosmeticRandom_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }

  int AddSystem(FramePhase phase, std::function<void()> step);
  void RemoveSystem(int id);

  // The context's instance of service T (constructed as T(Engine&) on first use). Looked up by a slot
  // per service type, as services are reached many times a frame.
  template <class T>
  T& GetService() {
    const size_t slot = ServiceSlot<T>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot]) return *static_cast<T*>(serviceSlots_[slot]);
    auto created = std::make_unique<T>(*this);
    T& ref = *created;
    if (serviceSlots_.size() <= slot) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = &ref;
    services_.push_back(std::move(created));
    return ref;
  }
  template <class T>
  T* FindService() const {
    const size_t slot = ServiceSlot<T>();
    return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot]) : nullptr;
  }

  // Delivers OnApplicationPause to every component; pausing flushes the prefs to disk. While paused, frames
  // still run and draw, but scaled time (and with it fixed steps, scaled routines and tweens) stands still.
  void SetApplicationPause(bool paused);
  bool IsApplicationPaused() const { return paused_; }
  // Delivers OnApplicationQuit, flushes the prefs and asks the main loop to stop.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }

  template <class T>
  T* FindObjectOfType() const {
    for (Component* c : components_)
      if (c && Findable(*c))
        if (auto* t = ComponentCast<T, 32>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c && Findable(*c))
        if (auto* t = ComponentCast<T, 32>(c)) out.push_back(t);
    return out;
  }

  // Object building: components added while a construction scope is open wake when it closes.
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();
  bool Constructing() const { return constructionDepth_ > 0; }

  // Used by objects and components.
  void Register(Component* component);
  void Unregister(Component* component);
  // Puts the component on the call lists its state asks for, or takes it off: after any change to its
  // enabled flag, its object's activity, Awake or Start.
  void UpdateCallLists(Component* component) {
    if (WantedLists(*component) != component->listed_) ChangeCallLists(component);
  }
  void QueueAwake(Component* component);
  void Wake(Component* component);
  // Wake for a live component of an active object in a loaded scene, which the caller has just checked.
  void WakeChecked(Component* component);
  void QueueDestroy(GameObject* object);
  void QueueDestroy(Component* component);
  void DestroyNow(GameObject* object);  // callbacks, then the memory; the object is removed from its owner
  void ReleaseComponent(Component* component);  // OnDisable/OnDestroy, routines stopped, token dead
  // Runs a callback of game code; an escaping exception is logged with its origin, never lost.
  void Invoke(Component* component, const char* callback, void (Component::*method)());
  // OnEnable and OnDisable through Invoke, unless the component has shown it leaves them to the base.
  // Inline: most components leave both to the base, and pooled objects switch them by the dozen.
  void InvokeOnEnable(Component* component) {
    if (!(component->skipPasses_ & Component::kSkipOnEnable))
      Invoke(component, "OnEnable", &Component::OnEnable);
  }
  void InvokeOnDisable(Component* component) {
    if (!(component->skipPasses_ & Component::kSkipOnDisable))
      Invoke(component, "OnDisable", &Component::OnDisable);
  }

 private:
  static inline Engine* current_ = nullptr;
  static bool Findable(const Component& c);
  void RunStarts();
  template <void (Component::*Method)()>
  void RunPass(int list, const char* name, uint8_t skipBit);
  template <bool kNewJoin, class Call>
  void WalkCallList(int list, Call&& call);
  void RunSystems(FramePhase phase);
  void ProcessDestroys();
  void CompactRegistry();

  TimeState time_;
  std::unique_ptr<Clock> clock_;
  std::filesystem::path dataDir_;
  Rng gameRandom_;
  Rng cosmeticRandom_;
  RoutineScheduler routines_;
  TweenManager tweens_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Resources> resources_;
  std::vector<std::unique_ptr<EngineService>> services_;  // creation order, for an orderly teardown
  std::vector<EngineService*> serviceSlots_;

  static size_t NextServiceSlot() {
    static size_t next = 0;
    return next++;
  }
  template <class T>
  static size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
  }
  std::unique_ptr<SceneManager> scenes_;

  std::vector<Component*> components_;  // creation order; null where destroyed
  size_t nullComponents_ = 0;
  // The components a frame calls, in creation order: those waiting for Start, and the started ones that
  // may have a FixedUpdate, Update or LateUpdate. Only awake, enabled components of active objects are
  // listed, so parked and inactive ones cost a frame nothing. One that drops out leaves its entry behind
  // empty (compacted after the frame once they pile up), so a component that comes back within the frame
  // or soon after just refills it.
  enum CallList { kStartList = 0, kFixedList = 1, kUpdateList = 2, kLateList = 3, kCallLists = 4 };
  struct CallEntry {
    uint64_t order;
    Component* component;  // null: dropped out
  };
  struct ComponentList {
    std::vector<CallEntry> items;  // sorted by order
    size_t nulls = 0;
    uint64_t inserts = 0;  // entries placed before the end: a running pass finds its place again
    uint64_t grown = 0;    // entries placed or the list compacted: a running pass looks at it again
  };
  ComponentList callLists_[kCallLists];
  // The call lists a component's state asks for: a bit each for Start and the three passes.
  static uint8_t WantedLists(const Component& c) {
    if (!(c.awoken_ && c.enabled_ && c.life_->alive && c.gameObject_->activeInHierarchy())) return 0;
    // Started: the pass lists whose callback it has not left to the base.
    return c.started_ ? static_cast<uint8_t>((~c.skipPasses_ & 7u) << 1) : uint8_t{1};
  }
  void ChangeCallLists(Component* c);
  void Join(int which, Component* c);
  void Leave(int which, Component* c);
  uint64_t nextComponentOrder_ = 1;
  int constructionDepth_ = 0;
  std::vector<Handle<Component>> awakeQueue_;
  std::vector<Handle<GameObject>> destroyObjects_;
  std::vector<Handle<Component>> destroyComponents_;
  double fixedAccumulator_ = 0;
  bool paused_ = false;
  bool quitRequested_ = false;

  struct System {
    int id;
    FramePhase phase;
    std::function<void()> step;
    bool removed = false;
  };
  // Stable addresses: a step may add or remove systems while it runs.
  std::vector<std::unique_ptr<System>> systems_;
  int nextSystemId_ = 1;
};

// Opens a construction scope for the current engine: the builder's fields are set before Awake.
class ConstructionScope {
 public:
  ConstructionScope() { Engine::Current().BeginConstruction(); }
  ~ConstructionScope() { Engine::Current().EndConstruction(); }
  ConstructionScope(const ConstructionScope&) = delete;
  ConstructionScope& operator=(const ConstructionScope&) = delete;
};

template <class T>
T* FindObjectOfType() {
  return Engine::Current().FindObjectOfType<T>();
}
