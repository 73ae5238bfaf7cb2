#pragma once
// One entry of the mission table. Everything but CurrentCounter comes from the data file;
// CurrentCounter mirrors the save record and is kept equal to it by MissionController.
#include <cstdint>
#include <string>

namespace jk {

struct MissionData {
  enum class MissionRewardType : int32_t { Coin = 0, Custom = 1 };

  int32_t CurrentCounter = 0;
  int32_t MaxCounter = 0;
  std::string Content;
  MissionRewardType RewardType = MissionRewardType::Coin;
  int32_t RewardAmount = 0;
};

}  // namespace jk
