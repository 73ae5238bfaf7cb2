// The game's sound as the age gate and the options screen leave it: nothing is heard while
// the gate asks, and the answer brings back the stored loudness in the options screen's terms.
#include <gtest/gtest.h>

#include "ads/GateSceneFixture.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/ui/Image.h"

namespace jk::testing {
namespace {

constexpr int kJuly = 6;
using Effect = AudioController::SoundEffectType;

using AudioUnderTheGate = GateSceneFixture;

TEST_F(AudioUnderTheGate, APublishedStartIsSilentUntilAnAdultAnswers) {
  BuildScene();
  StepFrames(119);
  ASSERT_TRUE(gate().GateShown());
  ASSERT_EQ(ui().ActiveUI(), UIController::UIType::Privacy);
  bool musicPlaying = false;
  for (AudioSource* track : audio().BackgroundMusicAudioSources()) musicPlaying |= track->IsPlaying();
  EXPECT_TRUE(musicPlaying) << "the music runs under the gate, only unheard";
  audio().PlaySoundEffect(Effect::ButtonClick);
  EXPECT_EQ(audio().SoundEffectsPlaying(), 0) << "a click under the gate";
  EXPECT_EQ(Parameter(AudioController::kMusicParameter), -80.0f);
  EXPECT_EQ(Parameter(AudioController::kEffectsParameter), -80.0f);

  FillAndSubmit(kJuly, "4", "1990");
  StepFrames(60);
  ASSERT_EQ(ui().ActiveUI(), UIController::UIType::MainMenu);
  EXPECT_EQ(Parameter(AudioController::kMusicParameter), 0.0f) << "a new record's volume is full";
  EXPECT_EQ(Parameter(AudioController::kEffectsParameter), 0.0f);
  audio().PlaySoundEffect(Effect::ButtonClick);
  EXPECT_EQ(audio().SoundEffectsPlaying(), 1);
  StepFrames(60);

  std::vector<float> heard = StopRecording();
  ASSERT_GT(heard.size(), SampleAtFrame(240));
  double underTheGate = Db(Rms(heard, SampleAtFrame(1), SampleAtFrame(120)));
  double afterTheAnswer = Db(Rms(heard, heard.size() - SampleAtFrame(100), heard.size()));
  EXPECT_LT(underTheGate, -70.0);
  EXPECT_GT(afterTheAnswer, -35.0);
}

// The stored record holds a half music volume, a quarter effects volume, the music switched
// off and the effects on; each options layout reads the part of it that it shows.
struct LayoutCase {
  const char* layout;
  float musicDb, effectsDb;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.layout << " layout"; }

class AudioFollowsTheOptionsLayout : public GateSceneFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AudioFollowsTheOptionsLayout, AfterTheGateAndAfterASilence) {
  const LayoutCase& c = GetParam();
  Settings::Set("UIOptions", "_uiOptionsType", c.layout);
  SaveGameData& stored = Save::Data();
  stored.BackgroundMusicVolume = 0.5f;
  stored.SoundEffectsVolume = 0.25f;
  stored.BackgroundMusicEnabled = false;
  stored.SoundEffectsEnabled = true;
  stored.VibrateEnabled = false;
  stored.TutorialEnabled = false;
  BuildScene();
  StepFrame();
  FillAndSubmit(kJuly, "4", "1990");
  StepFrame();

  auto expectStoredLoudness = [&](const char* when) {
    EXPECT_NEAR(Parameter(AudioController::kMusicParameter), c.musicDb, 0.01) << when;
    EXPECT_NEAR(Parameter(AudioController::kEffectsParameter), c.effectsDb, 0.01) << when;
  };
  expectStoredLoudness("after the gate");
  // The options screen shows the record it was refreshed from.
  UIOptions& o = options();
  if (o.CurrentUIOptions() == UIOptions::UIOptionsType::Default) {
    EXPECT_FLOAT_EQ(o._backgroundMusicSlider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(o._soundEffectsSlider->Value(), 0.25f);
    EXPECT_FALSE(o._vibrateToggle->IsOn());
    EXPECT_FALSE(o._tutorialToggle->IsOn());
  } else {
    EXPECT_EQ(o._musicImage->GetSprite(), o._musicOffSprite);
    EXPECT_EQ(o._soundImage->GetSprite(), o._soundOnSprite);
    EXPECT_EQ(o._vibrateImage->GetSprite(), o._vibrateOffSprite);
    EXPECT_EQ(o._tutorialImage->GetSprite(), o._tutorialOffSprite);
  }
  EXPECT_FLOAT_EQ(stored.BackgroundMusicVolume, 0.5f) << "showing the volume is not a change of it";

  // An advertisement's silence, then what the game over and a closed advertisement restore.
  audio().StopAudio();
  EXPECT_EQ(Parameter(AudioController::kMusicParameter), -80.0f);
  audio().SetAudioToNormalValue();
  expectStoredLoudness("after a silence");
}

INSTANTIATE_TEST_SUITE_P(Layouts, AudioFollowsTheOptionsLayout,
                         ::testing::Values(LayoutCase{"Default", -16.37f, -32.73f},  // the sliders' volumes
                                           LayoutCase{"Image", -80.0f, 0.0f}),     // the switches: off or full
                         [](const auto& info) { return std::string(info.param.layout); });

}  // namespace
}  // namespace jk::testing
