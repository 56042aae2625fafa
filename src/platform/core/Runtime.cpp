#include "platform/core/Runtime.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/BuildList.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"

namespace fl {

namespace {
constexpr int kMaxCatchUpCalls = 10;  // a repeating call fires at most this often in one frame
}

// Members are built in the order the header declares them, so log_ exists before the store
// receives its address.
Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      store_(std::make_unique<KeyValueStore>(&log_)),
      input_(std::make_unique<Input>()),
      registry_(std::make_unique<ComponentRegistry>()),
      templates_(std::make_unique<TemplateLibrary>()),
      build_(std::make_unique<BuildList>()) {
  // The parameter has been moved from by now, so the folder is read from the member.
  templates_->SetGameDataDir(options_.gameDataDir);
}

Runtime::~Runtime() {
  // Tasks first: their frames may point at behaviours. Then every object, so that components
  // leave their modules' worlds while the modules still exist.
  tasks_.clear();
  invokes_.clear();
  std::vector<SceneObject*> roots;
  for (const auto& o : objects_)
    if (!o->GetTransform().Parent()) roots.push_back(o.get());
  DestroyNow(roots);
  objects_.clear();
  ++objectsVersion_;
  behaviours_.clear();
  // In the order they were added; each leaves the lookup before it goes, so one that asks for
  // another on its way out finds none rather than a module already gone.
  for (auto& m : modules_) {
    std::erase_if(modulesByType_, [&m](const auto& entry) { return entry.second == m.get(); });
    m.reset();
  }
  modules_.clear();
}

int Runtime::NameToLayer(const std::string& name) const { return build_->LayerIndex(name); }

// --- Time ------------------------------------------------------------------------------------

void Runtime::SetPaused(const std::string& reason, bool paused) {
  // The map serves as a set: the 1 is not a count. Pausing twice for the same reason is undone by
  // one resume, while a second reason keeps the clock stopped until it is removed too.
  if (paused)
    pauseReasons_[reason] = 1;
  else
    pauseReasons_.erase(reason);
}

// --- Objects and their life ------------------------------------------------------------------

SceneObject* Runtime::NewObject(const std::string& name, Transform* parent) {
  auto o = std::make_unique<SceneObject>(*this, name);
  SceneObject* raw = o.get();
  // Storing unique_ptr keeps the raw pointer valid when the vector grows. The object is still
  // unborn, so Find and Roots skip it until BringToLife.
  objects_.push_back(std::move(o));
  ++objectsVersion_;
  if (parent) raw->GetTransform().SetParent(parent, false);
  return raw;
}

SceneObject* Runtime::CreateObject(const std::string& name, Transform* parent) {
  SceneObject* o = NewObject(name, parent);
  BringToLife(*o);
  return o;
}

SceneObject* Runtime::Instantiate(const std::string& templateName, const Vector3& position,
                                  const Quaternion& rotation, Transform* parent) {
  SceneObject* o = nullptr;
  try {
    o = SceneLoader::BuildTemplate(*this, templateName, parent);
  } catch (const LoadError& e) {
    log_.Error(std::string("cannot place template \"") + templateName + "\": " + e.what());
    return nullptr;
  }
  o->SetName(templateName + "(Clone)");
  // Name and pose are set before BringToLife, so Awake and OnEnable already see the final ones.
  o->GetTransform().SetPositionAndRotation(position, rotation);
  BringToLife(*o);
  return o;
}

// The count must be objects_.size() as taken before the failed load. New objects are appended, so
// whatever that load made sits at or after this index. No hooks run, as unborn objects never had
// Awake.
void Runtime::DiscardUnbornSince(std::size_t count) {
  if (count >= objects_.size()) return;
  ++objectsVersion_;
  std::unordered_set<const Component*> gone;
  for (std::size_t i = count; i < objects_.size(); ++i) {
    SceneObject& o = *objects_[i];
    // An object that came to life in the meantime stays, even if it was made after the count was
    // taken.
    if (o.born_) continue;
    for (const auto& c : o.components_) gone.insert(c.get());
    Transform* p = o.GetTransform().Parent();
    // A living parent outlasts this call, so its child list must drop the pointer before the child
    // is freed.
    if (p && p->Object().born_) std::erase(p->children_, &o.GetTransform());
  }
  for (auto& b : behaviours_)
    if (b && gone.count(b)) b = nullptr;
  // The first component stands for its object here: an unborn object from before the count is not
  // in the set and stays. The test needs each unborn object to have at least one component.
  std::erase_if(objects_, [&](const std::unique_ptr<SceneObject>& o) {
    return !o->born_ && gone.count(o->components_.front().get());
  });
}

void Runtime::CollectTree(SceneObject& o, std::vector<SceneObject*>& out) const {
  // Parents before children, children in order; a stack of our own rather than recursion, so a
  // deep tree costs no call stack.
  std::vector<SceneObject*> pending{&o};
  while (!pending.empty()) {
    SceneObject* next = pending.back();
    pending.pop_back();
    out.push_back(next);
    // Pushing the children in reverse makes the first child come off the stack first. With A
    // holding B and C, and B holding D, the stack gets C then B, and the output is A, B, D, C.
    const auto& children = next->GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(&(*it)->Object());
  }
}

void Runtime::BringToLife(SceneObject& root) {
  std::vector<SceneObject*> tree;
  CollectTree(root, tree);
  // The whole tree is marked before the first hook, so an Awake in one object can already find the
  // others.
  for (SceneObject* o : tree) o->born_ = true;
  ++objectsVersion_;
  Transform* parent = root.GetTransform().Parent();
  // A root without a parent counts as having an active one. If the root itself is switched off,
  // nothing runs now; its Awake waits until it is first activated.
  PropagateActive(root, parent ? parent->Object().ActiveInHierarchy() : true);
}

void Runtime::OnComponentAdded(Component& c) {
  ++objectsVersion_;
  // Behaviours are listed even on unborn or inactive objects; the frame loops skip them until they
  // are live and started.
  if (auto* b = dynamic_cast<Behaviour*>(&c)) behaviours_.push_back(b);
  SceneObject& o = c.Object();
  // On an object that is unborn or inactive the component waits for PropagateActive. One added by
  // a hook during that walk is activated here, and when the walk reaches it Activate finds nothing
  // left to do.
  if (o.born_ && o.ActiveInHierarchy()) Activate(c);
}

// Awake once the object is active, then OnEnable while enabled; a behaviour that has not
// started yet waits for its first-frame hook.
void Runtime::Activate(Component& c) {
  if (c.destroyPending_ || c.Object().destroyPending_) return;
  if (!c.awoken_) {
    // The flag is set before the call, so Awake runs once even if it leads back here.
    c.awoken_ = true;
    c.Awake();
  }
  // Awake may have disabled the component, switched off or destroyed its object, or already made
  // it live through a nested call, so everything is tested again.
  if (c.live_ || !c.enabled_ || !c.Object().ActiveInHierarchy() || c.destroyPending_ ||
      c.Object().destroyPending_)
    return;
  c.live_ = true;
  c.OnEnable();
  // A behaviour disabled and enabled again before its start is queued twice; RunStarts skips the
  // second entry because started_ is set by then.
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->started_) pendingStart_.emplace_back(b);
}

