/*
 * Gathers one graphic's vertices and indices in a single mesh that lives for the whole process,
 * then hands them to the renderer as one call. A draw clears the mesh, gives it a matrix with
 * Begin, adds its shapes and ends in Flush, which leaves it empty for the next graphic.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"

namespace jk {

UiMesh& UiMesh::Shared() {
  static UiMesh mesh;
  return mesh;
}

int UiMesh::AddVertex(Vector2 local, jk::Color color, Vector2 uv) {
  Vector2 w = _world.Apply(local);
  // The renderer counts y from the top: on a screen 720 high, y 700 becomes 20.
  _vertices.push_back({{w.x, _screenHeight - w.y}, color, uv});
  return static_cast<int>(_vertices.size()) - 1;
}

void UiMesh::AddTriangle(int a, int b, int c) {
  _indices.push_back(a);
  _indices.push_back(b);
  _indices.push_back(c);
}

void UiMesh::AddQuad(const jk::Rect& r, const jk::Rect& uv, jk::Color color) {
  if (r.width <= 0 || r.height <= 0) return;
  // Texture y is 0 at the top, so the bottom corners take yMax.
  int a = AddVertex({r.x, r.y}, color, {uv.x, uv.yMax()});
  int b = AddVertex({r.x, r.yMax()}, color, {uv.x, uv.y});
  int c = AddVertex({r.xMax(), r.yMax()}, color, {uv.xMax(), uv.y});
  int d = AddVertex({r.xMax(), r.y}, color, {uv.xMax(), uv.yMax()});
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void UiMesh::Flush(Renderer& r, Texture* texture) {
  if (!_indices.empty())
    r.DrawGeometry(texture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                   static_cast<int>(_indices.size()));
  Clear();
}

void Graphic::Awake() { RectTransform::Of(gameObject()); }

RectTransform& Graphic::rectTransform() const {
  if (RectTransform* rt = _rt.Get(*this)) return *rt;
  return RectTransform::Of(gameObject());
}

void Graphic::SetLayoutDirty() const {
  if (RectTransform* rt = GetComponent<RectTransform>()) rt->MarkLayoutDirty();
}

Canvas* Graphic::GetCanvas() const {
  Canvas* found = nullptr;
  // The walk runs up to the root and later finds overwrite earlier ones, so the outermost enabled
  // canvas wins.
  for (Transform* t = &transform(); t; t = t->Parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) found = c;
  return found;
}

bool Graphic::HitTest(Vector2 screen) const { return rectTransform().ContainsScreenPoint(screen); }

}  // namespace jk
