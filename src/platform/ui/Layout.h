#pragma once
// Automatic layout, run by the root canvas every frame: for each axis, sizes are asked
// bottom-up (text, images and groups report min / preferred / flexible sizes), then set
// top-down (fitters size their own rectangle, groups place their children). Width goes
// first because the height of wrapped text depends on it.
#include <cstdint>

#include "platform/core/Component.h"

namespace jk {

class RectTransform;

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  // A negative value means "no opinion"; higher priority wins.
  virtual float MinWidth() const { return 0; }
  virtual float PreferredWidth() const { return 0; }
  virtual float FlexibleWidth() const { return -1; }
  virtual float MinHeight() const { return 0; }
  virtual float PreferredHeight() const { return 0; }
  virtual float FlexibleHeight() const { return -1; }
  virtual int LayoutPriority() const { return 0; }
  virtual bool IgnoreLayout() const { return false; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // Fitters size their own object before groups place children.
  virtual bool ControlsSelf() const { return false; }
};

namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);  // never below the min size
float GetFlexibleSize(const RectTransform& rect, int axis);
bool IgnoresLayout(const RectTransform& rect);
}  // namespace LayoutUtility

namespace UiLayout {
// Lays out everything active below root (inclusive) and then places those rectangles.
void Run(RectTransform& root);
}  // namespace UiLayout

// A layout setting of c changed: the canvases above c's object lay out again.
void MarkOwnLayoutDirty(const Component& c);

// Overrides the sizes a layout group sees for this object (-1 = not set).
class LayoutElement : public ComponentOf<LayoutElement>, public ILayoutElement {
 public:
  void SetIgnoreLayout(bool v) {
    _ignore = v;
    MarkOwnLayoutDirty(*this);
  }
  void SetMinWidth(float v) {
    _min[0] = v;
    MarkOwnLayoutDirty(*this);
  }
  void SetMinHeight(float v) {
    _min[1] = v;
    MarkOwnLayoutDirty(*this);
  }
  void SetPreferredWidth(float v) {
    _pref[0] = v;
    MarkOwnLayoutDirty(*this);
  }
  void SetPreferredHeight(float v) {
    _pref[1] = v;
    MarkOwnLayoutDirty(*this);
  }
  void SetFlexibleWidth(float v) {
    _flex[0] = v;
    MarkOwnLayoutDirty(*this);
  }
  void SetFlexibleHeight(float v) {
    _flex[1] = v;
    MarkOwnLayoutDirty(*this);
  }
  float MinWidth() const override { return _min[0]; }
  float PreferredWidth() const override { return _pref[0]; }
  float FlexibleWidth() const override { return _flex[0]; }
  float MinHeight() const override { return _min[1]; }
  float PreferredHeight() const override { return _pref[1]; }
  float FlexibleHeight() const override { return _flex[1]; }
  int LayoutPriority() const override { return 1; }
  bool IgnoreLayout() const override { return _ignore; }

 private:
  bool _ignore = false;
  float _min[2] = {-1, -1}, _pref[2] = {-1, -1}, _flex[2] = {-1, -1};
};

}  // namespace jk
