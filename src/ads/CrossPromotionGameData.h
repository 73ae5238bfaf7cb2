#pragma once
// One game of ours that the main menu may advertise.
#include <cstdint>
#include <string>

namespace jk {

struct CrossPromotionGameData {
  int32_t Pid = 0;  // 0 or less is never shown
  std::string ImageURL;
  std::string RedirectURL;
};

}  // namespace jk
