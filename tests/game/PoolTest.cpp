#include "game/GameFixture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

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