void Runtime::Deactivate(Component& c) {
  // OnDisable pairs with an earlier OnEnable: a component that never went live gets none. Clearing
  // the flag first stops a nested call from running the hook again.
  if (!c.live_) return;
  c.live_ = false;
  c.OnDisable();
}

void Runtime::PropagateActive(SceneObject& o, bool parentActive) {
  bool now = parentActive && o.activeSelf_;
  // Descendants depend on this object's state alone, so when it does not change the whole subtree
  // can be left out.
  if (now == o.activeInHierarchy_) return;
  // Stored before the hooks run, because Activate and OnComponentAdded read it.
  o.activeInHierarchy_ = now;
  ++objectsVersion_;
  // Index loop: a hook may add components.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    // Each component gets Awake and OnEnable together before the next one's Awake, and an object's
    // components come before its children.
    Component& c = *o.components_[i];
    if (now)
      Activate(c);
    else
      Deactivate(c);
  }
  // The walk uses its own copy of the child list, since hooks may add or move children. The state
  // passed down is read again from the object because a hook may have switched it meanwhile.
  auto children = o.GetTransform().Children();
  for (Transform* child : children) PropagateActive(child->Object(), o.activeInHierarchy_);
}

void Runtime::Destroy(SceneObject* object) {
  if (!object || object->destroyPending_) return;
  std::vector<SceneObject*> tree;
  CollectTree(*object, tree);
  // Marking the whole tree hides it from lookups and frame hooks at once, though OnDisable and
  // OnDestroy wait for the flush. A later Destroy of a child then returns early, so just the top
  // object is queued.
  for (SceneObject* o : tree) o->destroyPending_ = true;
  ++objectsVersion_;
  destroyObjects_.push_back(object);
}

