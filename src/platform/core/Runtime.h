#pragma once
// The engine runtime: owns the scene objects, runs the frame loop, the delayed calls and the
// stepwise tasks, loads scenes and templates, and holds the modules (physics, drawing, audio...).
//
// Frame order (fixed physics step of 0.02 s, accumulator, at most RuntimeOptions::maxStepsPerFrame steps):
//   modules' BeginFrame (input) -> per physics step: first-frame hooks of new behaviours,
//   physics-step hooks, modules' PhysicsStep (world step, trigger callbacks) -> first-frame hooks
//   -> frame hooks -> modules' AfterUpdate (web requests) -> due delayed calls, then tasks waiting
//   for the next frame, for seconds or for a test -> after-frame hooks -> modules' Render ->
//   tasks waiting for the end of the frame -> destroy queue -> requested scene load -> modules' EndFrame.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/DebugLog.h"
#include "platform/core/EngineModule.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace fl {

// The services are held by pointer so that a change to one of them rebuilds only its users;
// whoever calls Store(), GetInput(), Registry(), Templates() or Build() includes that header.
class BuildList;
class ComponentRegistry;
class Input;
class KeyValueStore;
class TemplateLibrary;

struct RuntimeOptions {
  std::filesystem::path gameDataDir;  // the game's data (scenes, templates, assets)
  std::filesystem::path playerDir;    // the player's data folder (store, caches)
  float fixedDeltaTime = 0.02f;
  int maxStepsPerFrame = 5;  // a slow frame catches up with at most this many physics steps
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // --- Services -------------------------------------------------------------------------------
  DebugLog& Log() { return log_; }
  KeyValueStore& Store() { return *store_; }
  Input& GetInput() { return *input_; }
  ComponentRegistry& Registry() { return *registry_; }
  TemplateLibrary& Templates() { return *templates_; }
  BuildList& Build() { return *build_; }
  const RuntimeOptions& Options() const { return options_; }

  template <class M>
  M* AddModule(std::unique_ptr<M> m) {
    M* raw = m.get();
    modulesByType_[std::type_index(typeid(M))] = raw;
    modules_.push_back(std::move(m));
    return raw;
  }
  template <class M>
  M* Module() const {
    auto it = modulesByType_.find(std::type_index(typeid(M)));
    return it == modulesByType_.end() ? nullptr : static_cast<M*>(it->second);
  }

  // --- Time -----------------------------------------------------------------------------------
  double Time() const { return time_; }           // game time in seconds since start-up
  float DeltaTime() const { return deltaTime_; }  // duration of the current frame (0 when paused)
  float FixedDeltaTime() const { return options_.fixedDeltaTime; }
  long long FrameCount() const { return frameCount_; }
  // How far the game clock is past the last physics step, in steps (0 up to below 1): where
  // between the last two stepped poses the drawing stands.
  double StepFraction() const {
    return options_.fixedDeltaTime > 0 ? std::clamp(accumulator_ / options_.fixedDeltaTime, 0.0, 1.0) : 1.0;
  }
  double RealTime() const { return realTime_; }  // unscaled seconds, runs while paused
  // The game clock stops while any reason holds (a hidden window, a full-screen advertisement).
  void SetPaused(const std::string& reason, bool paused);
  bool Paused() const { return !pauseReasons_.empty(); }

  // How the frames reach the display, told by the module that presents them: whether
  // presenting waits for the display's refresh, and the refresh rate (0 when not known). The
  // frame loop paces itself to it.
  struct DisplayPacing {
    bool presentWaits = false;
    double refreshHz = 0;
  };
  void SetDisplayPacing(const DisplayPacing& p) { displayPacing_ = p; }
  const DisplayPacing& GetDisplayPacing() const { return displayPacing_; }

  // Runs one frame that lasted realSeconds of wall time.
  void Frame(double realSeconds);

