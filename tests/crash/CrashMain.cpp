// Kills the autoplaying game with SIGKILL at random moments and checks after each kill that
// the save file would load on the next start: never Hacked, never unreadable, and never
// fewer coins than after the previous kill (the game saves at every coin).
//   crash_consistency --game PATH --data-dir DIR [--runs N] [--seed S]
#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "progress/SaveGameData.h"

using namespace jk;

namespace {
// Coins in the save file as the next start would read them; -1 while there is none.
int SavedCoins(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return -1;
  std::stringstream text;
  text << in.rdbuf();
  SaveGameData record;
  return SaveGameFile::Read(text.str(), &record) == SaveGameFile::ReadResult::Loaded ? record.Coin : -1;
}
}  // namespace

int main(int argc, char** argv) {
  std::string game, dataDir;
  int runs = 100;
  uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--game") game = v;
    else if (a == "--data-dir") dataDir = v;
    else if (a == "--runs") runs = std::atoi(v.c_str());
    else if (a == "--seed") seed = std::strtoull(v.c_str(), nullptr, 10);
  }
  if (game.empty() || dataDir.empty()) {
    std::fprintf(stderr, "usage: crash_consistency --game PATH --data-dir DIR [--runs N] [--seed S]\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  std::filesystem::create_directories(dataDir, ec);
  const std::string file = dataDir + "/" + std::string(SaveGameFile::kFileName);
  std::mt19937_64 rng(seed);
  int lastCoins = 0, loads = 0;
  for (int run = 0; run < runs; ++run) {
    // Each run plays on from the last one's save with its own seed, so rounds differ.
    std::string runSeed = std::to_string(seed * 1000 + static_cast<uint64_t>(run));
    pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      // A debug build: the shipped data asks for a birth date first, which the player cannot give.
      execl(game.c_str(), game.c_str(), "--headless", "--no-render", "--autoplay", "--seconds", "100000", "--seed",
            runSeed.c_str(), "--data-dir", dataDir.c_str(), "--set", "GameController._buildType=DebugBuild",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid < 0) {
      std::perror("fork");
      return 2;
    }
    // Each launch plays the lesson before coins count, and a busy machine may take seconds to
    // get there: wait until this run has saved a coin, then kill at a random moment of the
    // play that follows (a coin is saved every few hundred frames, so many kills land mid-save).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline && SavedCoins(file) <= lastCoins)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto wait = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 300000)(rng));
    std::this_thread::sleep_for(wait);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
      std::fprintf(stderr, "crash: run %d: the game exited by itself with %d before the kill\n", run,
                   WEXITSTATUS(status));
      return 1;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;  // killed before its first save
    std::stringstream text;
    text << in.rdbuf();
    SaveGameData record;
    SaveGameFile::ReadResult r = SaveGameFile::Read(text.str(), &record);
    if (r != SaveGameFile::ReadResult::Loaded) {
      std::fprintf(stderr, "crash: run %d (seed %s, killed after %lld us): the save file %s\n", run, runSeed.c_str(),
                   static_cast<long long>(wait.count()),
                   r == SaveGameFile::ReadResult::Hacked ? "would load as Hacked" : "does not load");
      return 1;
    }
    if (record.Coin < lastCoins) {
      std::fprintf(stderr, "crash: run %d (seed %s): coins went down from %d to %d\n", run, runSeed.c_str(), lastCoins,
                   record.Coin);
      return 1;
    }
    lastCoins = record.Coin;
    ++loads;
  }
  std::printf("crash: %d kills, %d saves read back, coins at the end %d\n", runs, loads, lastCoins);
  if (lastCoins == 0) {
    std::fprintf(stderr, "crash: no coin was ever saved, so nothing was tested\n");
    return 1;
  }
  return 0;
}
