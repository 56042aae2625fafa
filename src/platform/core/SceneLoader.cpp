/*
 * Turns JSON nodes into trees of SceneObjects in two phases: first the objects are made and their
 * fields set, then the work the fields deferred is run, when each path has a complete tree to be
 * looked up in. The entry points set up a budget and a reading context and call a builder that
 * recurses through children. A template node gets a context of its own, which finishes its
 * references before the placing node's properties and overrides are applied. Errors leave as
 * exceptions; the entry points then discard what was built and rethrow.
 */
#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "platform/core/ClassBuilder.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/DataFile.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Transform.h"

namespace fl {

namespace {

// Compared with the number of templates already open, so 16 may nest inside each other and a 17th
// is refused.
constexpr int kMaxTemplateDepth = 16;

// A key outside this set fails the load, so a misspelt key is reported instead of ignored.
// "comment" is accepted but read by nothing here.
const std::set<std::string>& ObjectKeys() {
  static const std::set<std::string> keys{"name",     "tag",      "layer",     "active",
                                          "position", "rotation", "scale",     "components",
                                          "children", "template", "overrides", "comment"};
  return keys;
}

// Null in gives null out, so a caller can pass on the result of a failed step. An empty path or
// "." means the start object itself.
SceneObject* WalkPath(SceneObject* from, const std::string& path) {
  if (!from) return nullptr;
  if (path.empty() || path == ".") return from;
  Transform* t = from->GetTransform().Find(path);
  return t ? &t->Object() : nullptr;
}

// What one load has spent of its limits, shared by the file's tree and every template placed in it.
struct Budget {
  // Goes up by one for each object made and never down. A template instance node adds nothing
  // itself; the template's own root is what counts.
  std::size_t built = 0;
  // The nesting at this moment, which falls again as nodes are finished. An instance uses two
  // levels, one for its node and one for the template's root.
  std::size_t depth = 0;
};

// Reading one file's tree: where we are for errors, the objects made so far, the references
// to finish once the tree is complete.
class TreeContext final : public LoadContext {
 public:
  // templateStack names the templates being read, outermost first, and is empty for a scene. The
  // budget is held by reference, so it must outlive the context, and nested contexts add to the
  // same counts.
  TreeContext(Runtime& rt, std::string file, std::vector<std::string> templateStack, Budget& budget)
      : budget(budget), rt_(rt), file_(std::move(file)), templateStack_(std::move(templateStack)) {}

  Budget& budget;

  // Null until the whole tree is built, so a plain path looked up earlier finds nothing.
  SceneObject* root = nullptr;
  // When set, plain paths start with the name of a scene root. It points at the list BuildScene is
  // still filling, so each root shows up as it is finished.
  const std::vector<SceneObject*>* sceneRoots = nullptr;

  // Relative paths start at the current object, others at the scene's roots or the tree's root.
  // For "../../Rail" the loop climbs twice and leaves "Rail" for WalkPath to find. Climbing above
  // a root makes the result null.
  SceneObject* ResolveObject(const std::string& path) override {
    // "./Flag" starts at the object whose field is being read, "../Rail" at its parent.
    if (path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0 || path == "..") {
      SceneObject* at = current_;
      std::string rest = path;
      while (at) {
        if (rest.rfind("./", 0) == 0) {
          rest.erase(0, 2);
        } else if (rest.rfind("../", 0) == 0 || rest == "..") {
          Transform* parent = at->GetTransform().Parent();
          at = parent ? &parent->Object() : nullptr;
          // The bound covers a bare "..", which has two characters where "../" has three.
          rest.erase(0, std::min<std::size_t>(rest.size(), 3));
        } else {
          break;
        }
      }
      return WalkPath(at, rest);
    }
    if (sceneRoots) {
      // "Motorcycle/Chassis" splits into the root "Motorcycle" and the rest "Chassis"; a path
      // without a slash leaves the rest empty and gives the root itself. With two roots of one
      // name the first decides, even if the path exists just under the second.
      std::string first = path.substr(0, path.find('/'));
      std::string rest = path.size() > first.size() ? path.substr(first.size() + 1) : "";
      for (SceneObject* r : *sceneRoots)
        if (r->Name() == first) return WalkPath(r, rest);
      return nullptr;
    }
    return WalkPath(root, path);
  }
  // The position and current object are stored now, because both will have moved on by the time
  // the work runs.
  void Defer(std::function<void()> fn) override { deferred_.push_back({Where(), current_, std::move(fn)}); }
  // Index segments join without a dot: "objects", "[2]", "components", "[0]", "mass" read as
  // "objects[2].components[0].mass" after the file name. While deferred work runs, the stored
  // position is given instead, so work deferred from there keeps its original place.
  std::string Where() const override {
    if (fixedWhere_) return *fixedWhere_;
    std::string w = file_;
    if (!segments_.empty()) {
      w += ": ";
      for (std::size_t i = 0; i < segments_.size(); ++i) {
        const std::string& s = segments_[i];
        if (i > 0 && s.front() != '[') w += '.';
        w += s;
      }
    }
    return w;
  }
  Runtime& Rt() override { return rt_; }

