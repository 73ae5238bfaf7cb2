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
}

void WebView::Show(bool, Edge, float) { _shown = true; }
void WebView::Hide(bool, Edge, float) { _shown = false; }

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
}

void WebView::OnDestroy() { _texture.reset(); }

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

}  // namespace jk
