#include "ads/MarketingPanel.h"

#include "ads/UIMarketingController.h"
#include "debug/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

namespace jk {

namespace {

// The whole place is the button: the icon on it only shows the game.
void MakeTappable(GameObject& place) {
  Button& open = place.AddComponent<Button>();
  open.SetTargetGraphic(place.GetComponent<Image>());
  open.OnClick().AddPersistentListener([] {
    if (UIMarketingController* marketing = UIMarketingController::Instance()) marketing->CrossPromotionClicked();
  });
}

}  // namespace

UIMarketingController& BuildUIMarketingController(GameObject& bottom, GameObject& left, GameObject& right) {
  for (GameObject* place : {&bottom, &left, &right}) MakeTappable(*place);
  // A root of its own: its requests go on while the main menu is away.
  GameObject& root = GameObject::Create("UIMarketingController");
  root.SetActive(false);  // the references are set before the controller wakes
  UIMarketingController& marketing = root.AddComponent<UIMarketingController>();
  std::string type = Settings::GetString("UIMarketingController", "_crossPromotionType", "Bottom");
  if (!UIMarketingController::ParseType(type, &marketing._crossPromotionType))
    Debug::LogWarning("UIMarketingController: unknown place \"" + type + "\" for the cross-promotion; it goes at the bottom.");
  marketing._crossPromotionBottomGameObject = &bottom;
  marketing._crossPromotionLeftGameObject = &left;
  marketing._crossPromotionRightGameObject = &right;
  marketing._crossPromotionServerURL = Settings::GetString("Settings", "CrossPromotionServerURL", "http://127.0.0.1:8765");
  while (!marketing._crossPromotionServerURL.empty() && marketing._crossPromotionServerURL.back() == '/')
    marketing._crossPromotionServerURL.pop_back();
  root.SetActive(true);
  return marketing;
}

}  // namespace jk
