/*
 * Runs a linear chain of missions: gameplay calls feed amounts in, the current mission's counter
 * moves, and reaching its target makes the next table entry current with a counter of zero.
 * Progress lives twice, in the mission table for display and in the save record for keeping, so
 * code that changes one counter must change the other and then save. The record is taken over
 * lazily, and public calls that depend on the current mission or its counters go through that step
 * first. A completion also raises a flag that stops further counting until it is reset.
 */
#include "progress/MissionController.h"

#include <algorithm>

#include "audio/AssetController.h"
#include "game/SaveSeam.h"
#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "debug/Debug.h"
#include "platform/core/Settings.h"
#include "platform/core/Trace.h"
#include "platform/render/Texture.h"
#include "progress/MissionAsset.h"
#include "ui/UIGame.h"
#include "util/CountExtension.h"

namespace jk {

namespace {

using Type = MissionController::MissionType;

int Index(Type t) { return static_cast<int>(t); }

// The record is bounds-checked when read, but other code writes it in place; never index
// the arrays with a value that was not checked here.
Type StoredCurrent() {
  // Clamping turns a stored 50 into 49 and a stored -3 into 0, so the result can index the
  // 50-entry arrays.
  int v = Save::Data().CurrentMissionType;
  return static_cast<Type>(std::clamp(v, 0, MissionController::kMissionCount - 1));
}

// Returns a reference into the live record, so assigning to it changes the record in memory; the
// caller still has to save.
int32_t& StoredCounter(Type t) { return Save::Data().MissionCounterArray[static_cast<size_t>(Index(t))]; }

// A missing or non-array value gives an empty list. Bad entries are logged and skipped, while the
// good ones keep their order and any duplicates.
std::vector<Type> TypeList(const nlohmann::json* j, const char* field) {
  std::vector<Type> out;
  if (!j || !j->is_array()) return out;
  for (const auto& e : *j) {
    auto t = e.is_string() ? MissionController::TypeByName(e.get<std::string>()) : std::nullopt;
    if (t) out.push_back(*t);
    else Debug::LogError(std::string("MissionController.") + field + ": not a mission name: " + e.dump());
  }
  return out;
}

}  // namespace

MissionController::MissionController() : _missionAsset(std::make_unique<MissionAsset>()) {}

// The table is deep-copied, so each controller owns its own. The current mission, the started flag
// and the completion flag stay at their defaults, which makes the copy read the record itself on
// first use.
MissionController::MissionController(const MissionController& other)
    : ComponentOf<MissionController>(other),
      _lastMissionType(other._lastMissionType),
      _resetMissionGroupOnGameplayList(other._resetMissionGroupOnGameplayList),
      _scoreMissionTypeGroupList(other._scoreMissionTypeGroupList),
      _missionAssetPath(other._missionAssetPath),
      _missionAsset(std::make_unique<MissionAsset>(*other._missionAsset)) {}

// Defined here because the header only forward-declares MissionAsset, and unique_ptr needs the
// complete type to delete it.
MissionController::~MissionController() = default;

std::string MissionController::Name(MissionType t) { return "Mission" + std::to_string(Index(t) + 1); }

std::optional<MissionController::MissionType> MissionController::TypeByName(std::string_view name) {
  constexpr std::string_view kPrefix = "Mission";
  // Requiring something after the prefix is also what makes reading digits[0] below valid.
  if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  std::string_view digits = name.substr(kPrefix.size());
  // Each mission has one spelling: "Mission7" gives value 6, while "Mission07" and "Mission100"
  // are refused.
  if (digits.size() > 2 || digits[0] == '0') return std::nullopt;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > kMissionCount) return std::nullopt;
  return static_cast<MissionType>(n - 1);
}

