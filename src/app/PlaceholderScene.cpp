/*
 * Registers a "Placeholder" scene: two crossing roads and a few moving blocks, all drawn from one
 * white sprite tinted by colour. Block makes each visible piece, and small components added
 * afterwards bring some of them to life, exercising frame time, routines, trigger contacts and
 * touch input. The components find the renderer on their own object and do not refer to one
 * another; the two shuttles meet through physics messages alone.
 */
#include "app/PlaceholderScene.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace jk {

namespace {

// Renderers are handed this pointer, so the sprite is static and shared by all blocks. Each call
// fills in the fields again.
Sprite* WhiteSprite() {
  static Sprite sprite;
  sprite.texture = Texture::White();
  sprite.rect = {0, 0, 4, 4};
  sprite.pixelsPerUnit = 4;  // one world unit square
  sprite.name = "white";
  return &sprite;
}

// Swings along x; the speed and reach are editor-set.
class Mover : public ComponentOf<Mover> {
 protected:
  // The members' initial values serve as the fallbacks. Block places the object before this
  // component is added, so the origin is the spot the scene chose and the swing is centred on it.
  void Awake() override {
    _speed = Settings::GetFloat("Mover", "_speed", _speed);
    _amplitude = Settings::GetFloat("Mover", "_amplitude", _amplitude);
    _origin = transform().Position();
  }
  void Update() override {
    _phase += Time::DeltaTime() * _speed;
    // Computed from the origin and not added to the last position, so no error builds up. At the
    // defaults x stays within 4 units of the origin and a full swing takes 2 * pi / 1.5, about 4.2
    // seconds.
    transform().SetPosition(_origin + Vector3{std::sin(_phase) * _amplitude, 0, 0});
    // Follows the phase and not its sine, so the block keeps turning one way while it swings: 1.5
    // * 30 = 45 per second at the default speed.
    transform().SetLocalRotation(_phase * 30.0f);
  }

 private:
  float _speed = 1.5f, _amplitude = 4.0f, _phase = 0;
  Vector3 _origin;
};

// Shows that routines wait in game time: flips colour every half second.
class Blinker : public ComponentOf<Blinker> {
 protected:
  void Start() override { StartRoutine(Blink()); }

 private:
  Routine Blink() {
    auto* sr = GetComponent<SpriteRenderer>();
    bool on = false;
    for (;;) {
      // The wait is what hands control back in this endless loop; without it the frame would never
      // finish. It comes first, so the block keeps its starting colour, the same as the "off" one,
      // for a full second.
      co_await WaitSeconds{0.5f};
      on = !on;
      if (sr) sr->SetColor(on ? Color{1.0f, 0.85f, 0.2f, 1} : Color{0.95f, 0.35f, 0.25f, 1});
    }
  }
};

// Two blocks slide towards each other, meet in a trigger and go back.
class Shuttle : public ComponentOf<Shuttle> {
 public:
  float direction = 1;

