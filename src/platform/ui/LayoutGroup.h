/*
 * Declares groups that line up children and a fitter that sizes its own rectangle, both driven by
 * the layout pass. Their setters store a value and call MarkOwnLayoutDirty, so new sizes and
 * places appear only when the canvas next lays out. The calculate calls come before the size
 * getters are read, and the set calls come last. In the two-element arrays index 0 is horizontal
 * and index 1 is vertical.
 */
#pragma once
// Vertical and horizontal layout groups: children in a row or column, with padding,
// spacing, an alignment, and optional control and force-expansion of child sizes.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

namespace jk {

// Space kept free inside the group's edges; left 10 and right 5 make Horizontal() 15.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
};

// Being both element and controller lets a group report its own size to a parent group and also
// place its children. It keeps the default priority 0, below the 1 of a LayoutElement.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
 public:
  RectOffset Padding() const { return _padding; }
  void SetPadding(RectOffset p) {
    _padding = p;
    // Marks even when the padding is unchanged, so setting it every frame asks for a layout every
    // frame.
    MarkOwnLayoutDirty(*this);
  }
  float Spacing() const { return _spacing; }
  void SetSpacing(float s) {
    _spacing = s;
    MarkOwnLayoutDirty(*this);
  }
  TextAnchor ChildAlignment() const { return _alignment; }
  void SetChildAlignment(TextAnchor a) {
    _alignment = a;
    MarkOwnLayoutDirty(*this);
  }
  bool ChildControlWidth() const { return _controlSize[0]; }
  bool ChildControlHeight() const { return _controlSize[1]; }
  void SetChildControlWidth(bool v) {
    _controlSize[0] = v;
    MarkOwnLayoutDirty(*this);
  }
  void SetChildControlHeight(bool v) {
    _controlSize[1] = v;
    MarkOwnLayoutDirty(*this);
  }
  bool ChildForceExpandWidth() const { return _forceExpand[0]; }
  bool ChildForceExpandHeight() const { return _forceExpand[1]; }
  void SetChildForceExpandWidth(bool v) {
    _forceExpand[0] = v;
    MarkOwnLayoutDirty(*this);
  }
  void SetChildForceExpandHeight(bool v) {
    _forceExpand[1] = v;
    MarkOwnLayoutDirty(*this);
  }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  // These getters only return stored totals. Before the first calculation they all give 0, and for
  // the flexible sizes that is an opinion, unlike the interface's default of -1.
  float MinWidth() const override { return _totalMin[0]; }
  float PreferredWidth() const override { return _totalPreferred[0]; }
  float FlexibleWidth() const override { return _totalFlexible[0]; }
  float MinHeight() const override { return _totalMin[1]; }
  float PreferredHeight() const override { return _totalPreferred[1]; }
  float FlexibleHeight() const override { return _totalFlexible[1]; }
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 protected:
  explicit LayoutGroup(bool vertical) : _vertical(vertical) {}
  // Adds a RectTransform if the object has none, since a group needs a rectangle to place children
  // in.
  void Awake() override { RectTransform::Of(gameObject()); }

 private:
  void CollectChildren();
  void CalcAlongAxis(int axis);
  void SetChildrenAlongAxis(int axis);
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  void SetChild(RectTransform& child, int axis, float pos, float size, bool setSize);

  bool _vertical;
  RectOffset _padding;
  float _spacing = 0;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  bool _controlSize[2] = {true, true};
  bool _forceExpand[2] = {true, true};
  float _totalMin[2] = {0, 0}, _totalPreferred[2] = {0, 0}, _totalFlexible[2] = {0, 0};
  std::vector<RectTransform*> _children;  // refreshed every pass; keeps its capacity
};

class HorizontalLayoutGroup : public ComponentOf<HorizontalLayoutGroup, LayoutGroup> {
 public:
  HorizontalLayoutGroup() : ComponentOf(false) {}
  HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
};

class VerticalLayoutGroup : public ComponentOf<VerticalLayoutGroup, LayoutGroup> {
 public:
  VerticalLayoutGroup() : ComponentOf(true) {}
  VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
};

// Sizes its own rectangle to the min or preferred size of what is on it (text, a group).
class ContentSizeFitter : public ComponentOf<ContentSizeFitter>, public ILayoutController {
 public:
  enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode HorizontalFit() const { return _fit[0]; }
  FitMode VerticalFit() const { return _fit[1]; }
  void SetHorizontalFit(FitMode m) {
    _fit[0] = m;
    MarkOwnLayoutDirty(*this);
  }
  void SetVerticalFit(FitMode m) {
    _fit[1] = m;
    MarkOwnLayoutDirty(*this);
  }
  void SetLayoutHorizontal() override { Fit(0); }
  // Runs after the width is set, so wrapped text is measured at its final width.
  void SetLayoutVertical() override { Fit(1); }
  // With a group on the same object, the rectangle is resized first and the group then places
  // children inside the new size.
  bool ControlsSelf() const override { return true; }

 protected:
  void Awake() override { RectTransform::Of(gameObject()); }

 private:
  void Fit(int axis);
  FitMode _fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace jk