void MissionController::ReadSettings() {
  if (auto t = TypeByName(Settings::GetString("MissionController", "_lastMissionType", Name(_lastMissionType))))
    _lastMissionType = *t;
  else
    Debug::LogError("MissionController._lastMissionType: not a mission name");
  // The Has check keeps the list already set when the key is absent; a key that is present
  // replaces it, even with an empty list.
  if (Settings::Has("MissionController", "_resetMissionGroupOnGameplayList"))
    _resetMissionGroupOnGameplayList =
        TypeList(Settings::Find("MissionController", "_resetMissionGroupOnGameplayList"), "_resetMissionGroupOnGameplayList");
  if (Settings::Has("MissionController", "_scoreMissionTypeGroupList"))
    _scoreMissionTypeGroupList =
        TypeList(Settings::Find("MissionController", "_scoreMissionTypeGroupList"), "_scoreMissionTypeGroupList");
  _missionAssetPath = Settings::GetString("MissionController", "_missionAssetPath", _missionAssetPath);
}

void MissionController::Awake() {
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  if (_missionAsset->MissionDictionary.empty()) {
    // A path starting with '/' is used as it stands; others are resolved by the asset library.
    std::string path = !_missionAssetPath.empty() && _missionAssetPath[0] == '/'
                           ? _missionAssetPath
                           : AssetLibrary::Instance().PathOf(_missionAssetPath);
    std::string error;
    if (!MissionAsset::LoadFile(path, _missionAsset.get(), &error)) Debug::LogError("MissionController: " + error);
  }
  // A table that AssetController already holds is not replaced.
  if (AssetController* assets = AssetController::Instance(); assets && !assets->MissionAsset())
    assets->SetMissionAsset(_missionAsset.get());
  // The callback captures this, so OnDestroy has to unregister it.
  Dump::RegisterSection("missions", [this](nlohmann::ordered_json& out) {
    // This call must come first: it loads the record, and the lines below read _currentMissionType
    // directly.
    const MissionData* d = CurrentMissionData();
    out["missions"] = {{"current", Name(_currentMissionType)},
                       {"counter", d ? d->CurrentCounter : 0},
                       {"max", d ? d->MaxCounter : 0},
                       {"completeDuringGameplay", _missionCompleteDuringGameplay},
                       {"unclaimed", IsMissionUnclaimed()}};
  });
}

void MissionController::Start() { EnsureStarted(); }

void MissionController::OnDestroy() {
  // A duplicate destroyed in Awake never became the instance and must not tear down the
  // registrations of the one that did.
  if (_instance != this) return;
  _instance = nullptr;
  if (AssetController* assets = AssetController::Instance(); assets && assets->MissionAsset() == _missionAsset.get())
    assets->SetMissionAsset(nullptr);
  Dump::UnregisterSection("missions");
}

void MissionController::EnsureStarted() {
  if (_started) return;
  _started = true;
  _currentMissionType = StoredCurrent();
  for (auto& [type, d] : _missionAsset->MissionDictionary) d.CurrentCounter = StoredCounter(type);
  // Moves on at most one step, since the mission moved to starts from zero.
  if (IsMissionDone(_currentMissionType)) AdvanceAndReset();
  _currentMissionData = Entry(_currentMissionType);
}

// Does not call EnsureStarted, which itself relies on this lookup.
MissionData* MissionController::Entry(MissionType t) { return _missionAsset->Find(t); }

MissionAsset& MissionController::Missions() {
  EnsureStarted();
  return *_missionAsset;
}

const MissionData* MissionController::Data(MissionType t) {
  EnsureStarted();
  return Entry(t);
}

MissionController::MissionType MissionController::CurrentMissionType() {
  EnsureStarted();
  return _currentMissionType;
}

const MissionData* MissionController::CurrentMissionData() {
  EnsureStarted();
  return _currentMissionData;
}

// More than a test: an overshoot is cut back to the target in both copies and saved. With a target
// of 10 and a stored 12, it stores 10 and returns true. A mission without a table entry is never
// done.
bool MissionController::IsMissionDone(MissionType t) {
  MissionData* d = Entry(t);
  if (!d) return false;
  int32_t c = StoredCounter(t);
  int32_t m = d->MaxCounter;
  if (c > m) {
    StoredCounter(t) = m;
    d->CurrentCounter = m;
    Save::SaveGame();
  }
  return c >= m;
}

// Leaves _currentMissionData alone, so callers must look it up again afterwards.
void MissionController::AdvanceAndReset() {
  if (Index(_currentMissionType) + 1 >= kMissionCount) return;
  auto next = static_cast<MissionType>(Index(_currentMissionType) + 1);
  MissionData* d = Entry(next);
  if (!d) return;  // the finished mission stays current
  _currentMissionType = next;
  Save::Data().CurrentMissionType = Index(next);
  Save::SaveGame();
  d->CurrentCounter = 0;
  StoredCounter(next) = 0;
  Save::SaveGame();
}

