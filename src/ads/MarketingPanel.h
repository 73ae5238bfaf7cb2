#pragma once
// Puts the cross-promotion controller into the game scene over the main menu's three places.
namespace jk {

class GameObject;
class UIMarketingController;

UIMarketingController& BuildUIMarketingController(GameObject& bottom, GameObject& left, GameObject& right);

}  // namespace jk
