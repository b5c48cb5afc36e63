// Scenes built by registered builders: synchronous and background loads, and objects that survive loads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* FindRoot(std::string_view name) const;
  // Depth-first search by name over the whole scene, inactive objects included.
  GameObject* Find(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  friend class Engine;
  void DestroyAllNow();

  std::string name_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

using SceneBuildStep = std::function<void(Scene&)>;

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
};

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  // A scene is a list of build steps; a background load runs one step per frame.
  void Register(std::string name, std::vector<SceneBuildStep> steps);
  void Register(std::string name, SceneBuildStep builder) {
    Register(std::move(name), std::vector{std::move(builder)});
  }
  bool IsRegistered(std::string_view name) const;

  // Replaces the active scene at the end of this frame. Unknown names are logged and ignored.
  void LoadScene(const std::string& name);
  // Replaces the active scene now (start-up and tests).
  bool LoadSceneNow(const std::string& name);
  // Builds the scene in the background, one step per frame, then activates it; progress runs 0 to 1.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

  Scene* GetActiveScene() const { return active_.get(); }
  Scene& Persistent() { return *persistent_; }
  void DontDestroyOnLoad(GameObject* object);
  // Where new root objects go: the scene under construction, else the active scene.
  Scene& BuildTarget();

  void EndOfFrame();
  void DestroyAll();

 private:
  struct Registered {
    std::string name;
    std::vector<SceneBuildStep> steps;
  };
  struct AsyncLoad {
    const Registered* scene = nullptr;
    std::unique_ptr<Scene> staging;
    size_t nextStep = 0;
    std::shared_ptr<AsyncOperation> operation;
  };
  const Registered* FindRegistered(std::string_view name) const;
  void Activate(std::unique_ptr<Scene> scene);

  std::vector<Registered> registered_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  Scene* building_ = nullptr;
  std::string pendingLoad_;
  std::unique_ptr<AsyncLoad> async_;
};