  void Push(std::string s) { segments_.push_back(std::move(s)); }
  void Pop() { segments_.pop_back(); }
  void RunDeferred() {
    // Deferred work may defer more; run until none is left.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
      fixedWhere_ = deferred_[i].where;
      current_ = deferred_[i].object;
      // Moved out before the call: fn may defer more, and the growing vector would then relocate
      // the function while it runs.
      auto fn = std::move(deferred_[i].fn);
      fn();
    }
    fixedWhere_.reset();
    current_ = nullptr;
    deferred_.clear();
  }
  const std::string& File() const { return file_; }
  const std::vector<std::string>& TemplateStack() const { return templateStack_; }

 private:
  Runtime& rt_;
  std::string file_;
  std::vector<std::string> templateStack_;
  std::vector<std::string> segments_;
  struct Deferred {
    std::string where;
    SceneObject* object;
    std::function<void()> fn;
  };
  std::vector<Deferred> deferred_;
  // Has a value just while deferred work runs; otherwise Where() is made from the segments.
  std::optional<std::string> fixedWhere_;
  // The start of "./" and "../" paths. Null makes such a path resolve to nothing.
  SceneObject* current_ = nullptr;

 public:
  // The object whose components are being read.
  void SetCurrent(SceneObject* o) { current_ = o; }
  SceneObject* Current() const { return current_; }
};

// Pairs each Push with a Pop, also when an exception leaves the block, so the segments match the
// nesting of the code.
struct Scope {
  TreeContext& ctx;
  Scope(TreeContext& c, std::string s) : ctx(c) { ctx.Push(std::move(s)); }
  ~Scope() { ctx.Pop(); }
};

std::string Index(std::size_t i) { return "[" + std::to_string(i) + "]"; }

// The reference points into the JSON value, so it is valid only as long as that value lives.
const std::string& ReadString(const Json& v, TreeContext& ctx) {
  if (!v.is_string()) detail::FailType(ctx, "a string", v);
  return v.get_ref<const std::string&>();
}

// A whole number is the layer itself; anything else must be a string naming one. A fraction such
// as 5.0 is no integer here and fails as not being a string.
int ReadLayer(const Json& v, TreeContext& ctx) {
  if (v.is_number_integer()) {
    int l = v.get<int>();
    if (l < 0 || l > 31) ctx.Fail("a layer is 0 to 31");
    return l;
  }
  const std::string& name = ReadString(v, ctx);
  int l = ctx.Rt().NameToLayer(name);
  if (l < 0) ctx.Fail("unknown layer \"" + DataFile::Shown(name) + "\"");
  return l;
}

// Sets the plain properties of an object that a node or an override may give.
void ApplyObjectProperties(SceneObject& o, const Json& node, TreeContext& ctx) {
  if (auto it = node.find("name"); it != node.end()) {
    Scope s(ctx, "name");
    o.SetName(ReadString(*it, ctx));
  }
  if (auto it = node.find("tag"); it != node.end()) {
    Scope s(ctx, "tag");
    o.SetTag(ReadString(*it, ctx));
  }
  if (auto it = node.find("layer"); it != node.end()) {
    Scope s(ctx, "layer");
    o.SetLayer(ReadLayer(*it, ctx));
  }
  if (auto it = node.find("active"); it != node.end()) {
    Scope s(ctx, "active");
    bool a = false;
    FieldCodec<bool>::Set(a, *it, ctx);
    o.SetActive(a);
  }
  Transform& t = o.GetTransform();
  if (auto it = node.find("position"); it != node.end()) {
    Scope s(ctx, "position");
    Vector3 p;
    FieldCodec<Vector3>::Set(p, *it, ctx);
    t.SetLocalPosition(p);
  }
  if (auto it = node.find("rotation"); it != node.end()) {
    Scope s(ctx, "rotation");
    Quaternion q;
    FieldCodec<Quaternion>::Set(q, *it, ctx);
    t.SetLocalRotation(q);
  }
  if (auto it = node.find("scale"); it != node.end()) {
    Scope s(ctx, "scale");
    Vector3 sc;
    FieldCodec<Vector3>::Set(sc, *it, ctx);
    t.SetLocalScale(sc);
  }
}

// skipTypeKeys is true for a component node, where the fields sit beside keys the caller has
// already handled. In an override the fields have an object to themselves, so every key there must
// be a field.
void SetFields(Component& c, const Json& fields, TreeContext& ctx, bool skipTypeKeys) {
  if (!fields.is_object()) detail::FailType(ctx, "an object of fields", fields);
  const ClassInfo& info = c.Class();
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& key = it.key();
    if (skipTypeKeys && (key == "type" || key == "enabled" || key == "comment")) continue;
    Scope s(ctx, DataFile::Shown(key));
    const FieldInfo* f = info.FindField(key);
    if (!f) ctx.Fail("unknown field \"" + DataFile::Shown(key) + "\" of " + info.name);
    f->set(c, it.value(), ctx);
  }
}

