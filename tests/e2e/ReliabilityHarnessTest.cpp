// Replays the attacks on the game's files and folders against the real program: a second game on
// a folder in use, another program holding the store locked through a finish, scenes nested far
// past any sane depth, named pipes and endless devices where files belong, and a store file with
// one damaged byte. Every run has a time limit, so a hang fails here instead of holding up the
// suite, and none may end by a signal.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestRuntime.h"
#include "support/WatchedGame.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fltest::WatchedGame;

// A refusal takes well under a second here, a whole run a few seconds; the limits only catch a
// hang (a sanitized build under a busy suite is many times slower).
constexpr auto kRefusalLimit = 30s;
constexpr auto kRunLimit = 120s;

// The arguments of a windowless run on a player folder, then the case's own.
std::vector<std::string> Headless(const fs::path& playerDir, std::vector<std::string> more) {
  std::vector<std::string> args{"--headless", "--log-level", "info", "--data-dir", playerDir.string()};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Says how a run ended, for the failure messages.
std::string Ending(const WatchedGame& game) {
  std::string how = game.TimedOut()      ? "still running at the limit (killed)"
                    : game.Signal() != 0 ? "killed by signal " + std::to_string(game.Signal())
                                         : "exit status " + std::to_string(game.ExitCode());
  return how + "\n--- stdout ---\n" + game.Out().substr(0, 4000) + "\n--- stderr ---\n" +
         game.Err().substr(0, 4000);
}

// Runs the game to its end within the limit; false (with the failure recorded) when it hung.
bool RunToEnd(WatchedGame& game, std::chrono::milliseconds limit, const std::string& what) {
  EXPECT_TRUE(game.Started()) << what;
  const bool ended = game.Wait(limit);
  EXPECT_TRUE(ended) << what << ": " << Ending(game);
  EXPECT_EQ(game.Signal(), 0) << what << ": " << Ending(game);
  return ended;
}

// A copy of the game's own data folder, with more scenes in its build list.
class GameDataCopy {
 public:
  explicit GameDataCopy(const fs::path& dir) : dir_(dir) {
    fs::copy(FLIPLINE_SOURCE_DATA_DIR, dir_, fs::copy_options::recursive);
  }
  const fs::path& Dir() const { return dir_; }

  void AddScene(const std::string& name, const std::string& file) {
    nlohmann::json build = nlohmann::json::parse(ReadText(dir_ / "build.json"));
    build["scenes"].push_back({{"name", name}, {"file", file}});
    WriteText(dir_ / "build.json", build.dump(2));
  }

 private:
  fs::path dir_;
};

// An object node with `depth` levels of children below it; the innermost node is `innermost`.
std::string ObjectChain(std::size_t depth, const std::string& innermost) {
  std::string text;
  text.reserve(depth * 40 + innermost.size());
  for (std::size_t i = 0; i < depth; ++i) text += "{\"name\":\"n\",\"children\":[";
  text += innermost;
  for (std::size_t i = 0; i < depth; ++i) text += "]}";
  return text;
}

// A value read through the given connection, or nullopt.
std::optional<long long> ReadKey(sqlite3* db, const std::string& key) {
  std::optional<long long> out;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER)
      out = sqlite3_column_int64(stmt, 0);
  }
  sqlite3_finalize(stmt);
  return out;
}

std::optional<long long> ReadKey(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<long long> out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) out = ReadKey(db, key);
  sqlite3_close(db);
  return out;
}

