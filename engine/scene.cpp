// Scene building, loading in the foreground and the background, and the survivors' scene.
#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

// Keeps one active and one persistent scene, and swaps the active one for a scene made by
// registered build steps. LoadScene only records a name and LoadSceneAsync only prepares a staging
// scene; EndOfFrame does the work for both, and a recorded name goes first and drops the
// background load. While a step runs, building_ makes BuildTarget hand out the scene under
// construction. A scene owns its root objects and destroys them from the last to the first.
Scene::~Scene() {
  DestroyAllNow();
}

GameObject* Scene::FindRoot(std::string_view name) const {
  for (auto& root : roots_)
    if (root->name() == name) return root.get();
  return nullptr;
}

namespace {
// Checks the object before its children, so of several objects with the same name the first in
// depth-first order is returned.
GameObject* FindIn(GameObject& object, std::string_view name) {
  if (object.name() == name) return &object;
  for (auto& child : object.children())
    if (GameObject* found = FindIn(*child, name)) return found;
  return nullptr;
}
}  // namespace

GameObject* Scene::Find(std::string_view name) const {
  for (auto& root : roots_)
    if (GameObject* found = FindIn(*root, name)) return found;
  return nullptr;
}

void Scene::DestroyAllNow() {
  Engine* engine = Engine::TryCurrent();
  // The list is read afresh on each pass instead of iterated, because destroying a root changes
  // it. With an engine the loop relies on DestroyNow taking the root out of roots_.
  while (!roots_.empty()) {
    GameObject* last = roots_.back().get();
    if (engine)
      engine->DestroyNow(last);
    else
      roots_.pop_back();
  }
  loaded_ = false;
}

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
  active_->loaded_ = true;
  persistent_->loaded_ = true;
}

SceneManager::~SceneManager() {
  DestroyAll();
}

void SceneManager::DestroyAll() {
  // Goes first so that a half-built staging scene is torn down before the live scenes.
  async_.reset();
  if (active_) active_->DestroyAllNow();
  if (persistent_) persistent_->DestroyAllNow();
}

// A name registered twice keeps its place and gets the new steps.
void SceneManager::Register(std::string name, std::vector<SceneBuildStep> steps) {
  auto it = std::find_if(registered_.begin(), registered_.end(), [&](auto& r) { return r.name == name; });
  if (it != registered_.end())
    it->steps = std::move(steps);
  else
    registered_.push_back({std::move(name), std::move(steps)});
}

bool SceneManager::IsRegistered(std::string_view name) const {
  return FindRegistered(name) != nullptr;
}

const SceneManager::Registered* SceneManager::FindRegistered(std::string_view name) const {
  for (auto& r : registered_)
    if (r.name == name) return &r;
  return nullptr;
}

void SceneManager::LoadScene(const std::string& name) {
  if (!FindRegistered(name)) {
    Debug::LogError("Scene " + name + " is not registered");
    return;
  }
  // Only the last name requested before the end of the frame is loaded.
  pendingLoad_ = name;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  const Registered* reg = FindRegistered(name);
  if (!reg) {
    Debug::LogError("Scene " + name + " is not registered");
    return false;
  }
  // Reached only for a registered name, so a failed lookup leaves the current scene untouched.
  auto scene = std::make_unique<Scene>(reg->name);
  if (active_) active_->DestroyAllNow();
  active_ = std::move(scene);
  active_->loaded_ = true;
  PointerScene::Changed();
  Engine& engine = Engine::Current();
  building_ = active_.get();
  engine.BeginConstruction();
  for (auto& step : reg->steps) step(*active_);
  building_ = nullptr;
  engine.EndConstruction();
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto operation = std::make_shared<AsyncOperation>();
  const Registered* reg = FindRegistered(name);
  if (!reg) {
    Debug::LogError("Scene " + name + " is not registered");
    // An unknown name yields an operation that is already done, with progress still 0, so code
    // waiting on isDone does not wait forever.
    operation->done_ = true;
    return operation;
  }
  // A background load still in progress is replaced, and its staging scene is destroyed with it.
  async_ = std::make_unique<AsyncLoad>();
  async_->scene = reg;
  async_->staging = std::make_unique<Scene>(reg->name);
  async_->operation = operation;
  return operation;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Scenes own only roots, so the whole tree that contains the object moves, not just the object.
  GameObject* root = object;
  while (root->parent()) root = root->parent();
  Scene* from = root->scene();
  if (from == persistent_.get() || !from) return;
  auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](auto& r) { return r.get() == root; });
  if (it == from->roots_.end()) return;
  if (root->pointerTargetsInTree()) PointerScene::Changed();  // it is walked later now
  // Ownership is taken out before the erase; erasing the entry while it still owned the root would
  // destroy the object.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from->roots_.erase(it);
  root->scene_ = persistent_.get();
  persistent_->roots_.push_back(std::move(owned));
}

Scene& SceneManager::BuildTarget() {
  return building_ ? *building_ : *active_;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
  if (active_) active_->DestroyAllNow();
  active_ = std::move(scene);
  active_->loaded_ = true;
  PointerScene::Changed();
  Engine& engine = Engine::Current();
  engine.BeginConstruction();
  // Runs by index and rereads the size, so roots appended during awakening neither break the loop
  // nor get skipped.
  for (size_t i = 0; i < active_->roots_.size(); ++i) active_->roots_[i]->AwakenTree();
  engine.EndConstruction();
}

void SceneManager::EndOfFrame() {
  if (!pendingLoad_.empty()) {
    // The name is cleared before loading, so a LoadScene call made by a build step is kept for the
    // next end of frame.
    std::string name = std::exchange(pendingLoad_, {});
    async_.reset();
    LoadSceneNow(name);
    return;
  }
  if (!async_) return;
  AsyncLoad& load = *async_;
  const auto& steps = load.scene->steps;
  // One step per call: with three steps progress reads 0.3, 0.6 and 0.9, and the fourth call
  // activates. A scene without steps skips this block, and with it a division by zero.
  if (load.nextStep < steps.size()) {
    Engine& engine = Engine::Current();
    building_ = load.staging.get();
    engine.BeginConstruction();
    steps[load.nextStep](*load.staging);
    engine.EndConstruction();
    building_ = nullptr;
    ++load.nextStep;
    // The last tenth is the activation, as players expect a bar to wait at 0.9 before the switch.
    load.operation->progress_ = 0.9f * static_cast<float>(load.nextStep) / static_cast<float>(steps.size());
    return;
  }
  std::shared_ptr<AsyncOperation> operation = load.operation;
  std::unique_ptr<Scene> staging = std::move(load.staging);
  // Cleared before Activate, so a background load started while objects awaken is not thrown away
  // here.
  async_.reset();
  Activate(std::move(staging));
  operation->progress_ = 1;
  operation->done_ = true;
}