// Declared ahead because BuildObject and BuildInstance call each other.
SceneObject* BuildObject(Runtime& rt, const Json& node, Transform* parent, TreeContext& ctx);

SceneObject* BuildInstance(Runtime& rt, const Json& node, Transform* parent, TreeContext& ctx) {
  std::string name;
  {
    Scope s(ctx, "template");
    name = ReadString(node["template"], ctx);
    const auto& stack = ctx.TemplateStack();
    // If A places B and B places A, the stack is A, B when the second A is reached, and the load
    // stops there instead of recursing without end.
    if (std::find(stack.begin(), stack.end(), name) != stack.end())
      ctx.Fail("template \"" + DataFile::Shown(name) + "\" contains itself");
    if (stack.size() >= kMaxTemplateDepth) ctx.Fail("templates nested too deeply");
  }
  std::shared_ptr<const Json> tree;
  // The template's own error is raised again from this context, so the message also tells which
  // node asked for it.
  try {
    tree = rt.Templates().Get(name);
  } catch (const LoadError& e) {
    Scope s(ctx, "template");
    ctx.Fail(e.what());
  }
  // A copy is extended, not the context's own stack, so siblings may place the same template again
  // without seeming to contain it.
  auto stack = ctx.TemplateStack();
  stack.push_back(name);
  TreeContext sub(rt, "templates/" + name + ".json", std::move(stack), ctx.budget);
  SceneObject* inst = BuildObject(rt, *tree, parent, sub);
  sub.root = inst;
  // Must come before the properties and overrides below: the template's paths are then looked up
  // under the names it was written with, even if this instance renames its objects.
  sub.RunDeferred();

  // The instance node's own properties win over the template root's.
  ApplyObjectProperties(*inst, node, ctx);

  if (auto it = node.find("overrides"); it != node.end()) {
    Scope so(ctx, "overrides");
    if (!it->is_array()) detail::FailType(ctx, "an array", *it);
    for (std::size_t i = 0; i < it->size(); ++i) {
      Scope si(ctx, Index(i));
      const Json& ov = (*it)[i];
      if (!ov.is_object()) detail::FailType(ctx, "an override object", ov);
      std::string path;
      if (auto p = ov.find("path"); p != ov.end()) {
        Scope sp(ctx, "path");
        path = ReadString(*p, ctx);
      }
      // Without a "path" the string is empty and the override applies to the instance's root.
      SceneObject* target = WalkPath(inst, path);
      if (!target) {
        Scope sp(ctx, "path");
        ctx.Fail("no object \"" + DataFile::Shown(path) + "\" in template \"" + name + "\"");
      }
      ApplyObjectProperties(*target, ov, ctx);
      if (auto f = ov.find("fields"); f != ov.end()) {
        std::string type;
        {
          Scope sc(ctx, "component");
          if (!ov.contains("component")) ctx.Fail("an override with fields names its component");
          type = ReadString(ov["component"], ctx);
        }
        // Matches the exact class name, not a base class, and takes the first such component.
        Component* comp = target->FindComponent<Component>(type);
        if (!comp) {
          Scope sc(ctx, "component");
          ctx.Fail("object \"" + DataFile::Shown(path) + "\" has no " + DataFile::Shown(type));
        }
        // References in an override name objects of the tree that holds the instance, so a
        // level can hand its bike the level's own controls.
        Scope sf(ctx, "fields");
        // Deferred work records the current object, so it has to be the target while the fields
        // are read. It goes into the outer context and runs after the template's own, so an
        // override's reference has the last word.
        SceneObject* before = ctx.Current();
        ctx.SetCurrent(target);
        SetFields(*comp, *f, ctx, false);
        ctx.SetCurrent(before);
      }
    }
  }
  return inst;
}

