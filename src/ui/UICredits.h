#pragma once
// Who made the game, with links to the maker's store and social pages.
#include <string>

#include "ui/UIScreen.h"

namespace jk {

class UICredits : public ComponentOf<UICredits, UIScreen> {
 public:
  UIController::UIType Type() const override { return UIController::UIType::Credits; }
  void VestrelGames();
  void VestrelGamesFacebook();

  // Settings: the hosts and the maker's names and ids; the paths are fixed.
  std::string _androidStoreHost = "https://play.google.com";
  std::string _androidDeveloperName = "Vestrel";
  std::string _iOSStoreHost = "https://apps.apple.com";
  std::string _iOSDeveloperName = "vestrel";
  std::string _iOSDeveloperID = "0";
  std::string _facebookHost = "https://www.facebook.com";
  std::string _facebookPageName = "Vestrel";
  std::string _facebookPageID = "0";
};

}  // namespace jk
