#pragma once
// A headless engine for tests: offscreen renderer, fixed 1/60 s frames, a fresh scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/AdNetwork.h"
#include "platform/tween/TweenRunner.h"

namespace jk::testing {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineConfig config;
    config.headless = true;
    config.windowWidth = width;
    config.windowHeight = height;
    config.assetsDir = JK_SOURCE_ASSETS;
    // ctest runs tests in parallel processes: each gets a data folder of its own.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    config.dataDir = ::testing::TempDir() + "jk-test-data/" + info->test_suite_name() + "." + info->name();
    std::filesystem::remove_all(config.dataDir);  // a save left by an earlier run must not change this one
    std::string error;
    ASSERT_TRUE(Engine::Instance().Init(config, &error)) << error;
    Engine::Instance().SetRenderEnabled(true);  // an earlier test in this process may have switched it off
    InstallTweenRunner();
    TweenRunner::Instance().Clear();  // nothing carries over from the previous test
    MobileAds::ResetForTests();          // nor the network's shared rewarded video
    SceneManager::Instance().Register("Test", [](Scene&) {});
    SceneManager::Instance().LoadScene("Test");
    SceneManager::Instance().EndFrame();
  }
  void TearDown() override { Engine::Instance().Shutdown(); }

  void StepFrame() {
    if (drawEvery > 1) Engine::Instance().SetRenderEnabled((Engine::Instance().Frame() + 1) % drawEvery == 0);
    Engine::Instance().Tick();
  }
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) StepFrame();
  }
  void StepSeconds(double s) { StepFrames(static_cast<int>(s * 60.0 + 0.5)); }

  int width = 540;
  int height = 960;
  // Software drawing costs far more than the game's own work in a frame. Fixtures whose tests
  // read no pixels draw one frame in this many: the renderer still goes over the states they
  // play through, and a long round no longer takes minutes.
  int drawEvery = 1;
};

}  // namespace jk::testing
