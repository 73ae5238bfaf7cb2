#include "progress/SaveGameController.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "debug/Debug.h"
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

std::string SaveGameController::UnreadablePath() { return SavePath() + ".unreadable"; }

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
  // Two copies saving into one folder would overwrite each other's progress, and a reader
  // could catch one of them mid-write: the copy that came second only reads.
  if (!Application::OwnsDataFolder())
    StopSaving("Another copy of the game is using the data folder " + Application::PersistentDataPath() +
               "; this copy plays without saving.");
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
  if (!_savingEnabled) return;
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
    Debug::LogError("SaveGameController Error - Could not save game. " + r.error);
    Trace::Event("save", {{"ok", false}, {"bytes", static_cast<int64_t>(r.bytes)}, {"error", r.error}});
  }
}

void SaveGameController::LoadGame() {
  static constexpr const char* kNames[] = {"new", "loaded", "replaced", "hacked", "denied"};
  LoadResult result = Load(/*eraseOnFailure=*/true);
  Trace::Event("load", {{"result", kNames[static_cast<int>(result)]}, {"saving", _savingEnabled}});
}

void SaveGameController::EraseGame() { Erase(); }

SaveGameController::LoadResult SaveGameController::Load(bool eraseOnFailure) {
  WaitForSaves();  // the file on disk must be the newest save
  const std::string path = SavePath();
  std::string text, why;
  FileIO::ReadStatus status = FileIO::ReadFile(path, SaveGameFile::kMaxFileBytes, &text, &why);
  if (status == FileIO::ReadStatus::Missing) {
    if (eraseOnFailure) Erase();
    return LoadResult::New;
  }
  if (status == FileIO::ReadStatus::Denied) {
    // Not a broken file: the progress in it may be whole, so it is neither moved nor replaced.
    if (eraseOnFailure) {
      _saveGameData = jk::SaveGameData{};
      StopSaving("Cannot read the save file (" + why + "); playing on without saving, so the file stays as it is.");
    }
    return LoadResult::Denied;
  }
  jk::SaveGameData record;
  SaveGameFile::ReadResult read = SaveGameFile::ReadResult::Unparsable;
  if (status == FileIO::ReadStatus::Ok) {
    read = SaveGameFile::Read(text, &record);
    why = "not a save record";
  }
  if (read == SaveGameFile::ReadResult::Unparsable) {
    if (!eraseOnFailure) return LoadResult::Replaced;
    // A copy that may not save leaves the file to the copy that may.
    if (!_savingEnabled || !KeepAside(path, why)) _saveGameData = jk::SaveGameData{};
    else Erase();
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
  if (!_savingEnabled) return;  // the fresh record lives in memory only
  SaveGame();
  // When the save failed the fresh record simply stays in memory.
  Load(/*eraseOnFailure=*/false);
}

bool SaveGameController::KeepAside(const std::string& path, const std::string& why) {
  namespace fs = std::filesystem;
  const std::string aside = UnreadablePath();
  std::error_code ec;
  fs::rename(path, aside, ec);
  // An older unreadable file of another kind (a folder, say) is in the way: the newest is kept.
  if (ec == std::errc::is_a_directory || ec == std::errc::not_a_directory || ec == std::errc::directory_not_empty ||
      ec == std::errc::file_exists) {
    std::error_code ignored;
    fs::remove_all(aside, ignored);
    fs::rename(path, aside, ec);
  }
  if (ec) {
    StopSaving("Cannot read the save file (" + why + ") nor move it aside (" + ec.message() +
               "); playing on without saving, so the file stays as it is.");
    return false;
  }
  Debug::LogWarning("SaveGameController - Cannot read the save file (" + why + "); it is kept as " +
                    fs::path(aside).filename().string() + " and a new game begins.");
  return true;
}

void SaveGameController::StopSaving(const std::string& why) {
  _savingEnabled = false;
  Debug::LogError("SaveGameController Error - " + why);
}

}  // namespace jk
