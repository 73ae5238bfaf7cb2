/*
 * Measures and arranges a tree of rectangles, one axis at a time. Measuring climbs from the
 * children to the root, so that a group can add up what its children want; arranging goes down
 * from the root, so that each group divides a size already settled. The groups keep their child
 * list and totals from measuring and read them again when arranging, so the first must come before
 * the second on each axis. Transforms are synced once, after both axes are done.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <climits>

#include "platform/core/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace jk {

namespace {
// The enabled element with the highest priority decides, and among equals the largest value does.
// A negative value means no opinion: 50 at priority 0 stands if priority 1 answers -1, but gives
// way if it answers 30.
template <class Getter>
float LayoutProperty(const RectTransform& rect, Getter get, float fallback) {
  float value = fallback;
  int best = INT_MIN;
  for (auto& c : rect.gameObject().Components()) {
    ILayoutElement* e = c->AsLayoutElement();
    if (!e || !c->Enabled()) continue;
    int p = e->LayoutPriority();
    if (p < best) continue;
    float v = get(*e);
    if (v < 0) continue;
    if (p > best) {
      best = p;
      value = v;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}
}  // namespace

namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis) {
  return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
                   : LayoutProperty(rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}
float GetPreferredSize(const RectTransform& rect, int axis) {
  float pref = axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                         : LayoutProperty(rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0);
  // An element may prefer less than its minimum, so the minimum is the floor here.
  return std::max(GetMinSize(rect, axis), pref);
}
float GetFlexibleSize(const RectTransform& rect, int axis) {
  return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                   : LayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}
// One enabled element that asks for it is enough to take the whole object out of its group.
bool IgnoresLayout(const RectTransform& rect) {
  for (auto& c : rect.gameObject().Components()) {
    ILayoutElement* e = c->AsLayoutElement();
    if (e && c->Enabled() && e->IgnoreLayout()) return true;
  }
  return false;
}
}  // namespace LayoutUtility

namespace UiLayout {
namespace {
void Calc(Transform& t, int axis) {
  GameObject& go = t.gameObject();
  if (!go.ActiveInHierarchy()) return;
  const auto& children = t.Children();
  // Children come first, since this object's own elements may read their fresh sizes.
  for (size_t i = 0; i < children.size(); ++i) Calc(*children[i], axis);
  for (auto& c : go.Components()) {
    ILayoutElement* e = c->AsLayoutElement();
    if (!e || !c->Enabled()) continue;
    if (axis == 0) e->CalculateLayoutInputHorizontal();
    else e->CalculateLayoutInputVertical();
  }
}

void Set(Transform& t, int axis) {
  GameObject& go = t.gameObject();
  if (!go.ActiveInHierarchy()) return;
  // Controllers that size their own object go in the first pass, so that a group on the same
  // object shares out the new size and not the old one.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& c : go.Components()) {
      ILayoutController* l = c->AsLayoutController();
      if (!l || !c->Enabled() || l->ControlsSelf() != (pass == 0)) continue;
      if (axis == 0) l->SetLayoutHorizontal();
      else l->SetLayoutVertical();
    }
  }
  const auto& children = t.Children();
  // Children follow their parent, whose controllers may just have resized them.
  for (size_t i = 0; i < children.size(); ++i) Set(*children[i], axis);
}

void Place(Transform& t) {
  GameObject& go = t.gameObject();
  if (!go.ActiveInHierarchy()) return;  // placed when it is switched on, which marks it
  if (auto* rt = go.GetComponent<RectTransform>()) rt->SyncTransform();
  const auto& children = t.Children();
  for (size_t i = 0; i < children.size(); ++i) Place(*children[i]);
}
}  // namespace

void Run(RectTransform& root) {
  // Widths are fully set before heights are measured, because a height can depend on the width, as
  // with wrapped text.
  Transform& t = root.transform();
  Calc(t, 0);
  Set(t, 0);
  Calc(t, 1);
  Set(t, 1);
  Place(t);
}
}  // namespace UiLayout

void MarkOwnLayoutDirty(const Component& c) {
  if (RectTransform* rt = c.GetComponent<RectTransform>()) rt->MarkLayoutDirty();
}

// ---- layout groups ------------------------------------------------------------

void LayoutGroup::CollectChildren() {
  // Built anew for each axis; inactive children, those without a RectTransform and those that
  // ignore layout take no space.
  _children.clear();
  for (Transform* c : transform().Children()) {
    GameObject& g = c->gameObject();
    if (!g.ActiveInHierarchy()) continue;
    auto* rt = g.GetComponent<RectTransform>();
    if (!rt || LayoutUtility::IgnoresLayout(*rt)) continue;
    _children.push_back(rt);
  }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  CollectChildren();
  CalcAlongAxis(0);
}

void LayoutGroup::CalculateLayoutInputVertical() {
  CollectChildren();
  CalcAlongAxis(1);
}

void LayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0); }
void LayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1); }

namespace {
// A child whose size the group does not control counts with its present size as both minimum and
// preferred, and has no flexibility of its own. Forced expansion then raises the flexible share to
// at least 1, controlled or not.
void ChildSizes(const RectTransform& child, int axis, bool control, bool expand, float* min, float* pref,
                float* flex) {
  if (!control) {
    *min = axis == 0 ? child.SizeDelta().x : child.SizeDelta().y;
    *pref = *min;
    *flex = 0;
  } else {
    *min = LayoutUtility::GetMinSize(child, axis);
    *pref = LayoutUtility::GetPreferredSize(child, axis);
    *flex = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (expand) *flex = std::max(*flex, 1.0f);
}
float ClampLikeDesigners(float v, float lo, float hi) {
  // Not std::clamp: a preferred size below the minimum must not be undefined behaviour.
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}
}  // namespace

void LayoutGroup::CalcAlongAxis(int axis) {
  float padding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
  // A vertical group stacks along axis 1, so axis 0 is its cross axis; for a horizontal group it
  // is the reverse.
  bool crossAxis = _vertical != (axis == 1);
  float totalMin = padding, totalPref = padding, totalFlex = 0;
  for (RectTransform* child : _children) {
    float mn, pr, fl;
    ChildSizes(*child, axis, _controlSize[axis], _forceExpand[axis], &mn, &pr, &fl);
    if (crossAxis) {
      // Across the stack the children lie side by side in the same span, so the largest one sets
      // the total.
      totalMin = std::max(mn + padding, totalMin);
      totalPref = std::max(pr + padding, totalPref);
      totalFlex = std::max(fl, totalFlex);
    } else {
      totalMin += mn + _spacing;
      totalPref += pr + _spacing;
      totalFlex += fl;
    }
  }
  // The loop adds a gap after each child, and the last has none: three of 100 with spacing 10 and
  // padding 20 make 340.
  if (!crossAxis && !_children.empty()) {
    totalMin -= _spacing;
    totalPref -= _spacing;
  }
  _totalMin[axis] = totalMin;
  _totalPreferred[axis] = std::max(totalMin, totalPref);
  _totalFlexible[axis] = totalFlex;
}

// Gives where content begins, measured from the left or top edge. In a width of 400 with 10 of
// padding each side, content of 100 leaves 280 over; centred, it starts at 10 + 140 = 150.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
  float required = requiredWithoutPadding + (axis == 0 ? _padding.Horizontal() : _padding.Vertical());
  Vector2 size = GetComponent<RectTransform>()->Size();
  float surplus = (axis == 0 ? size.x : size.y) - required;
  int a = static_cast<int>(_alignment);
  // Alignment counts row by row in threes: the remainder is the column and the quotient the row,
  // so 4 is the middle of both.
  float along = axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
  return (axis == 0 ? _padding.left : _padding.top) + surplus * along;
}

void LayoutGroup::SetChild(RectTransform& child, int axis, float pos, float size, bool setSize) {
  // Children of a group hang from its top-left corner; x grows right, y grows down.
  child.SetAnchors({0, 1}, {0, 1});
  Vector2 sd = child.SizeDelta();
  if (setSize) {
    if (axis == 0) sd.x = size;
    else sd.y = size;
    child.SetSizeDelta(sd);
  } else {
    // The size passed in is dropped here in favour of the child's own.
    size = axis == 0 ? sd.x : sd.y;
  }
  Vector2 ap = child.AnchoredPosition();
  Vector2 pivot = child.Pivot();
  // The anchored position is that of the pivot, not the edge. Downward, pos 10 and size 40 with
  // the pivot at 0.5 give y = -30.
  if (axis == 0) ap.x = pos + size * pivot.x;
  else ap.y = -pos - size * (1 - pivot.y);
  child.SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildrenAlongAxis(int axis) {
  Vector2 rs = GetComponent<RectTransform>()->Size();
  float size = axis == 0 ? rs.x : rs.y;
  float padding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
  bool control = _controlSize[axis];
  bool crossAxis = _vertical != (axis == 1);
  int a = static_cast<int>(_alignment);
  float along = axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
  if (crossAxis) {
    float inner = size - padding;
    for (RectTransform* child : _children) {
      float mn, pr, fl;
      ChildSizes(*child, axis, control, _forceExpand[axis], &mn, &pr, &fl);
      // With 180 inside the padding, a child preferring 100 gets 100, or all 180 if it is
      // flexible. Its minimum holds even when that is more than the room.
      float required = ClampLikeDesigners(inner, mn, fl > 0 ? size : pr);
      float start = StartOffset(axis, required);
      if (control) {
        SetChild(*child, axis, start, required, true);
      } else {
        float own = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
        // The child keeps its size and is aligned within the span it was allotted.
        SetChild(*child, axis, start + (required - own) * along, own, false);
      }
    }
    return;
  }
  float pos = axis == 0 ? _padding.left : _padding.top;
  float flexMultiplier = 0;
  float surplus = size - _totalPreferred[axis];
  if (surplus > 0) {
    // With nobody to take the surplus, the whole block moves by the alignment. StartOffset adds
    // the padding itself, so it is taken off the total first.
    if (_totalFlexible[axis] == 0) pos = StartOffset(axis, _totalPreferred[axis] - padding);
    else if (_totalFlexible[axis] > 0) flexMultiplier = surplus / _totalFlexible[axis];
  }
  float minMaxLerp = 0;
  // Equal totals would divide by zero. Otherwise a size of 150 between a minimum of 100 and a
  // preferred 200 gives 0.5, and a child with 20 and 60 gets 40.
  if (_totalMin[axis] != _totalPreferred[axis])
    minMaxLerp = Mathf::Clamp01((size - _totalMin[axis]) / (_totalPreferred[axis] - _totalMin[axis]));
  for (RectTransform* child : _children) {
    float mn, pr, fl;
    ChildSizes(*child, axis, control, _forceExpand[axis], &mn, &pr, &fl);
    // Flexible children share the surplus by weight: 90 over a total of 3 adds 30 to a child of
    // weight 1.
    float childSize = Mathf::LerpUnclamped(mn, pr, minMaxLerp) + fl * flexMultiplier;
    if (control) {
      SetChild(*child, axis, pos, childSize, true);
    } else {
      float own = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
      SetChild(*child, axis, pos + (childSize - own) * along, own, false);
    }
    // Moves on by the allotted size, even if the child kept a different one.
    pos += childSize + _spacing;
  }
}

// Reads the sizes measured on its own object, such as a group's totals, so it needs the measuring
// pass for this axis to have run.
void ContentSizeFitter::Fit(int axis) {
  if (_fit[axis] == FitMode::Unconstrained) return;
  RectTransform& rt = RectTransform::Of(gameObject());
  float size = _fit[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                               : LayoutUtility::GetPreferredSize(rt, axis);
  rt.SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace jk
