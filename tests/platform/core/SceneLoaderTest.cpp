// Reading templates and scenes: placement, nesting and overrides, and the errors a designer
// sees for a bad file (file name and field path, never a crash).

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/ClassBuilder.h"
#include "platform/core/ComponentRegistry.h"
#include "support/EngineTestRuntime.h"

namespace {

// One field of each kind the loader can read: numbers, a flag, text, a vector, a colour,
// references to an object and to a component, and a list.
class Tuned : public fl::Behaviour {
  FL_COMPONENT(Tuned)

 public:
  // The data key "name" fills the member label; the other keys match their members. Error messages
  // use the key, not the member.
  static void Describe(fl::ClassBuilder<Tuned>& c) {
    c.Field("speed", &Tuned::speed)
        .Field("on", &Tuned::on)
        .Field("count", &Tuned::count)
        .Field("name", &Tuned::label)
        .Field("offset", &Tuned::offset)
        .Field("tint", &Tuned::tint)
        .Field("target", &Tuned::target)
        .Field("peer", &Tuned::peer)
        .Field("list", &Tuned::list);
  }
  float speed = 60;
  bool on = false;
  int count = 0;
  std::string label;
  fl::Vector3 offset;
  fl::Color tint;
  fl::Ref<fl::SceneObject> target;
  fl::Ref<Tuned> peer;
  std::vector<float> list;
};

class SceneLoaderTest : public ::testing::Test {
 protected:
  // Templates such as "Crate" and "Nest" are read from this data folder. Tuned is registered here
  // so that nodes can name it as a type.
  SceneLoaderTest() : t(FLIPLINE_TEST_DATA_DIR "/runtime") { t->Registry().Register<Tuned>(); }
  // Builds the node and returns the error text, or an empty string if it loaded. A tree that loads
  // stays in the runtime, so the count is taken anew on each call instead of being compared with
  // zero.
  std::string ErrorOf(const fl::Json& node) {
    std::size_t before = t->AllObjects().size();
    try {
      t.Build(node);
    } catch (const fl::LoadError& e) {
      EXPECT_EQ(t->AllObjects().size(), before) << "a failed load leaves nothing behind";
      return e.what();
    }
    return "";
  }
  fltest::EngineTestRuntime t;
};

TEST_F(SceneLoaderTest, FieldsOfEveryKindAreSetFromData) {
  auto* o = t.Build({{"name", "Root"},
                     {"components",
                      {{{"type", "Tuned"},
                        {"speed", 42.5},
                        {"on", true},
                        {"count", 7},
                        {"name", "bike"},
                        {"offset", {1, 2, 3}},
                        {"tint", "#ff800080"},
                        {"target", "Kid"},
                        {"peer", "Kid"},
                        {"list", {1, 2.5}}}}},
                     {"children", {{{"name", "Kid"}, {"components", {{{"type", "Tuned"}, {"speed", 1}}}}}}}});
  // The same path "Kid" was given for target and peer. The kind of the field decides the result:
  // target becomes the object, peer the Tuned on it.
  auto* c = o->GetComponent<Tuned>();
  EXPECT_FLOAT_EQ(c->speed, 42.5f);
  EXPECT_TRUE(c->on);
  EXPECT_EQ(c->count, 7);
  EXPECT_EQ(c->label, "bike");
  EXPECT_EQ(c->offset, (fl::Vector3{1, 2, 3}));
  // The colour text is read as red, green, blue, alpha in hex pairs: "#ff800080" has 80 for green
  // and alpha, which is 128 of 255, about 0.502.
  EXPECT_NEAR(c->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(c->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(c->target->Name(), "Kid");
  EXPECT_FLOAT_EQ(c->peer->speed, 1.0f);
  EXPECT_EQ(c->list, (std::vector<float>{1, 2.5f}));
  EXPECT_FLOAT_EQ(t->Find("Root/Kid")->GetComponent<Tuned>()->speed, 1.0f);
  // The field table reads values back for the dump.
  EXPECT_EQ(c->Class().FindField("offset")->get(*c), fl::Json::array({1.0, 2.0, 3.0}));
}

TEST_F(SceneLoaderTest, TemplatesArePlacedNamedNestedAndOverridden) {
  fl::SceneObject* crate = t->Instantiate("Crate", {5, 1, 0}, fl::Quaternion::Euler(0, 0, 90));
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->Name(), "Crate(Clone)");
  EXPECT_EQ(crate->Tag(), "Prop");
  EXPECT_EQ(crate->Layer(), 8);
  // The crate stands at (5, 1) and is turned 90 degrees about z. The lid comes out at (4, 1), an
  // offset of (-1, 0), which is straight up turned by a quarter; without the rotation it would be
  // above the crate.
  fl::Vector3 lid = t->Find("Crate(Clone)/Lid")->GetTransform().Position();
  EXPECT_NEAR(lid.x, 4, 1e-5) << "the child turns with its parent";
  EXPECT_NEAR(lid.y, 1, 1e-5);

  fl::SceneObject* nest = t->Instantiate("Nest");
  ASSERT_NE(nest, nullptr);
  // A template nested in another goes by the plain name "Inner", while the one that was asked for
  // gets "(Clone)" added.
  fl::SceneObject* inner = t->FindAny("Nest(Clone)/Inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->Tag(), "Prop");
  // FindAny is needed because the lid is switched off in this nested copy, and Find would not see
  // it. Its tag differs as well, while Inner keeps the "Prop" of the crate.
  fl::SceneObject* innerLid = t->FindAny("Nest(Clone)/Inner/Lid");
  EXPECT_FALSE(innerLid->ActiveSelf());
  EXPECT_EQ(innerLid->Tag(), "Open");
  EXPECT_EQ(inner->GetTransform().LocalPosition(), (fl::Vector3{1, 0, 0}));

  // Instantiate answers a failure with null and a line in the log, unlike Build, which throws
  // LoadError. The three names are a template that contains itself, one that points out of the
  // folder, and one that does not exist.
  EXPECT_EQ(t->Instantiate("Loop"), nullptr);
  EXPECT_EQ(t->Instantiate("../build"), nullptr);
  EXPECT_EQ(t->Instantiate("Missing"), nullptr);
  EXPECT_NE(t->Log().Lines().back().text.find("Missing"), std::string::npos);
}

TEST_F(SceneLoaderTest, BadNodesNameTheFieldPath) {
  struct Case {
    fl::Json node;
    std::string expected;
  };
  // Each node has one fault, and the text beside it gives the source name, the path to the field
  // and the reason. An empty text marks a node that must load: there "." is A itself, which has a
  // Tuned, while in the case before it the same "." is again A and not B, so it fails.
  std::vector<Case> cases = {
      {{{"name", "A"}, {"components", {{{"type", "Nope"}}}}},
       "test: components[0].type: unknown component type \"Nope\""},
      {{{"name", "A"}, {"components", {{{"type", "Tuned"}, {"sped", 1}}}}},
       "test: components[0].sped: unknown field \"sped\" of Tuned"},
      {{{"name", "A"}, {"components", {{{"type", "Tuned"}, {"speed", "fast"}}}}},
       "test: components[0].speed: expected a number, got \"fast\""},
      {{{"name", "A"}, {"components", {{{"type", "Tuned"}, {"count", 1.5}}}}},
       "test: components[0].count: expected an integer"},
      {{{"name", "A"}, {"components", {{{"type", "Tuned"}, {"offset", {1, 2}}}}}},
       "test: components[0].offset: expected [x, y, z]"},
      {{{"name", "A"}, {"components", {{{"type", "Tuned"}, {"target", "Ghost"}}}}},
       "test: components[0].target: no object \"Ghost\""},
      // Paths start at the root of the tree being read, not at the object itself.
      {{{"name", "A"}, {"children", {{{"name", "B"}, {"components", {{{"type", "Tuned"}, {"peer", "."}}}}}}}},
       "test: children[0].components[0].peer: object \".\" has no Tuned"},
      {{{"name", "A"}, {"components", {{{"type", "Tuned"}, {"peer", "."}}}}}, ""},
      {{{"name", "A"}, {"layer", "Nowhere"}}, "test: layer: unknown layer \"Nowhere\""},
      {{{"name", "A"}, {"colour", 1}}, "test: colour: unknown key of an object node"},
      {{{"name", "A"}, {"children", {{{"template", "Loop"}}}}}, "contains itself"},
      {{{"name", "A"}, {"children", {1}}}, "test: children[0]: expected an object node"},
      {{{"template", "Crate"}, {"overrides", {{{"path", "Nope"}}}}},
       "test: overrides[0].path: no object \"Nope\" in template \"Crate\""},
      {{{"template", "Crate"},
        {"overrides", {{{"path", "Lid"}, {"component", "Tuned"}, {"fields", {{"speed", 1}}}}}}},
       "test: overrides[0].component: object \"Lid\" has no Tuned"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node.dump());
    std::string err = ErrorOf(c.node);
    if (c.expected.empty()) {
      EXPECT_EQ(err, "");
    } else {
      // A search for a part is enough, because the text expected for the self-containing template
      // is just the end of a longer message.
      EXPECT_NE(err.find(c.expected), std::string::npos) << "got: " << err;
    }
  }
}

TEST_F(SceneLoaderTest, AReferenceToAnObjectWithoutTheComponentFails) {
  std::string err;
  try {
    // B exists but carries no component, so the error differs from the one for "Ghost", where the
    // object itself is not found. The child is declared after the reference that names it, so
    // references must be resolved once the tree is complete.
    t.Build({{"name", "A"},
             {"components", {{{"type", "Tuned"}, {"peer", "B"}}}},
             {"children", {{{"name", "B"}}}}});
  } catch (const fl::LoadError& e) {
    err = e.what();
  }
  EXPECT_NE(err.find("components[0].peer: object \"B\" has no Tuned"), std::string::npos) << err;
}

TEST_F(SceneLoaderTest, BuildListErrorsNameTheFile) {
  auto dir = fltest::MakeTempDir("build");
  // Opening the stream empties the file, so each case replaces the one before. The stream is a
  // temporary and closes at the end of the statement, which puts the text on disk before Load
  // reads it.
  auto write = [&](const std::string& text) { std::ofstream(dir / "build.json") << text; };
  struct Case {
    std::string text, expected;
  };
  // The cases go from the whole file down to a single value: broken JSON, a wrong kind, an entry
  // without its file, a path that climbs out of the data folder, and a layer number of 40 where 31
  // is the highest.
  for (const Case& c : std::vector<Case>{
           {"{", "build.json: not a JSON object"},
           {"{\"scenes\": 3}", "build.json: scenes: expected an array"},
           {"{\"scenes\": [{\"name\": \"A\"}]}", "build.json: scenes[0]: expected"},
           {"{\"scenes\": [{\"name\": \"A\", \"file\": \"../../etc/passwd\"}]}",
            "scenes[0].file: a scene file lies inside the data folder"},
           {"{\"scenes\": [], \"layers\": {\"X\": 40}}", "layers.X: a layer number is 0 to 31"}}) {
    write(c.text);
    std::string err;
    try {
      fl::BuildList::Load(dir);
    } catch (const fl::LoadError& e) {
      err = e.what();
    }
    // The check goes on after a mismatch, so the other cases still run and the folder is removed
    // at the end.
    EXPECT_NE(err.find(c.expected), std::string::npos) << c.text << " gave: " << err;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