 protected:
  void Update() override {
    Vector3 p = transform().Position();
    p.x += direction * 2.0f * Time::DeltaTime();
    // The direction is set from the side the block is on, not negated. A block still beyond 6 on
    // the next frame would otherwise flip again and stick at the edge.
    if (std::fabs(p.x) > 6) direction = p.x > 0 ? -1.0f : 1.0f;
    transform().SetPosition(p);
  }
  // Turns this block alone; the pair parts because the other one runs its own handler. Starting 8
  // apart and 1.7 wide, they close 6.3 units at 4 per second and first meet after about 1.6
  // seconds.
  void OnTriggerEnter2D(const Collider2D& other) override {
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->SetColor({0.3f, 0.9f, 0.4f, 1});
    Trace::Event("contact", {{"self", gameObject().Name()}, {"other", other.gameObject().Name()}});
    Log::Info("Placeholder contact: " + gameObject().Name() + " met " + other.gameObject().Name());
    direction = -direction;
  }
  // Restores the blue both shuttles are built with, so green lasts as long as the overlap.
  void OnTriggerExit2D(const Collider2D&) override {
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->SetColor({0.35f, 0.6f, 1.0f, 1});
  }
};

// Follows the first touch, so a click in the window visibly lands where it should.
class TouchMarker : public ComponentOf<TouchMarker> {
 protected:
  void Update() override {
    auto* sr = GetComponent<SpriteRenderer>();
    // With no touch the marker fades but stays where the last one left it.
    if (Input::TouchCount() == 0) {
      if (sr) sr->SetColor({1, 1, 1, 0.25f});
      return;
    }
    const Touch& t = Input::GetTouch(0);
    if (Camera* cam = Camera::Main()) transform().SetPosition(cam->ScreenToWorldPoint({t.position.x, t.position.y, 0}));
    if (sr) sr->SetColor({1, 1, 1, 0.9f});
    // Traced on the first frame of a touch alone, so a held finger does not flood the trace. The
    // values are screen coordinates, not the marker's world position.
    if (t.phase == TouchPhase::Began) Trace::Event("touch", {{"x", t.position.x}, {"y", t.position.y}});
  }
};

// The sprite is one unit square, so size is in world units. Higher orders draw on top: roads 0,
// lane marks 1, moving blocks 5, touch marker 10.
GameObject& Block(const char* name, Vector3 pos, Vector2 size, Color color, int order) {
  GameObject& g = GameObject::Create(name);
  g.transform().SetPosition(pos);
  auto& sr = g.AddComponent<SpriteRenderer>();
  sr.SetSprite(WhiteSprite());
  sr.SetSize(size);
  sr.SetColor(color);
  sr.SetSortingOrder(order);
  return g;
}

}  // namespace

void RegisterPlaceholderScene() {
  SceneManager::Instance().Register("Placeholder", [](Scene&) {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.transform().SetPosition({0, 0, -10});
    auto& camera = cam.AddComponent<Camera>();
    camera.SetOrthographicSize(16);
    camera.SetBackgroundColor({0.33f, 0.55f, 0.30f, 1});  // grass

    Block("Road Vertical", {0, 0, 0}, {8, 40}, {0.36f, 0.37f, 0.40f, 1}, 0);
    Block("Road Horizontal", {0, 0, 0}, {40, 8}, {0.36f, 0.37f, 0.40f, 1}, 0);
    for (int i = -7; i <= 7; ++i) {
      // Leaves the middle of the crossing clear. The remaining marks sit 4 to 14 units out on both
      // sides, twelve to a road.
      if (std::abs(i) <= 1) continue;
      Block("Lane Mark", {0, i * 2.0f, 0}, {0.15f, 1.0f}, {0.95f, 0.95f, 0.9f, 1}, 1);
      Block("Lane Mark", {i * 2.0f, 0, 0}, {1.0f, 0.15f}, {0.95f, 0.95f, 0.9f, 1}, 1);
    }
    GameObject& mover = Block("Mover", {0, 8, 0}, {1.7f, 0.9f}, {0.95f, 0.35f, 0.25f, 1}, 5);
    mover.AddComponent<Mover>();
    mover.AddComponent<Blinker>();

    GameObject& a = Block("Shuttle A", {-4, -1, 0}, {1.7f, 0.9f}, {0.35f, 0.6f, 1.0f, 1}, 5);
    // The collider has the drawn size, so contact comes when the visible edges meet. Shuttle
    // listens for trigger messages, hence the trigger flag on this one.
    a.AddComponent<BoxCollider2D>().SetSize({1.7f, 0.9f});
    a.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    a.AddComponent<Shuttle>().direction = 1;
    GameObject& b = Block("Shuttle B", {4, -1, 0}, {1.7f, 0.9f}, {0.35f, 0.6f, 1.0f, 1}, 5);
    b.AddComponent<BoxCollider2D>().SetSize({1.7f, 0.9f});
    b.AddComponent<Shuttle>().direction = -1;

    GameObject& marker = Block("Touch Marker", {0, -10, 0}, {1.2f, 1.2f}, {1, 1, 1, 0.25f}, 10);
    marker.AddComponent<TouchMarker>();
  });
}

}  // namespace jk
