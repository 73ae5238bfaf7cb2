/*
 * Lays the content's children out as a strip of viewport-sized pages and stores, for each, the
 * content position that brings it into view. Buttons, swipes and page calls pick an index, which
 * becomes the current page at once; Update then moves the content there over later frames, unless
 * the jump is made without animation. A drag cancels the glide, and its end picks the next target.
 * Awake has to find the scroll view, viewport and content before paging can work.
 */
#include "ui/animation/UIScrollRectSnapScroll.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/AudioController.h"
#include "platform/core/GameObject.h"
#include "debug/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace jk {

namespace {

void Click() {
  if (AudioController* audio = AudioController::Instance())
    audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
}

}  // namespace

void UIScrollRectSnapScroll::Awake() {
  _scrollRect = GetComponent<ScrollRect>();
  _scrollRectRectTransform = _scrollRect ? _scrollRect->Viewport() : nullptr;
  _containerRectTransform = _scrollRect ? _scrollRect->Content() : nullptr;
  if (!_scrollRect || !_scrollRectRectTransform || !_containerRectTransform) {
    Debug::LogError("UIScrollRectSnapScroll: " + gameObject().Name() + " needs a scroll view with a content");
    return;
  }
  // Pages are counted once, here; a child added later does not become a page.
  _pageCount = static_cast<int>(_containerRectTransform->transform().ChildCount());
  if (_scrollRect->Horizontal() == _scrollRect->Vertical())
    Debug::Log("Do not set both horizontal and vertical direction, choose only one. Defaulting to horizontal.");
  // Both directions set, or neither, gives horizontal.
  _horizontal = _scrollRect->Horizontal() || !_scrollRect->Vertical();
  _lerp = false;
  SetPagePositions();
  // The positions must exist before this call, which reads its target from them. The start page is
  // clamped and glided to, not jumped to.
  LerpToPage(_startPage);
  ButtonPageCheck();
}

void UIScrollRectSnapScroll::OnCloned(const CloneMap& map) {
  _previousPageButton = map.Remap(_previousPageButton);
  _nextPageButton = map.Remap(_nextPageButton);
  _previousPageButtonChildImage = map.Remap(_previousPageButtonChildImage);
  _nextPageButtonChildImage = map.Remap(_nextPageButtonChildImage);
  _previousPageButtonChildText = map.Remap(_previousPageButtonChildText);
  _nextPageButtonChildText = map.Remap(_nextPageButtonChildText);
}

int UIScrollRectSnapScroll::ViewportSize() const {
  Vector2 size = _scrollRectRectTransform->Size();
  // The fraction is dropped, so a viewport of 320.7 counts as 320 and a change within the same
  // whole unit causes no new layout.
  return static_cast<int>(_horizontal ? size.x : size.y);
}

// Whole units, so every page sits on the same grid however the viewport was sized.
void UIScrollRectSnapScroll::SetPagePositions() {
  const int s = ViewportSize();
  const int t = _pageCount * s;
  _laidOutSize = s;
  // A swipe as long as a page or longer is not a fast one; it settles on the nearest page instead.
  _fastSwipeThresholdMaxLimit = s;
  _pagePositionList.clear();
  const RectTransform::Axis axis = _horizontal ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
  if (_horizontal) {
    _containerRectTransform->SetSizeDelta({static_cast<float>(t), 0});
    _containerRectTransform->SetAnchoredPosition({static_cast<float>(t / 2), 0});
  } else {
    _containerRectTransform->SetSizeDelta({0, static_cast<float>(t)});
    _containerRectTransform->SetAnchoredPosition({0, static_cast<float>(t / 2)});
  }
  Transform& content = _containerRectTransform->transform();
  for (int i = 0; i < _pageCount; ++i) {
    // Pages run left to right, or top to bottom. With three pages of 100, t is 300 and the
    // horizontal centres are −100, 0 and 100.
    Vector2 at = _horizontal ? Vector2{static_cast<float>(s / 2 - t / 2 + i * s), 0}
                             : Vector2{0, static_cast<float>(t / 2 - s / 2 - i * s)};
    if (auto* page = content.GetChild(i)->gameObject().GetComponent<RectTransform>()) {
      page->SetSizeWithCurrentAnchors(axis, static_cast<float>(s));
      page->SetAnchoredPosition(at);
    }
    // The content moves opposite to the page it shows: the page at −100 is centred by moving the
    // content to 100.
    _pagePositionList.push_back(-at);
  }
}

void UIScrollRectSnapScroll::SetCurrentPage(int index) {
  // Settling back on the same page sends no event.
  if (index == _currentPage) return;
  _currentPage = index;
  Trace::Event("page", {{"pager", gameObject().Name()}, {"page", index}});
}

void UIScrollRectSnapScroll::LerpToPage(int index) {
  // Without pages the clamp below would have an upper bound under its lower one, and there would
  // be no position to read.
  if (_pageCount == 0) return;
  // Stepping past an end stays on the end page: with three pages, 3 becomes 2 and −1 becomes 0.
  index = std::clamp(index, 0, _pageCount - 1);
  _lerpTo = _pagePositionList[index];
  _lerp = true;
  SetCurrentPage(index);
}

