// The cost of one save, as the game pays it at every coin: the record written into a reused
// buffer, hashed, its digest rewritten, written to a temporary file and renamed over
// GameData.dat. Measured with and without the flush to disk, which is where nearly all of
// the time goes, and with the heap allocations a steady save still makes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/device/Application.h"
#include "progress/SaveGameController.h"

using namespace jk;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Median microseconds of one call, over rounds of many calls, so one slow disk moment
// does not decide the figure.
double MedianMicros(int rounds, int perRound, const std::function<void(int)>& step) {
  std::vector<double> samples;
  int i = 0;
  for (int r = 0; r < rounds; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < perRound; ++k) step(i++);
    auto t1 = std::chrono::steady_clock::now();
    samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / perRound);
  }
  return Median(samples);
}

// A record from well into a game: scores, owned skins, mission counters.
SaveGameData PlayedRecord() {
  SaveGameData d;
  d.Version = Application::Version();
  d.HighScore = 1240;
  d.GameOverScoreList = {35, 1240, 5, 60, 410, 95, 15, 0, 220, 75};
  d.AlphaModifier = 0.137f;
  d.BackgroundMusicVolume = 0.75f;
  for (int i = 0; i < 50; ++i) {
    d.OwnShopItemArray[static_cast<size_t>(i)] = i % 3 == 0;
    d.MissionCounterArray[static_cast<size_t>(i)] = i * 7;
    d.MissionClaimedCounterArray[static_cast<size_t>(i)] = i < 20;
  }
  d.Coin = 2481;
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  // The folder decides the flush cost; pass one on the device's kind of storage.
  std::string dir = argc > 1 ? argv[1] : "/tmp/jk-save-bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/GameData.dat";

  SaveGameData record = PlayedRecord();
  std::string sealed = SaveGameFile::Seal(record);
  std::printf("save_file_size: %zu bytes\n", sealed.size());
  std::printf("save_serialise: %.2f us\n", MedianMicros(21, 500, [&](int i) {
                record.Coin = i;
                SaveGameFile::WriteText(record, &sealed);
              }));
  const std::string fileText = sealed;
  std::string digest;
  std::printf("save_hash: %.2f us\n", MedianMicros(21, 500, [&](int) { digest = SaveGameFile::DigestOf(fileText); }));
  std::printf("save_seal: %.2f us\n", MedianMicros(21, 500, [&](int i) {
                record.Coin = i;
                SaveGameFile::Seal(record, &sealed);
              }));
  std::string error;
  std::printf("save_without_flush: %.2f us\n", MedianMicros(21, 200, [&](int i) {
                record.Coin = i;
                SaveGameFile::Seal(record, &sealed);
                FileIO::ReplaceFile(path, sealed, /*flush=*/false, &error);
              }));
  std::printf("save_with_flush: %.2f us\n", MedianMicros(11, 20, [&](int i) {
                record.Coin = i;
                SaveGameFile::Seal(record, &sealed);
                FileIO::ReplaceFile(path, sealed, /*flush=*/true, &error);
              }));
  SaveGameData back;
  std::printf("load_read_and_check: %.2f us\n", MedianMicros(21, 500, [&](int) {
                auto text = FileIO::ReadAllText(path);
                SaveGameFile::Read(text.value_or(""), &back);
              }));

  // The real call the game makes, through the controller in a headless engine.
  EngineConfig config;
  config.headless = true;
  config.assetsDir = JK_SOURCE_ASSETS;
  config.dataDir = dir;
  if (!Engine::Instance().Init(config, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  SceneManager::Instance().Register("Bench", [](Scene&) {});
  SceneManager::Instance().LoadScene("Bench");
  SceneManager::Instance().EndFrame();
  SaveGameController& controller = GameObject::Create("SaveGameController").AddComponent<SaveGameController>();
  controller.SaveGameData() = PlayedRecord();
  std::printf("save_game_call: %.2f us\n", MedianMicros(11, 20, [&](int i) {
                controller.SaveGameData().Coin = i;
                controller.SaveGame();
              }));
  // Counted after the timed calls, so the controller's buffers have reached their size.
  constexpr int kCounted = 100;
  uint64_t allocs0 = bench::AllocationCount(), bytes0 = bench::AllocatedBytes();
  for (int i = 0; i < kCounted; ++i) {
    controller.SaveGameData().Coin = 5000 + i;
    controller.SaveGame();
  }
  std::printf("save_game_call_allocs: %.2f count\n",
              static_cast<double>(bench::AllocationCount() - allocs0) / kCounted);
  std::printf("save_game_call_alloc_bytes: %.1f bytes\n",
              static_cast<double>(bench::AllocatedBytes() - bytes0) / kCounted);
  Engine::Instance().Shutdown();
  if (!error.empty()) std::fprintf(stderr, "last save error: %s\n", error.c_str());
  return 0;
}