void MissionController::UpdateMissionCounter(MissionType type, int amount, MissionCounterType kind) {
  EnsureStarted();
  // U1
  if (type != _currentMissionType || Index(type) > Index(_lastMissionType) || _missionCompleteDuringGameplay) return;
  MissionData* d = Entry(type);
  if (!d || d->CurrentCounter >= d->MaxCounter) return;
  // U2: an added amount saturates rather than wrapping past the 32-bit range.
  if (kind == MissionCounterType::SetToCounter) {
    // Setting may also lower the counter.
    d->CurrentCounter = amount;
  } else if (kind == MissionCounterType::AddToCounter) {
    d->CurrentCounter = CountExtension::SaturatingAdd(d->CurrentCounter, amount);
  }
  StoredCounter(type) = d->CurrentCounter;
  // U3
  Save::SaveGame();
  // "change", not "event": a trace line's "event" member is the event's own name.
  Trace::Event("mission", {{"change", "counter"}, {"type", Name(type)}, {"counter", d->CurrentCounter}});
  // U4
  if (IsMissionDone(type)) {
    AdvanceAndReset();
    // Set even when the chain had no next entry to move to; the trace then names the same mission
    // as next.
    _missionCompleteDuringGameplay = true;
    Trace::Event("mission", {{"change", "complete"}, {"type", Name(type)}, {"counter", StoredCounter(type)},
                             {"next", Name(_currentMissionType)}});
  }
  // U5
  _currentMissionData = Entry(_currentMissionType);
  // U6, U7: the in-game mission line follows.
  RefreshMissionLine();
}

void MissionController::UpdateMissionGroupCounter(const std::vector<MissionType>& types, int amount,
                                                   MissionCounterType kind) {
  // At most one mission completes per call: if Mission4 finishes, the flag makes a following
  // Mission5 in the list ignore the same amount.
  for (MissionType t : types) UpdateMissionCounter(t, amount, kind);
}

bool MissionController::IsMissionUnclaimed() {
  EnsureStarted();
  const auto& claimed = Save::Data().MissionClaimedCounterArray;
  // Looks only at missions before the current one: with Mission4 current, indexes 0 to 2 are
  // checked.
  for (int i = 0; i < Index(_currentMissionType); ++i)
    if (claimed[static_cast<size_t>(i)] == 0) return true;
  return false;
}

void MissionController::ResetCurrentMissionCheckOnGameplay() {
  EnsureStarted();
  for (MissionType t : _resetMissionGroupOnGameplayList) {
    if (t != _currentMissionType) continue;
    MissionData* d = Entry(t);
    if (!d) continue;
    // A finished last mission has nowhere to move on to; keep it finished.
    if (t == _lastMissionType && d->CurrentCounter >= d->MaxCounter) continue;
    d->CurrentCounter = 0;
    StoredCounter(t) = 0;
    Save::SaveGame();
  }
}

void MissionController::ResetAllMissionsAndStartAtFirstMission() {
  EnsureStarted();
  // Table and record are zeroed together, so they still agree when the chain restarts.
  for (auto& [type, d] : _missionAsset->MissionDictionary) d.CurrentCounter = 0;
  Save::Data().MissionCounterArray.fill(0);
  Save::Data().MissionClaimedCounterArray.fill(0);
  Save::SaveGame();
  _currentMissionType = MissionType::Mission1;
  Save::Data().CurrentMissionType = 0;
  Save::SaveGame();
  _currentMissionData = Entry(_currentMissionType);
}

// Lets counting resume after a completion.
void MissionController::ResetMissionCompleteDuringGameplay() { _missionCompleteDuringGameplay = false; }

void MissionController::RefreshMissionLine() {
  // Missions can progress without a game screen; the refresh is then skipped.
  if (UIGame* game = UIGame::Instance()) {
    game->UpdateMissionInfo();
    game->FlairMissionInfo();
  }
}

}  // namespace jk
