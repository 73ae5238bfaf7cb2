/*
 * Moves a UI group under another parent and back. Lend notes the parent and sibling index before
 * the move changes them, and a set _group marks the loan as open.
 */
#include "ui/LentGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace jk {

void LentGroup::Lend(RectTransform* group, Transform& borrower) {
  if (!group || _group) return;
  Transform& t = group->transform();
  _group = group;
  _home = t.Parent();
  _index = t.GetSiblingIndex();
  if (Transform* canvas = borrower.Parent()) t.SetParent(canvas, false);
  t.SetAsLastSibling();
}

void LentGroup::GiveBack() {
  if (!_group) return;
  Transform& t = _group->transform();
  t.SetParent(_home, false);
  t.SetSiblingIndex(_index);
  _group = nullptr;
}

}  // namespace jk
