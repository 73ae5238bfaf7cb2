#pragma once
// The log file Debug.dat in the player's data folder, keeping the newest lines written to it.
// Writing it never fails the caller: a line that cannot be written (a full disk, a folder
// that refuses it, a Debug.dat that is a folder) is dropped and counted.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace jk {

class DebugFile : public ComponentOf<DebugFile> {
 public:
  enum class LogType : int32_t { Log = 0, LogWarning = 1, LogError = 2, LogException = 3 };
  static constexpr const char* kMissingFile = "DebugFile - File does not exist!";

  void Log(std::string_view message, LogType log);
  // Lines that never reached the file this run.
  int FailureCount() const { return _failureCount; }
  static std::string Path();
  // " - Log: " ... " - LogException: "; empty for a value outside the four kinds.
  static const char* Label(LogType log);
  // The first registered file that is active and enabled, if any.
  static DebugFile* FirstActive();

  int32_t _maxMessages = 15;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool Write(std::string_view line);
  int _failureCount = 0;
  std::vector<std::string> _lines;  // reused for every call
  std::string _buffer;
  static inline std::vector<DebugFile*> _all;
};

}  // namespace jk
