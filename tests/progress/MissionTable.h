#pragma once
// A small mission table and the save record's mission progress, written the way the
// mission tests and the missions screen tests both start from.
#include <string>
#include <vector>

#include "game/SaveSeam.h"
#include "progress/MissionAsset.h"
#include "progress/MissionController.h"

namespace jk::testing {

struct MissionRow {
  int max;
  int reward = 5;
  MissionData::MissionRewardType kind = MissionData::MissionRewardType::Coin;
};

// Rows become Mission1, Mission2, …, each described as "Score <max><suffix>".
inline void FillMissionTable(MissionController& mc, const std::vector<MissionRow>& rows, const std::string& suffix) {
  for (size_t i = 0; i < rows.size(); ++i) {
    MissionData d;
    d.MaxCounter = rows[i].max;
    d.RewardAmount = rows[i].reward;
    d.RewardType = rows[i].kind;
    d.Content = "Score " + std::to_string(rows[i].max) + suffix;
    mc._missionAsset->MissionDictionary[static_cast<MissionController::MissionType>(i)] = d;
  }
}

// The record as a run left it, saved, before the mission controller reads it.
inline void StoreMissionProgress(int current, const std::vector<int>& counters, const std::vector<int>& claimed) {
  SaveGameData& r = Save::Data();
  r.CurrentMissionType = current;
  for (size_t i = 0; i < counters.size(); ++i) r.MissionCounterArray[i] = counters[i];
  for (size_t i = 0; i < claimed.size(); ++i) r.MissionClaimedCounterArray[i] = claimed[i];
  Save::SaveGame();
}

}  // namespace jk::testing
