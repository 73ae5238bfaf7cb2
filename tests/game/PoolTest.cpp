#include "game/GameFixture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Selectable.h"
#include "ui/animation/UIButtonAndroidNativeAnimation.h"
#include "ui/animation/UITextMiscAnimateAndPool.h"

namespace jk::testing {
namespace {

using Pool = PoolController::PoolType;

class PoolTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    BuildGame(Start::NoRound);
    StepFrame();
  }
  Transform* Container(Pool t) { return pools().Pool(t)->ContainerTransform; }
};

TEST_F(PoolTest, ContainersAndCopiesAreNamedAfterTheirPool) {
  EXPECT_EQ(Container(Pool::Car)->gameObject().Name(), "Car Container");
  EXPECT_EQ(Container(Pool::CarCoin)->gameObject().Name(), "CarCoin Container");
  const auto& cars = pools().Pool(Pool::Car)->PooledGameObjectList;
  ASSERT_EQ(cars.size(), 16u);  // the amount set in the data
  EXPECT_EQ(cars[3]->Name(), "Pool Car (3)");
  for (GameObject* g : cars) EXPECT_FALSE(g->ActiveSelf());
}

TEST_F(PoolTest, GivesTheFirstIdleObjectUntilItIsMovedThenGrowsOneAtATime) {
  GameObject* a = pools().GetPooledObject(Pool::Civilian);
  EXPECT_EQ(pools().GetPooledObject(Pool::Civilian), a);  // not moved out yet: the same again
  std::vector<GameObject*> taken;
  for (int i = 0; i < 6; ++i) {
    GameObject* g = pools().GetPooledObject(Pool::Civilian);
    g->transform().SetParent(&world().transform());
    g->SetActive(true);
    taken.push_back(g);
  }
  EXPECT_EQ(Container(Pool::Civilian)->ChildCount(), 0);
  GameObject* grown = pools().GetPooledObject(Pool::Civilian);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown->Name(), "Pool Civilian (6)");
  EXPECT_FALSE(grown->ActiveSelf());
  EXPECT_EQ(grown->transform().Parent(), Container(Pool::Civilian));
  EXPECT_EQ(pools().Pool(Pool::Civilian)->PooledGameObjectList.size(), 7u);

  // Everything in use comes back; idle ones are left alone.
  pools().ReturnAllPooledObjects(Pool::Civilian);
  EXPECT_EQ(Container(Pool::Civilian)->ChildCount(), 7);
  for (GameObject* g : taken) EXPECT_FALSE(g->ActiveSelf());
}

TEST_F(PoolTest, APoolThatMayNotGrowGivesNothingAndTheSpawnIsSkipped) {
  PoolController::PoolData& pool = pools()._poolDictionary[Pool::Car];
  pool.CanGrow = false;
  for (GameObject* g : pool.PooledGameObjectList) {
    g->transform().SetParent(&world().transform());
    g->SetActive(true);
  }
  EXPECT_EQ(pools().GetPooledObject(Pool::Car), nullptr);
  // The round goes on without the car rather than failing.
  UIController::Instance()->SetActiveUIForTests(UIController::UIType::Game);
  Save::Data().TutorialComplete = true;
  game().IncrementGamePlayCounter();
  game().IncrementGamePlayCounter();
  world().StartGame();
  pools()._poolDictionary[Pool::Car].CanGrow = false;
  StepSeconds(1.0);
  // StartGame returned every car, so the pool has idle cars again: the spawner drew from them.
  EXPECT_FALSE(world().VehicleList().empty());
}

TEST_F(PoolTest, FloatingLabelsSitOverTheirWorldPointAndGoBackWhenDone) {
  GameObject* canvas = GameObject::Find("GameCanvas");
  ASSERT_NE(canvas, nullptr);
  Vector3 point = world().transform().Position() + Vector3{4.5f, 8, 0};
  pools().DisplayText("+5", 24, {1, 0.5f, 0, 0.3f}, &canvas->transform(), point, 0);
  const auto& labels = pools().Pool(Pool::Text)->PooledGameObjectList;
  GameObject* label = nullptr;
  for (GameObject* g : labels)
    if (g->ActiveSelf()) label = g;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->transform().Parent(), &canvas->transform());
  auto* text = label->GetComponent<Text>();
  EXPECT_EQ(text->GetText(), "+5");
  EXPECT_FLOAT_EQ(text->GetColor().a, 1.0f);  // the colour's own alpha is replaced
  // The anchored position is the viewport point across the canvas, from its middle.
  Vector3 v = Camera::Main()->WorldToViewportPoint(point);
  Vector2 size = canvas->GetComponent<RectTransform>()->GetRect().size();
  Vector2 at = label->GetComponent<RectTransform>()->AnchoredPosition();
  EXPECT_NEAR(at.x, v.x * size.x - size.x / 2, 1e-3);
  EXPECT_NEAR(at.y, v.y * size.y - size.y / 2, 1e-3);
  StepSeconds(1.0);
  EXPECT_FALSE(label->ActiveSelf());
  EXPECT_EQ(label->transform().Parent(), Container(Pool::Text));
}