// The first line of PRAGMA integrity_check, or the error that stopped it.
std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
      result = sqlite3_errmsg(db);
    } else {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      else
        result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

bool Exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// A short run that leaves the game's own store in the folder.
void MakeStore(const fs::path& playerDir) {
  WatchedGame first(Headless(playerDir, {"--scene", "Main", "--frames", "2"}));
  if (RunToEnd(first, kRunLimit, "making the store")) {
    EXPECT_EQ(first.ExitCode(), 0) << Ending(first);
  }
  ASSERT_TRUE(fs::is_regular_file(playerDir / "store.sqlite3"));
}

std::vector<fs::path> DamagedFiles(const fs::path& playerDir) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(playerDir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(e.path());
  return found;
}

// ---- Two games on one folder --------------------------------------------------------------

struct SecondGameCase {
  const char* name;
  bool killFirst;  // the first game is killed instead of ending on its own
};

void PrintTo(const SecondGameCase& c, std::ostream* os) { *os << c.name; }

class TwoGamesOnOneFolder : public testing::TestWithParam<SecondGameCase> {};

TEST_P(TwoGamesOnOneFolder, TheSecondIsRefusedUntilTheFirstIsGone) {
  const fs::path dir = fltest::MakeTempDir("harness-two-games");
  WatchedGame first(Headless(dir, {"--scene", "Main", "--seconds", "900"}));
  ASSERT_TRUE(first.Started());
  // The first game holds the folder once its pid is in the lock file.
  const std::string firstPid = std::to_string(first.Pid());
  const auto giveUp = std::chrono::steady_clock::now() + kRefusalLimit;
  while (ReadText(dir / "flipline.lock") != firstPid + "\n" && first.Running() &&
         std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(5ms);
  ASSERT_EQ(ReadText(dir / "flipline.lock"), firstPid + "\n") << Ending(first);

  WatchedGame second(Headless(dir, {"--scene", "Main", "--frames", "2"}));
  if (RunToEnd(second, kRefusalLimit, "the second game")) {
    EXPECT_EQ(second.ExitCode(), 2) << Ending(second);
    EXPECT_NE(second.Err().find("flipline: the data folder " + dir.string() +
                                " is in use by another game (process " + firstPid +
                                "); close it first, or give this one another --data-dir"),
              std::string::npos)
        << Ending(second);
  }
  ASSERT_TRUE(first.Running()) << "the first game ended before the second was tried: " << Ending(first);

  if (GetParam().killFirst) {
    ASSERT_EQ(::kill(first.Pid(), SIGKILL), 0);
    ASSERT_TRUE(first.Wait(kRefusalLimit));
    EXPECT_EQ(first.Signal(), SIGKILL);
  } else if (RunToEnd(first, kRunLimit, "the first game")) {
    EXPECT_EQ(first.ExitCode(), 0) << Ending(first);
  }

  WatchedGame third(Headless(dir, {"--scene", "Main", "--frames", "2"}));
  if (RunToEnd(third, kRunLimit, "the game after the first")) {
    EXPECT_EQ(third.ExitCode(), 0) << Ending(third);
  }
  EXPECT_EQ(ReadText(dir / "flipline.lock"), std::to_string(third.Pid()) + "\n");
  EXPECT_TRUE(DamagedFiles(dir).empty());
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Harness, TwoGamesOnOneFolder,
                         testing::Values(SecondGameCase{"FirstEndsByItself", false},
                                         SecondGameCase{"FirstIsKilled", true}),
                         [](const testing::TestParamInfo<SecondGameCase>& info) { return info.param.name; });

// ---- A store locked by another program through a finish ------------------------------------

TEST(ReliabilityHarness, AFinishWhileAnotherProgramLocksTheStoreIsSavedOnceItLetsGo) {
  const fs::path dir = fltest::MakeTempDir("harness-locked-store");
  MakeStore(dir);
  const fs::path store = dir / "store.sqlite3";
  ASSERT_EQ(ReadKey(store, "levelMax"), 1);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(store.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  // The ride keeps going for a while after the finish, so the lock goes while the game runs.
  WatchedGame game(Headless(
      dir, {"--scene", "Main", "--level", "1", "--autopilot", "--autopilot-stay", "--seconds", "45"}));
  ASSERT_TRUE(game.Started());
  const bool finished = game.WaitForText("autopilot: level 1 finished", kRunLimit);
  const bool runningAtFinish = game.Running();
  // Nothing could reach the file: it still says level 1 is the highest open one.
  const std::optional<long long> whileLocked = ReadKey(other, "levelMax");
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  ASSERT_TRUE(finished) << Ending(game);
  EXPECT_TRUE(runningAtFinish) << Ending(game);
  EXPECT_EQ(whileLocked, 1);
  if (RunToEnd(game, kRunLimit, "the locked ride")) {
    EXPECT_EQ(game.ExitCode(), 0) << Ending(game);
  }
  EXPECT_NE(game.Err().find("key-value store: " + store.string() + " is in use by another program ("),
            std::string::npos)
      << Ending(game);
  EXPECT_EQ(ReadKey(store, "levelMax"), 2) << Ending(game);
  EXPECT_EQ(IntegrityCheck(store), "ok");
  EXPECT_TRUE(DamagedFiles(dir).empty()) << "a locked file is never taken for a damaged one";
  fs::remove_all(dir);
}

// ---- Data files that are not what they claim -----------------------------------------------

struct Refusal {
  std::string what;
  std::vector<std::string> args;  // after the headless ones
  int exitCode;
  std::string message;  // on stderr
};

class BrokenDataFiles : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fltest::MakeTempDir("harness-data");
    data_.emplace(root_ / "data");
    player_ = root_ / "player";
  }
  void TearDown() override { fs::remove_all(root_); }

  void ExpectRefused(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
      WatchedGame game(Headless(player_, c.args));
      if (!RunToEnd(game, kRefusalLimit, c.what)) continue;
      EXPECT_EQ(game.ExitCode(), c.exitCode) << c.what << ": " << Ending(game);
      EXPECT_NE(game.Err().find(c.message), std::string::npos)
          << c.what << ": expected \"" << c.message << "\" in: " << Ending(game);
    }
  }

  void MakeFifo(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }

  fs::path root_;
  std::optional<GameDataCopy> data_;
  fs::path player_;
};

