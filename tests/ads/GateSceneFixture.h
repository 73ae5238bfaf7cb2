#pragma once
// The crossing's scene as far as the age gate reaches: the screens with the options and the
// main menu, the sound with the game's own catalogue, the analytics controllers and the gate,
// in a published build, and everything the speakers get recorded.
#include <SDL.h>

#include <string>
#include <vector>

#include "ads/PrivacyFixture.h"
#include "audio/AssetController.h"
#include "audio/AudioController.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "ui/ScreenCalls.h"
#include "ui/Screens.h"
#include "ui/UIController.h"
#include "ui/UIOptions.h"

namespace jk::testing {

class GateSceneFixture : public PrivacyFixture {
 protected:
  void SetUp() override {
    PrivacyFixture::SetUp();
    ScreenCalls::ResetForTests();
    Engine::Instance().SetRenderEnabled(false);  // these tests listen and look at layout, not pixels
  }
  void TearDown() override {
    AudioOutput::Instance().Shutdown();
    Engine::Instance().SetRenderEnabled(true);
    ScreenCalls::ResetForTests();
    PrivacyFixture::TearDown();
  }

  // Settings and the stored record are in place before this, as they are when the game starts.
  void BuildScene() {
    AudioOutputConfig config;
    config.useDevice = false;
    config.recordPath = RecordingPath();
    ASSERT_TRUE(AudioOutput::Instance().Start(config));
    SceneManager::Instance().Register("Gate", [](Scene&) {
      GameObject::Create("MainCamera").AddComponent<Camera>();
      GameObject& g = GameObject::Create("GameController");
      g.SetActive(false);
      g.AddComponent<GameController>()._buildType = GameController::BuildType::PublishBuild;
      g.SetActive(true);
      GameObject::Create("AssetController").AddComponent<AssetController>();
      GameObject::Create("AudioController").AddComponent<AudioController>();
      BuildScreens();
      BuildAnalyticsControllers();
      BuildPrivacyGate(Camera::Main());
    });
    SceneManager::Instance().LoadScene("Gate");
    SceneManager::Instance().EndFrame();
    StepFrame();
  }

  UIController& ui() { return *UIController::Instance(); }
  UIOptions& options() { return *ui().GetUIOptions(); }
  AudioController& audio() { return *AudioController::Instance(); }
  float Parameter(const char* name) {
    float db = 999;
    EXPECT_TRUE(audio().Mixer()->GetFloat(name, &db));
    return db;
  }

  // What the speakers got, interleaved stereo; the recording ends here.
  std::vector<float> StopRecording() {
    AudioOutput::Instance().Shutdown();
    std::vector<float> out;
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(RecordingPath().c_str(), &spec, &data, &bytes)) return out;
    const int16_t* s = reinterpret_cast<const int16_t*>(data);
    out.resize(bytes / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = s[i] / 32768.0f;
    SDL_FreeWAV(data);
    return out;
  }
  // Where a frame's sound starts in the recording: one frame of sound is mixed per frame.
  static size_t SampleAtFrame(int frame) { return static_cast<size_t>(frame) * (AudioOutput::kSampleRate / 60) * 2; }

 private:
  std::string RecordingPath() const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '-';  // parameterised tests
    return ::testing::TempDir() + "jk-gate-" + name + ".wav";
  }
};

}  // namespace jk::testing
