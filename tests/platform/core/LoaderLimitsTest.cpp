// Files that would hang, crash or swamp the loaders: nesting deeper than any level, template
// fan-outs, pipes, devices and folders in place of files, and bad values too big to print. Each
// is refused with the loaders' usual message (file name and field path) and leaves nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/core/BuildList.h"
#include "platform/core/DataFile.h"
#include "platform/core/DebugLog.h"
#include "platform/core/LoadContext.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Settings.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/input/InputTimeline.h"
#include "support/EngineTestRuntime.h"

namespace {

std::string Repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

bool LogHas(const fl::DebugLog& log, const std::string& part) {
  for (const auto& line : log.Lines())
    if (line.text.find(part) != std::string::npos) return true;
  return false;
}

// A data folder of our own: an empty build list and whatever files a test writes.
class LoaderLimitsTest : public ::testing::Test {
 protected:
  LoaderLimitsTest() : dir_(fltest::MakeTempDir("limits")) {
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "templates");
    Write("build.json", R"({"scenes": []})");
  }
  ~LoaderLimitsTest() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  void Pipe(const std::string& name) { ASSERT_EQ(::mkfifo((dir_ / name).c_str(), 0600), 0); }

  // The message of the LoadError a scene file gives, after checking it left nothing behind.
  std::string SceneError(fltest::EngineTestRuntime& t, const std::string& file) {
    const std::size_t before = t->AllObjects().size();
    try {
      fl::SceneLoader::BuildScene(t.rt(), file);
    } catch (const fl::LoadError& e) {
      EXPECT_EQ(t->AllObjects().size(), before) << "a failed load leaves nothing behind";
      return e.what();
    }
    return "";
  }
  std::string NodeError(fltest::EngineTestRuntime& t, const fl::Json& node) {
    const std::size_t before = t->AllObjects().size();
    try {
      fl::SceneLoader::BuildNode(t.rt(), node, "test", nullptr);
    } catch (const fl::LoadError& e) {
      EXPECT_EQ(t->AllObjects().size(), before) << "a failed load leaves nothing behind";
      return e.what();
    }
    return "";
  }

  std::filesystem::path dir_;
};

#define EXPECT_HAS(text, part) EXPECT_NE((text).find(part), std::string::npos) << "got: " << (text)

TEST_F(LoaderLimitsTest, NestingBeyondTheLimitIsRefusedWhereItIs) {
  // Objects nested as children, one more level than allowed, and far more.
  auto chain = [](std::size_t depth) {
    std::string text = "{\"name\": \"A\"}";
    for (std::size_t i = 1; i < depth; ++i) text = "{\"name\": \"A\", \"children\": [" + text + "]}";
    return text;
  };
  Write("scenes/Fits.json", "{\"objects\": [" + chain(120) + "]}");
  Write("scenes/Deep.json", "{\"objects\": [" + chain(8000) + "]}");
  Write("scenes/Brackets.json", "{\"objects\": " + Repeat("[", 40000) + Repeat("]", 40000) + "}");
  Write("templates/Tall.json", chain(100));
  fltest::EngineTestRuntime t(dir_);

  EXPECT_EQ(SceneError(t, "scenes/Fits.json"), "");
  const std::string deep = SceneError(t, "scenes/Deep.json");
  EXPECT_HAS(deep, "scenes/Deep.json: nested deeper than 256 levels");
  const std::string brackets = SceneError(t, "scenes/Brackets.json");
  EXPECT_HAS(brackets, "scenes/Brackets.json: nested deeper than 256 levels");

  // Depth counts through template instances: each file is shallow, together they are not.
  fl::Json node = {{"template", "Tall"}};
  for (int i = 0; i < 2; ++i) node = {{"name", "Wrap"}, {"children", {node}}};
  EXPECT_EQ(NodeError(t, node), "");
  fl::Json stack = {{"name", "Top"}};
  fl::Json* at = &stack;
  for (int i = 0; i < 200; ++i) {
    (*at)["children"] = fl::Json::array({{{"name", "Step"}}});
    at = &(*at)["children"][0];
  }
  (*at)["children"] = fl::Json::array({{{"template", "Tall"}}});
  const std::string through = NodeError(t, stack);
  EXPECT_HAS(through, "templates/Tall.json: ");
  EXPECT_HAS(through, "objects nested deeper than 256 levels");

  // A tree handed over from memory is held to the same limit before the builder recurses.
  fl::Json deepNode = {{"name", "N"}};
  at = &deepNode;
  for (int i = 0; i < 8000; ++i) {
    (*at)["children"] = fl::Json::array({{{"name", "N"}}});
    at = &(*at)["children"][0];
  }
  EXPECT_HAS(NodeError(t, deepNode),
             "test: " + Repeat("children[0].", 255) + "children[0]: objects nested deeper");
}