void Runtime::Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  if (dynamic_cast<Transform*>(component)) {
    log_.Warning("a transform cannot be destroyed on its own; destroy its object");
    return;
  }
  component->destroyPending_ = true;
  ++objectsVersion_;
  destroyComponents_.push_back(component);
}

void Runtime::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  // The mark goes on the root because LoadSceneNow tests roots only; keeping one child therefore
  // keeps its entire tree.
  object->GetTransform().Root()->Object().keepAcrossLoads_ = true;
}

void Runtime::DestroyNow(const std::vector<SceneObject*>& roots) {
  // The hooks run tree by tree, in the order the trees were destroyed. What touches every object
  // and behaviour (the behaviour list, the object list, the parents' child lists) is done once
  // for all the trees at the end, so destroying N objects costs O(N) rather than O(N²). Until
  // then the destroyed objects stay in memory, already marked gone for every reference to them.
  std::unordered_set<const SceneObject*> gone;
  std::unordered_set<const Component*> goneComponents;
  std::vector<Transform*> parents;
  std::vector<SceneObject*> tree;
  for (SceneObject* root : roots) {
    // A root that already went with an earlier tree of this batch is skipped, so its hooks do not
    // run twice.
    if (gone.count(root)) continue;
    tree.clear();
    CollectTree(*root, tree);
    // A tree destroyed earlier in this batch is still listed by its old parent; it is not part
    // of this one.
    std::erase_if(tree, [&](SceneObject* o) { return o != root && gone.count(o) > 0; });
    for (SceneObject* o : tree) o->destroyPending_ = true;
    ++objectsVersion_;
    // OnDisable runs through the whole tree before the first OnDestroy, so no component is torn
    // down while a neighbour is still live.
    for (SceneObject* o : tree)
      for (auto& c : o->components_) Deactivate(*c);
    for (SceneObject* o : tree)
      for (auto& c : o->components_)
        if (c->awoken_) c->OnDestroy();
    // References are cut after the tree's hooks, so an OnDestroy can still reach other objects of
    // the same tree through a Ref.
    for (SceneObject* o : tree) {
      gone.insert(o);
      o->Life()->alive = false;
      for (auto& c : o->components_) {
        goneComponents.insert(c.get());
        c->Life()->alive = false;
      }
    }
    // The parent is noted before the link is cut. Its child list still names this root until the
    // sweep below.
    if (Transform* p = root->GetTransform().Parent()) parents.push_back(p);
    root->GetTransform().parent_ = nullptr;
    ++transformMoves_;
  }
  // Entries are set to null rather than erased, which keeps the indexes of the others;
  // FlushDestroyQueue compacts the list.
  for (auto& b : behaviours_)
    if (b && goneComponents.count(b)) b = nullptr;
  std::unordered_set<const Transform*> unlinked;
  for (Transform* p : parents) {
    // The insert lets each parent through once, so one that loses a hundred children is swept a
    // single time. This must come before the objects are freed, as the sweep reads each child's
    // Object().
    if (gone.count(&p->Object()) || !unlinked.insert(p).second) continue;
    std::erase_if(p->children_, [&](Transform* c) { return gone.count(&c->Object()) > 0; });
  }
  std::erase_if(objects_, [&](const std::unique_ptr<SceneObject>& o) { return gone.count(o.get()) > 0; });
}

