#pragma once
// A save controller and a mission controller with a small table of our own, on the headless
// engine; the file on disk is read back to check that every change was saved.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/SaveSeam.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "progress/MissionAsset.h"
#include "progress/MissionController.h"
#include "progress/MissionTable.h"
#include "progress/SaveGameController.h"
#include "support/EngineFixture.h"
#include "support/TraceFile.h"

namespace jk::testing {

class MissionFixture : public EngineFixture {
 public:
  using Type = MissionController::MissionType;
  using Kind = MissionController::MissionCounterType;
  using Reward = MissionData::MissionRewardType;

  using Row = MissionRow;

 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    tracePath = ::testing::TempDir() + "jk-mission-" + info->test_suite_name() + "." + info->name() + ".jsonl";
    ASSERT_TRUE(Trace::Open(tracePath));
    Save::ResetForTests();
    GameObject::Create("SaveGameController").AddComponent<SaveGameController>();
  }
  void TearDown() override {
    Trace::Close();
    EngineFixture::TearDown();
  }

  // The record as a run left it, before the mission controller reads it.
  void Store(int current, std::vector<int> counters = {}, std::vector<int> claimed = {}) {
    StoreMissionProgress(current, counters, claimed);
  }

  // Rows become Mission1, Mission2, …; both lists hold every mission up to last.
  MissionController& Make(std::vector<Row> rows, Type last, bool start = true) {
    GameObject& g = GameObject::Create("MissionController");
    g.SetActive(false);
    auto& mc = g.AddComponent<MissionController>();
    FillMissionTable(mc, rows, "");
    mc._lastMissionType = last;
    for (int i = 0; i <= static_cast<int>(last); ++i) {
      mc._resetMissionGroupOnGameplayList.push_back(static_cast<Type>(i));
      mc._scoreMissionTypeGroupList.push_back(static_cast<Type>(i));
    }
    if (start) {
      g.SetActive(true);
      StepFrame();
    }
    return mc;
  }

  // What GameData.dat holds once the last save is on disk.
  SaveGameData OnDisk() {
    if (SaveGameController* c = SaveGameController::Instance()) c->WaitForSaves();
    SaveGameData d;
    auto text = FileIO::ReadAllText(SaveGameController::SavePath());
    EXPECT_TRUE(text.has_value());
    if (text) {
      EXPECT_EQ(SaveGameFile::Read(*text, &d), SaveGameFile::ReadResult::Loaded);
    }
    return d;
  }
  // The table, the record and the file agree on every counter and on the current mission.
  void ExpectMirrored(MissionController& mc, const std::string& where) {
    SaveGameData disk = OnDisk();
    EXPECT_EQ(disk.CurrentMissionType, Save::Data().CurrentMissionType) << where;
    EXPECT_EQ(static_cast<int>(mc.CurrentMissionType()), Save::Data().CurrentMissionType) << where;
    EXPECT_EQ(disk.MissionCounterArray, Save::Data().MissionCounterArray) << where;
    EXPECT_EQ(disk.MissionClaimedCounterArray, Save::Data().MissionClaimedCounterArray) << where;
    for (auto& [type, d] : mc.Missions().MissionDictionary)
      EXPECT_EQ(d.CurrentCounter, Save::Data().MissionCounterArray[static_cast<size_t>(type)])
          << where << ": " << MissionController::Name(type);
  }

  // The events since the last call: the trace starts afresh after each read.
  std::vector<nlohmann::json> Events(const std::string& name) {
    Trace::Close();
    auto out = ReadTraceEvents(tracePath, name);
    Trace::Open(tracePath);
    return out;
  }

  std::string tracePath;
};

}  // namespace jk::testing
