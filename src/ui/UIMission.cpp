/*
 * Builds the mission rows once, then refreshes them from the save record at each showing. Awake
 * builds them if the mission controller already exists; otherwise Start or the first Display does
 * it, with _rowsCreated keeping the build from running twice. Hiding undoes what showing borrowed:
 * the coin counter goes back, the coins return to their pool and the list is scrolled to its top.
 */
#include "ui/UIMission.h"

#include <string>

#include "ads/AnalyticsController.h"
#include "game/SaveSeam.h"
#include "platform/core/GameObject.h"
#include "debug/Debug.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "progress/MissionController.h"

namespace jk {

void UIMission::Awake() {
  UIScreen::Awake();
  if (!_instance) _instance = this;
  // The rows are cloned from the chain's length, so the chain must be there first.
  if (MissionController::Instance()) CreateRows();
}

void UIMission::Start() {
  if (!_rowsCreated) CreateRows();
}

void UIMission::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void UIMission::CreateRows() {
  // Set before the container check, so a missing container is logged once and not tried again.
  _rowsCreated = true;
  if (!_missionContainerRectTransform) {
    Debug::LogError("UIMission: no mission container");
    return;
  }
  MissionController* missions = MissionController::Instance();
  const int last = missions ? static_cast<int>(missions->LastMissionType()) : 0;
  Transform& content = _missionContainerRectTransform->transform();
  if (content.ChildCount() == 1 && content.GetChild(0)->gameObject().GetComponent<Mission>()) {
    GameObject& row = content.GetChild(0)->gameObject();
    // The template is row 1 at index 0, so as many clones as last are needed: last = 3 runs i = 2,
    // 3, 4 and gives four rows.
    for (int i = 2; i - 1 <= last; ++i) {
      std::string name = "Mission (" + std::to_string(i) + ")";
      GameObject::Instantiate(row, &content, &name);
    }
  }
  _missionArray.clear();
  for (Transform* child : content.Children())
    if (Mission* m = child->gameObject().GetComponent<Mission>()) _missionArray.push_back(m);
  // Rows laid out beforehand may outnumber the missions; the surplus is switched off, which also
  // makes UpdateAllMissions skip it.
  for (size_t i = 0; i < _missionArray.size(); ++i)
    if (static_cast<int>(i) > last) _missionArray[i]->gameObject().SetActive(false);
  _missionScrollRect = _missionContainerRectTransform->gameObject().GetComponentInParent<ScrollRect>();
  ScrollToTop();
}

void UIMission::ScrollToTop() {
  if (_missionScrollRect) _missionScrollRect->SetNormalizedPosition({0, 1});
}

void UIMission::Display(bool displayUIBackground) {
  DisplaySteps(displayUIBackground);
  if (!_rowsCreated) CreateRows();
  UpdateAllMissions();
  // The counter sits on the game screen, which is away while this one is up: it comes
  // over to the top of the canvas so the balance and the flying coins' goal stay in view.
  _coinCounter.Lend(_coinCointainerRectTransform, transform());
  AnalyticsController::CustomEvent("UIMission");
}

void UIMission::Hide(bool hideUIBackground) {
  HideSteps(hideUIBackground);
  _coinCounter.GiveBack();
  ScrollToTop();
  if (PoolController* pools = PoolController::Instance()) pools->ReturnAllPooledObjects(PoolController::PoolType::Coin);
}

void UIMission::UpdateAllMissions() {
  const SaveGameData& record = Save::Data();
  for (size_t i = 0; i < _missionArray.size() && i < MissionController::kMissionCount; ++i) {
    Mission* row = _missionArray[i];
    if (!row->gameObject().ActiveSelf()) continue;
    // A row past the current mission gets true first: with a current type of 2, row 3 gets true
    // and row 2 false.
    row->UpdateDisplay(record.CurrentMissionType < static_cast<int>(i),
                       record.MissionClaimedCounterArray[i] != 0);
  }
}

}  // namespace jk
