// Scene loading, camera conversions, random ranges and settings.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace jk {
namespace {

class SceneTest : public testing::EngineFixture {};

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  int built = 0;
  SceneManager::Instance().Register("Next", [&](Scene&) {
    ++built;
    GameObject::Create("In Next");
  });
  GameObject& keeper = GameObject::Create("Keeper");
  // Takes the object out of the fate of the current scene, so it should outlive the switch while
  // its neighbour created next does not.
  GameObject::DontDestroyOnLoad(keeper);
  GameObject::Create("Dies With Scene");

  AsyncOperation* op = SceneManager::Instance().LoadSceneAsync("Next");
  ASSERT_NE(op, nullptr);
  // Must be set before any frame runs, or the load could finish and switch scenes by itself.
  op->SetAllowSceneActivation(false);
  StepFrames(5);
  // The builder has run exactly once, although the old scene is still active and the new objects
  // cannot be found yet.
  EXPECT_EQ(built, 1);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(SceneManager::Instance().ActiveScene()->Name(), "Test");
  EXPECT_EQ(GameObject::Find("In Next"), nullptr);  // built, not yet woken

  op->SetAllowSceneActivation(true);
  StepFrame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(SceneManager::Instance().ActiveScene()->Name(), "Next");
  EXPECT_NE(GameObject::Find("In Next"), nullptr);
  EXPECT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_EQ(GameObject::Find("Dies With Scene"), nullptr);
  // The level clock restarts in the very frame that switches scenes.
  EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.0, 1e-9);
  // A name that was never registered gives no operation at all, so callers have to check for null.
  EXPECT_EQ(SceneManager::Instance().LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(SceneTest, ScreenWorldViewportRoundTrips) {
  GameObject& g = GameObject::Create("Main Camera");
  g.transform().SetPosition({3, -2, -10});
  Camera& cam = g.AddComponent<Camera>();
  cam.SetOrthographicSize(16);
  ASSERT_EQ(Camera::Main(), &cam);
  EXPECT_EQ(Screen::Width(), 540);
  EXPECT_EQ(Screen::Height(), 960);
  struct Case { Vector3 world; };
  // The view is 16 high and 16 * 540 / 960 = 9 wide on each side of the camera at (3, -2). The
  // points are therefore its centre, its top left corner, its bottom right corner and one place
  // inside.
  for (Vector3 w : {Vector3{3, -2, 0}, Vector3{-6, 14, 0}, Vector3{12, -18, 0}, Vector3{0.25f, 0.5f, 0}}) {
    Vector3 s = cam.WorldToScreenPoint(w);
    Vector3 back = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, w.x, 1e-4);
    EXPECT_NEAR(back.y, w.y, 1e-4);
    Vector3 v = cam.WorldToViewportPoint(w);
    Vector3 wv = cam.ViewportToWorldPoint(v);
    EXPECT_NEAR(wv.x, w.x, 1e-4);
    EXPECT_NEAR(wv.y, w.y, 1e-4);
  }
  Vector3 centre = cam.WorldToScreenPoint({3, -2, 0});
  EXPECT_NEAR(centre.x, 270, 1e-3);
  EXPECT_NEAR(centre.y, 480, 1e-3);
  Vector3 top = cam.ScreenToWorldPoint({0, 960, 0});  // bottom-left origin: y = height is the top edge
  EXPECT_NEAR(top.y, -2 + 16, 1e-4);
  // Screen x = 0 is the left edge: 3 - 9 = -6.
  EXPECT_NEAR(top.x, 3 - 16 * 540.0f / 960.0f, 1e-4);
}

TEST(RandomTest, RangesFollowTheirEnds) {
  Random::InitState(7);
  bool sawLow = false, sawHigh = false;
  // With three possible values, 20000 draws make missing either end practically impossible.
  for (int i = 0; i < 20000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);  // the upper end is excluded
    sawLow |= v == 0;
    sawHigh |= v == 2;
    float f = Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty or reversed integer range gives back its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_FLOAT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
  Random::InitState(7);
  uint32_t a = Random::NextUInt();
  Random::InitState(7);
  EXPECT_EQ(Random::NextUInt(), a);  // a seed replays
}

