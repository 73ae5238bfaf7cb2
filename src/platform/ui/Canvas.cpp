/*
 * Keeps a list of enabled canvases and uses it for layout, drawing and touch. Enabling adds a
 * canvas to the list and registers a renderer pass; disabling undoes both. Rebuild fits a root
 * canvas to the screen and records the state it was laid out for, and RebuildIfChanged compares
 * against that record to skip idle frames. Drawing walks the tree forwards and hit testing walks
 * it backwards, so both agree on what is in front. Nested canvases do neither themselves: the
 * outermost enabled one handles their subtree.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace jk {

namespace {
std::vector<Canvas*>& EnabledCanvases() {
  static std::vector<Canvas*> v;
  return v;
}
// The buffer RootCanvasesTopFirst fills and returns. OnDisable erases from it too, so a disabled
// canvas leaves no pointer behind between calls.
std::vector<Canvas*>& TopFirst() {
  static std::vector<Canvas*> v;
  return v;
}
uint64_t g_enableSerial = 0;

// Disjoint rectangles give size zero, never a negative one, because DrawNode reads a negative
// width as "no clip". Spans 0..10 and 20..30 give x0 = 20, x1 = 10 and width 0.
jk::Rect Intersect(const jk::Rect& a, const jk::Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
// Edges that merely touch count as overlapping, so a graphic on the clip's border is still drawn.
bool Overlaps(const jk::Rect& a, const jk::Rect& b) {
  return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}
}  // namespace

Vector2 Canvas::ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }
Vector2 Canvas::LayoutScreenSize() {
  return {static_cast<float>(Screen::LayoutWidth()), static_cast<float>(Screen::Height())};
}

Camera* Canvas::WorldCamera() const { return _camera.Get(); }
void Canvas::SetWorldCamera(Camera* c) { _camera = c; }

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() {
  _enableSerial = ++g_enableSerial;
  _layoutDirty = true;
  EnabledCanvases().push_back(this);
  RegisterPass();
  if (IsRootCanvas()) Rebuild();
}

// Erasing from both lists comes with dropping the pass, whose callback captures this and must not
// outlive the enabled state.
void Canvas::OnDisable() {
  std::erase(EnabledCanvases(), this);
  std::erase(TopFirst(), this);
  UnregisterPass();
  if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->DriveAsCanvasRoot(false, {});
}

void Canvas::RegisterPass() {
  Renderer* r = Engine::Instance().GetRenderer();
  _passId = -1;
  _passRenderer = nullptr;
  if (!r) return;  // unit tests without a renderer lay out and hit-test only
  _passRenderer = r;
  // Nested canvases register as well and test for root at draw time, so a canvas that gains or
  // loses an enabled parent canvas needs no new registration.
  _passId = r->AddOverlayPass(_sortingOrder, [this](Renderer& rr) {
    if (IsRootCanvas()) DrawNow(rr);
  });
}

void Canvas::UnregisterPass() {
  // A pass id means something only to the renderer that issued it, so it is handed back only while
  // that renderer is still the engine's current one.
  if (_passId >= 0 && _passRenderer && _passRenderer == Engine::Instance().GetRenderer())
    _passRenderer->RemoveOverlayPass(_passId);
  _passId = -1;
  _passRenderer = nullptr;
}

void Canvas::SetSortingOrder(int order) {
  if (order == _sortingOrder) return;
  _sortingOrder = order;
  // The order is passed to the renderer at registration, so an active pass has to be registered
  // anew to move.
  if (_passId >= 0) {
    UnregisterPass();
    RegisterPass();
  }
}

void Canvas::SetScaleFactor(float f) {
  // Rebuild divides by this factor, so zero, negative, tiny and NaN values all become 1.
  _scaleFactor = f > 1e-4f ? f : 1.0f;
}

bool Canvas::IsRootCanvas() const {
  for (Transform* p = transform().Parent(); p; p = p->Parent())
    if (auto* c = p->gameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return false;
  return true;
}

// Keeps overwriting root on the way up, so the outermost enabled canvas wins and disabled ones in
// between are passed over.
Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (Transform* p = transform().Parent(); p; p = p->Parent())
    if (auto* c = p->gameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) root = c;
  return root;
}

Vector2 Canvas::Size() const {
  if (auto* rt = gameObject().GetComponent<RectTransform>()) return rt->Size();
  return {};
}

void Canvas::Rebuild() {
  if (!IsRootCanvas()) return;
  Vector2 screen = ScreenSize();
  if (auto* scaler = gameObject().GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
    _scaleFactor = scaler->ComputeScaleFactor(LayoutScreenSize());
  RectTransform& rt = RectTransform::Of(gameObject());
  // The size in canvas units must be set before UiLayout::Run, which works from this rectangle. A
  // 1000 pixel wide screen at factor 2 gives a canvas 500 units wide.
  rt.DriveAsCanvasRoot(true, screen / _scaleFactor);
  // Overlay canvases ignore whatever they hang under: the screen is their world.
  Transform& t = transform();
  t.SetPosition({screen.x * 0.5f, screen.y * 0.5f, t.Position().z});
  Vector3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vector3::One();
  auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
  // Dividing by the parent's scale cancels it: factor 3 under a parent scaled by 2 needs a local
  // scale of 1.5. A parent scale near zero is ignored rather than divided by.
  t.SetLocalScale({div(_scaleFactor, parentScale.x), div(_scaleFactor, parentScale.y), 1});
  t.SetRotation(0);
  UiLayout::Run(rt);
  // Groups and fitters move rectangles through the same setters as everyone else; what the
  // layout itself set is in place, so those marks are spent.
  _layoutDirty = false;
  ++_layoutCount;
  _laidOutScreen = screen;
  _laidOutScale = _scaleFactor;
  // Read after the placement above, so the canvas's own moves do not look like a change to
  // RebuildIfChanged.
  _laidOutVersion = t.Version();
}

void Canvas::RebuildIfChanged() {
  if (!IsRootCanvas()) return;
  if (!_layoutDirty && _laidOutScreen == ScreenSize() && _laidOutVersion == transform().Version()) {
    // The scaler's settings do not mark the canvas dirty, so its factor is computed again and
    // compared with the one last used.
    auto* scaler = gameObject().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->IsActiveAndEnabled() || scaler->ComputeScaleFactor(LayoutScreenSize()) == _laidOutScale)
      return;
  }
  Rebuild();
}

void Canvas::ForceUpdateCanvases() {
  auto& list = EnabledCanvases();
  // Indexing with a fresh size() keeps the loop valid if a rebuild enables another canvas and the
  // vector grows.
  for (size_t i = 0; i < list.size(); ++i) list[i]->Rebuild();
}

void Canvas::UpdateChangedCanvases() {
  auto& list = EnabledCanvases();
  for (size_t i = 0; i < list.size(); ++i) list[i]->RebuildIfChanged();
}

// The result is shared and refilled by each call, so callers should not hold on to it across
// another call or a canvas being enabled or disabled.
const std::vector<Canvas*>& Canvas::RootCanvasesTopFirst() {
  auto& out = TopFirst();
  out.clear();  // capacity stays, so steady frames do not allocate
  for (Canvas* c : EnabledCanvases())
    if (c->IsRootCanvas()) out.push_back(c);
  // Enable serials are unique, so the order is total and a plain sort gives what a stable one
  // would, without the buffer stable_sort takes from the heap on every touch.
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->_sortingOrder != b->_sortingOrder) return a->_sortingOrder > b->_sortingOrder;
    return a->_enableSerial > b->_enableSerial;
  });
  return out;
}

void Canvas::DrawNow(Renderer& renderer) {
  // Laid out before the events already; only what changed since then is laid out again.
  RebuildIfChanged();
  UiDrawContext ctx;
  ctx.renderer = &renderer;
  ctx.screenHeight = ScreenSize().y;
  ctx.scaleFactor = _scaleFactor;
  // Negative width means no mask is in force yet; zero width means everything is masked out.
  ctx.clip = {0, 0, -1, -1};
  DrawNode(transform(), ctx);
}

void Canvas::DrawNode(Transform& t, UiDrawContext& ctx) {
  GameObject& go = t.gameObject();
  if (!go.ActiveInHierarchy()) return;
  jk::Rect savedClip = ctx.clip;
  bool pushed = false;
  auto* mask = go.GetComponent<RectMask2D>();
  if (mask && mask->IsActiveAndEnabled()) {
    jk::Rect r = mask->GetComponent<RectTransform>()->ScreenBounds();
    ctx.clip = ctx.clip.width < 0 ? r : Intersect(ctx.clip, r);
    // The renderer counts from the top.
    ctx.renderer->PushClip({ctx.clip.x, ctx.screenHeight - ctx.clip.yMax(), ctx.clip.width, ctx.clip.height});
    pushed = true;
  }
  // With a zero-width clip the whole subtree is skipped, yet the code still reaches PopClip below,
  // keeping pushes and pops paired.
  if (ctx.clip.width < 0 || ctx.clip.width > 0) {
    for (auto& c : go.Components()) {
      Graphic* g = c->AsGraphic();
      if (!g || !g->Enabled()) continue;
      if (ctx.clip.width >= 0 && !Overlaps(ctx.clip, g->rectTransform().ScreenBounds())) continue;  // masked out
      g->Draw(ctx);
    }
    const auto& children = t.Children();
    for (size_t i = 0; i < children.size(); ++i) DrawNode(*children[i], ctx);
  }
  if (pushed) ctx.renderer->PopClip();
  ctx.clip = savedClip;
}

// The reverse of DrawNode: last child first, and children before the node's own graphics, since
// those were drawn underneath. The hit names the root canvas that started the walk, even when the
// graphic lies under a nested one.
bool Canvas::RaycastNode(Transform& t, Vector2 screen, UiRaycastHit* hit) {
  GameObject& go = t.gameObject();
  if (!go.ActiveInHierarchy()) return false;
  auto* mask = go.GetComponent<RectMask2D>();
  if (mask && mask->IsActiveAndEnabled() && !mask->GetComponent<RectTransform>()->ScreenBounds().Contains(screen))
    return false;  // a masked-out child cannot be touched either
  const auto& children = t.Children();
  for (size_t i = children.size(); i-- > 0;)
    if (RaycastNode(*children[i], screen, hit)) return true;
  const auto& comps = go.Components();
  for (size_t i = comps.size(); i-- > 0;) {
    Graphic* g = comps[i]->AsGraphic();
    if (!g || !g->Enabled() || !g->RaycastTarget()) continue;
    if (g->HitTest(screen)) {
      hit->graphic = g;
      hit->gameObject = &go;
      hit->canvas = this;
      return true;
    }
  }
  return false;
}

bool Canvas::RaycastAll(Vector2 screen, UiRaycastHit* hit) {
  for (Canvas* c : RootCanvasesTopFirst())
    if (c->RaycastNode(c->transform(), screen, hit)) return true;
  return false;
}

}  // namespace jk
