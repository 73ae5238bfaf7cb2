// The main menu's breathing play button and the touch ripple, on the game's own screens.
#include "ui/ScreenFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UIMainMenu.h"
#include "platform/ui/Selectable.h"
#include "ui/animation/UIButtonAndroidNativeAnimation.h"
#include "ui/animation/UIFadeAnimator.h"

namespace jk::testing {
namespace {

class UIEffectsTest : public ScreenFixture {
 protected:
  // A button may sit directly under the panel or one level deeper under Places, so both paths are
  // tried in that order.
  Button& MenuButton(const char* name) {
    Transform* menu = ui()._uiMainMenu ? &ui()._uiMainMenu->transform() : nullptr;
    Transform* t = menu ? menu->Find(std::string("Panel/") + name) : nullptr;
    if (!t) t = menu ? menu->Find(std::string("Panel/Places/") + name) : nullptr;
    EXPECT_NE(t, nullptr) << name;
    return *t->gameObject().GetComponent<Button>();
  }
  // The touch is only queued, so a frame has to pass before the screen reacts. The finger id is
  // fixed at 1, which makes a Down and a later Up the same finger.
  void Touch(Input::RawKind kind, Vector2 at) {
    Input::QueueTouch(kind, 1, at);
    StepFrame();
  }
};

constexpr float kFadeStep = 0.75f / 60;  // one frame of the image's fade

TEST_F(UIEffectsTest, PlayBreathesOnTheMainMenuAndRestsAwayFromIt) {
  Reach(UI::MainMenu);
  UIFadeAnimator& breathing = *MenuButton("DisplayUIGame").gameObject().GetComponent<UIFadeAnimator>();
  ASSERT_NE(breathing._buttonImage, nullptr);
  Transform& label = breathing._text->transform();
  // At rest, fading in, as the menu comes up.
  breathing._buttonImage->SetColor({1, 1, 1, 0.7f});
  label.SetLocalScale({1, 1, 1});
  // With the fade flag off the image gains 0.75 alpha a second and the label 0.1 scale: after 0.2
  // s that is 0.7 + 0.15 = 0.85 and 1.02. There both turn, and 0.8 s of falling gives 0.85 - 0.6 =
  // 0.25 and 1.02 - 0.08 = 0.94.
  breathing._fade = false;
  StepSeconds(0.2);
  EXPECT_NEAR(breathing._buttonImage->Alpha(), 0.85f, kFadeStep);
  EXPECT_NEAR(label.LocalScale().x, 1.02f, 0.002f);
  StepSeconds(0.8);
  EXPECT_NEAR(breathing._buttonImage->Alpha(), 0.25f, 2 * kFadeStep);
  EXPECT_NEAR(label.LocalScale().y, 0.94f, 2 * 0.1f / 60 + 1e-4f);  // the turn falls between frames
  EXPECT_EQ(label.LocalScale().z, 1);

  // Away from the main menu one frame is enough to bring both values back to rest, far more than a
  // breathing step could cover.
  ui().SetActiveUIForTests(UI::Game);
  StepFrame();
  EXPECT_NEAR(breathing._buttonImage->Alpha(), 0.7f, kFadeStep);
  EXPECT_NEAR(label.LocalScale().x, 1, 0.1f / 60 + 1e-5);
}

TEST_F(UIEffectsTest, ATouchStartsARippleThatGrowsAndFadesInRealTimeAndADisabledButtonHasNone) {
  Reach(UI::MainMenu);
  StepSeconds(1);  // the menu has come in
  Button& options = MenuButton("DisplayUIOptions");
  auto& ripple = UIButtonAndroidNativeAnimation::AddTo(options);
  Transform& circle = ripple._circleImage->transform();
  EXPECT_EQ(circle.LocalScale().x, 0);

  options.SetInteractable(false);
  jk::Rect box = options.rectTransform().ScreenBounds();
  // Three quarters along the button, a quarter of its width right of the centre, so a ripple that
  // started in the middle would be noticed.
  Vector2 at{box.x + box.width * 0.75f, box.y + box.height * 0.5f};
  Touch(Input::RawKind::Down, at);
  EXPECT_EQ(circle.LocalScale().x, 0);
  Touch(Input::RawKind::Up, at);

  options.SetInteractable(true);
  Time::SetTimeScale(0);  // also on a paused screen
  Touch(Input::RawKind::Down, at);
  RectTransform& circleRect = ripple._circleImage->rectTransform();
  // Screen pixels per layout unit. The bounds are in pixels but the anchored position is in layout
  // units, so the offset is divided by this.
  float scaleFactor = box.width / options.rectTransform().Size().x;
  EXPECT_NEAR(circleRect.AnchoredPosition().x, box.width * 0.25f / scaleFactor, 0.5f);  // where the finger is
  EXPECT_NEAR(circleRect.AnchoredPosition().y, 0, 0.5f);
  EXPECT_GT(ripple._circleImage->Alpha(), 0.9f);
  StepSeconds(0.25);
  EXPECT_GT(circle.LocalScale().x, 0.5f);
  EXPECT_LT(circle.LocalScale().x, 1);
  EXPECT_GT(ripple._circleImage->Alpha(), 0);
  EXPECT_LT(ripple._circleImage->Alpha(), 0.5f);
  // About 0.52 s after the touch the circle has its full size and is fully transparent.
  StepSeconds(0.27);
  EXPECT_FLOAT_EQ(circle.LocalScale().x, 1);
  EXPECT_FLOAT_EQ(ripple._circleImage->Alpha(), 0);
  Touch(Input::RawKind::Up, at);
}

}  // namespace
}  // namespace jk::testing
