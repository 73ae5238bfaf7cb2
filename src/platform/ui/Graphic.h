#pragma once
// Base of everything the canvas draws: a colour, a raycast-target flag, and a tint the
// widgets set (button states, toggle marks) on top of the colour the designer chose.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

namespace jk {

class Canvas;
class Texture;

struct UiDrawContext {
  Renderer* renderer = nullptr;
  float screenHeight = 0;   // to turn bottom-left UI space into the renderer's top-left pixels
  float scaleFactor = 1;
  jk::Rect clip;            // current mask, screen pixels bottom-left; width < 0: none
};

// Triangles for one draw call, shared by every graphic so that drawing reuses memory.
class UiMesh {
 public:
  static UiMesh& Shared();
  void Clear() { _vertices.clear(); _indices.clear(); }
  // A point in the graphic's own space goes through its world matrix to the renderer.
  void Begin(const Affine2D& world, float screenHeight) { _world = world; _screenHeight = screenHeight; }
  int AddVertex(Vector2 local, jk::Color color, Vector2 uv);
  void AddTriangle(int a, int b, int c);
  void AddQuad(const jk::Rect& local, const jk::Rect& uv, jk::Color color);  // uv y: 0 at the top
  void Flush(Renderer& r, Texture* texture);
  bool Empty() const { return _indices.empty(); }

 private:
  std::vector<Renderer::Vertex> _vertices;
  std::vector<int> _indices;
  Affine2D _world;
  float _screenHeight = 0;
};

class Graphic : public Component {
 public:
  jk::Color GetColor() const { return _color; }
  virtual void SetColor(jk::Color c) { _color = c; }
  float Alpha() const { return _color.a; }
  void SetAlpha(float a) { jk::Color c = _color; c.a = a; SetColor(c); }
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool v) { _raycastTarget = v; }
  // The canvas-renderer colour: multiplied in at draw time, never seen in GetColor.
  jk::Color CanvasTint() const { return _tint; }
  void SetCanvasTint(jk::Color c) { _tint = c; }

  RectTransform& rectTransform() const;
  // The outermost canvas above this graphic, if any.
  Canvas* GetCanvas() const;

  // A screen point (bottom-left pixels) on this graphic, masks aside.
  virtual bool HitTest(Vector2 screen) const;
  virtual void Draw(UiDrawContext& ctx) = 0;

 protected:
  void Awake() override;
  // The graphic's own size changed (text, sprite): its canvas lays out again.
  void SetLayoutDirty() const;
  jk::Color DrawColor() const { return _color * _tint; }

 private:
  jk::Color _color = jk::Color::White();
  jk::Color _tint = jk::Color::White();
  bool _raycastTarget = true;
  OwnCache<RectTransform> _rt;
};

}  // namespace jk
