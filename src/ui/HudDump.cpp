/*
 * Registers a callback that looks up the HUD pieces by name, records their rounded edges, and then
 * tests the active tutorial vehicles under the world against the same rectangles, unrounded. The
 * pieces are gathered first because the cars' overlap lists are built from them. With no world or
 * no main camera the car list stays empty, while the rectangles are still written.
 */
#include "ui/HudDump.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/Vehicle.h"
#include "game/WorldController.h"
#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace jk {

namespace {

constexpr const char* kHudNames[] = {"DisplayUIPause",
                                     "CoinContainer",
                                     "ScoreContainerGameObject",
                                     "MissionContainer",
                                     "AdNetworkBanner",
                                     "CustomBannerAdvertisementGameObject",
                                     "NoWifiBannerAdvertisementGameObject"};

// Gives edges, not sizes: x 10.4 with width 20.3 becomes 10 and 31, as the right edge 30.7 is
// rounded on its own.
nlohmann::ordered_json Box(const Rect& r) {
  return {std::lround(r.x), std::lround(r.y), std::lround(r.xMax()), std::lround(r.yMax())};
}

// The comparisons are strict, so boxes that only share an edge, such as 0 to 10 and 10 to 20, do
// not overlap.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The car's body on the screen, in the same pixels as the HUD's rectangles.
bool ScreenBoxOf(const GameObject& car, const Camera& camera, Rect* out) {
  std::vector<Collider2D*> colliders;
  car.GetComponents(colliders);
  const Collider2D* body = nullptr;
  // With several solid colliders the last one found wins; a car with triggers alone has no box and
  // is left out of the list.
  for (const Collider2D* c : colliders)
    if (!c->IsTrigger()) body = c;
  if (!body) return false;
  Rect w = body->Bounds();
  // Two opposite corners are projected, and the minimum and absolute difference then give a
  // positive size whichever way the screen's axes run.
  Vector3 a = camera.WorldToScreenPoint({w.x, w.y, 0});
  Vector3 b = camera.WorldToScreenPoint({w.xMax(), w.yMax(), 0});
  *out = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  return true;
}

}  // namespace

void RegisterHudDump() {
  Dump::RegisterSection("hud", [](nlohmann::ordered_json& out) {
    nlohmann::ordered_json rects = nlohmann::ordered_json::object();
    std::vector<std::pair<const char*, Rect>> shown;
    for (const char* name : kHudNames) {
      GameObject* g = GameObject::Find(name);
      auto* r = g ? g->GetComponent<RectTransform>() : nullptr;
      if (!r) continue;
      Rect box = r->ScreenBounds();
      shown.emplace_back(name, box);
      rects[name] = Box(box);
    }
    nlohmann::ordered_json cars = nlohmann::ordered_json::array();
    WorldController* world = WorldController::Instance();
    const Camera* camera = Camera::Main();
    if (world && camera)
      for (Transform* child : world->transform().Children()) {
        GameObject& g = child->gameObject();
        auto* v = g.GetComponent<Vehicle>();
        Rect box;
        if (!g.ActiveInHierarchy() || !v || !v->TutorialVehicle() || !ScreenBoxOf(g, *camera, &box)) continue;
        nlohmann::ordered_json under = nlohmann::ordered_json::array();
        for (auto& [name, r] : shown)
          if (Overlap(box, r)) under.push_back(name);
        cars.push_back({{"name", g.Name()}, {"screen", Box(box)}, {"under", under}});
      }
    out["hud"] = {{"rects", rects}, {"lessonCars", cars}};
  });
}

}  // namespace jk