void Runtime::FlushDestroyQueue() {
  // OnDestroy may destroy more; keep going until both queues are empty.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    ++objectsVersion_;
    // The queue is emptied before the hooks run, so what they destroy lands in a fresh list and is
    // handled in the next round.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    const std::unordered_set<const SceneObject*> queuedObjects(destroyObjects_.begin(),
                                                               destroyObjects_.end());
    // Objects queued by hooks during the loop lie past this index and are missing from the set
    // above, so they are searched for separately.
    const std::size_t queuedBefore = destroyObjects_.size();
    // Removed components are kept until the behaviour list has been cleared of them in one pass;
    // references to them read as none from the moment they are removed.
    std::vector<std::unique_ptr<Component>> removed;
    std::unordered_set<const Component*> removedSet;
    for (Component* c : components) {
      SceneObject& o = c->Object();
      // A component whose object is queued goes with its object. Everything queued is marked
      // pending, so only those need looking up (hooks below may queue more).
      if (o.destroyPending_ && (queuedObjects.count(&o) ||
                                std::find(destroyObjects_.begin() + static_cast<std::ptrdiff_t>(queuedBefore),
                                          destroyObjects_.end(), &o) != destroyObjects_.end()))
        continue;
      Deactivate(*c);
      if (c->awoken_) c->OnDestroy();
      auto it = std::find_if(o.components_.begin(), o.components_.end(),
                             [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      if (it == o.components_.end()) continue;
      c->Life()->alive = false;
      removedSet.insert(c);
      // Ownership moves out of the object here, but the memory lives on until removed.clear(),
      // after the behaviour list has dropped its pointers.
      removed.push_back(std::move(*it));
      o.components_.erase(it);
    }
    if (!removed.empty()) {
      for (auto& b : behaviours_)
        if (b && removedSet.count(b)) b = nullptr;
      removed.clear();
    }
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    // Only objects still in the world: one destroyed with an earlier round is gone already.
    std::unordered_set<const SceneObject*> alive;
    // A queued pointer may refer to an object already freed, so it is compared by address and not
    // followed.
    for (const auto& o : objects_) alive.insert(o.get());
    std::erase_if(objects, [&](SceneObject* o) { return !alive.count(o); });
    DestroyNow(objects);
  }
  std::erase(behaviours_, nullptr);
  std::erase_if(pendingStart_, [](const Ref<Behaviour>& b) { return !b; });
  // Erasing an entry also destroys the task it owns. It goes when the task is marked done or its
  // owner is gone.
  std::erase_if(tasks_, [](const RunningTask& t) { return !t.owner || t.state->done; });
  std::erase_if(invokes_, [](const DelayedCall& c) { return c.cancelled || !c.target; });
}

// --- Finding ---------------------------------------------------------------------------------

SceneObject* Runtime::FindImpl(const std::string& nameOrPath, bool includeInactive) const {
  auto usable = [&](const SceneObject& o) {
    return o.born_ && !o.destroyPending_ && (includeInactive || o.activeInHierarchy_);
  };
  std::string path = nameOrPath;
  bool fromRoot = !path.empty() && path[0] == '/';
  if (fromRoot) path.erase(0, 1);
  std::size_t slash = path.find('/');
  // A plain name matches at any depth, and the first match in the order of objects_ wins.
  if (slash == std::string::npos && !fromRoot) {
    for (const auto& o : objects_)
      if (usable(*o) && o->Name() == path) return o.get();
    return nullptr;
  }
  std::string first = path.substr(0, slash);
  for (const auto& o : objects_) {
    if (!usable(*o) || o->Name() != first) continue;
    // Without a leading slash the first part of a path may match an object at any depth; with one
    // it must be a root.
    if (fromRoot && o->GetTransform().Parent()) continue;
    SceneObject* cur = o.get();
    // For "GUI/Menu" the slash is at 3, so the walk starts at 4, takes "Menu" and ends at 8, the
    // length of the path. A trailing slash, as in "GUI/", leaves nothing to walk and returns GUI
    // itself.
    std::size_t start = slash == std::string::npos ? path.size() : slash + 1;
    while (cur && start < path.size()) {
      std::size_t next = path.find('/', start);
      std::string part = path.substr(start, next == std::string::npos ? std::string::npos : next - start);
      SceneObject* found = nullptr;
      for (Transform* c : cur->GetTransform().Children())
        if (usable(c->Object()) && c->Object().Name() == part) {
          found = &c->Object();
          break;
        }
      cur = found;
      start = next == std::string::npos ? path.size() : next + 1;
    }
    // If the walk failed, the next object with the same first name is tried.
    if (cur) return cur;
  }
  return nullptr;
}