TEST_F(BrokenDataFiles, ScenesNestedFarPastTheLimitAreRefusedWithoutACrash) {
  const fs::path d = data_->Dir();
  // Each object is two levels of JSON (the node and its "children"), so the file is refused
  // before it is parsed; the same for a template placed by a scene.
  WriteText(d / "scenes/DeepObjects.json", "{\"objects\":[" + ObjectChain(8000, "{\"name\":\"end\"}") + "]}");
  WriteText(d / "scenes/DeepArrays.json",
            "{\"objects\":" + std::string(40000, '[') + std::string(40000, ']') + "}");
  WriteText(d / "templates/DeepTemplate.json", ObjectChain(8000, "{\"name\":\"end\"}"));
  WriteText(d / "scenes/DeepTemplate.json", R"({"objects":[{"name":"Holder","template":"DeepTemplate"}]})");
  // Within the file limit each, but templates placed in templates add up past 256 objects deep.
  WriteText(d / "templates/Chain1.json", ObjectChain(100, R"({"template":"Chain2"})"));
  WriteText(d / "templates/Chain2.json", ObjectChain(100, R"({"template":"Chain3"})"));
  WriteText(d / "templates/Chain3.json", ObjectChain(100, R"({"name":"end"})"));
  WriteText(d / "scenes/Chain.json", R"({"objects":[{"template":"Chain1"}]})");
  for (const char* name : {"DeepObjects", "DeepArrays", "DeepTemplate", "Chain"})
    data_->AddScene(name, std::string("scenes/") + name + ".json");

  const std::vector<std::string> data{"--game-data", d.string(), "--frames", "2"};
  auto with = [&](const std::string& scene) {
    std::vector<std::string> args = data;
    args.insert(args.end(), {"--scene", scene});
    return args;
  };
  ExpectRefused({
      {"8,000 objects deep", with("DeepObjects"), 2,
       "flipline: " + (d / "scenes/DeepObjects.json").string() + ": nested deeper than 256 levels"},
      {"arrays 40,000 deep", with("DeepArrays"), 2,
       "flipline: " + (d / "scenes/DeepArrays.json").string() + ": nested deeper than 256 levels"},
      {"a template 8,000 objects deep", with("DeepTemplate"), 2,
       "flipline: scenes/DeepTemplate.json: objects[0].template: " +
           (d / "templates/DeepTemplate.json").string() + ": nested deeper than 256 levels"},
      {"templates in templates past 256 objects", with("Chain"), 2,
       ": objects nested deeper than 256 levels"},
  });
}

