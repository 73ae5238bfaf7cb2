// The cost of one log line through the game's facade into Debug.dat, as every logged event
// pays it on the main thread: the file is read, trimmed to its newest lines and written.
// Measured with the file still filling (an append) and full (a rewrite), against a frame
// of 16.7 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "debug/Debug.h"
#include "debug/DebugFile.h"
#include "debug/DebugTools.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

using namespace jk;

namespace {
double MedianMicros(int rounds, int perRound, void (*step)(int)) {
  std::vector<double> samples;
  int i = 0;
  for (int r = 0; r < rounds; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < perRound; ++k) step(i++);
    auto t1 = std::chrono::steady_clock::now();
    samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / perRound);
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

void LogOne(int i) { Debug::Log("UIController: DisplayUIGame refused, line " + std::to_string(i)); }
}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "/tmp/jk-log-bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  EngineConfig config;
  config.headless = true;
  config.assetsDir = JK_SOURCE_ASSETS;
  config.dataDir = dir;
  std::string error;
  if (!Engine::Instance().Init(config, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  SceneManager::Instance().Register("Bench", [](Scene&) {});
  SceneManager::Instance().LoadScene("Bench");
  SceneManager::Instance().EndFrame();
  BuildDebugTools(false);

  std::filesystem::remove(DebugFile::Path());
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 14; ++i) LogOne(i);
  double filling = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 14;
  std::printf("log_line_append: %.2f us\n", filling);
  std::printf("log_line_full_file: %.2f us\n", MedianMicros(21, 200, LogOne));
  std::printf("log_line_share_of_60hz_frame: %.2f %%\n", MedianMicros(11, 200, LogOne) / 16667.0 * 100.0);
  constexpr int kCounted = 100;
  uint64_t before = bench::AllocationCount();
  for (int i = 0; i < kCounted; ++i) LogOne(i);
  std::printf("log_line_allocations: %.1f per call\n", static_cast<double>(bench::AllocationCount() - before) / kCounted);
  Engine::Instance().Shutdown();
  return 0;
}
