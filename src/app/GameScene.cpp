#include "app/GameScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdPanel.h"
#include "ads/PrivacyPanel.h"
#include "app/PauseOnInterruption.h"
#include "game/Civilian.h"
#include "game/CrashCamera.h"
#include "game/CrossingEdges.h"
#include "game/FairnessController.h"
#include "game/GameController.h"
#include "game/InputController.h"
#include "game/LoadSceneController.h"
#include "game/PoolController.h"
#include "game/TutorialZones.h"
#include "game/Vehicle.h"
#include "game/VehicleAsset.h"
#include "game/WorldController.h"
#include "platform/core/GameObject.h"
#include "debug/Debug.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "audio/AssetController.h"
#include "audio/AudioController.h"
#include "progress/MissionController.h"
#include "progress/ShopItemAsset.h"
#include "progress/SaveGameController.h"
#include "ui/HudDump.h"
#include "ui/MissionPanel.h"
#include "game/SaveSeam.h"
#include "debug/DebugTools.h"
#include "ui/Screens.h"
#include "ui/UIController.h"
#include "ui/animation/UIButtonAndroidNativeAnimation.h"
#include "ui/animation/UITextMiscAnimateAndPool.h"

namespace jk {

namespace {

using Json = nlohmann::json;
using Pool = PoolController::PoolType;

// World art is drawn at 32 SVG px per unit, rasterised at the density the screen shows it at
// (in sixteenths, at most twice, which holds a phone's 2,000 lines), so a picture keeps no more
// pixels than the screen has and is copied without scaling.
constexpr float kMaxArtScale = 2.0f;

// Draw order, back to front.
// A pedestrian spans kPedestrian to kPedestrian + 5 (rims, feet, legs, body, head); a knocked-down
// one lies over the cars that hit it.
enum Order : int {
  kGround = 0, kCoin = 2, kPedestrian = 3, kMarker = 9, kCar = 10, kDamage = 11, kCasualty = 12, kHint = 20
};

const Json& SceneValue(const char* group, const char* key) {
  static const Json kNull;
  const Json* j = Settings::Find(group, key);
  return j ? *j : kNull;
}

// Null-safe reads: a template group may leave out whole members.
const Json& Sub(const Json& j, const char* key) {
  static const Json kNull;
  if (!j.is_object()) return kNull;
  auto it = j.find(key);
  return it == j.end() ? kNull : *it;
}
std::string Str(const Json& j, const char* key, const std::string& fallback = {}) {
  const Json& v = Sub(j, key);
  return v.is_string() ? v.get<std::string>() : fallback;
}
float Num(const Json& j, const char* key, float fallback) {
  const Json& v = Sub(j, key);
  return v.is_number() ? v.get<float>() : fallback;
}

Vector2 Vec2(const Json& j, Vector2 fallback) {
  if (j.is_array() && j.size() >= 2 && j[0].is_number() && j[1].is_number()) return {j[0].get<float>(), j[1].get<float>()};
  return fallback;
}

Vector3 Vec3(const Json& j, Vector3 fallback) {
  if (j.is_array() && j.size() >= 3) return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  if (j.is_array() && j.size() == 2) return {j[0].get<float>(), j[1].get<float>(), 0};
  return fallback;
}

Sprite* Art(const std::string& path) {
  if (path.empty()) return nullptr;
  const Json& cam = SceneValue("Scene", "Camera");
  float unitsTall = 2 * std::max(1.0f, Num(cam, "OrthographicHalfHeight", 16.0f));
  return AssetLibrary::Instance().GetScreenSprite(path, 32.0f, unitsTall, kMaxArtScale);
}

SpriteRenderer& AddSprite(GameObject& g, const std::string& path, Vector2 size, int order) {
  auto& sr = g.AddComponent<SpriteRenderer>();
  sr.SetSprite(Art(path));
  if (size.x > 0) sr.SetSize(size);
  sr.SetSortingOrder(order);
  return sr;
}

GameObject& Child(const char* name, GameObject& parent, Vector2 localPosition = {}) {
  GameObject& g = GameObject::Create(name, &parent.transform());
  g.transform().SetLocalPosition({localPosition.x, localPosition.y, 0});
  return g;
}

template <class T> void ZoneObjects(const char* group, const char* name, GameObject& world) {
  const Json& zones = SceneValue("Scene", group);
  if (!zones.is_array()) return;
  int i = 0;
  for (const Json& z : zones) {
    std::string n = std::string(name) + " (" + std::to_string(i++) + ")";
    GameObject& g = GameObject::Create(n, &world.transform());
    g.transform().SetLocalPosition(Vec3(Sub(z, "LocalPosition"), {}));
    auto& box = g.AddComponent<BoxCollider2D>();
    box.SetSize(Vec2(Sub(z, "Size"), {1, 1}));
    box.SetIsTrigger(true);
    g.AddComponent<T>();
  }
}

// A car: body and solid collider on the root, then in hierarchy order the damage overlay,
// the exhaust, the front sensor and the tutorial marker carrying both hints, so the hints
// stay out of sight on an ordinary car whatever its timers say.
GameObject& CarTemplate(const char* name, Transform& parent) {
  const Json& t = SceneValue("Templates", name);
  GameObject& car = GameObject::Create(name, &parent);
  Vector2 bodySize = Vec2(Sub(t, "BodySize"), {1.7f, 0.9f});
  Vector2 artSize = {1.75f, 0.94f};
  if (std::string(name) == "Truck") artSize = {2.81f, 1.0f};
  auto& body = AddSprite(car, "", artSize, kCar);
  auto& collider = car.AddComponent<BoxCollider2D>();
  collider.SetSize(bodySize);

  GameObject& damage = Child("Damage", car);
  AddSprite(damage, Str(t, "DamageOverlay"), artSize, kDamage).SetColor({1, 1, 1, 0});

  const Json& exhaust = Sub(t, "Exhaust");
  GameObject& smoke = Child("Exhaust", car, Vec2(Sub(exhaust, "LocalPosition"), {-0.95f, 0}));
  if (exhaust.is_object()) {
    auto& ps = smoke.AddComponent<ParticleSystem>();
    ps.SetSprite(Art(Str(exhaust, "Sprite")));
    ps.SetEmissionRate(Num(exhaust, "Rate", 14));
    ps.SetStartLifetime(Num(exhaust, "Lifetime", 0.6f));
    Vector2 sizes = Vec2(Sub(exhaust, "StartSize"), {0.25f, 0.45f});
    ps.SetStartSize(sizes.x);
    ps.SetSizeOverLifetime(1, sizes.y / sizes.x);
    ps.SetStartSpeed(Num(exhaust, "Speed", 0.6f));
    ps.SetSpreadAngle(25);
    ps.SetMaxParticles(16);
    ps.SetSortingOrder(kCar - 1);
    ps.SetPlayOnStart(true);
  }

  // A crash throws sparks and a puff of smoke off the front, over both cars.
  GameObject& impact = Child("Impact", car, {artSize.x / 2 - 0.1f, 0});
  auto burst = [&](GameObject& g, const char* sprite, int count, float lifetime, float speed, float size, Color from,
                   Color to) {
    auto& ps = g.AddComponent<ParticleSystem>();
    ps.SetSprite(Art(sprite));
    ps.SetEmissionRate(0);
    ps.SetLooping(false);
    ps.SetBurstCount(count);
    ps.SetMaxParticles(count);
    ps.SetStartLifetime(lifetime);
    ps.SetStartSpeed(speed);
    ps.SetStartSize(size);
    ps.SetSizeOverLifetime(1, 0.35f);
    ps.SetSpreadAngle(360);
    ps.SetEvenSpread(true);
    ps.SetStartColor(from);
    ps.SetColorOverLifetime({1, 1, 1, 1}, to);
    ps.SetSortingOrder(kCasualty + 1);
  };
  burst(impact, "art/world/impact_spark.svg", 16, 0.5f, 4.5f, 1.1f, {1, 0.9f, 0.45f, 1}, {1, 0.5f, 0.1f, 0});
  burst(Child("ImpactSmoke", impact), "art/world/exhaust_puff.svg", 8, 1.0f, 1.4f, 1.8f, {0.92f, 0.92f, 0.9f, 0.9f},
        {0.7f, 0.7f, 0.7f, 0});

  const Json& sensorData = Sub(t, "FrontSensor");
  GameObject& sensor = Child(Str(sensorData, "ChildObject", "FrontSensor").c_str(), car);
  auto& sensorBox = sensor.AddComponent<BoxCollider2D>();
  sensorBox.SetOffset(Vec2(Sub(sensorData, "Offset"), {1.35f, 0}));
  sensorBox.SetSize(Vec2(Sub(sensorData, "Size"), {1, 0.6f}));
  sensorBox.SetIsTrigger(true);
  sensor.AddComponent<VehicleFrontSensor>();

  GameObject& marker = Child("TutorialMarker", car);
  auto& markerSprite = AddSprite(marker, Str(t, "TutorialMarker"), {2.5f, 2.5f}, kMarker);
  const Json& tap = Sub(t, "TapHint");
  GameObject& tapHint = Child("TutorialTapGameObjectParent", marker, Vec2(Sub(tap, "LocalPosition"), {0.5f, 0.6f}));
  AddSprite(Child("TapHint", tapHint), Str(tap, "Sprite"), Vec2(Sub(tap, "Size"), {2, 2}), kHint);
  const Json& swipe = Sub(t, "SwipeHint");
  GameObject& swipeHint = Child("TutorialSwipeGameObjectParent", marker, Vec2(Sub(swipe, "LocalPosition"), {2.2f, 0}));
  AddSprite(Child("SwipeHint", swipeHint), Str(swipe, "Sprite"), Vec2(Sub(swipe, "Size"), {3, 2}), kHint);
  marker.SetActive(false);

  auto& v = car.AddComponent<Vehicle>();
  v._vehicleSpriteRenderer = &body;
  v._smokeGameObject = &smoke;
  v._impactGameObject = &impact;
  v._tutorialSpriteRenderer = &markerSprite;
  v._tutorialTapGameObjectParent = &tapHint;
  v._tutorialSwipeGameObjectParent = &swipeHint;
  return car;
}

GameObject& CivilianTemplate(Transform& parent) {
  const Json& t = SceneValue("Templates", "Civilian");
  GameObject& g = GameObject::Create("Civilian", &parent);
  Vector2 size = Vec2(Sub(t, "Size"), {1, 1});
  auto& collider = g.AddComponent<CircleCollider2D>();
  collider.SetRadius(Num(t, "ColliderRadius", 0.25f));
  auto part = [&](const char* name, const char* key, int order) -> SpriteRenderer& {
    return AddSprite(Child(name, g), Str(t, key), size, order);
  };
  auto& idle = part("IdlePose", "IdlePose", kPedestrian + 4);
  auto& feet = part("Feet", "Feet", kPedestrian + 1);
  auto& legs = part("Legs", "Legs", kPedestrian + 2);
  auto& torso = part("Torso", "Torso", kPedestrian + 4);
  auto& dead = part("DeadBody", "DeadBody", kCasualty);
  // The outfit tints the body; a light rim, a shadow and an untinted head keep every outfit
  // readable on the asphalt. They ride on the tinted parts, so they show and hide with them.
  for (SpriteRenderer* body : {&idle, &torso}) {
    AddSprite(Child("Rim", body->gameObject()), Str(t, "Rim"), size, kPedestrian + 3);
    AddSprite(Child("Head", body->gameObject()), Str(t, "Head"), size, kPedestrian + 5);
  }
  AddSprite(Child("Rim", legs.gameObject()), Str(t, "LegsRim"), size, kPedestrian);
  for (SpriteRenderer* walking : {&feet, &legs, &torso}) walking->gameObject().SetActive(false);
  dead.SetColor({1, 1, 1, 0});
  GameObject& hint = Child("TutorialParentGameObject", g);
  AddSprite(Child("Hint", hint, {0.9f, 0}), Str(t, "TutorialHint"), {2, 2}, kHint);
  hint.SetActive(false);

  auto& c = g.AddComponent<Civilian>();
  c._civilianSpeed = Settings::GetFloat("Civilian", "_civilianSpeed", c._civilianSpeed);
  c._animationSpeed = Settings::GetFloat("Civilian", "_animationSpeed", c._animationSpeed);
  c._idlePose = &idle;
  c._torso = &torso;
  c._legs = &legs;
  c._feet = &feet;
  c._deadBody = &dead;
  c._tutorialParentGameObject = &hint;
  return g;
}

GameObject& CoinTemplate(Transform& parent) {
  const Json& t = SceneValue("Templates", "CarCoin");
  GameObject& g = GameObject::Create("CarCoin", &parent);
  AddSprite(g, Str(t, "Sprite"), Vec2(Sub(t, "Size"), {1, 1}), kCoin);
  auto& collider = g.AddComponent<CircleCollider2D>();
  collider.SetRadius(Num(t, "ColliderRadius", 0.35f));
  collider.SetIsTrigger(true);
  GameObject& hint = Child("TutorialGameObject", g);
  AddSprite(Child("Hint", hint, {0.9f, 0}), Str(t, "TutorialHint"), {2, 2}, kHint);
  hint.SetActive(false);
  g.AddComponent<CoinMovement>()._tutorialGameObject = &hint;
  return g;
}

bool PoolTypeByName(const std::string& name, Pool* out) {
  for (int i = 0; i < 7; ++i)
    if (name == PoolController::Name(static_cast<Pool>(i))) {
      *out = static_cast<Pool>(i);
      return true;
    }
  return false;
}

// A line of text across the canvas at a height (0 bottom, 1 top), hidden until the round shows
// it. A dark copy a little below and to the right keeps it legible over road and grass alike.
GameObject& Message(const char* name, Transform* parent, const std::string& text, float height, float size,
                    Color color) {
  GameObject& g = GameObject::Create(name, parent);
  auto& rt = g.AddComponent<RectTransform>();
  rt.SetAnchors({0, height}, {1, height});
  rt.SetSizeDelta({-20, size * 2});
  rt.SetAnchoredPosition({0, 0});
  auto line = [&](const char* part, Vector2 offset, Color c) {
    GameObject& l = GameObject::Create(part, &g.transform());
    auto& lrt = l.AddComponent<RectTransform>();
    lrt.SetAnchors({0, 0}, {1, 1});
    lrt.SetSizeDelta({0, 0});
    lrt.SetAnchoredPosition(offset);
    auto& t = l.AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetAlignment(TextAnchor::MiddleCenter);
    t.SetFontStyle(Text::FontStyle::Bold);
    t.SetColor(c);
    t.SetRaycastTarget(false);
    return &t;
  };
  Text* shadow = line("Shadow", {size * 0.06f, -size * 0.08f}, {0.12f, 0.14f, 0.16f, 0.55f});
  shadow->ShareRasterOf(line("Label", {0, 0}, color));
  g.SetActive(false);
  return g;
}

// Until the in-game HUD exists, the score container shows the bare number.
class ScoreLabel : public ComponentOf<ScoreLabel> {
 protected:
  void Update() override {
    int score = Save::Data().Score;
    if (score == _shown) return;
    _shown = score;
    std::string text = GameController::NumberToStringCommaNumber(score);
    _texts.clear();
    gameObject().GetComponentsInChildren<Text>(_texts, true);
    for (Text* t : _texts) t->SetText(text);
  }

