#pragma once
// Owns the live SaveGameData for the whole run and keeps GameData.dat in step with it.
// Created first in the scene: it loads in Awake, before anything else reads the record.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/device/BackgroundFileWriter.h"
#include "progress/SaveGameData.h"

namespace jk {

class SaveGameController : public ComponentOf<SaveGameController> {
 public:
  static SaveGameController* Instance() { return _instance; }

  // Writes the whole record, sealed with a fresh digest, on the writer thread: the call
  // returns at once, and saves that pile up while one is written collapse into the newest.
  // Does nothing while Hacked or while saving is off for the run. A failed write is logged
  // and leaves the previous file in place; the next call tries again.
  void SaveGame();
  // Returns once the last save is on disk, its outcome logged. Quitting, going to the
  // background and reading the file wait; a headless run waits a frame after each save,
  // so its trace and log come out the same on every run.
  void WaitForSaves();
  // Reads the file into a new record. A missing file is replaced by a new record; an
  // unreadable one is first kept aside as GameData.dat.unreadable. A file this run may not
  // read, or a data folder another copy of the game holds, turns saving off for the run
  // instead, so nothing is written over progress that may still be whole.
  void LoadGame();
  // A new record, saved and read back.
  void EraseGame();

  // Callers change fields in place and then call SaveGame.
  jk::SaveGameData& SaveGameData() { return _saveGameData; }
  // Set when the file's digest did not match; stays for the run and blocks every save.
  bool Hacked() const { return _hacked; }
  // False once the run plays on a record in memory only (see LoadGame).
  bool SavingEnabled() const { return _savingEnabled; }

  static std::string SavePath();
  // Where an unreadable save is kept; the newest one replaces any older one.
  static std::string UnreadablePath();

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  enum class LoadResult { New, Loaded, Replaced, Hacked, Denied };
  // eraseOnFailure is off for the read-back after an erase, so a file that cannot be
  // written cannot send load and erase round in circles.
  LoadResult Load(bool eraseOnFailure);
  void Erase();
  // Moves an unreadable file out of the way of the new record; false when it could not.
  bool KeepAside(const std::string& path, const std::string& why);
  void StopSaving(const std::string& why);
  // Logs and traces the writes finished since the last look.
  void ReportSaves();

  static inline SaveGameController* _instance = nullptr;
  bool _hacked = false;
  bool _savingEnabled = true;
  jk::SaveGameData _saveGameData;
  // Kept between saves for their memory only.
  std::string _fileText;
  std::string _savePath;
  std::vector<BackgroundFileWriter::Result> _results;
};

}  // namespace jk