  // --- Recording and replaying rides ------------------------------------------------------------
  // The game time the frame under way advanced by, as the clock added it (0 when paused).
  double FrameDelta() const { return frameDelta_; }
  // Physics steps run in the frame under way (after its steps).
  int StepsThisFrame() const { return stepsThisFrame_; }
  // Game time not yet stepped, in seconds (below one physics step between frames).
  double StepAccumulator() const { return accumulator_; }
  // A replay gives each frame the length it had when recorded, paused or not: while this is set
  // and answers, its answer is the frame's game-time length.
  using FrameLength = std::function<std::optional<double>()>;
  void SetFrameLength(FrameLength length) { frameLength_ = std::move(length); }
  // Puts the game clock where a recorded ride began (its time and the time not yet stepped).
  void RestoreClock(double time, double accumulator) {
    time_ = time;
    accumulator_ = accumulator;
  }
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // --- Objects --------------------------------------------------------------------------------
  // A new empty object, brought to life at once (Awake and OnEnable of what is added later run
  // when it is added).
  SceneObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  // A copy of a stored template placed at a position with a rotation; named after the template
  // followed by "(Clone)". Returns null (and logs) when the template cannot be loaded.
  SceneObject* Instantiate(const std::string& templateName, const Vector3& position = {},
                           const Quaternion& rotation = {}, Transform* parent = nullptr);
  // Destroys an object and everything below it, or one component, at the end of the frame.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(SceneObject* object);

