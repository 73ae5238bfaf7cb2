// Contact reporting: which hooks fire, when, on whom and in what order.
#include <gtest/gtest.h>

#include "platform/physics/ContactTestSupport.h"

namespace jk::testing {
namespace {

class ContactWorldTest : public ContactFixture {};

TEST_F(ContactWorldTest, TriggerStaysEveryFrameAfterEnterAndExitsWhenTheOtherGoesInactive) {
  Box("Zone", {0, 0}, {4, 4}, true);
  GameObject& car = Box("Car", {1, 0}, {2, 1});
  StepFrame();
  EXPECT_EQ(Take(), (Events{"Zone enter Car", "Car enter Zone"}));
  StepFrames(3);
  EXPECT_EQ(Take(), (Events{"Zone stay Car", "Car stay Zone", "Zone stay Car", "Car stay Zone", "Zone stay Car",
                            "Car stay Zone"}));
  car.SetActive(false);
  // The car is gone from the hierarchy, so only the zone hears about it.
  EXPECT_EQ(Take(), (Events{"Zone exit Car"}));
  StepFrames(2);
  EXPECT_EQ(Take(), Events{});
  car.SetActive(true);
  StepFrame();
  EXPECT_EQ(Take(), (Events{"Zone enter Car", "Car enter Zone"}));
}

TEST_F(ContactWorldTest, SolidPairHearsCollisionEnterOncePerTouch) {
  GameObject& a = Box("A", {0, 0}, {2, 2});
  Circle("B", {1.5f, 0}, 1);
  StepFrames(5);
  EXPECT_EQ(Take(), (Events{"A collision B", "B collision A"}));
  a.transform().SetPosition({-5, 0});
  StepFrame();
  EXPECT_EQ(Take(), Events{});
  a.transform().SetPosition({0, 0});
  StepFrame();
  EXPECT_EQ(Take(), (Events{"A collision B", "B collision A"}));
}

TEST_F(ContactWorldTest, PairKindDecidesTheHook) {
  struct Case {
    bool firstTrigger, secondTrigger;
    const char* expected;
  };
  const Case cases[] = {{false, false, "First collision Second"},
                        {true, false, "First enter Second"},
                        {false, true, "First enter Second"},
                        {true, true, "First enter Second"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("triggers ") + (c.firstTrigger ? "1" : "0") + (c.secondTrigger ? "1" : "0"));
    GameObject& first = Box("First", {0, 0}, {1, 1}, c.firstTrigger);
    GameObject& second = Box("Second", {0.5f, 0}, {1, 1}, c.secondTrigger);
    StepFrame();
    Events got = Take();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], c.expected);
    GameObject::Destroy(&first);
    GameObject::Destroy(&second);
    StepFrame();
    Take();
  }
}

