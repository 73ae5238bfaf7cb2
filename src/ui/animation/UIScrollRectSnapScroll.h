#pragma once
// Turns the scroll view on the same object into a pager: the content's children become
// equal pages one viewport wide (or high), and after a drag the content glides to a whole
// page. A quick short swipe turns exactly one page; anything else settles on the nearest.
// The optional previous / next buttons follow the page, their visible child faded when
// they cannot be used.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/EventSystem.h"

namespace jk {

class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;

class UIScrollRectSnapScroll : public ComponentOf<UIScrollRectSnapScroll>,
                               public IBeginDragHandler,
                               public IDragHandler,
                               public IEndDragHandler {
 public:
  enum class ChildType : int32_t { Image = 0, Text = 1 };

  int CurrentPage() const { return _currentPage; }
  int PageCount() const { return _pageCount; }
  bool Horizontal() const { return _horizontal; }
  bool Gliding() const { return _lerp; }
  const std::vector<Vector2>& PagePositionList() const { return _pagePositionList; }

  void NextPage();
  void PreviousPage();
  void SetPage(int index);
  // index must be a page; the content is there at once.
  void SetPageNoAnimation(int index);
  void FirstPageNoAnimation();
  void LastPageNoAnimation();
  bool OnFirstPage() const { return _currentPage == 0; }
  bool OnLastPage() const { return _currentPage + 1 == _pageCount; }
  void ButtonPageCheck();

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

  // Editor-set.
  int _startPage = 0;
  float _fastSwipeThresholdTime = 20;  // seconds
  int _fastSwipeThresholdDistance = 3;  // layout units
  float _decelerationRate = 25;  // per second
  Button* _previousPageButton = nullptr;
  Button* _nextPageButton = nullptr;
  ChildType _childType = ChildType::Image;
  Image* _previousPageButtonChildImage = nullptr;
  Image* _nextPageButtonChildImage = nullptr;
  Text* _previousPageButtonChildText = nullptr;
  Text* _nextPageButtonChildText = nullptr;
  float _childFadeAmount = 0.6f;

 protected:
  void Awake() override;
  void Update() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void SetPagePositions();
  void LerpToPage(int index);
  int GetNearestPage() const;
  void SetCurrentPage(int index);
  int ViewportSize() const;
  void FadeChild(bool usable, Image* image, Text* text);

  ScrollRect* _scrollRect = nullptr;
  RectTransform* _scrollRectRectTransform = nullptr;
  RectTransform* _containerRectTransform = nullptr;
  int _pageCount = 0;
  bool _horizontal = true;
  std::vector<Vector2> _pagePositionList;
  int _fastSwipeThresholdMaxLimit = 0;
  int _laidOutSize = 0;  // the viewport size the pages were laid out for

  int _currentPage = 0;
  bool _lerp = false;
  Vector2 _lerpTo;
  bool _dragging = false;
  double _timeStamp = 0;
  Vector2 _startPosition;
};

}  // namespace jk
