/*
 * Registers a log listener that passes exceptions to the DebugFile and DebugScreen beside it, and
 * installs the crash handler when there is a file to write to; OnDestroy undoes both.
 */
#include "debug/DebugException.h"

#include <string>

#include "debug/DebugFile.h"
#include "debug/DebugScreen.h"
#include "platform/core/CrashHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "util/StringExtension.h"

namespace jk {

void DebugException::Awake() {
  if (!Enabled()) return;
  _debugFile = GetComponent<DebugFile>();
  _debugScreen = GetComponent<DebugScreen>();
  _listener = Log::AddTraceListener([this](LogLevel level, std::string_view message, std::string_view stackTrace) {
    if (level != LogLevel::Exception) return;
    // The trace is cut at its first ')'. Message and frame are separate entries, so a screen limit
    // of 4 holds two exceptions.
    std::string frame = StringExtension::RemoveEverythingAfterFirst(stackTrace, ")");
    if (_debugFile) {
      _debugFile->Log(message, DebugFile::LogType::LogException);
      _debugFile->Log(frame, DebugFile::LogType::LogException);
    }
    if (_debugScreen) {
      _debugScreen->LogException(message);
      _debugScreen->LogException(frame);
    }
  });
  if (_debugFile) CrashHandler::Install(DebugFile::Path(), DebugFile::Label(DebugFile::LogType::LogException));
}

void DebugException::OnDestroy() {
  if (_listener) Log::RemoveListener(_listener);
  // Uninstalls under the same conditions as Awake installed.
  if (_listener && _debugFile) CrashHandler::Uninstall();
  _listener = 0;
}

}  // namespace jk