// One level deeper for as long as an object node is being read.
struct DepthScope {
  Budget& budget;
  explicit DepthScope(Budget& b) : budget(b) { ++budget.depth; }
  ~DepthScope() { --budget.depth; }
};

// Makes one object with its components, then its children, all through the same context, so
// deferred work from the whole tree collects in one queue.
SceneObject* BuildObject(Runtime& rt, const Json& node, Transform* parent, TreeContext& ctx) {
  // Checked before anything else: the builder calls itself for every level.
  DepthScope depth(ctx.budget);
  if (ctx.budget.depth > SceneLoader::kMaxDepth)
    ctx.Fail("objects nested deeper than " + std::to_string(SceneLoader::kMaxDepth) + " levels");
  if (!node.is_object()) detail::FailType(ctx, "an object node", node);
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (!ObjectKeys().count(it.key())) {
      Scope s(ctx, DataFile::Shown(it.key()));
      ctx.Fail("unknown key of an object node");
    }
  }
  // Taken before the object limits, since the instance node makes no object; the template's root
  // passes through here again and is counted then.
  if (node.contains("template")) return BuildInstance(rt, node, parent, ctx);
  if (node.contains("overrides")) {
    Scope s(ctx, "overrides");
    ctx.Fail("overrides belong to a template instance");
  }

  // Tested before the count goes up: object 20,000 is built and the next is refused.
  if (ctx.budget.built >= SceneLoader::kMaxObjectsPerFile)
    ctx.Fail("more than " + std::to_string(SceneLoader::kMaxObjectsPerFile) + " objects from one file");
  if (rt.AllObjects().size() >= SceneLoader::kMaxObjectsInWorld)
    ctx.Fail("the world already holds " + std::to_string(SceneLoader::kMaxObjectsInWorld) + " objects");
  ++ctx.budget.built;
  // "GameObject" stays as the name when the node gives none.
  SceneObject* o = rt.NewObject("GameObject", parent);
  ApplyObjectProperties(*o, node, ctx);

  if (auto it = node.find("components"); it != node.end()) {
    Scope sc(ctx, "components");
    if (!it->is_array()) detail::FailType(ctx, "an array", *it);
    for (std::size_t i = 0; i < it->size(); ++i) {
      Scope si(ctx, Index(i));
      const Json& cj = (*it)[i];
      if (!cj.is_object()) detail::FailType(ctx, "a component object", cj);
      std::string type;
      {
        Scope st(ctx, "type");
        if (!cj.contains("type")) ctx.Fail("a component names its type");
        type = ReadString(cj["type"], ctx);
      }
      const ClassInfo* info = rt.Registry().Find(type);
      // A registered class without a create function cannot be made from data and is reported like
      // an unknown one.
      if (!info || !info->create) {
        Scope st(ctx, "type");
        ctx.Fail("unknown component type \"" + DataFile::Shown(type) + "\"");
      }
      ctx.SetCurrent(o);
      // Attached before its fields are read, so the runtime hears of the component while it still
      // has its defaults.
      Component* c = o->AddComponent(info->create());
      if (auto e = cj.find("enabled"); e != cj.end()) {
        Scope se(ctx, "enabled");
        bool on = true;
        FieldCodec<bool>::Set(on, *e, ctx);
        c->SetEnabled(on);
      }
      SetFields(*c, cj, ctx, true);
    }
  }
  // Children come after the parent's components, so a component's path to a child can be resolved
  // only in the deferred phase.
  if (auto it = node.find("children"); it != node.end()) {
    Scope sc(ctx, "children");
    if (!it->is_array()) detail::FailType(ctx, "an array", *it);
    for (std::size_t i = 0; i < it->size(); ++i) {
      Scope si(ctx, Index(i));
      BuildObject(rt, (*it)[i], &o->GetTransform(), ctx);
    }
  }
  return o;
}

}  // namespace