  // Active objects by name, or by path from a root ("GUI/MainMenu/Play").
  SceneObject* Find(const std::string& nameOrPath) const;
  // The same, including inactive objects (the input timeline and widget bindings use this).
  SceneObject* FindAny(const std::string& nameOrPath) const;
  SceneObject* FindWithTag(const std::string& tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(const std::string& tag) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
      if (o->destroyPending_ || !o->born_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      for (const auto& c : o->components_)
        if (auto* t = ComponentCast<T>(c.get()); t && !c->IsBeingDestroyed()) out.push_back(t);
    }
    return out;
  }
  // The first of FindObjectsOfType, without gathering the rest: it runs every frame.
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& o : objects_) {
      if (o->destroyPending_ || !o->born_ || !o->activeInHierarchy_) continue;
      for (const auto& c : o->components_)
        if (auto* t = ComponentCast<T>(c.get()); t && !c->IsBeingDestroyed()) return t;
    }
    return nullptr;
  }
  std::vector<SceneObject*> Roots() const;
  const std::vector<std::unique_ptr<SceneObject>>& AllObjects() const { return objects_; }
  // Moves on whenever what FindObjectsOfType sees may have changed: an object made, brought to
  // life, activated or deactivated, given a component, or marked for destruction. A lookup done
  // every frame keeps its answer while this stands still (TypeListCache).
  std::uint64_t ObjectsVersion() const { return objectsVersion_; }
  // Moves on with every change of any transform (which may move it or its children): a module
  // that mirrors poses skips its walk over them while this stands still.
  std::uint64_t TransformMoves() const { return transformMoves_; }
  // Moves on whenever an object is given a layer: a module that keeps its objects' layers skips
  // its look at them while this stands still.
  std::uint64_t LayerChanges() const { return layerChanges_; }

  // --- Messages and delayed calls ---------------------------------------------------------------
  // Calls the operation of that name on every behaviour of the object; unknown names do nothing.
  void SendMessage(SceneObject& object, const std::string& method, const Json& argument = nullptr);
  // Calls an operation by name on one component; false when it has no such operation.
  bool CallByName(Component& component, const std::string& method, const Json& argument = nullptr);
  void Invoke(Behaviour& target, const std::string& method, float delay, float period = -1);
  void CancelInvoke(Behaviour& target, const std::string& method);
  void CancelAllInvokes(Behaviour& target);
  bool IsInvoking(const Behaviour& target, const std::string& method) const;
  bool IsInvoking(const Behaviour& target) const;
  std::size_t PendingInvokeCount() const { return invokes_.size(); }

  // --- Tasks ----------------------------------------------------------------------------------
  void StartTask(Behaviour& owner, Task task);
  void StopTasks(Behaviour& owner);
  std::size_t RunningTaskCount() const;

  // --- Scenes ---------------------------------------------------------------------------------
  // Loads a scene of the build list at the end of this frame. Unknown scenes are logged and ignored.
  void LoadScene(int index);
  void LoadScene(const std::string& name);
  // Loads at once (start-up, tests): throws LoadError on a bad scene file.
  void LoadSceneNow(int index);
  int ActiveSceneIndex() const { return sceneIndex_; }
  const std::string& ActiveSceneName() const { return sceneName_; }

  // --- Loader access --------------------------------------------------------------------------
  // Brings a freshly built tree to life: Awake and OnEnable, depth first, for active objects.
  void BringToLife(SceneObject& root);
  // Wires a new object into the runtime (used by the loader).
  SceneObject* NewObject(const std::string& name, Transform* parent);
  // Removes objects made since the count was `count` that never came to life (a failed load).
  void DiscardUnbornSince(std::size_t count);

  // Extra entries of the dump's "state" (module counters and the like), by name.
  void AddStateProvider(const std::string& name, std::function<Json()> provider) {
    stateProviders_[name] = std::move(provider);
  }
  const std::map<std::string, std::function<Json()>>& StateProviders() const { return stateProviders_; }

  // Forgets stored templates and lets modules drop assets that nothing uses any more.
  void UnloadUnusedAssets();

  // A layer index by its name in the build list (-1 when unknown).
  int NameToLayer(const std::string& name) const;

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  struct DelayedCall {
    Ref<Behaviour> target;
    std::string method;
    double due;
    double period;  // < 0 for a single call
    unsigned long long seq;
    bool cancelled = false;
  };
  struct RunningTask {
    Ref<Behaviour> owner;
    Task root;
    std::unique_ptr<TaskState> state;
  };

  void OnComponentAdded(Component& c);
  void Activate(Component& c);
  void Deactivate(Component& c);
  void PropagateActive(SceneObject& o, bool parentActive);
  void RunStarts();
  template <class F>
  void ForEachLiveBehaviour(F&& f);
  void RunDueInvokes();
  void ResumeTasks(TaskWait kind);
  void FlushDestroyQueue();
  void DestroyNow(const std::vector<SceneObject*>& roots);
  void DoSceneLoad(int index);
  void CollectTree(SceneObject& o, std::vector<SceneObject*>& out) const;
  SceneObject* FindImpl(const std::string& nameOrPath, bool includeInactive) const;

  static unsigned long long TickOf(void* self) { return static_cast<Runtime*>(self)->tick_; }
  static double ClockOf(void* self) { return static_cast<Runtime*>(self)->time_; }

  RuntimeOptions options_;
  DebugLog log_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<ComponentRegistry> registry_;
  std::unique_ptr<TemplateLibrary> templates_;
  std::unique_ptr<BuildList> build_;

  std::map<std::string, std::function<Json()>> stateProviders_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::unordered_map<std::type_index, EngineModule*> modulesByType_;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::uint64_t objectsVersion_ = 0;
  std::uint64_t transformMoves_ = 0;
  std::uint64_t layerChanges_ = 0;
  std::vector<Behaviour*> behaviours_;
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<SceneObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  std::vector<DelayedCall> invokes_;
  std::vector<RunningTask> tasks_;
  unsigned long long invokeSeq_ = 0;
  unsigned long long tick_ = 1;
  unsigned long long frameStartTick_ = 0;

  double time_ = 0;
  double realTime_ = 0;
  float deltaTime_ = 0;
  double accumulator_ = 0;
  double frameDelta_ = 0;
  int stepsThisFrame_ = 0;
  FrameLength frameLength_;
  DisplayPacing displayPacing_;
  long long frameCount_ = 0;
  std::map<std::string, int> pauseReasons_;
  bool quitRequested_ = false;

  int sceneIndex_ = -1;
  std::string sceneName_;
  std::optional<int> requestedScene_;
  bool inFrame_ = false;
};

}  // namespace fl
