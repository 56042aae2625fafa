// The keep-alive behaviours across scene loads: one of each kind survives, later copies remove
// themselves, and a destroyed survivor is not replaced.

#include <gtest/gtest.h>

#include "flow/Persistent.h"
#include "flow/backGroundScript.h"
#include "support/TestRuntime.h"

namespace {

// Loads small test scenes one after another and counts the objects left, to show that one
// keep-alive object of each kind outlives the loads. The two behaviours remember in static state
// that a survivor exists, so the constructor clears that state; otherwise the first objects of a
// later test would count as copies and remove themselves. Loads asked for with LoadScene and
// removals take effect as frames run, hence the Frames calls before the checks.
class KeepAliveTest : public ::testing::Test {
 protected:
  KeepAliveTest() : t(FLIPLINE_TEST_DATA_DIR "/runtime") {
    Persistent::ResetForTests();
    backGroundScript::ResetForTests();
  }
  int Count(const std::string& name) {
    int n = 0;
    for (const auto& o : t->AllObjects())
      if (o->Name() == name) ++n;
    return n;
  }
  fltest::TestRuntime t;
};

TEST_F(KeepAliveTest, ReloadsKeepExactlyTheFirstOfEachKind) {
  t->LoadSceneNow(0);
  fl::SceneObject* keeper = t->Find("Keeper");
  fl::SceneObject* music = t->Find("Music");
  // The scene file's copies lack this tag, so finding it later proves that the original object
  // survived.
  keeper->SetTag("FirstOne");  // state that must survive
  t.Frames(1);
  // The list covers leaving the first scene, coming back to it, and reloading it while it is
  // already running.
  for (const char* scene : {"Second", "First", "First"}) {
    SCOPED_TRACE(scene);
    t->LoadScene(scene);
    t.Frames(1);  // the load and the copies' removal happen at the end of this frame
    EXPECT_EQ(Count("Keeper"), 1);
    EXPECT_EQ(Count("Music"), 1);
    EXPECT_EQ(t->Find("Keeper"), keeper);
    EXPECT_EQ(t->Find("Music"), music);
    EXPECT_EQ(keeper->Tag(), "FirstOne");
  }
  EXPECT_EQ(t->ActiveSceneName(), "First");
  EXPECT_EQ(Count("Marker"), 0) << "the second scene's own objects went with it";
  EXPECT_EQ(Count("Stage"), 1);
}

TEST_F(KeepAliveTest, TwoCopiesInTheFirstSceneLeaveTheFirstMade) {
  t->LoadSceneNow(3);
  t.Frames(1);
  EXPECT_NE(t->Find("KeeperA"), nullptr);
  EXPECT_EQ(t->Find("KeeperB"), nullptr);
}

TEST_F(KeepAliveTest, ADestroyedSurvivorIsNotReplaced) {
  t->LoadSceneNow(0);
  t->Destroy(t->Find("Keeper"));
  // The frame completes the removal, so the next scene's Keeper arrives when no other one is left.
  t.Frames(1);
  t->LoadScene(1);
  t.Frames(2);
  EXPECT_EQ(Count("Keeper"), 0) << "the flag stays set, so the new copy removes itself";
  EXPECT_EQ(Count("Music"), 1);
}

TEST_F(KeepAliveTest, ScenesLoadByIndexAndByNameAndBadOnesLeaveTheRunningScene) {
  t->LoadSceneNow(0);
  t->LoadScene(1);
  t.Frames(1);
  EXPECT_EQ(t->ActiveSceneIndex(), 1);
  EXPECT_NE(t->Find("Marker"), nullptr);
  t->LoadScene("Broken");
  t.Frames(1);
  EXPECT_EQ(t->ActiveSceneIndex(), 1) << "a scene that fails to load leaves the running one";
  EXPECT_NE(t->Find("Marker"), nullptr);
  EXPECT_EQ(t->Find("Fine"), nullptr) << "nothing of the bad scene is left behind";
  // This looks at the last log line, so it has to come before the two bad loads below.
  EXPECT_TRUE(t->Log().Lines().back().text.find("NoSuchThing") != std::string::npos);
  // Both requests fall in one frame, one with an unknown index and one with an unknown name.
  t->LoadScene(42);
  t->LoadScene("Nowhere");
  t.Frames(1);
  EXPECT_EQ(t->ActiveSceneIndex(), 1);
}

}  // namespace