SceneObject* Runtime::Find(const std::string& nameOrPath) const { return FindImpl(nameOrPath, false); }
SceneObject* Runtime::FindAny(const std::string& nameOrPath) const { return FindImpl(nameOrPath, true); }

SceneObject* Runtime::FindWithTag(const std::string& tag) const {
  for (const auto& o : objects_)
    if (o->born_ && !o->destroyPending_ && o->activeInHierarchy_ && o->Tag() == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Runtime::FindObjectsWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o->born_ && !o->destroyPending_ && o->activeInHierarchy_ && o->Tag() == tag) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Runtime::Roots() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o->born_ && !o->destroyPending_ && !o->GetTransform().Parent()) out.push_back(o.get());
  return out;
}

// --- Calls by name -----------------------------------------------------------------------------

bool Runtime::CallByName(Component& component, const std::string& method, const Json& argument) {
  const MethodInfo* m = component.Class().FindMethod(method);
  if (!m) return false;
  m->call(component, argument);
  return true;
}

void Runtime::SendMessage(SceneObject& object, const std::string& method, const Json& argument) {
  // The targets are gathered as references first, because a called method may add or remove
  // components. Each is tested again before its turn, and behaviours added meanwhile are not
  // called.
  std::vector<Ref<Component>> targets;
  for (const auto& c : object.components_)
    if (dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(c.get());
  for (auto& t : targets)
    if (Component* c = t.Get(); c && !c->destroyPending_) CallByName(*c, method, argument);
}

void Runtime::Invoke(Behaviour& target, const std::string& method, float delay, float period) {
  // Exactly -1 means a single call. A period of 0 or -2 draws the warning and is turned into -1,
  // since a repeat without a positive step would never move past the current time.
  if (period == 0 || (period < 0 && period != -1)) {
    log_.Warning("a repeating call of " + method + " needs a period above 0; it runs once");
    period = -1;
  }
  // The due time is in game time, so delayed calls stand still while paused. A negative delay
  // counts as 0, and seq gives each call its own number.
  invokes_.push_back({Ref<Behaviour>(&target), method, time_ + std::max(0.0f, delay),
                      static_cast<double>(period), invokeSeq_++});
}

void Runtime::CancelInvoke(Behaviour& target, const std::string& method) {
  // Cancelled calls are marked and swept later by RunDueInvokes or the flush. One already picked
  // for this round is still skipped, since the mark is read just before the call.
  for (auto& c : invokes_)
    if (c.target == &target && c.method == method) c.cancelled = true;
}

void Runtime::CancelAllInvokes(Behaviour& target) {
  for (auto& c : invokes_)
    if (c.target == &target) c.cancelled = true;
}

bool Runtime::IsInvoking(const Behaviour& target, const std::string& method) const {
  // A single call is marked cancelled before its method runs, so it does not count itself as
  // pending from inside that method; a repeating one does.
  for (const auto& c : invokes_)
    if (!c.cancelled && c.target.Get() == &target && c.method == method) return true;
  return false;
}

bool Runtime::IsInvoking(const Behaviour& target) const {
  for (const auto& c : invokes_)
    if (!c.cancelled && c.target.Get() == &target) return true;
  return false;
}

void Runtime::RunDueInvokes() {
  // Calls scheduled while this runs wait for the next frame.
  const unsigned long long seqLimit = invokeSeq_;
  // Each round fires a due call once. A call with period 0.1 first due at 0.1 fires at 0.1, 0.2
  // and 0.3 when the clock jumps from 0 to 0.35. After ten rounds the remainder stays due and
  // continues next frame.
  for (int round = 0; round < kMaxCatchUpCalls; ++round) {
    std::vector<std::pair<double, unsigned long long>> due;
    for (const auto& c : invokes_)
      if (!c.cancelled && c.seq < seqLimit && c.due <= time_ + 1e-9) due.push_back({c.due, c.seq});
    if (due.empty()) break;
    // Calls run in order of due time, and those due at the same time run in the order they were
    // scheduled.
    std::sort(due.begin(), due.end());
    for (const auto& [when, seq] : due) {
      // Looked up anew by number, because a method called before may have added to the list and
      // moved its entries.
      auto it = std::find_if(invokes_.begin(), invokes_.end(),
                             [s = seq](const DelayedCall& c) { return c.seq == s; });
      if (it == invokes_.end() || it->cancelled) continue;
      Behaviour* b = it->target.Get();
      if (!b || b->IsBeingDestroyed() || b->Object().IsBeingDestroyed()) {
        it->cancelled = true;
        continue;
      }
      // The name is copied and the entry updated before the call, as the method may schedule more
      // and leave the iterator dangling. Stepping from the old due time, not from the clock, keeps
      // repeats from drifting.
      std::string method = it->method;
      if (it->period > 0)
        it->due += it->period;
      else
        it->cancelled = true;
      CallByName(*b, method);
    }
  }
  std::erase_if(invokes_, [](const DelayedCall& c) { return c.cancelled || !c.target; });
}

// --- Tasks -----------------------------------------------------------------------------------

void Runtime::StartTask(Behaviour& owner, Task task) {
  if (!task.Valid()) return;
  auto state = std::make_unique<TaskState>();
  TaskState* s = state.get();
  s->tick = &Runtime::TickOf;
  s->clock = &Runtime::ClockOf;
  s->scheduler = this;
  s->leaf = task.GetHandle();
  task.GetHandle().promise().state = s;
  // Stored before the first resume, so the task is already listed if its body stops its owner's
  // tasks or starts another. The state is on the heap, so s stays valid when tasks_ grows.
  tasks_.push_back({Ref<Behaviour>(&owner), std::move(task), std::move(state)});
  s->leaf.resume();  // runs to its first wait now
}

void Runtime::StopTasks(Behaviour& owner) {
  for (auto& t : tasks_)
    if (t.owner == &owner) t.state->done = true;  // never resumed again; freed at the end of the frame
}

std::size_t Runtime::RunningTaskCount() const {
  std::size_t n = 0;
  for (const auto& t : tasks_)
    if (!t.state->done && t.owner) ++n;
  return n;
}

void Runtime::ResumeTasks(TaskWait kind) {
  // Each pass takes a new tick. If a frame starts at 41, its four passes take 42 to 45 and the
  // next frame starts at 46. A next-frame wait stamped 41 fails 41 < 41 now and passes against 46.
  const unsigned long long phaseTick = ++tick_;
  // Tasks started during the pass are left for a later one. They may also make the vector move,
  // hence the index instead of an iterator.
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    TaskState* s = tasks_[i].state.get();
    // A wait for the end of the frame begun earlier in this frame ends now; the other waits
    // end at the earliest in the frame after the one in which they began.
    const unsigned long long limit = kind == TaskWait::EndOfFrame ? phaseTick : frameStartTick_;
    if (s->done || s->wait != kind || s->stamp >= limit) continue;
    Behaviour* owner = tasks_[i].owner.Get();
    if (!owner || owner->IsBeingDestroyed() || owner->Object().IsBeingDestroyed()) continue;
    if (kind == TaskWait::Seconds && time_ + 1e-9 < s->until) continue;
    // The test is asked in one pass a frame, and a missing test counts as passed.
    if (kind == TaskWait::Until && s->ready && !s->ready()) continue;
    // Cleared before resuming, because the task sets its next wait while it runs and clearing
    // afterwards would wipe it.
    s->wait = TaskWait::None;
    s->ready = nullptr;
    s->leaf.resume();
  }
}