TEST_F(BrokenDataFiles, PipesAndDevicesInPlaceOfFilesNeverHoldTheStart) {
  const fs::path d = data_->Dir();
  const fs::path pipeData = root_ / "pipe-data";
  fs::create_directories(pipeData);
  MakeFifo(pipeData / "build.json");
  MakeFifo(d / "scenes/Pipe.json");
  MakeFifo(d / "templates/Pipe.json");
  WriteText(d / "scenes/PipeTemplate.json", R"({"objects":[{"name":"Holder","template":"Pipe"}]})");
  data_->AddScene("Pipe", "scenes/Pipe.json");
  data_->AddScene("PipeTemplate", "scenes/PipeTemplate.json");
  const fs::path settings = root_ / "settings.toml";
  MakeFifo(settings);
  const fs::path timeline = root_ / "timeline.jsonl";
  MakeFifo(timeline);

  const std::string game = d.string();
  ExpectRefused({
      // A settings file the game cannot read leaves it on its defaults; the start goes on.
      {"settings.toml a pipe",
       {"--settings", settings.string(), "--scene", "Main", "--frames", "2"},
       0,
       "[warning] settings: " + settings.string() + " is not a regular file; using the defaults"},
      {"build.json a pipe",
       {"--game-data", pipeData.string(), "--frames", "2"},
       2,
       "flipline: " + (pipeData / "build.json").string() + ": is not a regular file"},
      {"a scene a pipe",
       {"--game-data", game, "--scene", "Pipe", "--frames", "2"},
       2,
       "flipline: " + (d / "scenes/Pipe.json").string() + ": is not a regular file"},
      {"a template a pipe",
       {"--game-data", game, "--scene", "PipeTemplate", "--frames", "2"},
       2,
       "flipline: scenes/PipeTemplate.json: objects[0].template: " + (d / "templates/Pipe.json").string() +
           ": is not a regular file"},
      {"--input a pipe",
       {"--input", timeline.string(), "--scene", "Main", "--frames", "2"},
       2,
       "flipline: " + timeline.string() + ": is not a regular file"},
      {"--input /dev/zero",
       {"--input", "/dev/zero", "--scene", "Main", "--frames", "2"},
       2,
       "flipline: /dev/zero: is not a regular file"},
  });
}

// ---- A store file with one damaged byte ----------------------------------------------------

TEST(ReliabilityHarness, ADamagedStoreIsMovedAsideAndItsProgressKept) {
  const fs::path dir = fltest::MakeTempDir("harness-salvage");
  MakeStore(dir);
  const fs::path store = dir / "store.sqlite3";
  ASSERT_TRUE(Exec(store,
                   "INSERT INTO kv(key, value) VALUES('levelMax', 6) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value"));
  ASSERT_EQ(IntegrityCheck(store), "ok");
  const std::string intact = ReadText(store);

  // The first byte past the file's first page (the header and the schema) whose flip the
  // integrity check sees while the row still reads 6: a damaged table or index page.
  ASSERT_GT(intact.size(), 100u);
  const std::size_t pageSize =
      (static_cast<unsigned char>(intact[16]) << 8) | static_cast<unsigned char>(intact[17]);
  const fs::path probe = dir / "probe.sqlite3";
  std::string damaged;
  std::size_t flipped = 0;
  for (std::size_t at = pageSize; at < intact.size() && damaged.empty(); ++at) {
    std::string bytes = intact;
    bytes[at] = static_cast<char>(bytes[at] ^ 0xFF);
    WriteText(probe, bytes);
    if (IntegrityCheck(probe) != "ok" && ReadKey(probe, "levelMax") == 6) {
      damaged = bytes;
      flipped = at;
    }
  }
  fs::remove(probe);
  ASSERT_FALSE(damaged.empty()) << "no single flipped byte damages the file and leaves the row readable";
  WriteText(store, damaged);

  WatchedGame game(Headless(dir, {"--scene", "Main", "--frames", "2", "--dump", "-"}));
  if (RunToEnd(game, kRunLimit, "the damaged store")) {
    EXPECT_EQ(game.ExitCode(), 0) << Ending(game);
  }
  const std::string about = "byte " + std::to_string(flipped) + " flipped: " + Ending(game);
  EXPECT_NE(game.Err().find("key-value store: " + store.string() + " was damaged ("), std::string::npos)
      << about;
  EXPECT_NE(game.Err().find("; moved it to " + store.string() + ".damaged-"), std::string::npos) << about;
  const std::size_t kept = game.Err().find("key-value store: from the damaged file, kept ");
  ASSERT_NE(kept, std::string::npos) << about;
  const std::string keptLine = game.Err().substr(kept, game.Err().find('\n', kept) - kept);
  EXPECT_NE(keptLine.find("levelMax=6"), std::string::npos) << keptLine;

  const nlohmann::json dump = nlohmann::json::parse(game.Out(), nullptr, false);
  ASSERT_TRUE(dump.is_object()) << about;
  EXPECT_EQ(dump["store"].value("levelMax", -1), 6) << dump["store"].dump();

  // The damaged file sits beside the fresh one, which holds the progress.
  const std::vector<fs::path> aside = DamagedFiles(dir);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside.front()), damaged);
  EXPECT_EQ(IntegrityCheck(store), "ok");
  EXPECT_EQ(ReadKey(store, "levelMax"), 6);
  fs::remove_all(dir);
}

}  // namespace