// Wraps the name in a one-key instance node, so a direct placement passes the same checks and
// limits as one inside a scene.
SceneObject* SceneLoader::BuildTemplate(Runtime& rt, const std::string& templateName, Transform* parent) {
  Json node = {{"template", templateName}};
  return BuildNode(rt, node, "template \"" + templateName + "\"", parent);
}

SceneObject* SceneLoader::BuildNode(Runtime& rt, const Json& node, const std::string& file,
                                    Transform* parent) {
  Budget budget;
  TreeContext ctx(rt, file, {}, budget);
  SceneObject* root = nullptr;
  // Marks where this load's objects begin, so a failure discards those and keeps what the world
  // held before.
  std::size_t before = rt.AllObjects().size();
  try {
    root = BuildObject(rt, node, parent, ctx);
    ctx.root = root;
    ctx.RunDeferred();
  } catch (...) {
    rt.DiscardUnbornSince(before);
    throw;
  }
  return root;
}

std::vector<SceneObject*> SceneLoader::BuildScene(Runtime& rt, const std::string& sceneFile) {
  std::shared_ptr<const Json> doc;
  // Outside the try block, as nothing has been built that would need discarding.
  doc = rt.Templates().GetFile(sceneFile);
  Budget budget;
  TreeContext ctx(rt, sceneFile, {}, budget);
  std::vector<SceneObject*> roots;
  ctx.sceneRoots = &roots;
  std::size_t before = rt.AllObjects().size();
  try {
    if (!doc->is_object()) detail::FailType(ctx, "a scene object", *doc);
    auto it = doc->find("objects");
    // Opened before the check, so an absent or wrong list is reported at "objects".
    Scope so(ctx, "objects");
    if (it == doc->end() || !it->is_array()) ctx.Fail("a scene lists its root objects in \"objects\"");
    for (std::size_t i = 0; i < it->size(); ++i) {
      Scope si(ctx, Index(i));
      roots.push_back(BuildObject(rt, (*it)[i], nullptr, ctx));
    }
    // Waits for the last root, so an object in the first root can refer to one in any later root.
    ctx.RunDeferred();
  } catch (...) {
    rt.DiscardUnbornSince(before);
    throw;
  }
  return roots;
}

}  // namespace fl