// --- Scenes ----------------------------------------------------------------------------------

void Runtime::LoadScene(int index) {
  if (!build_->At(index)) {
    log_.Error("there is no scene " + std::to_string(index) + " in the build list");
    return;
  }
  // This just records the request, so the last valid one before the load wins.
  requestedScene_ = index;
}

void Runtime::LoadScene(const std::string& name) {
  int index = build_->IndexOf(name);
  if (index < 0) {
    log_.Error("there is no scene \"" + name + "\" in the build list");
    return;
  }
  requestedScene_ = index;
}

void Runtime::LoadSceneNow(int index) {
  const SceneEntry* entry = build_->At(index);
  if (!entry) throw LoadError("there is no scene " + std::to_string(index) + " in the build list");
  // Build the new scene first, so a bad file leaves the running one as it is.
  std::vector<SceneObject*> roots = SceneLoader::BuildScene(*this, entry->file);
  std::unordered_set<const SceneObject*> fresh(roots.begin(), roots.end());
  for (SceneObject* r : Roots())
    if (!r->keepAcrossLoads_ && !fresh.count(r)) Destroy(r);
  // The old scene's hooks finish before the new scene's Awake runs, and they still see the old
  // scene's index and name, which change only below.
  FlushDestroyQueue();
  sceneIndex_ = index;
  sceneName_ = entry->name;
  // A hook may destroy another of these roots; that merely marks it, so the pointers hold until
  // the next flush.
  for (SceneObject* r : roots) BringToLife(*r);
}