void UIScrollRectSnapScroll::Update() {
  if (!_containerRectTransform || _pageCount == 0) return;
  // A window that changed size (first laid out before the canvas had its size, or turned)
  // gets its pages again, on the page it showed.
  if (!_dragging && ViewportSize() != _laidOutSize) {
    SetPagePositions();
    // The new layout has moved the content, so it is put back on the current page. The glide is
    // dropped because _lerpTo belongs to the old layout.
    _containerRectTransform->SetAnchoredPosition(_pagePositionList[_currentPage]);
    _lerp = false;
  }
  if (!_lerp) return;
  // Game time: the glide waits while the game is paused.
  float t = std::min(_decelerationRate * Time::DeltaTime(), 1.0f);
  // Each frame covers a share of the distance left: at a rate of 25 and a 0.02 second frame, t is
  // 0.5. The cap at 1 makes a long frame land on the target, not beyond it.
  Vector2 p = Vector2::Lerp(_containerRectTransform->AnchoredPosition(), _lerpTo, t);
  // Shares of a distance never quite use it up, so the glide ends once it is within half a unit
  // (0.5 squared is 0.25).
  if ((p - _lerpTo).SqrMagnitude() < 0.25f) {
    p = _lerpTo;
    _lerp = false;
    _scrollRect->SetVelocity({});
  }
  _containerRectTransform->SetAnchoredPosition(p);
}

void UIScrollRectSnapScroll::NextPage() {
  Click();
  LerpToPage(_currentPage + 1);
  ButtonPageCheck();
}

void UIScrollRectSnapScroll::PreviousPage() {
  Click();
  LerpToPage(_currentPage - 1);
  ButtonPageCheck();
}

void UIScrollRectSnapScroll::SetPage(int index) {
  Click();
  LerpToPage(index);
  ButtonPageCheck();
}

void UIScrollRectSnapScroll::SetPageNoAnimation(int index) {
  Click();
  // An index out of range is refused here, not clamped as in LerpToPage. The click has already
  // sounded by then.
  if (index < 0 || index >= _pageCount) {
    Debug::LogError("UIScrollRectSnapScroll: " + gameObject().Name() + " has no page " + std::to_string(index));
    return;
  }
  SetCurrentPage(index);
  // A glide left running would pull the content back to its old target in the next Update.
  _lerp = false;
  _containerRectTransform->SetAnchoredPosition(_pagePositionList[index]);
  _scrollRect->StopMovement();
  ButtonPageCheck();
}

void UIScrollRectSnapScroll::FirstPageNoAnimation() {
  SetPageNoAnimation(0);
  ButtonPageCheck();
}

void UIScrollRectSnapScroll::LastPageNoAnimation() {
  SetPageNoAnimation(_pageCount - 1);
  ButtonPageCheck();
}

void UIScrollRectSnapScroll::FadeChild(bool usable, Image* image, Text* text) {
  // Only the child of the chosen type is faded; the other is left as it is, even if set.
  Graphic* child = _childType == ChildType::Image ? static_cast<Graphic*>(image) : static_cast<Graphic*>(text);
  if (child) child->SetAlpha(usable ? 1.0f : _childFadeAmount);
}

void UIScrollRectSnapScroll::ButtonPageCheck() {
  // Both buttons are needed; with just one set, neither it nor its child is updated.
  if (!_previousPageButton || !_nextPageButton) return;
  const bool previous = _currentPage != 0;
  const bool next = _currentPage + 1 != _pageCount;
  _previousPageButton->SetInteractable(previous);
  _nextPageButton->SetInteractable(next);
  FadeChild(previous, _previousPageButtonChildImage, _previousPageButtonChildText);
  FadeChild(next, _nextPageButtonChildImage, _nextPageButtonChildText);
}

void UIScrollRectSnapScroll::OnBeginDrag(PointerEventData&) {
  // The drag is counted from the first OnDrag, which sees this flag cleared and records the start.
  // The glide stops now so that it does not work against the finger.
  _dragging = false;
  _lerp = false;
}

void UIScrollRectSnapScroll::OnDrag(PointerEventData&) {
  if (_dragging || !_containerRectTransform) return;
  _dragging = true;
  // Unscaled time keeps swipe timing independent of the game's time scale.
  _timeStamp = Time::UnscaledTime();
  _startPosition = _containerRectTransform->AnchoredPosition();
}

void UIScrollRectSnapScroll::OnEndDrag(PointerEventData&) {
  if (!_containerRectTransform) return;
  Vector2 now = _containerRectTransform->AnchoredPosition();
  // Positive means forward: content moved left, or up when vertical. Going from x 100 to x 60
  // gives 40, which turns to the next page.
  float delta = _horizontal ? _startPosition.x - now.x : now.y - _startPosition.y;
  // A fast swipe must be short in time, longer than the minimum distance and under one page. A
  // release with no OnDrag before it is never fast, since its start values would be stale.
  bool fast = _dragging && Time::UnscaledTime() - _timeStamp < _fastSwipeThresholdTime &&
              std::fabs(delta) > _fastSwipeThresholdDistance && std::fabs(delta) < _fastSwipeThresholdMaxLimit;
  if (fast) {
    if (delta > 0) NextPage();
    else PreviousPage();
  } else {
    LerpToPage(GetNearestPage());
    // The buttons follow a settle too, or a drag to another page leaves them as they were.
    ButtonPageCheck();
  }
  _dragging = false;
}

// On a tie the lower page wins.
int UIScrollRectSnapScroll::GetNearestPage() const {
  if (_pagePositionList.empty()) return _currentPage;
  Vector2 at = _containerRectTransform->AnchoredPosition();
  int nearest = 0;
  float best = (_pagePositionList[0] - at).SqrMagnitude();
  for (int i = 1; i < static_cast<int>(_pagePositionList.size()); ++i) {
    float d = (_pagePositionList[i] - at).SqrMagnitude();
    // With positions 100, 0 and −100 and the content at 40, the squared distances are 3600, 1600
    // and 19600, so page 1 is chosen.
    if (d < best) best = d, nearest = i;
  }
  return nearest;
}

}  // namespace jk
