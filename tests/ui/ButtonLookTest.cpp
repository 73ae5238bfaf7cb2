// A button of the game's style shows whether it can be pressed, on the template and on
// every copy made from it.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "ui/UIButtonLook.h"
#include "ui/UiBuilder.h"
#include "util/ColorExtension.h"

namespace jk::testing {
namespace {

// Builds one main and one secondary button with a shared UiBuilder, then flips their interactable
// flag and compares sprite and caption colour before and after. SetUp registers a scene whose
// callback fills both pointers, so they are null until the scene is loaded; the frame stepped
// after that lets the new buttons settle before a test reads them. Sprites are compared by
// address, which relies on the kit handing out the same sprite for the same art name and size.
class ButtonLookTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    SceneManager::Instance().Register("Buttons", [this](Scene&) {
      GameObject& root = GameObject::Create("Canvas");
      UiBuilder::ScaledCanvas(root, {320, 480});
      main = &kit.ActionButton("Main", root.transform(), "Play again", ButtonRole::Main);
      secondary = &kit.ActionButton("Secondary", root.transform(), "Main menu", ButtonRole::Secondary);
    });
    SceneManager::Instance().LoadScene("Buttons");
    SceneManager::Instance().EndFrame();
    StepFrame();
  }
  static Sprite* SpriteOf(Button& b) { return b.gameObject().GetComponent<Image>()->GetSprite(); }
  static Text& CaptionOf(Button& b) { return *b.gameObject().GetComponentInChildren<Text>(true); }

  UiBuilder kit{1, Color::Black()};
  Button* main = nullptr;
  Button* secondary = nullptr;
};

TEST_F(ButtonLookTest, CaptionsAreCapitalsAndTheDisabledLookComesAndGoes) {
  const Color grey = ColorExtension::HexToColor("#DBDBDBFF");
  Sprite* disabled = kit.Art("button_disabled", 20);
  for (Button* b : {main, secondary}) {
    // The live sprite and ink are taken from the button itself, so the end of the loop can demand
    // the same look back for either role without naming its art.
    Sprite* live = SpriteOf(*b);
    Color ink = CaptionOf(*b).GetColor();
    EXPECT_NE(live, disabled);
    EXPECT_EQ(CaptionOf(*b).GetText(), b == main ? "PLAY AGAIN" : "MAIN MENU");
    // The look is read after a stepped frame here and on the way back.
    b->SetInteractable(false);
    StepFrame();
    EXPECT_EQ(SpriteOf(*b), disabled) << b->gameObject().Name();
    EXPECT_EQ(CaptionOf(*b).GetColor(), grey) << b->gameObject().Name();
    EXPECT_EQ(b->TargetGraphic()->CanvasTint().a, 1) << "the disabled art is not faded into the card";
    b->SetInteractable(true);
    StepFrame();
    EXPECT_EQ(SpriteOf(*b), live) << b->gameObject().Name();
    EXPECT_EQ(CaptionOf(*b).GetColor(), ink) << b->gameObject().Name();
  }
}

TEST_F(ButtonLookTest, ACopyStylesItsOwnButtonNotTheTemplates) {
  GameObject& copy = GameObject::Instantiate(main->gameObject(), main->transform().Parent());
  StepFrame();
  Button& b = *copy.GetComponent<Button>();
  // Only the copy is switched off. If its look still pointed at the template's image or caption,
  // the template would turn grey and the last two checks would fail.
  b.SetInteractable(false);
  StepFrame();
  EXPECT_EQ(SpriteOf(b), kit.Art("button_disabled", 20));
  EXPECT_NE(SpriteOf(*main), kit.Art("button_disabled", 20)) << "the template stays live";
  EXPECT_EQ(CaptionOf(*main).GetColor(), Color::White());
}

TEST(Capitals, LettersOfOtherAlphabetsStayWhole) {
  EXPECT_EQ(UiBuilder::Capitals("+20  Watch a video"), "+20  WATCH A VIDEO");
  EXPECT_EQ(UiBuilder::Capitals("Café déjà"), "CAFé DéJà");  // no multi-byte letter is cut
}

}  // namespace
}  // namespace jk::testing
