/*
 * Drives the page book from one index: moving changes it, sends the pager there and calls
 * ShowPage, which redraws dots, animations and play button. Awake collects animators and dots into
 * lists that share that index, so their order has to match the order of the pages. DisplayTutorial
 * decides whether to offer the screen and goes through the controller. Display pauses the game and
 * opens the first page; Hide resumes the game and rewinds.
 */
#include "ui/UITutorial.h"

#include <algorithm>
#include <string>

#include "ads/AnalyticsController.h"
#include "game/GameController.h"
#include "game/SaveSeam.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/animation/TweenAnimator.h"
#include "ui/animation/UIScrollRectSnapScroll.h"

namespace jk {

void UITutorial::Awake() {
  UIScreen::Awake();
  if (!_instance) _instance = this;
  _tutorialPageUIScrollRectSnapScroll = gameObject().GetComponentInChildren<UIScrollRectSnapScroll>(true);
  if (_tutorialPageContainer)
    for (Transform* page : _tutorialPageContainer->Children()) {
      _tutorialPageList.push_back(&page->gameObject());
      // Added for each page, even one without animators, so that position n here belongs to page
      // n.
      auto& animators = _pageAnimators.emplace_back();
      page->gameObject().GetComponentsInChildren<TweenAnimator>(animators, true);
    }
  const int pages = static_cast<int>(_tutorialPageList.size());
  // With one page or none there is nowhere to turn to, so the dots and both buttons are hidden.
  const bool several = pages > 1;
  for (GameObject* g : {_tutorialPageIndexContainer ? &_tutorialPageIndexContainer->gameObject() : nullptr,
                        _previousTutorialPageButtonGameObject, _nextTutorialPageButtonGameObject})
    if (g) g->SetActive(several);
  _currentTutorialPageIndex = 0;
  _maxTutorialPages = pages;
  if (_tutorialPageIndexContainer && _tutorialPageIndexContainer->ChildCount() > 0) {
    GameObject& dot = _tutorialPageIndexContainer->GetChild(0)->gameObject();
    // The existing dot serves page 1, so four pages add three clones, n = 2 to 4.
    for (int n = 2; n <= pages; ++n) {
      std::string name = "Tutorial Page Selected (" + std::to_string(n) + ")";
      // Placed last so the dots' order follows the page order, which ShowPage relies on.
      GameObject::Instantiate(dot, _tutorialPageIndexContainer, &name).transform().SetAsLastSibling();
    }
    for (Transform* child : _tutorialPageIndexContainer->Children())
      if (Image* image = child->gameObject().GetComponent<Image>()) {
        Dress(*image, _tutorialPageIndexData);
        _tutorialPageIndexArray.push_back(image);
      }
    if (!_tutorialPageIndexArray.empty()) Dress(*_tutorialPageIndexArray[0], _selectedTutorialPageIndexData);
  }
  // Stops whatever the pages' animators may have begun by themselves; ShowPage starts the ones
  // that are needed.
  StopAllPageAnimations();
}

// The pager lays the pages out; the container keeps no size of its own.
void UITutorial::Start() {
  if (_tutorialPageContainer)
    if (auto* r = _tutorialPageContainer->gameObject().GetComponent<RectTransform>()) r->SetSizeDelta({0, 0});
}

void UITutorial::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void UITutorial::DisplayTutorial() {
  if (!_tutorialEnabled || !Save::Data().TutorialEnabled) return;
  GameController* gc = GameController::Instance();
  // Without a controller the count is 0, which passes the first-launch test as 1 does; from 2 on,
  // just the Always setting shows the tutorial.
  const int played = gc ? gc->GamePlayCounter() : 0;
  if (_displayType == DisplayType::Always || played <= 1)
    if (UIController* ui = UIController::Instance()) ui->DisplayUITutorial();
}

void UITutorial::Display(bool displayUIBackground) {
  DisplaySteps(displayUIBackground);
  if (GameController* gc = GameController::Instance()) gc->PauseGame();
  FirstTutorialPage();
  AnalyticsController::CustomEvent("UITutorial");
}

void UITutorial::Hide(bool hideUIBackground) {
  HideSteps(hideUIBackground);
  if (GameController* gc = GameController::Instance()) gc->ResumeGame();
  StopAllPageAnimations();
  FirstTutorialPage();
  // The first page is ready for the next time, but nothing moves on a screen no one sees:
  // a hidden page's animation would keep the canvas busy through the whole round.
  StopAllPageAnimations();
}

void UITutorial::FirstTutorialPage() {
  _currentTutorialPageIndex = 0;
  if (_tutorialPageUIScrollRectSnapScroll) {
    // The pager moves before ShowPage runs, because the play button asks the pager whether it is
    // on the last page.
    _tutorialPageUIScrollRectSnapScroll->SetPageNoAnimation(0);
    _tutorialPageUIScrollRectSnapScroll->ButtonPageCheck();
  }
  ShowPage();
}

void UITutorial::PreviousTutorialPage() {
  if (_currentTutorialPageIndex <= 0) return;
  --_currentTutorialPageIndex;
  if (_tutorialPageUIScrollRectSnapScroll) _tutorialPageUIScrollRectSnapScroll->SetPageNoAnimation(_currentTutorialPageIndex);
  ShowPage();
}

void UITutorial::NextTutorialPage() {
  // With three pages, index 2 gives 3 >= 3 and stays put; with no pages the same test holds the
  // index at 0.
  if (_currentTutorialPageIndex + 1 >= _maxTutorialPages) return;
  ++_currentTutorialPageIndex;
  if (_tutorialPageUIScrollRectSnapScroll) _tutorialPageUIScrollRectSnapScroll->SetPageNoAnimation(_currentTutorialPageIndex);
  ShowPage();
}

void UITutorial::ShowPage() {
  // The dots all go back to plain first, so the previously selected one needs no tracking.
  for (Image* dot : _tutorialPageIndexArray) Dress(*dot, _tutorialPageIndexData);
  if (_currentTutorialPageIndex < static_cast<int>(_tutorialPageIndexArray.size()))
    Dress(*_tutorialPageIndexArray[_currentTutorialPageIndex], _selectedTutorialPageIndexData);
  StopAllPageAnimations();
  if (_currentTutorialPageIndex < static_cast<int>(_pageAnimators.size()))
    for (TweenAnimator* a : _pageAnimators[_currentTutorialPageIndex]) a->StartAnimation();
  if (_playGameButtonGameObject) {
    UIScrollRectSnapScroll* pager = _tutorialPageUIScrollRectSnapScroll;
    // Without a pager there is no last page to ask about, so the button is simply shown.
    _playGameButtonGameObject->SetActive(pager ? pager->OnLastPage() : true);
  }
}

void UITutorial::StopAllPageAnimations() {
  for (auto& page : _pageAnimators)
    for (TweenAnimator* a : page) a->StopAnimation();
}

bool UITutorial::PageAnimating(int page) const {
  // A page outside the list counts as not animating; any_of gives the same answer for a page with
  // no animators.
  if (page < 0 || page >= static_cast<int>(_pageAnimators.size())) return false;
  return std::any_of(_pageAnimators[page].begin(), _pageAnimators[page].end(),
                     [](const TweenAnimator* a) { return a->Animating(); });
}

void UITutorial::Dress(Image& dot, const TutorialPageIndexData& look) {
  dot.SetSprite(look.Sprite);
  dot.SetColor(look.Color);
  dot.transform().SetLocalScale({look.Scale.x, look.Scale.y, 0});
}

}  // namespace jk
