// Component lifecycle, activation, template copies and destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

namespace jk {
namespace {

// One log shared by all recorders, so the tests can compare the order of hooks as well as their
// number.
std::vector<std::string> g_events;

// Logs each hook as its tag plus the hook's name. The tag is copied along with the component, so a
// copy logs under the template's tag unless it is changed.
class Recorder : public ComponentOf<Recorder> {
 public:
  std::string tag = "r";
  std::vector<int> values;  // editor-set list: a copy must get its own
  GameObject* target = nullptr;

 protected:
  void Awake() override { g_events.push_back(tag + ".Awake"); }
  void OnEnable() override { g_events.push_back(tag + ".OnEnable"); }
  void Start() override { g_events.push_back(tag + ".Start"); }
  void Update() override { g_events.push_back(tag + ".Update"); }
  void OnDisable() override { g_events.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
  void OnApplicationPause(bool p) override { g_events.push_back(tag + (p ? ".Pause" : ".Resume")); }
  // A copied target still points at the template's object; the map swaps it for the matching
  // object in the copy.
  void OnCloned(const CloneMap& map) override { target = map.Remap(target); }
};

class LifecycleTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Cleared after the base set-up, so each test starts from an empty log.
    g_events.clear();
  }
};

TEST_F(LifecycleTest, HooksRunInEngineOrder) {
  GameObject& g = GameObject::Create("A");
  g.AddComponent<Recorder>();
  EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  StepFrames(2);
  EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
  g_events.clear();
  Engine::Instance().SetPaused(true);
  StepFrame();  // a paused app runs no frame
  Engine::Instance().SetPaused(false);
  // Destruction is deferred: the log is unchanged right after this call, and the next frame still
  // runs Update before OnDisable and OnDestroy.
  GameObject::Destroy(&g);
  EXPECT_EQ(g_events, (std::vector<std::string>{"r.Pause", "r.Resume"}));
  StepFrame();
  EXPECT_EQ(g_events, (std::vector<std::string>{"r.Pause", "r.Resume", "r.Update", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
  GameObject& parent = GameObject::Create("Parent");
  // The parent is switched off before the child gets its component. The child's own flag stays on,
  // but it is inactive in the hierarchy, and that alone must hold Awake back.
  parent.SetActive(false);
  GameObject& child = GameObject::Create("Child", &parent.transform());
  child.AddComponent<Recorder>();
  StepFrame();
  EXPECT_TRUE(g_events.empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
  parent.SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  // Off and on again before any frame has run, so Start is still pending and has to come after the
  // second OnEnable.
  parent.SetActive(false);
  parent.SetActive(true);
  StepFrame();
  // Awake and Start run once; enable and disable follow every change.
  EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable", "r.Start",
                                                "r.Update"}));
}

TEST_F(LifecycleTest, TemplateCopyOwnsItsStateAndRemapsReferences) {
  GameObject& tmpl = GameObject::Create("Car");
  // An inactive template keeps its own Recorder from waking, so whatever reaches the log comes
  // from the copy.
  tmpl.SetActive(false);
  GameObject& wheel = GameObject::Create("Wheel", &tmpl.transform());
  auto& rec = tmpl.AddComponent<Recorder>();
  rec.tag = "tmpl";
  rec.values = {1, 2};
  rec.target = &wheel;

  std::string name = "Pool Car (3)";
  GameObject& copy = GameObject::Instantiate(tmpl, nullptr, &name);
  copy.SetActive(true);
  auto* c = copy.GetComponent<Recorder>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(copy.Name(), "Pool Car (3)");
  EXPECT_EQ(c->values, (std::vector<int>{1, 2}));
  c->values.push_back(3);
  EXPECT_EQ(rec.values.size(), 2u);             // the template is untouched
  ASSERT_NE(c->target, nullptr);
  EXPECT_EQ(c->target->Name(), "Wheel");
  EXPECT_NE(c->target, &wheel);                 // points into the copy, not the template
  EXPECT_EQ(c->target->transform().Parent(), &copy.transform());
  EXPECT_FALSE(tmpl.ActiveSelf());
  EXPECT_EQ(g_events, (std::vector<std::string>{"tmpl.Awake", "tmpl.OnEnable"}));  // only the copy woke
}

TEST_F(LifecycleTest, StaleHandleResolvesToNull) {
  GameObject& g = GameObject::Create("Gone");
  auto& rec = g.AddComponent<Recorder>();
  Ref<GameObject> ref(&g);
  Ref<Recorder> comp(&rec);
  EXPECT_TRUE(ref);
  GameObject::Destroy(&g);
  EXPECT_FALSE(ref);  // marked objects are already gone for handles
  StepFrame();
  // The component's handle is checked only after the frame in which its object is really
  // destroyed.
  EXPECT_FALSE(comp);
  GameObject& reuse = GameObject::Create("New");  // may reuse the slot; the generation differs
  EXPECT_FALSE(ref);
  EXPECT_EQ(Ref<GameObject>(&reuse).Get(), &reuse);
}

// The first one to wake takes the instance; a later one marks its own object for destruction and
// leaves the instance alone. OnDestroy compares before clearing, so the end of a duplicate does
// not wipe out the survivor.
struct Singleton : ComponentOf<Singleton> {
  static inline Singleton* instance = nullptr;
  void Awake() override {
    if (instance) { GameObject::Destroy(&gameObject()); return; }
    instance = this;
  }
  void OnDestroy() override { if (instance == this) instance = nullptr; }
};

TEST_F(LifecycleTest, DuplicateDestroyingItselfInAwakeGetsNoEnable) {
  GameObject& a = GameObject::Create("A");
  a.AddComponent<Singleton>();
  GameObject& b = GameObject::Create("B");
  b.AddComponent<Singleton>();
  // B was already marked by the Singleton's Awake, so a component added now must get neither Awake
  // nor OnEnable.
  b.AddComponent<Recorder>();
  EXPECT_TRUE(g_events.empty());
  StepFrame();
  EXPECT_EQ(Singleton::instance, a.GetComponent<Singleton>());
  EXPECT_EQ(GameObject::Find("B"), nullptr);
  // The instance is static and would otherwise still point at this test's object when another test
  // runs.
  Singleton::instance = nullptr;
}

TEST_F(LifecycleTest, ReparentKeepsWorldOrLocalValues) {
  GameObject& p = GameObject::Create("P");
  p.transform().SetPosition({10, 0, 0});
  p.transform().SetLocalRotation(90);
  p.transform().SetLocalScale({2, 2, 1});
  GameObject& c = GameObject::Create("C");
  c.transform().SetPosition({10, 4, 0});
  // Keeping world values means solving for local ones: the offset from P is (0, 4), turned back by
  // 90 degrees it is (4, 0), and divided by the scale of 2 it is (2, 0).
  c.transform().SetParent(&p.transform(), true);
  EXPECT_NEAR(c.transform().Position().x, 10, 1e-4);
  EXPECT_NEAR(c.transform().Position().y, 4, 1e-4);
  EXPECT_NEAR(c.transform().LocalPosition().x, 2, 1e-4);  // 4 up is 2 local units along the turned x
  EXPECT_NEAR(c.transform().LocalPosition().y, 0, 1e-4);
  EXPECT_NEAR(c.transform().Rotation(), 0, 1e-4);

  GameObject& d = GameObject::Create("D");
  d.transform().SetLocalPosition({1, 0, 0});
  // Keeping local values lets the world position move: (1, 0) scaled by 2 is (2, 0), turned by 90
  // degrees is (0, 2), and added to P's (10, 0) gives (10, 2).
  d.transform().SetParent(&p.transform(), false);
  EXPECT_NEAR(d.transform().Position().x, 10, 1e-4);
  EXPECT_NEAR(d.transform().Position().y, 2, 1e-4);
  EXPECT_EQ(p.transform().ChildCount(), 2);
  // C was attached first, so D has to move ahead of it; C must still be found by name afterwards.
  d.transform().SetAsFirstSibling();
  EXPECT_EQ(p.transform().GetChild(0), &d.transform());
  EXPECT_EQ(p.transform().Find("C"), &c.transform());
}

}  // namespace
}  // namespace jk
