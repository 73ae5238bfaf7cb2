#pragma once
// The picture-book of how to play, offered as a round starts: one page at a time in a
// pager with previous and next buttons, a row of dots (the current one drawn apart), the
// page's own animations running, and the play button on the last page. The game is
// paused while it is up.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "ui/UIScreen.h"

namespace jk {

class GameObject;
class Image;
class Transform;
class TweenAnimator;
class UIScrollRectSnapScroll;
struct Sprite;

struct TutorialPageIndexData {
  jk::Sprite* Sprite = nullptr;
  jk::Color Color = jk::Color::White();
  Vector2 Scale{1, 1};
};

class UITutorial : public ComponentOf<UITutorial, UIScreen> {
 public:
  enum class DisplayType : int32_t { FirstLaunch = 0, Always = 1 };

  static UITutorial* Instance() { return _instance; }

  void DisplayTutorial();
  void Display(bool displayUIBackground) override;
  void Hide(bool hideUIBackground) override;
  UIController::UIType Type() const override { return UIController::UIType::Tutorial; }

  void FirstTutorialPage();
  void PreviousTutorialPage();
  void NextTutorialPage();

  int CurrentTutorialPageIndex() const { return _currentTutorialPageIndex; }
  int MaxTutorialPages() const { return _maxTutorialPages; }
  const std::vector<Image*>& TutorialPageIndexArray() const { return _tutorialPageIndexArray; }
  UIScrollRectSnapScroll* SnapScroll() const { return _tutorialPageUIScrollRectSnapScroll; }
  // Whether any animation of the page runs now.
  bool PageAnimating(int page) const;

  // Editor-set.
  bool _tutorialEnabled = true;
  DisplayType _displayType = DisplayType::FirstLaunch;
  Transform* _tutorialPageContainer = nullptr;
  Transform* _tutorialPageIndexContainer = nullptr;
  GameObject* _previousTutorialPageButtonGameObject = nullptr;
  GameObject* _nextTutorialPageButtonGameObject = nullptr;
  GameObject* _playGameButtonGameObject = nullptr;
  TutorialPageIndexData _tutorialPageIndexData;
  TutorialPageIndexData _selectedTutorialPageIndexData;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowPage();  // the dots, the animations and the play button of the current page
  void StopAllPageAnimations();
  static void Dress(Image& dot, const TutorialPageIndexData& look);

  static inline UITutorial* _instance = nullptr;
  UIScrollRectSnapScroll* _tutorialPageUIScrollRectSnapScroll = nullptr;
  int _maxTutorialPages = 1;
  int _currentTutorialPageIndex = 0;
  std::vector<GameObject*> _tutorialPageList;
  std::vector<Image*> _tutorialPageIndexArray;
  std::vector<std::vector<TweenAnimator*>> _pageAnimators;
};

}  // namespace jk
