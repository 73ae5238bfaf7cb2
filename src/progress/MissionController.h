#pragma once
// The chain of missions: one is current, play moves its counter, and reaching the target
// moves the chain on while the reward waits on the missions screen. Every counter and
// every move is mirrored into the save record and saved at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace jk {

class MissionAsset;
struct MissionData;

class MissionController : public ComponentOf<MissionController> {
 public:
  enum class MissionType : int32_t {
    Mission1 = 0, Mission2, Mission3, Mission4, Mission5, Mission6, Mission7, Mission8, Mission9, Mission10,
    Mission11, Mission12, Mission13, Mission14, Mission15, Mission16, Mission17, Mission18, Mission19, Mission20,
    Mission21, Mission22, Mission23, Mission24, Mission25, Mission26, Mission27, Mission28, Mission29, Mission30,
    Mission31, Mission32, Mission33, Mission34, Mission35, Mission36, Mission37, Mission38, Mission39, Mission40,
    Mission41, Mission42, Mission43, Mission44, Mission45, Mission46, Mission47, Mission48, Mission49, Mission50,
  };
  enum class MissionCounterType : int32_t { AddToCounter = 0, SetToCounter = 1 };
  static constexpr int kMissionCount = 50;

  MissionController();
  MissionController(const MissionController& other);
  ~MissionController() override;

  static MissionController* Instance() { return _instance; }
  static std::string Name(MissionType t);  // "Mission3"
  static std::optional<MissionType> TypeByName(std::string_view name);

  void UpdateMissionCounter(MissionType type, int amount, MissionCounterType kind);
  void UpdateMissionGroupCounter(const std::vector<MissionType>& types, int amount, MissionCounterType kind);
  bool IsMissionUnclaimed();
  void ResetCurrentMissionCheckOnGameplay();
  void ResetAllMissionsAndStartAtFirstMission();
  void ResetMissionCompleteDuringGameplay();

  MissionType LastMissionType() const { return _lastMissionType; }
  MissionType CurrentMissionType();
  // Null only when the table has no entry for the current mission.
  const MissionData* CurrentMissionData();
  bool MissionCompleteDuringGameplay() const { return _missionCompleteDuringGameplay; }
  const std::vector<MissionType>& ResetMissionGroupOnGameplayList() const { return _resetMissionGroupOnGameplayList; }
  const std::vector<MissionType>& ScoreMissionTypeGroupList() const { return _scoreMissionTypeGroupList; }

  // The live table (CurrentCounter follows the record). Also handed to AssetController.
  MissionAsset& Missions();
  const MissionData* Data(MissionType t);

  // Reads the editor-set values below from the scene data.
  void ReadSettings();

  // Editor-set. A table filled in before the controller wakes is used as it is; otherwise
  // it is read from _missionAssetPath (relative to the assets folder).
  MissionType _lastMissionType = MissionType::Mission1;
  std::vector<MissionType> _resetMissionGroupOnGameplayList;
  std::vector<MissionType> _scoreMissionTypeGroupList;
  std::string _missionAssetPath = "data/mission_asset.json";
  std::unique_ptr<MissionAsset> _missionAsset;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The record is read on first use rather than only in Start: the game screen can start a
  // round (and so reset the current mission) before this component's Start has run.
  void EnsureStarted();
  bool IsMissionDone(MissionType t);
  void AdvanceAndReset();
  MissionData* Entry(MissionType t);
  void RefreshMissionLine();

  static inline MissionController* _instance = nullptr;
  MissionType _currentMissionType = MissionType::Mission1;
  MissionData* _currentMissionData = nullptr;
  bool _missionCompleteDuringGameplay = false;
  bool _started = false;
};

}  // namespace jk