 private:
  int _shown = -1;
  std::vector<Text*> _texts;
};

}  // namespace

void BuildGameScene(Scene&) {
  // First, so that its log file is awake before anything else logs. Publish builds keep the
  // file and lose the overlay.
  std::string build = Settings::GetString("GameController", "_buildType", "DebugBuild");
  GameObject& debugTools = BuildDebugTools(build != "PublishBuild");
  std::string error;
  if (!VehicleAsset::Instance().Load(AssetLibrary::Instance().Root(), &error)) Debug::LogError(error);
  // The skins' pictures show at about twice their art size on the shop's pages.
  if (!ShopItemAsset::LoadFile(AssetLibrary::Instance().PathOf("data/shop_item_asset.json"), 4, &ShopItemAsset::Instance(),
                               &error))
    Debug::LogError(error);

  // Camera: portrait, framing the crossing.
  const Json& cam = SceneValue("Scene", "Camera");
  GameObject& camera = GameObject::Create("MainCamera");
  camera.transform().SetPosition(Vec3(Sub(cam, "Position"), {-50, 0, -10}));
  auto& c = camera.AddComponent<Camera>();
  c.SetOrthographicSize(Num(cam, "OrthographicHalfHeight", 16.0f));
  if (cam.contains("BackgroundColor")) {
    Color bg;
    if (ParseHexColor(cam["BackgroundColor"].get<std::string>(), &bg)) c.SetBackgroundColor(bg);
  }
  // The mission line and the banner take the bottom of the screen; the crossing is framed so
  // that the road a player must watch lies above them.
  camera.AddComponent<CrashCamera>()._bottomShare = Num(cam, "HudBottomShare", 0.0f);

  // Controllers. The crossing is the app's last scene, so they stay with it rather than
  // moving to the persistent scene.
  GameObject& gameController = GameObject::Create("GameController");
  auto& gc = gameController.AddComponent<GameController>();
  gc._multiTouchEnabled = Settings::GetBool("GameController", "_multiTouchEnabled", true);
  std::string fps = Settings::GetString("GameController", "_targetFrameRate", "SixtyFramesPerSecond");
  gc._targetFrameRate = fps == "Uncapped" ? GameController::TargetFrameRateType::Uncapped
                        : fps == "ThirtyFramesPerSecond" ? GameController::TargetFrameRateType::ThirtyFramesPerSecond
                                                         : GameController::TargetFrameRateType::SixtyFramesPerSecond;
  gc._currencyName = Settings::GetString("GameController", "_currencyName", "");
  gc._currencyColor = Settings::GetColor("GameController", "_currencyColor", Color::White());
  gc._rewardColor = Settings::GetColor("GameController", "_rewardColor", Color::White());
  gc._warningColor = Settings::GetColor("GameController", "_warningColor", Color::White());
  gc._currencyRewardVideoAdRewardAmount = Settings::GetInt("GameController", "_currencyRewardVideoAdRewardAmount", 20);
  gc._appleID = Settings::GetInt("GameController", "_appleID", 0);
  gc._androidURL = Settings::GetString("GameController", "_androidURL", "");
  gc._iOSURL = Settings::GetString("GameController", "_iOSURL", "");
  gc._debugControllerGameObject = &debugTools;
  gc.SetDefaultIcon(AssetLibrary::Instance().GetSprite(
      Settings::GetString("GameController", "_defaultIconSprite", "brand/game_icon.svg"), 0.25f, 1));
  gc._buildType = build == "PublishBuild" ? GameController::BuildType::PublishBuild
                  : build == "QABuild"    ? GameController::BuildType::QABuild
                                          : GameController::BuildType::DebugBuild;

  // Tests and players without a network can fix the device's answer.
  std::string reach = Settings::GetString("Network", "_reachability", "Device");
  if (reach == "Offline") Application::SetInternetReachability(NetworkReachability::NotReachable);
  else if (reach == "Online") Application::SetInternetReachability(NetworkReachability::ViaLocalAreaNetwork);
  else Application::ClearInternetReachabilityOverride();

  GameObject::Create("PauseOnInterruption").AddComponent<PauseOnInterruption>();

  GameObject& inputObject = GameObject::Create("InputController");
  auto& input = inputObject.AddComponent<InputController>();
  input._mainCamera = &c;
  input._flickMinDistance = Settings::GetFloat("InputController", "_flickMinDistance", 0.4f);
  input._maxTapDistance = Settings::GetFloat("InputController", "_maxTapDistance", 2.5f);

  GameObject& fairnessObject = GameObject::Create("FairnessController");
  auto& fairness = fairnessObject.AddComponent<FairnessController>();
  fairness._targetScore = Settings::GetInt("FairnessController", "_targetScore", 0);
  fairness._maximumFairnessModifier = Settings::GetFloat("FairnessController", "_maximumFairnessModifier", 0.2f);
  fairness._maximumConsecutiveGames = Settings::GetInt("FairnessController", "_maximumConsecutiveGames", 7);
  fairness._delta = Settings::GetFloat("FairnessController", "_delta", 0.001f);

  // The round controller and the crossing laid out around it.
  GameObject& worldObject = GameObject::Create("WorldController");
  worldObject.transform().SetPosition(Vec3(SceneValue("Scene", "WorldControllerPosition"), {-50, 0, 0}));
  const Json& crossing = SceneValue("Scene", "Crossing");
  GameObject& ground = GameObject::Create("Crossing", &worldObject.transform());
  ground.transform().SetLocalPosition(Vec3(Sub(crossing, "LocalPosition"), {}));
  AddSprite(ground, Str(crossing, "Sprite", "art/world/crossing.svg"),
            Vec2(Sub(crossing, "Size"), {24, 40}), kGround);
  // The town at its sides, each strip under the one nearer the crossing.
  auto& edges = ground.AddComponent<CrossingEdges>();
  edges._load = [](const std::string& path) { return Art(path); };
  if (const Json& strips = Sub(crossing, "Edges"); strips.is_array()) {
    for (const Json& e : strips) {
      GameObject& strip = Child("CrossingEdge", ground, Vec2(Sub(e, "LocalPosition"), {}));
      Vector2 size = Vec2(Sub(e, "Size"), {4, 40});
      auto& sr = AddSprite(strip, "", size, kGround - 1 - static_cast<int>(std::fabs(strip.transform().LocalPosition().x)));
      edges.AddStrip(sr, Str(e, "Sprite"));
    }
  }
  ZoneObjects<AddScore>("ScoringZones", "ScoringZone", worldObject);
  ZoneObjects<ReturnVehicleToPool>("ReturnZones", "ReturnZone", worldObject);
  ZoneObjects<NextTutorialPhase>("PhaseZones", "PhaseZone", worldObject);

  // The round's messages on a portrait canvas.
  const Json& canvasData = SceneValue("Scene", "Canvas");
  GameObject& messages = GameObject::Create("GameCanvas");
  auto& canvas = messages.AddComponent<Canvas>();
  auto& scaler = messages.AddComponent<CanvasScaler>();
  scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution(Vec2(Sub(canvasData, "ReferenceResolution"), {320, 480}));
  scaler.SetMatchWidthOrHeight(0.5f);
  canvas.SetWorldCamera(&c);
  auto text = [](const char* key, const char* fallback) { return Settings::GetString("Texts", key, fallback); };
  const Color ink{1, 1, 1, 1}, gold{1, 0.87f, 0.29f, 1};
  auto& world = worldObject.AddComponent<WorldController>();
  world._gameStartAnimationTime = Settings::GetFloat("WorldController", "_gameStartAnimationTime", 0.5f);
  world._gameContinueAnimationTime = Settings::GetFloat("WorldController", "_gameContinueAnimationTime", 1);
  world._gameOverAnimationTime = Settings::GetFloat("WorldController", "_gameOverAnimationTime", 1);
  world._civilianRespawnTimerMinRange = Settings::GetFloat("WorldController", "_civilianRespawnTimerMinRange", 3.5f);
  world._civilianRespawnTimerMaxRange = Settings::GetFloat("WorldController", "_civilianRespawnTimerMaxRange", 4.75f);
  GameObject& score = Message("ScoreContainerGameObject", &messages.transform(), "0", 0.93f, 34, ink);
  // The score sits over the lane markings: a dark rim keeps white digits readable on white paint.
  Transform* scoreLabel = score.transform().Find("Label");
  for (Vector2 d : {Vector2{1, 1}, Vector2{-1, 1}, Vector2{1, -1}, Vector2{-1, -1}}) {
    GameObject& rim = GameObject::Create("Outline", &score.transform());
    auto& rt = rim.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition(d * 1.6f);
    auto& t = rim.AddComponent<Text>();
    t.SetText("0");
    t.SetFontSize(34);
    t.SetAlignment(TextAnchor::MiddleCenter);
    t.SetFontStyle(Text::FontStyle::Bold);
    t.SetColor({0.12f, 0.14f, 0.16f, 0.85f});
    t.SetRaycastTarget(false);
    if (scoreLabel) t.ShareRasterOf(scoreLabel->gameObject().GetComponent<Text>());
    rim.transform().SetAsFirstSibling();
  }
  score.AddComponent<ScoreLabel>();
  world._scoreContainerGameObject = &score;
  world._tutorialTextGameObject = &Message("TutorialTextGameObject", &messages.transform(),
                                           text("TutorialText", "Tap the car to stop it!"), 0.8f, 20, ink);
  world._tutorialCoinGameObject = &Message("TutorialCoinGameObject", &messages.transform(),
                                           text("TutorialCoinText", "Cars collect coins!"), 0.8f, 20, gold);
  world._tutorialPreventCarsTextGameObject =
      &Message("TutorialPreventCarsTextGameObject", &messages.transform(),
               text("TutorialPreventCarsText", "Keep the cars from crashing!"), 0.8f, 20, ink);
  world._tutorialReadyGameObject = &Message("TutorialReadyGameObject", &messages.transform(),
                                            text("TutorialReady", "Ready"), 0.62f, 44, gold);
  world._tutorialGoGameObject = &Message("TutorialGoGameObject", &messages.transform(),
                                         text("TutorialGo", "Go!"), 0.62f, 52, gold);
  for (GameObject* pulsing : {world._tutorialTextGameObject, world._tutorialCoinGameObject,
                              world._tutorialPreventCarsTextGameObject}) {
    auto& pulse = pulsing->AddComponent<ScaleTutorialText>();
    pulse._scaleTimerMax = Settings::GetFloat("ScaleTutorialText", "_scaleTimerMax", 1.1f);
  }

  // Templates stay inactive; the pools copy them.
  GameObject& templates = GameObject::Create("Templates");
  templates.SetActive(false);
  GameObject* byName[7] = {};
  GameObject& floating = GameObject::Create("FloatingText", &templates.transform());
  {
    const Json& t = SceneValue("Templates", "FloatingText");
    auto& rt = floating.AddComponent<RectTransform>();
    rt.SetSizeDelta({200, 40});
    auto& label = floating.AddComponent<Text>();
    label.SetFontSize(Num(t, "FontSize", 18));
    Color color = Color::White();
    ParseHexColor(Str(t, "Color", "#FFFFFFFF"), &color);
    label.SetColor(color);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetFontStyle(Text::FontStyle::Bold);
    label.SetRaycastTarget(false);
    floating.AddComponent<UITextMiscAnimateAndPool>();
  }
  byName[static_cast<int>(Pool::Text)] = &floating;
  GameObject& rewardCoin = GameObject::Create("RewardCoin", &templates.transform());
  MissionPanel::DressRewardCoin(rewardCoin);  // the coins that fly on the missions screen
  byName[static_cast<int>(Pool::Coin)] = &rewardCoin;
  byName[static_cast<int>(Pool::Car)] = &CarTemplate("Car", templates.transform());
  byName[static_cast<int>(Pool::Truck)] = &CarTemplate("Truck", templates.transform());
  byName[static_cast<int>(Pool::Police)] = &CarTemplate("Police", templates.transform());
  byName[static_cast<int>(Pool::Civilian)] = &CivilianTemplate(templates.transform());
  byName[static_cast<int>(Pool::CarCoin)] = &CoinTemplate(templates.transform());

  GameObject& poolObject = GameObject::Create("PoolController");
  auto& pools = poolObject.AddComponent<PoolController>();
  pools._uiCanvasRectTransform = &RectTransform::Of(messages);
  const Json& dict = SceneValue("PoolController", "_poolDictionary");
  if (dict.is_object()) {
    for (auto& [name, entry] : dict.items()) {
      Pool type;
      if (!PoolTypeByName(name, &type)) continue;
      PoolController::PoolData data;
      std::string templateName = Str(entry, "TemplateObject");
      for (GameObject* t : byName)
        if (t && t->Name() == templateName) data.TemplateObject = t;
      data.Amount = Num(entry, "Amount", 1);
      data.CanGrow = entry.value("CanGrow", true);
      pools._poolDictionary[type] = data;
    }
  }

  // The catalogue registry before the sound that reads it.
  GameObject::Create("AssetController").AddComponent<AssetController>().SetShopItemAsset(&ShopItemAsset::Instance());
  GameObject::Create("AudioController").AddComponent<AudioController>();
  GameObject::Create("MissionController").AddComponent<MissionController>().ReadSettings();

  BuildScreens();
  RegisterHudDump();

  // After the screen manager: the gate starts once the manager has set out its screens, and
  // sets up the ads it finds.
  BuildAdController();
  BuildAnalyticsControllers();
  BuildPrivacyGate(&c);

  // The save record moves itself to the persistent scene as it wakes, and a root that moves
  // while the scene activates makes the engine skip the root after it; so it goes last.
  // It still wakes before any component starts, which is when the record is first read.
  GameObject::Create("SaveGameController").AddComponent<SaveGameController>();

  // Every button the player sees answers a touch with a ripple; the developer overlay's do not.
  for (Transform* root : SceneManager::Instance().CreationScene().Roots())
    if (&root->gameObject() != &debugTools) UIButtonAndroidNativeAnimation::AddToEveryButton(*root);
}

void BuildBootScene(Scene& scene) {
  GameObject& camera = GameObject::Create("MainCamera");
  camera.transform().SetPosition({0, 0, -10});
  auto& c = camera.AddComponent<Camera>();
  c.SetOrthographicSize(16);
  c.SetBackgroundColor(Settings::GetColor("Scene", "BackgroundColor", Color{1, 0.973f, 0.925f, 1}));

  GameObject& logo = GameObject::Create("VestrelLogoImage");
  std::string path = Settings::GetString("LoadSceneController", "_vestrelLogoImage", "brand/vestrel_logo.svg");
  auto& sr = logo.AddComponent<SpriteRenderer>();
  sr.SetSprite(AssetLibrary::Instance().GetSprite(path, 1.5f, 32.0f));
  sr.SetSize({15, 12});  // 240 x 192 canvas units on the 320-wide portrait canvas, in world units
  scene.OnUnload([path] { AssetLibrary::Instance().Release(path); });  // the logo is never shown again

  GameObject& boot = GameObject::Create("LoadSceneController");
  auto& loader = boot.AddComponent<LoadSceneController>();
  loader._vestrelLogoImage = &sr;
  loader._nextScene = Settings::GetString("Scene", "NextScene", "Game");
  loader._minimumLogoSeconds = Settings::GetFloat("Scene", "MinimumLogoSeconds", 4.1f);
}

void RegisterGameScenes() {
  SceneManager::Instance().Register("Game", BuildGameScene);
  SceneManager::Instance().Register("Boot", BuildBootScene);
}

}  // namespace jk
