// The browser's entry point. The page has already copied the data folder in from IndexedDB
// (see storage.js) before main runs, so the save is there when the game first looks.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/App.h"
#include "app/Options.h"
#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace {
std::string g_text;  // kept alive until the next call: JavaScript copies it out at once

const char* Keep(std::string text) {
  g_text = std::move(text);
  return g_text.c_str();
}

// Game-screen pixels (origin bottom-left) to CSS pixels of the page, where a finger lands.
// The window maps to the screen by a scale and an offset, so two points recover both.
std::string PagePoint(float sx, float syUp) {
  jk::Renderer* r = jk::Engine::Instance().GetRenderer();
  if (!r) return "";
  float ox, oy, ux, uy;
  r->WindowPointToScreen(0, 0, &ox, &oy);
  r->WindowPointToScreen(1, 1, &ux, &uy);
  float k = ux - ox;
  if (k <= 0) return "";
  float sy = static_cast<float>(r->ScreenHeight()) - syUp;
  nlohmann::json j = {{"x", (sx - ox) / k}, {"y", (sy - oy) / k}};
  return j.dump();
}

// The top-most active, interactable widget (button, field, toggle...) of that object name,
// as a finger would find it.
jk::Selectable* FindWidget(jk::Transform& t, const std::string& name) {
  jk::GameObject& g = t.gameObject();
  if (!g.ActiveInHierarchy()) return nullptr;
  const auto& children = t.Children();
  for (size_t i = children.size(); i-- > 0;)  // drawn last is on top
    if (jk::Selectable* w = FindWidget(*children[i], name)) return w;
  if (g.Name() != name) return nullptr;
  jk::Selectable* b = g.GetComponent<jk::Selectable>();
  return b && b->IsInteractable() && g.GetComponent<jk::RectTransform>() ? b : nullptr;
}
}  // namespace

extern "C" {

// window.junctionKeeperDump() reads the same snapshot as the desktop --dump.
EMSCRIPTEN_KEEPALIVE const char* jk_dump_json() {
  return Keep(jk::Dump::Build().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Where on the page to touch a widget or a world point; "" when there is nothing to touch.
// Tests touch there with a real (emulated) finger, so the whole input path is exercised.
EMSCRIPTEN_KEEPALIVE const char* jk_page_point_of_widget(const char* name) {
  for (jk::Canvas* c : jk::Canvas::RootCanvasesTopFirst())
    if (jk::Selectable* b = FindWidget(c->transform(), name)) {
      jk::Rect r = b->gameObject().GetComponent<jk::RectTransform>()->ScreenBounds();
      return Keep(PagePoint(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
    }
  return Keep("");
}

// {x, y, width, height} on the page of the active object of that name's rectangle, or "".
EMSCRIPTEN_KEEPALIVE const char* jk_page_rect_of_object(const char* name) {
  jk::GameObject* g = jk::GameObject::Find(name);
  jk::RectTransform* t = g && g->ActiveInHierarchy() ? g->GetComponent<jk::RectTransform>() : nullptr;
  if (!t) return Keep("");
  jk::Rect r = t->ScreenBounds();
  std::string low = PagePoint(r.x, r.y), high = PagePoint(r.x + r.width, r.y + r.height);
  if (low.empty() || high.empty()) return Keep("");
  auto a = nlohmann::json::parse(low), b = nlohmann::json::parse(high);
  float top = b["y"], left = a["x"];
  nlohmann::json j = {{"x", left}, {"y", top}, {"width", float(b["x"]) - left}, {"height", float(a["y"]) - top}};
  return Keep(j.dump());
}

EMSCRIPTEN_KEEPALIVE const char* jk_page_point_of_world(float x, float y) {
  jk::Camera* cam = jk::Camera::Main();
  if (!cam) return Keep("");
  jk::Vector3 s = cam->WorldToScreenPoint({x, y, 0});
  return Keep(PagePoint(s.x, s.y));
}

// The browser's back navigation is the phone's back key.
EMSCRIPTEN_KEEPALIVE void jk_back() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
  }
}

// The tab hidden or shown again (the page's visibilitychange): for the game, the app sent
// to the background and brought back, as on a phone. Queued, so the next frame sees both
// in order even when the browser ran no frame in between.
EMSCRIPTEN_KEEPALIVE void jk_page_hidden(int hidden) {
  SDL_Event e{};
  e.type = hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&e);
}

}  // extern "C"

int main(int argc, char** argv) {
  jk::AppOptions options;
  std::string error;
  if (!jk::ParseOptions(argc, argv, &options, &error)) {
    std::fprintf(stderr, "junction-keeper: %s\n", error.c_str());
    return 2;
  }
  if (options.dataDir.empty()) options.dataDir = "/data";  // the IndexedDB mount
  if (options.assetsDir.empty()) options.assetsDir = "/assets";  // the packed assets
  options.headless = false;  // the canvas is the window
  return jk::RunApp(options);  // hands the loop to the browser and does not come back
}