// A requested load reports a LoadError in the log, so the frame can go on; direct callers of
// LoadSceneNow get the exception.
void Runtime::DoSceneLoad(int index) {
  try {
    LoadSceneNow(index);
  } catch (const LoadError& e) {
    log_.Error(std::string("cannot load scene: ") + e.what());
  }
}

void Runtime::UnloadUnusedAssets() {
  templates_->Clear();
  for (auto& m : modules_) m->UnloadUnusedAssets(*this);
}

// --- The frame -------------------------------------------------------------------------------

template <class F>
void Runtime::ForEachLiveBehaviour(F&& f) {
  // The count is fixed up front, so behaviours added by a hook wait for the next pass. Entries
  // destroyed meanwhile are skipped by the tests below.
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->live_ && !b->destroyPending_ && !b->Object().destroyPending_) f(*b);
  }
}

void Runtime::RunStarts() {
  // The size is read on each turn, so a behaviour queued by another's Start is started in this
  // same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i].Get();
    if (!b || b->started_ || !b->live_ || b->destroyPending_ || b->Object().destroyPending_) continue;
    b->started_ = true;
    b->Start();
  }
  // Those that were disabled before their start queue again when enabled.
  pendingStart_.clear();
}

void Runtime::Frame(double realSeconds) {
  inFrame_ = true;
  ++frameCount_;
  frameStartTick_ = ++tick_;
  realTime_ += realSeconds;
  double dt = Paused() ? 0.0 : realSeconds;
  if (frameLength_)
    if (std::optional<double> recorded = frameLength_()) dt = *recorded;
  frameDelta_ = dt;
  deltaTime_ = static_cast<float>(dt);
  time_ += dt;

  for (auto& m : modules_) m->BeginFrame(*this);
  input_->BeginFrame();

  const double step = options_.fixedDeltaTime;
  accumulator_ += dt;
  int steps = 0;
  while (accumulator_ + 1e-7 >= step && steps < options_.maxStepsPerFrame) {
    accumulator_ -= step;
    ++steps;
    RunStarts();
    ForEachLiveBehaviour([](Behaviour& b) { b.FixedUpdate(); });
    for (auto& m : modules_) m->PhysicsStep(*this, options_.fixedDeltaTime);
  }
  stepsThisFrame_ = steps;
  // A frame too long to catch up drops the rest instead of spiralling.
  if (accumulator_ >= step) accumulator_ = 0;

  RunStarts();
  ForEachLiveBehaviour([](Behaviour& b) { b.Update(); });
  for (auto& m : modules_) m->AfterUpdate(*this);
  RunDueInvokes();
  ResumeTasks(TaskWait::NextFrame);
  ResumeTasks(TaskWait::Seconds);
  ResumeTasks(TaskWait::Until);
  ForEachLiveBehaviour([](Behaviour& b) { b.LateUpdate(); });
  for (auto& m : modules_) m->BeforeRender(*this);
  for (auto& m : modules_) m->Render(*this);
  ResumeTasks(TaskWait::EndOfFrame);
  FlushDestroyQueue();
  if (requestedScene_) {
    int index = *requestedScene_;
    requestedScene_.reset();
    DoSceneLoad(index);
    // Copies that the new scene's keep-alive objects removed at creation go at the end of
    // this same frame.
    FlushDestroyQueue();
  }
  for (auto& m : modules_) m->EndFrame(*this);
  inFrame_ = false;
}

}  // namespace fl