TEST_F(LoaderLimitsTest, ObjectCountsPerFileAndInTheWorldAreCapped) {
  fltest::EngineTestRuntime t(dir_);
  // Six levels of sixteen: 16.7 million objects if nothing stopped it.
  for (int level = 0; level < 6; ++level) {
    fl::Json children = fl::Json::array();
    for (int i = 0; i < 16; ++i)
      children.push_back(level == 5 ? fl::Json{{"name", "Leaf"}}
                                    : fl::Json{{"template", "Fan" + std::to_string(level + 1)}});
    t->Templates().Put("Fan" + std::to_string(level), {{"name", "Fan"}, {"children", children}});
  }
  EXPECT_HAS(NodeError(t, {{"template", "Fan0"}}), "more than 20000 objects from one file");
  EXPECT_EQ(t->Instantiate("Fan0"), nullptr);
  EXPECT_TRUE(LogHas(t->Log(), "more than 20000 objects from one file"));

  // A plain list of roots counts the same way, and names where it stopped.
  std::string roots;
  for (std::size_t i = 0; i <= fl::SceneLoader::kMaxObjectsPerFile; ++i) roots += i ? ",{}" : "{}";
  Write("scenes/Crowd.json", "{\"objects\": [" + roots + "]}");
  EXPECT_HAS(SceneError(t, "scenes/Crowd.json"),
             "scenes/Crowd.json: objects[20000]: more than 20000 objects from one file");

  // Richer levels than any shipped one still fit.
  EXPECT_GE(fl::SceneLoader::kMaxObjectsPerFile, 10u * 350u);
  fl::Json fits = {{"name", "Kit"}, {"children", fl::Json::array()}};
  for (int i = 0; i < 3500; ++i) fits["children"].push_back({{"name", "Part"}});
  EXPECT_EQ(NodeError(t, fits), "");

  // The world as a whole: objects made by code count, and a load past the cap is refused.
  while (t->AllObjects().size() < fl::SceneLoader::kMaxObjectsInWorld) t->CreateObject("Filler");
  EXPECT_HAS(NodeError(t, {{"name", "OneMore"}}), "test: the world already holds 100000 objects");
}

TEST_F(LoaderLimitsTest, PipesDevicesAndFoldersAreNeverOpenedAsDataFiles) {
  Pipe("scenes/Pipe.json");
  Pipe("templates/PipeTemplate.json");
  std::filesystem::create_directories(dir_ / "scenes" / "Folder.json");
  fltest::EngineTestRuntime t(dir_);
  EXPECT_HAS(SceneError(t, "scenes/Pipe.json"), "scenes/Pipe.json: is not a regular file");
  EXPECT_HAS(SceneError(t, "scenes/Folder.json"), "scenes/Folder.json: is a folder, not a file");
  EXPECT_HAS(NodeError(t, {{"template", "PipeTemplate"}}), "PipeTemplate.json: is not a regular file");
  EXPECT_HAS(SceneError(t, "scenes/Missing.json"), "scenes/Missing.json: cannot be read");

  // The build list.
  std::filesystem::remove(dir_ / "build.json");
  Pipe("build.json");
  std::string err;
  try {
    fl::BuildList::Load(dir_);
  } catch (const fl::LoadError& e) {
    err = e.what();
  }
  EXPECT_HAS(err, "build.json: is not a regular file");

  // Input timelines: a pipe, an endless device, a folder.
  fl::InputTimeline timeline;
  Pipe("input.jsonl");
  for (const auto& [path, expected] : std::vector<std::pair<std::string, std::string>>{
           {(dir_ / "input.jsonl").string(), "input.jsonl: is not a regular file"},
           {"/dev/zero", "/dev/zero: is not a regular file"},
           {dir_.string(), ": is a folder, not a file"},
       }) {
    EXPECT_FALSE(timeline.LoadFile(path, err)) << path;
    EXPECT_HAS(err, expected);
  }

  // Settings: the defaults and a warning that says what is in the way.
  fl::DebugLog log;
  log.SetPrintLevel(fl::LogLevel::Off);
  Pipe("settings.toml");
  std::filesystem::create_directories(dir_ / "folder.toml");
  for (const auto& [path, expected] : std::vector<std::pair<std::filesystem::path, std::string>>{
           {dir_ / "settings.toml", "settings.toml is not a regular file; using the defaults"},
           {"/dev/zero", "/dev/zero is not a regular file; using the defaults"},
           {dir_ / "folder.toml", "folder.toml is a folder, not a file; using the defaults"},
       }) {
    EXPECT_EQ(fl::Settings::Load(path, &log), fl::Settings{}) << path;
    EXPECT_TRUE(LogHas(log, expected)) << expected;
  }
}

