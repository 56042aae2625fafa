// Kills the real game with SIGKILL at random moments while it saves progress every other frame,
// and checks after every kill that the store still opens as it is (nothing moved aside as
// damaged) and holds every value the game had announced as saved.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <regex>
#include <string>

#include "platform/core/DataPaths.h"
#include "platform/core/DebugLog.h"
#include "platform/store/KeyValueStore.h"
#include "support/GameBinary.h"
#include "support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;

struct KilledRun {
  std::string log;  // everything the game wrote on stderr before it died
  bool killed = false;
  std::chrono::microseconds lived{0};  // from the start to the kill
};

// Starts the game on the ticker scene, lets it run for `lifetime` (or until its log holds
// `until`), kills it and collects its log.
KilledRun RunAndKill(const fs::path& playerDir, std::chrono::microseconds lifetime,
                     const char* until = nullptr) {
  KilledRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  const std::string binary = fltest::GameBinary();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDERR_FILENO);
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::string data = std::string(FLIPLINE_TEST_DATA_DIR) + "/durability";
    execl(binary.c_str(), binary.c_str(), "--headless", "--game-data", data.c_str(), "--data-dir",
          playerDir.c_str(), "--scene", "Ticker", "--log-level", "info", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    return run;
  }
  const auto started = std::chrono::steady_clock::now();
  auto deadline = started + lifetime;
  char buf[4096];
  // Read while it runs so the game never blocks on a full pipe, which would make every kill
  // land at the same harmless spot.
  for (;;) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{pipeFds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) > 0) {
      ssize_t n = read(pipeFds[0], buf, sizeof buf);
      if (n <= 0) break;  // the game ended on its own
      run.log.append(buf, static_cast<std::size_t>(n));
      if (until && run.log.find(until) != std::string::npos) break;
    }
  }
  kill(pid, SIGKILL);
  run.lived =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  ssize_t n;
  while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) run.log.append(buf, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return run;
}

int LastSaved(const std::string& log) {
  static const std::regex saved("StoreTicker: saved (\\d+)");
  int last = -1;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), saved); it != std::sregex_iterator(); ++it)
    last = std::stoi((*it)[1].str());
  return last;
}

bool HasDamagedCopy(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged") != std::string::npos) return true;
  return false;
}

TEST(StoreDurability, KillsAtRandomMomentsNeverLoseAFinishedSave) {
  constexpr int kKills = 200;
  fs::path playerDir = fltest::MakeTempDir("durability");
  unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Start-up (opening the store, loading the scene) takes a few milliseconds in a plain build and
  // many more under the sanitizers or on a loaded machine, so the kill moments are scaled to the
  // time this build takes to its first save (the longest of three runs on a player folder of
  // their own): every other kill comes from 2 ms up to that time (during start-up, the store's
  // creation and the first save), the others up to 150 ms after it (in the middle of saving).
  std::chrono::microseconds firstSave{0};
  {
    const fs::path probeDir = fltest::MakeTempDir("durability-probe");
    for (int i = 0; i < 3; ++i) {
      KilledRun probe = RunAndKill(probeDir, std::chrono::seconds(20), "StoreTicker: saved");
      ASSERT_GE(LastSaved(probe.log), 0) << "the game never saved:\n" << probe.log;
      firstSave = std::max(firstSave, probe.lived);
    }
    std::error_code ec;
    fs::remove_all(probeDir, ec);
  }
  const long firstSaveUs = std::max(3000L, static_cast<long>(firstSave.count()));
  std::uniform_int_distribution<long> earlyUs(2000, firstSaveUs), laterUs(firstSaveUs, firstSaveUs + 150000);

  int promised = 0;  // the highest value the game announced as saved, over all runs
  int killsAfterSaves = 0;
  for (int i = 0; i < kKills; ++i) {
    const long lifetime = i % 2 == 0 ? earlyUs(random) : laterUs(random);
    KilledRun run = RunAndKill(playerDir, std::chrono::microseconds(lifetime));
    ASSERT_TRUE(run.killed) << "run " << i << " ended before the kill:\n" << run.log;
    int last = LastSaved(run.log);
    if (last >= 0) ++killsAfterSaves;
    if (last > promised) promised = last;

    fl::DebugLog log;
    log.SetPrintLevel(fl::LogLevel::Off);
    fl::KeyValueStore store(&log);
    ASSERT_TRUE(store.Open(fl::StoreFile(playerDir))) << "run " << i;
    ASSERT_FALSE(HasDamagedCopy(playerDir)) << "run " << i << " left a damaged store";
    int ticks = store.GetInt("ticks", 0);
    // A save that committed but was killed before its line was written may be one ahead.
    ASSERT_GE(ticks, promised) << "run " << i << " lost saved progress";
    ASSERT_LE(ticks, promised + 1) << "run " << i;
    if (ticks > 0) {
      // The counter and its spread copy are written in one transaction.
      EXPECT_EQ(store.GetInt("ticks_" + std::to_string(ticks % 4), -1), ticks) << "run " << i;
      for (int k = 0; k < 4; ++k)
        EXPECT_LE(store.GetInt("ticks_" + std::to_string(k), 0), ticks) << "run " << i;
    }
    promised = ticks;  // the next run carries on from what is on disk
  }
  std::printf(
      "durability: %d of %d kills survived, %d of them after at least one save, %d saves on disk; first "
      "save after %.0f ms, kills after 2 to %.0f ms\n",
      kKills, kKills, killsAfterSaves, promised, firstSaveUs / 1000.0, laterUs.max() / 1000.0);
  // Without saves to interrupt the test proves nothing.
  EXPECT_GT(killsAfterSaves, kKills / 4);
  EXPECT_GT(promised, kKills);
  std::error_code ec;
  fs::remove_all(playerDir, ec);
}

}  // namespace
