#include "progress/SaveGameController.h"

#include <nlohmann/json.hpp>

#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"

namespace jk {

namespace {
// Written over *out so the save at every coin reuses one buffer. Before the data folder is
// set, "" + "/GameData.dat" would aim at the file system's root.
void WriteSavePath(std::string* out) {
  const std::string& dir = Application::PersistentDataPath();
  out->assign(dir.empty() ? std::string_view(".") : std::string_view(dir));
  *out += '/';
  *out += SaveGameFile::kFileName;
}
}  // namespace

std::string SaveGameController::SavePath() {
  std::string path;
  WriteSavePath(&path);
  return path;
}

void SaveGameController::Awake() {
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  GameObject::DontDestroyOnLoad(gameObject());
  Dump::RegisterSection("save", [this](nlohmann::ordered_json& out) {
    out["save"] = nlohmann::ordered_json::parse(SaveGameFile::Text(_saveGameData));
  });
  Dump::RegisterSection("hacked", [this](nlohmann::ordered_json& out) { out["hacked"] = _hacked; });
  LoadGame();
}

void SaveGameController::OnDestroy() {
  if (_instance != this) return;
  WaitForSaves();
  Dump::UnregisterSection("save");
  Dump::UnregisterSection("hacked");
  _instance = nullptr;
}

void SaveGameController::SaveGame() {
  if (_hacked) return;  // the tampered file stays as it is, old version stamp included
  _saveGameData.Version = Application::Version();
  SaveGameFile::Seal(_saveGameData, &_fileText);
  WriteSavePath(&_savePath);
  BackgroundFileWriter::Shared().Submit(_savePath, _fileText);
}

void SaveGameController::WaitForSaves() {
  BackgroundFileWriter::Shared().Wait();
  ReportSaves();
}

void SaveGameController::Update() {
  if (Engine::Instance().Headless()) WaitForSaves();
  else ReportSaves();
}

void SaveGameController::OnApplicationPause(bool paused) {
  if (paused) WaitForSaves();  // the system may end a backgrounded app without a word
}

void SaveGameController::ReportSaves() {
  BackgroundFileWriter::Shared().TakeResults(_results);
  for (const BackgroundFileWriter::Result& r : _results) {
    if (r.ok) {
      Trace::Event("save", {{"ok", true}, {"bytes", static_cast<int64_t>(r.bytes)}});
      continue;
    }
    // The previous file is still whole and the record stays in memory, so a later save can
    // still get everything to disk; the player is not interrupted.
    Log::Error("SaveGameController Error - Could not save game. " + r.error);
    Trace::Event("save", {{"ok", false}, {"bytes", static_cast<int64_t>(r.bytes)}, {"error", r.error}});
  }
}

void SaveGameController::LoadGame() {
  static constexpr const char* kNames[] = {"new", "loaded", "replaced", "hacked"};
  LoadResult result = Load(/*eraseOnFailure=*/true);
  Trace::Event("load", {{"result", kNames[static_cast<int>(result)]}});
}

void SaveGameController::EraseGame() { Erase(); }

SaveGameController::LoadResult SaveGameController::Load(bool eraseOnFailure) {
  WaitForSaves();  // the file on disk must be the newest save
  const std::string path = SavePath();
  if (!FileIO::Exists(path)) {
    if (eraseOnFailure) Erase();
    return LoadResult::New;
  }
  jk::SaveGameData record;
  std::optional<std::string> text = FileIO::ReadAllText(path);
  SaveGameFile::ReadResult read =
      text ? SaveGameFile::Read(*text, &record) : SaveGameFile::ReadResult::Unparsable;
  if (read == SaveGameFile::ReadResult::Unparsable) {
    if (eraseOnFailure) Erase();
    return LoadResult::Replaced;
  }
  _saveGameData = std::move(record);
  if (read == SaveGameFile::ReadResult::Hacked) _hacked = true;
  // Re-armed in memory only; the next save carries it to the file with the new version.
  if (_saveGameData.Version != Application::Version()) _saveGameData.UIRateGameEnabled = true;
  return _hacked ? LoadResult::Hacked : LoadResult::Loaded;
}

void SaveGameController::Erase() {
  _saveGameData = jk::SaveGameData{};
  SaveGame();
  // When the save failed the fresh record simply stays in memory.
  Load(/*eraseOnFailure=*/false);
}

}  // namespace jk