TEST_F(LoaderLimitsTest, ATimelineIsReadWithinItsLineLimit) {
  // One endless line (no newline at all), and a long line after good ones: refused at its
  // number once the limit is passed.
  Write("endless.jsonl", std::string(200 * 1024, ' '));
  Write("long.jsonl",
        "{\"t\":0,\"quit\":true}\n\n{\"t\":1,\"quit\":true," + std::string(70 * 1024, ' ') + "}\n");
  Write("fine.jsonl", "{\"t\":0,\"key\":\"UpArrow\"}\n{\"t\":1,\"quit\":true}");
  fl::InputTimeline timeline;
  std::string err;
  EXPECT_FALSE(timeline.LoadFile((dir_ / "endless.jsonl").string(), err));
  EXPECT_HAS(err, "endless.jsonl:1: line too long");
  EXPECT_FALSE(timeline.LoadFile((dir_ / "long.jsonl").string(), err));
  EXPECT_HAS(err, "long.jsonl:3: line too long");
  err.clear();
  EXPECT_TRUE(timeline.LoadFile((dir_ / "fine.jsonl").string(), err)) << err;
  EXPECT_EQ(timeline.EventCount(), 2u);
  // A deep line is refused, not parsed.
  EXPECT_FALSE(
      timeline.LoadText("{\"t\":0,\"quit\":" + Repeat("[", 30000) + Repeat("]", 30000) + "}\n", "f", err));
  EXPECT_HAS(err, "f:1: nested deeper than 256 levels");
}

TEST_F(LoaderLimitsTest, BadValuesAreShownOnlyAsFarAsTheMessagePrintsThem) {
  fltest::EngineTestRuntime t(dir_);
  // A value nested 40,000 deep and one of a megabyte where a name belongs: the message shows the
  // first characters and stops.
  fl::Json node = {{"name", nullptr}};
  fl::Json* at = &node["name"];
  for (int i = 0; i < 40000; ++i) {
    *at = fl::Json::array({nullptr});
    at = &(*at)[0];
  }
  const std::string deepError = NodeError(t, node);
  EXPECT_HAS(deepError, "test: name: expected a string, got [[[[");
  EXPECT_LT(deepError.size(), 120u);
  const std::string big(1 << 20, 'x');
  const std::string keyError = NodeError(t, {{"name", "A"}, {big, 1}});
  EXPECT_HAS(keyError, "unknown key of an object node");
  EXPECT_LT(keyError.size(), 200u);
  const std::string typeError = NodeError(t, {{"components", {{{"type", big}}}}});
  EXPECT_HAS(typeError, "unknown component type \"xxx");
  EXPECT_LT(typeError.size(), 200u);

  // Short values are shown whole, long ones cut to the same 60 characters as always.
  EXPECT_EQ(fl::DataFile::ShownValue(fl::Json{{"a", 1}}), "{\"a\":1}");
  const fl::Json list = fl::Json(std::vector<int>(100, 7));
  EXPECT_EQ(fl::DataFile::ShownValue(list), list.dump().substr(0, 57) + "...");
  EXPECT_EQ(fl::DataFile::ShownValue(fl::Json(std::string(100, 'y'))), "\"" + std::string(56, 'y') + "...");
}

}  // namespace
