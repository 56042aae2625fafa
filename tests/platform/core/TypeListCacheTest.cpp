// The per-frame list of components of one type: it must give what FindObjectsOfType gives after
// every kind of change to the scene, never a stale list (a destroyed component would dangle).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/ClassBuilder.h"
#include "platform/core/TypeListCache.h"
#include "support/EngineTestRuntime.h"

namespace {

// Each case fills a cache from a scene with two active markers, makes one change, and asks the
// cache again. The answer must equal a fresh search of the runtime and have the expected count, so
// a cache and a search that were wrong together would still be caught. A second test switches the
// parent off and on and expects the same pointers in the same order.
class Marker : public fl::Behaviour {
  FL_COMPONENT(Marker)

 public:
  static void Describe(fl::ClassBuilder<Marker>&) {}
};

// The child hangs under the parent and both carry a Marker, so deactivating the parent takes the
// count from 2 to 0, the child alone to 1. The other object starts without one.
struct Scene {
  fltest::EngineTestRuntime t;
  fl::SceneObject* parent = nullptr;
  fl::SceneObject* child = nullptr;
  fl::SceneObject* other = nullptr;
  Scene() {
    parent = t->CreateObject("parent");
    parent->AddComponent<Marker>();
    child = t->CreateObject("child", &parent->GetTransform());
    child->AddComponent<Marker>();
    other = t->CreateObject("other");
  }
};

TEST(TypeListCacheTest, FollowsEveryChangeFindObjectsOfTypeSees) {
  struct Case {
    std::string name;
    std::function<void(Scene&)> change;
    std::size_t expected;
  };
  const std::vector<Case> cases = {
      {"nothing changes", [](Scene&) {}, 2},
      {"a component is added", [](Scene& s) { s.other->AddComponent<Marker>(); }, 3},
      {"an object is made with one", [](Scene& s) { s.t->CreateObject("new")->AddComponent<Marker>(); }, 3},
      {"the parent is deactivated", [](Scene& s) { s.parent->SetActive(false); }, 0},
      {"the child is deactivated", [](Scene& s) { s.child->SetActive(false); }, 1},
      {"an object is destroyed", [](Scene& s) { s.t->Destroy(s.child); }, 1},
      {"a component is destroyed", [](Scene& s) { s.t->Destroy(s.parent->GetComponent<Marker>()); }, 1},
      {"the destroy queue runs",
       [](Scene& s) {
         s.t->Destroy(s.parent);
         // The frame runs the destroy queue; the two cases before this one expect the drop to 1
         // without any frame.
         s.t->Frame(1.0 / 60.0);
       },
       0},
      {"an unborn tree is made", [](Scene& s) { s.t->NewObject("unborn", nullptr)->AddComponent<Marker>(); },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    fl::TypeListCache<Marker> cache;
    // This first call fills the cache, so the change below has something to make stale.
    ASSERT_EQ(cache.Get(s.t.rt()).size(), 2u);
    c.change(s);
    // Compares pointers and their order, not just the count.
    EXPECT_EQ(cache.Get(s.t.rt()), s.t->FindObjectsOfType<Marker>());
    EXPECT_EQ(cache.Get(s.t.rt()).size(), c.expected);
  }
}

TEST(TypeListCacheTest, ReactivationBringsTheSameComponentsBackInOrder) {
  Scene s;
  fl::TypeListCache<Marker> cache;
  const std::vector<Marker*> before = cache.Get(s.t.rt());
  s.parent->SetActive(false);
  // Asking while the parent is off makes the cache take in the empty list, so the last call must
  // fill it again.
  ASSERT_TRUE(cache.Get(s.t.rt()).empty());
  s.parent->SetActive(true);
  EXPECT_EQ(cache.Get(s.t.rt()), before);
}

}  // namespace