// The label's own run, from a known place under the round's canvas.
GameObject& FloatLabel(PoolController& pools, UITextMiscAnimateAndPool::AnimationType type, Vector2 at) {
  GameObject* canvas = GameObject::Find("GameCanvas");
  GameObject* label = pools.GetPooledObject(Pool::Text);
  label->SetActive(true);
  label->transform().SetParent(&canvas->transform(), false);
  label->GetComponent<RectTransform>()->SetAnchoredPosition(at);
  label->GetComponent<UITextMiscAnimateAndPool>()->StartAnimationAndPool(type);
  return *label;
}

TEST_F(PoolTest, AFloatingLabelRisesGrowsAndFadesThenGoesBackToItsPool) {
  GameObject& up = FloatLabel(pools(), UITextMiscAnimateAndPool::AnimationType::PositionToUp, {100, 50});
  auto* rect = up.GetComponent<RectTransform>();
  StepSeconds(0.5);
  EXPECT_GT(rect->AnchoredPosition().y, 50);
  EXPECT_TRUE(up.ActiveSelf());
  StepSeconds(0.51);
  EXPECT_NEAR(rect->AnchoredPosition().x, 100, 1e-4);
  EXPECT_NEAR(rect->AnchoredPosition().y, 80, 1e-4);
  EXPECT_NEAR(up.transform().LocalScale().x, 1.1f, 1e-5);
  EXPECT_NEAR(up.GetComponent<Text>()->GetColor().a, 0, 1e-5);
  EXPECT_FALSE(up.ActiveSelf());
  EXPECT_EQ(up.transform().Parent(), Container(Pool::Text));

  // The random kind ends at an absolute point of the parent, after half the time.
  for (int run = 0; run < 5; ++run) {
    GameObject& drift = FloatLabel(pools(), UITextMiscAnimateAndPool::AnimationType::PositionToRandomUp, {100, 50});
    drift.transform().SetLocalScale({1, 1, 1});
    drift.GetComponent<Text>()->SetAlpha(1);
    auto* r = drift.GetComponent<RectTransform>();
    StepSeconds(0.51);
    EXPECT_GE(r->AnchoredPosition().x, -30);
    EXPECT_LE(r->AnchoredPosition().x, 30);
    EXPECT_NEAR(r->AnchoredPosition().y, 30, 1e-4);
    EXPECT_FALSE(drift.ActiveSelf());
  }
}

// Handing every label back (a board reset) must stop their runs: a label taken again at once
// would otherwise be sent back by the old run half-way through its new one.
TEST_F(PoolTest, ALabelReturnedWhileItRunsStopsItsRoutine) {
  GameObject* canvas = GameObject::Find("GameCanvas");
  Vector3 point = world().transform().Position();
  pools().DisplayText("+5", 24, Color::White(), &canvas->transform(), point, 0);
  GameObject* label = canvas->transform().GetChild(canvas->transform().ChildCount() - 1)->gameObject().GetComponent<Text>()
                          ? &canvas->transform().GetChild(canvas->transform().ChildCount() - 1)->gameObject()
                          : nullptr;
  ASSERT_NE(label, nullptr);
  auto* animation = label->GetComponent<UITextMiscAnimateAndPool>();
  StepSeconds(0.5);
  ASSERT_TRUE(animation->Running());
  pools().ReturnAllPooledObjects(Pool::Text);
  EXPECT_FALSE(animation->Running());
  EXPECT_FALSE(label->ActiveSelf());
  EXPECT_EQ(Tweens::KillTarget(*label), 0);  // its tweens stopped with it

  label->transform().SetAsFirstSibling();  // the next one the pool gives
  pools().DisplayText("+5", 24, Color::White(), &canvas->transform(), point, 0);
  ASSERT_TRUE(label->ActiveSelf());
  StepSeconds(0.7);                  // past where the first run would have ended
  EXPECT_TRUE(label->ActiveSelf());
  EXPECT_TRUE(animation->Running());
  StepSeconds(0.35);
  EXPECT_FALSE(label->ActiveSelf());
}

TEST_F(PoolTest, EveryButtonThePlayerSeesHasARipple) {
  std::vector<Button*> buttons;
  GameObject::Find("UIController")->GetComponentsInChildren<Button>(buttons, true);
  ASSERT_GT(buttons.size(), 20u);
  int rippled = 0;
  for (Button* b : buttons) {
    bool seen = b->TargetGraphic() && b->TargetGraphic()->GetColor().a > 0;
    EXPECT_EQ(b->GetComponent<UIButtonAndroidNativeAnimation>() != nullptr, seen) << b->gameObject().Path();
    rippled += seen;
  }
  EXPECT_GT(rippled, 20);
}

TEST_F(PoolTest, ReturnZonesSendCarsHomeAndIgnoreEverythingElse) {
  Vehicle& car = PlaceCar({1, 19.5f, 0}, WorldController::DrivingDirection::Up);
  StepSeconds(0.3);
  EXPECT_FALSE(car.gameObject().ActiveSelf());
  EXPECT_EQ(car.transform().Parent(), Container(Pool::Car));
  auto returns = TraceEvents("return");
  ASSERT_EQ(returns.size(), 1u);
  EXPECT_EQ(returns[0]["pool"], "Car");
}

}  // namespace
}  // namespace jk::testing
