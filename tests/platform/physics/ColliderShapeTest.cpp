// World shapes of colliders: rotation, scale, offset and the box / circle cases.
#include <gtest/gtest.h>

#include "platform/physics/ContactTestSupport.h"

namespace jk::testing {
namespace {

// Plain data for one collider. The helpers below take a copy and return it changed, so they nest,
// as in Rotated(Offset(BoxAt({0, 0}), {2, 0}), 90).
struct ShapeSetup {
  bool circle = false;
  Vector2 position;
  float rotation = 0;
  Vector2 scale{1, 1};
  Vector2 size{1, 1};  // box size, or (radius, unused) for a circle
  Vector2 offset;
};

// The braces fill ShapeSetup by position, so a reordering of its fields must be followed here and
// in CircleAt.
ShapeSetup BoxAt(Vector2 p, Vector2 size = {1, 1}) { return {false, p, 0, {1, 1}, size, {}}; }
ShapeSetup CircleAt(Vector2 p, float r) { return {true, p, 0, {1, 1}, {r, 0}, {}}; }
ShapeSetup Rotated(ShapeSetup s, float degrees) { s.rotation = degrees; return s; }
ShapeSetup Scaled(ShapeSetup s, Vector2 scale) { s.scale = scale; return s; }
ShapeSetup Offset(ShapeSetup s, Vector2 offset) { s.offset = offset; return s; }

class ColliderShapeTest : public ContactFixture {
 protected:
  Collider2D& Make(const std::string& name, const ShapeSetup& s) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetPosition(s.position);
    g.transform().SetLocalRotation(s.rotation);
    g.transform().SetLocalScale({s.scale.x, s.scale.y, 1});
    Collider2D* c;
    if (s.circle) {
      auto& circle = g.AddComponent<CircleCollider2D>();
      circle.SetRadius(s.size.x);
      c = &circle;
    } else {
      auto& box = g.AddComponent<BoxCollider2D>();
      box.SetSize(s.size);
      c = &box;
    }
    c->SetOffset(s.offset);
    // Both sides of a pair are triggers, so an overlap logs one enter entry for each, the 2 that
    // the test expects.
    c->SetIsTrigger(true);
    Listen(g);
    return *c;
  }
};

TEST_F(ColliderShapeTest, OverlapFollowsTheWorldShape) {
  struct Case {
    const char* name;
    // A box of side 2 turned by 45 degrees has a half diagonal of 1.414. Centred at (2.2, 2.2) it
    // starts at 0.786 on x and y, inside the other box's reach of 1, so those axes show no gap.
    // Along the diagonal the centres are 3.111 apart, and 3.111 - 1.414 - 1 leaves 0.697 free. At
    // (1.6, 1.6) the same sum is -0.151, an overlap.
    ShapeSetup a, b;
    // Touching is not overlapping: unit boxes at x 0 and 1 share the edge at 0.5 and must give
    // false.
    bool overlaps;
  };
  // The unit box has its corner at (0.5, 0.5), 0.99 from a circle at (1.2, 1.2): radius 0.9 misses
  // it and 1.0 reaches it. A circle scaled by {1, 3} uses the 3 in every direction, so radius 0.5
  // becomes 1.5 and passes the box edge at 1.3 sideways as well.
  const Case cases[] = {
      {"thin box, not turned, misses what lies above it", BoxAt({0, 0}, {4, 0.5f}), BoxAt({0, 1.5f}), false},
      {"thin box turned 90 degrees reaches above", Rotated(BoxAt({0, 0}, {4, 0.5f}), 90), BoxAt({0, 1.5f}), true},
      {"thin box turned 90 degrees no longer reaches sideways", Rotated(BoxAt({0, 0}, {4, 0.5f}), 90),
       BoxAt({1.5f, 0}), false},
      {"boxes sharing an edge only touch", BoxAt({0, 0}), BoxAt({1, 0}), false},
      {"turned box past a corner, which only its own axes show", BoxAt({0, 0}, {2, 2}),
       Rotated(BoxAt({2.2f, 2.2f}, {2, 2}), 45), false},
      {"turned box over a corner", BoxAt({0, 0}, {2, 2}), Rotated(BoxAt({1.6f, 1.6f}, {2, 2}), 45), true},
      {"circle inside the box's bounds but past its corner", BoxAt({0, 0}), CircleAt({1.2f, 1.2f}, 0.9f), false},
      {"circle reaching the box's corner", BoxAt({0, 0}), CircleAt({1.2f, 1.2f}, 1.0f), true},
      {"circle beside a box edge", BoxAt({0, 0}, {2, 2}), CircleAt({1.2f, 0}, 0.3f), true},
      {"circle near the corner of a box, which turning takes away", Rotated(BoxAt({0, 0}, {2, 2}), 45),
       CircleAt({0.9f, 0.9f}, 0.2f), false},
      {"circle well inside a box", BoxAt({0, 0}, {4, 4}), CircleAt({0.5f, 0.5f}, 0.1f), true},
      {"circles apart", CircleAt({0, 0}, 1), CircleAt({2.1f, 0}, 1), false},
      {"circles overlapping", CircleAt({0, 0}, 1), CircleAt({1.9f, 0}, 1), true},
      {"box stretched along x", Scaled(BoxAt({0, 0}), {3, 1}), BoxAt({1.8f, 0}), true},
      {"box stretched along y does not reach along x", Scaled(BoxAt({0, 0}), {1, 3}), BoxAt({1.8f, 0}), false},
      {"box mirrored by a negative scale", Scaled(BoxAt({0, 0}), {-3, 1}), BoxAt({1.8f, 0}), true},
      {"circle radius grows with the larger scale axis", Scaled(CircleAt({0, 0}, 0.5f), {1, 3}), BoxAt({0, 1.8f}),
       true},
      {"circle radius grows the same way sideways", Scaled(CircleAt({0, 0}, 0.5f), {1, 3}), BoxAt({1.8f, 0}), true},
      {"offset turns with the object", Rotated(Offset(BoxAt({0, 0}), {2, 0}), 90), BoxAt({0, 2}), true},
      {"offset turned away", Rotated(Offset(BoxAt({0, 0}), {2, 0}), 90), BoxAt({2, 0}), false},
      {"offset grows with the scale", Scaled(Offset(CircleAt({0, 0}, 0.25f), {1, 0}), {3, 3}), BoxAt({3, 0}, {0.2f, 0.2f}),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Collider2D& a = Make("A", c.a);
    Collider2D& b = Make("B", c.b);
    // Asked before any frame step, since Overlaps works from the current shapes; the answer must
    // not depend on which collider asks.
    EXPECT_EQ(a.Overlaps(b), c.overlaps);
    EXPECT_EQ(b.Overlaps(a), c.overlaps);
    StepFrame();
    // The world agrees with the geometry, and both objects hear it.
    EXPECT_EQ(ContactWorld::Instance().IsTouching(a, b), c.overlaps);
    EXPECT_EQ(Take().size(), c.overlaps ? 2u : 0u);
    // Destroy only marks the objects and the frame step removes them. The Take after it throws
    // away anything logged on the way out, which would spoil the next case's count.
    GameObject::Destroy(&a.gameObject());
    GameObject::Destroy(&b.gameObject());
    StepFrame();
    Take();
  }
}

TEST_F(ColliderShapeTest, ChildShapeFollowsParentTurnAndScale) {
  GameObject& parent = GameObject::Create("Parent");
  parent.transform().SetLocalRotation(90);
  parent.transform().SetLocalScale({2, 2, 1});
  GameObject& child = GameObject::Create("Child", &parent.transform());
  child.transform().SetLocalPosition({1, 0, 0});  // world (0, 2)
  auto& box = child.AddComponent<BoxCollider2D>();
  box.SetSize({2, 0.5f});  // world 4 along y, 1 along x
  WorldShape s = box.GetWorldShape();
  EXPECT_NEAR(s.center.x, 0, 1e-5f);
  EXPECT_NEAR(s.center.y, 2, 1e-5f);
  Rect r = s.Bounds();
  EXPECT_NEAR(r.width, 1, 1e-4f);
  EXPECT_NEAR(r.height, 4, 1e-4f);
  // The box covers x -0.5 to 0.5 and y 0 to 4, so the first point lies just inside its far end and
  // the second just past its side.
  EXPECT_TRUE(box.OverlapPoint({0, 3.9f}));
  EXPECT_FALSE(box.OverlapPoint({0.6f, 2}));
}

}  // namespace
}  // namespace jk::testing
