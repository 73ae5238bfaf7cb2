#include "platform/services/WebView.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/services/HtmlPage.h"
#include "platform/ui/RectTransform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The banner as an iframe over the canvas. Sandboxed without scripts, and its own policy
// lets in only inline styles and data:, https: or this machine's pictures, so the page can
// neither run code nor reach the device's files; links open in a new tab outside the
// sandbox. It is laid out at the rectangle's own size in canvas units and scaled to fit.
EM_JS(void, jk_web_view_place, (const char* document_, float left, float top, float width, float height,
                                float cssWidth, float cssHeight), {
  var f = document.getElementById("jk-web-view");
  if (!f) {
    f = document.createElement("iframe");
    f.id = "jk-web-view";
    f.setAttribute("sandbox", "allow-popups allow-popups-to-escape-sandbox");
    f.setAttribute("scrolling", "no");
    f.style.cssText = "position:fixed;border:0;margin:0;padding:0;overflow:hidden;transform-origin:0 0;z-index:5;";
    document.body.appendChild(f);
  }
  if (document_) f.srcdoc = UTF8ToString(document_);
  f.style.left = left + "px";
  f.style.top = top + "px";
  f.style.width = cssWidth + "px";
  f.style.height = cssHeight + "px";
  f.style.transform = "scale(" + (width / cssWidth) + "," + (height / cssHeight) + ")";
  f.style.display = "block";
});
EM_JS(void, jk_web_view_hide, (), {
  var f = document.getElementById("jk-web-view");
  if (f) f.style.display = "none";
});
#endif

namespace jk {

namespace {
// A native web view floats above everything the engine draws.
constexpr int kWebViewDrawOrder = 5000;
}  // namespace


WebView::WebView() = default;
WebView::WebView(const WebView& other)
    : ComponentOf<WebView>(other), _reference(other._reference), _options(other._options),
      _overviewMode(other._overviewMode) {}
WebView::~WebView() = default;


void WebView::LoadHTMLString(const std::string& html, const std::string& baseUrl) {
  if (!baseUrl.empty() && baseUrl.rfind("https://", 0) != 0)
    Log::Warning("WebView: base address ignored (only https is followed).");
  _page = std::make_unique<HtmlPage>(html);
  _texture.reset();
  _html = html;
  ++_pageSerial;
}

void WebView::Show(bool, Edge, float) { _shown = true; }
void WebView::Hide(bool, Edge, float) {
  _shown = false;
  HideInBrowser();
}

bool WebView::Visible() const { return _shown && _page && IsActiveAndEnabled(); }

int WebView::PagesDrawn() const { return _page ? _page->Paints() : 0; }

void WebView::OnEnable() {
  Renderer* r = Engine::Instance().GetRenderer();
  if (r && !_pass) _pass = r->AddOverlayPass(kWebViewDrawOrder, [this](Renderer& rr) { Draw(rr); });
}

void WebView::OnDisable() {
  Renderer* r = Engine::Instance().GetRenderer();
  if (r && _pass) r->RemoveOverlayPass(_pass);
  _pass = 0;
  _pressed = false;
  HideInBrowser();
}

void WebView::OnDestroy() {
  _texture.reset();
  HideInBrowser();
}

void WebView::Update() {
  if (!_page) return;
  _page->Poll();
  if (!Visible() || !_reference) return;
  // A tap that starts and ends on the page follows its link; the page takes no drags.
  for (const Touch& t : Input::Touches()) {
    bool inside = _reference->ContainsScreenPoint(t.position);
    if (t.phase == TouchPhase::Began) _pressed = inside;
    if (t.phase == TouchPhase::Ended) {
      if (_pressed && inside) Tap(t.position);
      _pressed = false;
    }
    if (t.phase == TouchPhase::Canceled) _pressed = false;
  }
}

bool WebView::Tap(Vector2 screen) {
  if (!Visible() || !_reference) return false;
  Vector2 local;
  if (!_reference->ScreenPointToLocalPoint(screen, &local)) return false;
  Rect r = _reference->GetRect();
  if (r.width <= 0 || r.height <= 0) return false;
  // Page pixels run from the top-left; the rectangle's local space from its bottom-left.
  int x = static_cast<int>(local.x - r.x), y = static_cast<int>(r.yMax() - local.y);
  std::string link = _page->LinkAt(x, y);
  if (link.empty()) return true;
  if (!_options.openLinksExternally) return true;  // an in-page browser is not offered
  Application::OpenURL(link);
  return true;
}

void WebView::Draw(Renderer& renderer) {
  if (!Visible() || !_reference) return;
#ifdef __EMSCRIPTEN__
  PlaceInBrowser(renderer);
  return;
#endif
  Rect local = _reference->GetRect();
  Rect screen = _reference->ScreenBounds();
  if (local.width < 1 || local.height < 1 || screen.width < 1 || screen.height < 1) return;
  int cssW = static_cast<int>(std::lround(local.width)), cssH = static_cast<int>(std::lround(local.height));
  float scale = screen.width / static_cast<float>(cssW);
  if (_page->Paint(cssW, cssH, scale) || !_texture) {
    if (SDL_Surface* picture = _page->Picture()) _texture = Texture::FromSurface(picture, "web view");
  }
  if (!_texture) return;
  float top = static_cast<float>(renderer.ScreenHeight()) - screen.yMax();
  renderer.DrawTexture(_texture.get(),
                       {0, 0, static_cast<float>(_texture->Width()), static_cast<float>(_texture->Height())},
                       {screen.x, top, screen.width, screen.height});
}

// Game-screen pixels to the page's CSS pixels: the window maps to the screen by a scale and
// an offset, so two points recover both.
void WebView::PlaceInBrowser([[maybe_unused]] Renderer& renderer) {
#ifdef __EMSCRIPTEN__
  float ox, oy, ux, uy;
  renderer.WindowPointToScreen(0, 0, &ox, &oy);
  renderer.WindowPointToScreen(1, 1, &ux, &uy);
  float k = ux - ox;
  Rect local = _reference->GetRect();
  Rect screen = _reference->ScreenBounds();
  if (k <= 0 || local.width < 1 || local.height < 1) return;
  float top = static_cast<float>(renderer.ScreenHeight()) - screen.yMax();
  // The page's policy goes first, where the browser reads it before anything it guards.
  static const std::string kPolicy =
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
      "img-src data: https: http://127.0.0.1:* http://localhost:*; font-src data: https:\"><base target=\"_blank\">";
  // The element is touched only when its page or place changes, not every frame.
  Rect place{(screen.x - ox) / k, (top - oy) / k, screen.width / k, screen.height / k};
  bool fresh = _placedSerial != _pageSerial;
  if (!fresh && _placedShown && place.x == _placed.x && place.y == _placed.y && place.width == _placed.width &&
      place.height == _placed.height)
    return;
  std::string document;
  if (fresh) document = kPolicy + _html;
  jk_web_view_place(document.empty() ? nullptr : document.c_str(), place.x, place.y, place.width, place.height,
                    local.width, local.height);
  _placedSerial = _pageSerial;
  _placed = place;
  _placedShown = true;
#endif
}

void WebView::HideInBrowser() {
#ifdef __EMSCRIPTEN__
  if (_placedShown) jk_web_view_hide();
  _placedShown = false;
#endif
}

}  // namespace jk