TEST(SettingsTest, OverridesMustNameAKnownKeyOfTheRightType) {
  Settings::Clear();
  std::string error;
  // The loaded data decides which keys exist and what type each has; the overrides below are
  // checked against it.
  ASSERT_TRUE(Settings::LoadJson(nlohmann::json::parse(R"({"WorldController": {"_gameStartAnimationTime": 2.0,
      "_count": 3, "_on": true, "_name": "x"}})"), "test", &error)) << error;
  struct Case { const char* set; bool ok; };
  // The text must parse as the type the key already holds: 4.5 does not fit the integer 3, nor
  // "maybe" a boolean. An unknown group, an unknown key or a missing equals sign is refused too.
  for (Case c : {Case{"WorldController._gameStartAnimationTime=0.5", true}, Case{"WorldController._count=4", true},
                 Case{"WorldController._on=false", true}, Case{"WorldController._name=DebugBuild", true},
                 Case{"WorldController._missing=1", false}, Case{"Nobody._gameStartAnimationTime=1", false},
                 Case{"WorldController._count=4.5", false}, Case{"WorldController._on=maybe", false},
                 Case{"WorldController._gameStartAnimationTime=fast", false}, Case{"noequals", false}}) {
    EXPECT_EQ(Settings::ApplyOverride(c.set, &error), c.ok) << c.set;
  }
  EXPECT_FLOAT_EQ(Settings::GetFloat("WorldController", "_gameStartAnimationTime", 0), 0.5f);
  // An override survives the data being read again, as when a scene is rebuilt.
  ASSERT_TRUE(Settings::LoadJson(nlohmann::json::parse(R"({"WorldController": {"_gameStartAnimationTime": 2.0}})"),
                                 "test", &error));
  EXPECT_FLOAT_EQ(Settings::GetFloat("WorldController", "_gameStartAnimationTime", 0), 0.5f);
  // The second load has no _name at all, so this value can only come from the override.
  EXPECT_EQ(Settings::GetString("WorldController", "_name", ""), "DebugBuild");
  Color c;
  EXPECT_TRUE(ParseHexColor("#FF000080", &c));
  // With eight digits the last pair is alpha: hex 80 is 128, about 0.502 of 255.
  EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6);
  EXPECT_FALSE(ParseHexColor("#GG0000", &c));
  Settings::Clear();
}

}  // namespace
}  // namespace jk

namespace jk {
namespace {

// A singleton that keeps itself across scene loads from Awake, as the game's controllers do.
struct Keeper : ComponentOf<Keeper> {
  // Static, so it counts across all instances and has to be zeroed before a test uses it.
  static inline int woken = 0;
  void Awake() override {
    ++woken;
    GameObject::DontDestroyOnLoad(gameObject());
  }
};

// Each Keeper leaves the scene's roots while the scene is still waking them. A walk by index over
// the live list would skip neighbours: once Keeper 0 is gone, Keeper 1 sits at index 0 while the
// walk goes on to 1. Four wakes show that none was missed.
TEST_F(SceneTest, RootsMovingAwayWhileTheSceneWakesDoNotHideTheirNeighbours) {
  Keeper::woken = 0;
  SceneManager::Instance().Register("Keepers", [](Scene&) {
    for (int i = 0; i < 4; ++i) GameObject::Create("Keeper " + std::to_string(i)).AddComponent<Keeper>();
    GameObject::Create("Plain");
  });
  SceneManager::Instance().LoadScene("Keepers");
  // The new scene is looked at only after a frame, which gives the load its chance to take effect.
  StepFrame();
  EXPECT_EQ(Keeper::woken, 4);
  for (int i = 0; i < 4; ++i) EXPECT_NE(GameObject::Find("Keeper " + std::to_string(i)), nullptr) << i;
  EXPECT_NE(GameObject::Find("Plain"), nullptr);
}

}  // namespace
}  // namespace jk
