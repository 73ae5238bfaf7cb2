#include "debug/Debug.h"

#include "debug/DebugFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace jk {

namespace {
void Write(LogLevel level, DebugFile::LogType type, std::string_view message) {
  jk::Log::Write(level, message);
  if (!Engine::Instance().Initialised()) return;  // a stopped game writes nothing
  if (DebugFile* file = Debug::File()) file->Log(message, type);
}
}  // namespace

DebugFile* Debug::File() {
  // Lines logged while the scene is still being built, before its file woke, are only in the
  // ring; the first file that wakes takes every line after them.
  if (!_debugFile) _debugFile = DebugFile::FirstActive();
  return _debugFile;
}

void Debug::Forget(const DebugFile* file) {
  if (_debugFile == file) _debugFile = nullptr;
}

void Debug::Log(std::string_view message) { Write(LogLevel::Info, DebugFile::LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, DebugFile::LogType::LogWarning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, DebugFile::LogType::LogError, message); }

}  // namespace jk