// A long frame carries a fast collider right over a thin one: what it met along the way is
// still reported, in the order a finger-slow frame rate would have shown it.
TEST_F(ContactWorldTest, AColliderSweptOverAThinOneInOneStepStillMeetsIt) {
  struct Case {
    const char* name;
    bool zoneIsTrigger;
    Vector2 zoneAt, zoneSize;
    Events expected;
  };
  const Case cases[] = {
      {"thin trigger zone", true, {5, 0}, {1, 4}, {"Zone enter Car", "Car enter Zone", "Zone stay Car", "Car stay Zone",
                                                   "Zone exit Car", "Car exit Zone"}},
      {"coin-sized box", true, {4, 0.4f}, {0.2f, 0.2f}, {"Zone enter Car", "Car enter Zone", "Zone stay Car",
                                                            "Car stay Zone", "Zone exit Car", "Car exit Zone"}},
      {"solid car", false, {5, 0}, {1, 1}, {"Zone collision Car", "Car collision Zone"}},
      {"beside the path", true, {5, 3}, {1, 1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& zone = Box("Zone", c.zoneAt, c.zoneSize, c.zoneIsTrigger);
    GameObject& car = Box("Car", {0, 0}, {2, 1});
    StepFrame();
    EXPECT_EQ(Take(), Events{});
    car.transform().SetPosition({10, 0});  // 10 units in one frame, past the zone
    StepFrame();
    EXPECT_EQ(Take(), c.expected);
    StepFrame();
    EXPECT_EQ(Take(), Events{});  // over and done, not met again
    GameObject::Destroy(&zone);
    GameObject::Destroy(&car);
    StepFrame();
    Take();
  }
}

TEST_F(ContactWorldTest, OnlyTheRelativeMotionCountsAndAContactLeftInOneStepJustEnds) {
  // Both move the same way: they never meet, however far they go.
  GameObject& zone = Box("Zone", {5, 0}, {1, 4}, true);
  GameObject& car = Box("Car", {0, 0}, {2, 1});
  StepFrame();
  zone.transform().SetPosition({25, 0});
  car.transform().SetPosition({20, 0});
  StepFrame();
  EXPECT_EQ(Take(), Events{});
  // Inside, then out through the far side in one step: one exit, no second enter.
  car.transform().SetPosition({25, 0});
  StepFrame();
  EXPECT_EQ(Take(), (Events{"Zone enter Car", "Car enter Zone"}));
  car.transform().SetPosition({35, 0});
  StepFrame();
  EXPECT_EQ(Take(), (Events{"Zone exit Car", "Car exit Zone"}));
}

TEST_F(ContactWorldTest, AColliderEnabledSomewhereElseIsNotSweptFromWhereItWas) {
  // A pooled car goes back to the pool and comes out at a spawn across the zone.
  Box("Zone", {5, 0}, {1, 4}, true);
  GameObject& car = Box("Car", {0, 0}, {2, 1});
  StepFrame();
  car.SetActive(false);
  car.transform().SetPosition({10, 0});
  car.SetActive(true);
  StepFrame();
  EXPECT_EQ(Take(), Events{});
}

// Every way a collider can stop touching a trigger zone ends the contact exactly once,
// and the car hears it only if it is still there to hear.
TEST_F(ContactWorldTest, EveryWayOfLeavingReportsOneExit) {
  struct Case {
    const char* name;
    std::function<void(GameObject& car, GameObject& parent, GameObject& pool)> leave;
    Events expected;
  };
  const Case cases[] = {
      {"moved away", [](GameObject& car, GameObject&, GameObject&) { car.transform().SetPosition({20, 0}); },
       {"Zone exit Car", "Car exit Zone"}},
      {"collider disabled", [](GameObject& car, GameObject&, GameObject&) { car.GetComponent<BoxCollider2D>()->SetEnabled(false); },
       {"Zone exit Car", "Car exit Zone"}},
      {"object deactivated", [](GameObject& car, GameObject&, GameObject&) { car.SetActive(false); }, {"Zone exit Car"}},
      {"parent deactivated", [](GameObject&, GameObject& parent, GameObject&) { parent.SetActive(false); }, {"Zone exit Car"}},
      {"destroyed", [](GameObject& car, GameObject&, GameObject&) { GameObject::Destroy(&car); }, {"Zone exit Car"}},
      {"re-parented under an inactive object",
       [](GameObject& car, GameObject&, GameObject& pool) { car.transform().SetParent(&pool.transform()); },
       {"Zone exit Car"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& zone = Box("Zone", {0, 0}, {4, 4}, true);
    GameObject& parent = GameObject::Create("Parent");
    GameObject& pool = GameObject::Create("Pool");
    pool.SetActive(false);
    GameObject& car = Box("Car", {0, 0}, {1, 1});
    car.transform().SetParent(&parent.transform());
    StepFrame();
    ASSERT_EQ(Take(), (Events{"Zone enter Car", "Car enter Zone"}));
    c.leave(car, parent, pool);
    StepFrames(3);
    EXPECT_EQ(Take(), c.expected);
    EXPECT_EQ(ContactWorld::Instance().ContactCount(), 0u);
    GameObject::Destroy(&zone);
    GameObject::Destroy(&parent);
    GameObject::Destroy(&pool);
    StepFrame();
    Take();
  }
}

TEST_F(ContactWorldTest, CollidersOfOneObjectNeverTouchEachOtherButEachTouchesOthers) {
  GameObject& car = Box("Car", {0, 0}, {2, 1});
  car.AddComponent<BoxCollider2D>().SetIsTrigger(true);  // the front sensor, overlapping the body
  StepFrames(2);
  EXPECT_EQ(Take(), Events{});
  Box("Zone", {0, 0}, {4, 4}, true);
  StepFrame();
  // One contact per collider of the car, as a car with two colliders passes a zone twice.
  EXPECT_EQ(Take(), (Events{"Car enter Zone", "Zone enter Car", "Car enter Zone", "Zone enter Car"}));
}

TEST_F(ContactWorldTest, ABodyHearsItsChildCollidersAndNeverMeetsItself) {
  // A car as the templates build it: the body box on the root, the front sensor on a child.
  GameObject& car = Box("Car", {0, 0}, {2, 1});
  car.AddComponent<Rigidbody2D>();
  GameObject& sensor = GameObject::Create("FrontSensor", &car.transform());
  sensor.transform().SetLocalPosition({1.35f, 0, 0});
  auto& sensorBox = sensor.AddComponent<BoxCollider2D>();
  sensorBox.SetSize({1, 0.6f});
  sensorBox.SetIsTrigger(true);
  StepFrame();
  EXPECT_EQ(Take(), Events{});  // body and sensor overlap, but they are one car

  Box("Ahead", {2.5f, 0}, {2, 1});  // only the sensor reaches it
  StepFrames(2);
  // The sensor has no listener of its own: its car hears for it.
  EXPECT_EQ(Take(), (Events{"Car enter Ahead", "Ahead enter FrontSensor", "Car stay Ahead", "Ahead stay FrontSensor"}));
  EXPECT_EQ(sensorBox.AttachedRigidbody(), car.GetComponent<Rigidbody2D>());
  sensor.SetActive(false);
  EXPECT_EQ(Take(), (Events{"Car exit Ahead", "Ahead exit FrontSensor"}));
}

TEST_F(ContactWorldTest, CallbacksGoOutInEnableOrderWithExitsFirst) {
  Box("ZoneB", {10, 0}, {2, 2}, true);
  GameObject& car = Box("Car", {-10, 0}, {1, 1});
  Box("Sensor", {-10.2f, 0.4f}, {0.2f, 0.2f}, true);
  Box("ZoneA", {-10, 0}, {2, 2}, true);  // enabled last, but the first a sweep along x meets
  StepFrame();
  EXPECT_EQ(Take(), (Events{"Car enter Sensor", "Sensor enter Car", "Car enter ZoneA", "ZoneA enter Car",
                            "Sensor enter ZoneA", "ZoneA enter Sensor"}));
  // Zone A left and zone B entered in one frame: the leave is heard first, although the
  // contact with B was enabled earlier.
  car.transform().SetPosition({10, 0});
  StepFrame();
  EXPECT_EQ(Take(), (Events{"Car exit Sensor", "Sensor exit Car", "Car exit ZoneA", "ZoneA exit Car",
                            "ZoneB enter Car", "Car enter ZoneB", "Sensor stay ZoneA", "ZoneA stay Sensor"}));
}

TEST_F(ContactWorldTest, TemplateCopyIsAColliderOfItsOwn) {
  Box("Zone", {0, 0}, {4, 4}, true);
  GameObject& original = Box("Car", {0, 0}, {1, 1});
  StepFrame();
  Take();
  GameObject& copy = GameObject::Instantiate(original);
  EXPECT_NE(copy.GetComponent<BoxCollider2D>()->ColliderId(), original.GetComponent<BoxCollider2D>()->ColliderId());
  EXPECT_EQ(ContactWorld::Instance().ColliderCount(), 3u);
  StepFrame();
  EXPECT_EQ(Take(), (Events{"Zone enter Car(Clone)", "Car(Clone) enter Zone", "Car collision Car(Clone)",
                            "Car(Clone) collision Car", "Zone stay Car", "Car stay Zone"}));
  original.SetActive(false);
  EXPECT_EQ(Take(), (Events{"Zone exit Car"}));
  EXPECT_EQ(ContactWorld::Instance().ColliderCount(), 2u);
}

// ---- callbacks that change the world under the dispatch ----------------------

TEST_F(ContactWorldTest, DestroyingTheOtherInsideEnterIsSafe) {
  GameObject& zone = Box("Zone", {0, 0}, {10, 2}, true);
  Box("Car1", {-3, 0}, {1, 1});
  Box("Car2", {0, 0}, {1, 1});
  Box("Car3", {3, 0}, {1, 1});
  zone.GetComponent<ContactLog>()->react = [](const std::string& hook, const Collider2D& other) {
    if (hook == "enter" && other.gameObject().Name() == "Car1") {
      GameObject::DestroyImmediate(GameObject::Find("Car2"));
      GameObject::Destroy(GameObject::Find("Car3"));
    }
  };
  StepFrame();
  // Car2 is gone before its turn; Car3 is marked, so its own side stays silent, and it
  // leaves when the frame ends.
  EXPECT_EQ(Take(), (Events{"Zone enter Car1", "Car1 enter Zone", "Zone enter Car3", "Zone exit Car3"}));
  StepFrame();
  EXPECT_EQ(Take(), (Events{"Zone stay Car1", "Car1 stay Zone"}));
  EXPECT_EQ(ContactWorld::Instance().ColliderCount(), 2u);
}

TEST_F(ContactWorldTest, DestroyingTheOtherAtOnceStopsTellingAboutIt) {
  struct Case {
    const char* hook;  // the callback in which the first listener destroys the car
    Events expected;
  };
  // Only the listener that heard the arrival hears the departure; the second is told
  // nothing about a car that no longer exists, nor about the newcomer in its slot.
  const Case cases[] = {{"enter", {"Zone enter Car", "Zone exit Car"}}, {"exit", {"Zone exit Car"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hook);
    GameObject& zone = Box("Zone", {0, 0}, {4, 4}, true);
    Listen(zone);
    GameObject& car = Box("Car", {0, 0}, {1, 1});
    std::string when = c.hook;
    zone.GetComponent<ContactLog>()->react = [this, when](const std::string& hook, const Collider2D& other) {
      if (hook != when) return;
      GameObject::DestroyImmediate(&other.gameObject());
      Box("Newcomer", {50, 0}, {1, 1});  // takes the freed slot
    };
    if (when == "exit") {
      StepFrame();
      Take();
      car.transform().SetPosition({20, 0});
    }
    StepFrame();
    EXPECT_EQ(Take(), c.expected);
    EXPECT_EQ(ContactWorld::Instance().ColliderCount(), 2u);
    GameObject::Destroy(&zone);
    GameObject::Destroy(GameObject::Find("Newcomer"));
    StepFrame();
  }
}

TEST_F(ContactWorldTest, DisablingTheOtherInsideStayEndsTheContactOnce) {
  GameObject& zone = Box("Zone", {0, 0}, {4, 4}, true);
  Listen(zone);  // a second listener on the zone must not hear a stay after the exit
  GameObject& car = Box("Car", {0, 0}, {1, 1});
  StepFrame();
  Take();
  std::vector<ContactLog*> logs;
  zone.GetComponents(logs);
  logs[0]->react = [&](const std::string& hook, const Collider2D&) {
    if (hook == "stay") car.GetComponent<BoxCollider2D>()->SetEnabled(false);
  };
  StepFrame();
  EXPECT_EQ(Take(), (Events{"Zone stay Car", "Zone exit Car", "Zone exit Car", "Car exit Zone"}));
  StepFrame();
  EXPECT_EQ(Take(), Events{});
}

TEST_F(ContactWorldTest, DeactivatingItselfInsideEnterSilencesTheRest) {
  GameObject& coin = Circle("Coin", {0, 0}, 0.5f, true);
  Box("Car", {0, 0}, {1, 1});
  Box("Zone", {0, 0}, {4, 4}, true);
  coin.GetComponent<ContactLog>()->react = [&](const std::string& hook, const Collider2D&) {
    if (hook == "enter") coin.SetActive(false);  // collected by the first car: back to the pool
  };
  StepFrame();
  // The car never heard the coin arrive, so it is not told that it left either.
  EXPECT_EQ(Take(), (Events{"Coin enter Car", "Car enter Zone", "Zone enter Car"}));
}

}  // namespace
}  // namespace jk::testing
