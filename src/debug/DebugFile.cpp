#include "debug/DebugFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "debug/Debug.h"
#include "debug/DebugController.h"
#include "debug/DebugScreen.h"
#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/DateTime.h"
#include "platform/ui/RectTransform.h"

namespace jk {

void DebugFile::Awake() {
  _all.push_back(this);
  Dump::RegisterSection("debug", [](nlohmann::ordered_json& out) {
    auto& d = out["debug"];
    DebugController* overlay = DebugController::Instance();
    d["overlayShown"] = overlay && overlay->OverlayShown() && overlay->gameObject().ActiveInHierarchy();
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    if (overlay && overlay->_debugScreen)
      for (const std::string& m : overlay->_debugScreen->Messages()) lines.push_back(m);
    d["screenLines"] = lines;
    // Where the overlay's shown containers lie on the screen, in pixels from the bottom left.
    nlohmann::ordered_json boxes = nlohmann::ordered_json::object();
    static constexpr const char* kNames[] = {"TopLeft", "TopCenter", "TopRight", "BottomLeft", "BottomCenter", "BottomRight"};
    for (int i = 0; overlay && i < DebugController::kAnchors; ++i) {
      RectTransform* c = overlay->Container(static_cast<DebugController::AnchorType>(i));
      if (!c || !c->gameObject().ActiveInHierarchy()) continue;
      Rect r = c->ScreenBounds();
      boxes[kNames[i]] = {std::lround(r.x), std::lround(r.y), std::lround(r.xMax()), std::lround(r.yMax())};
    }
    d["containers"] = boxes;
    DebugFile* file = Debug::File();
    d["file"] = file ? Path() : "";
    d["fileFailures"] = file ? file->FailureCount() : 0;
  });
}

void DebugFile::OnDestroy() {
  std::erase(_all, this);
  Debug::Forget(this);
  if (_all.empty()) Dump::UnregisterSection("debug");
}

DebugFile* DebugFile::FirstActive() {
  for (DebugFile* f : _all)
    if (f->IsActiveAndEnabled()) return f;
  return nullptr;
}

std::string DebugFile::Path() { return Application::PersistentDataPath() + "/Debug.dat"; }

const char* DebugFile::Label(LogType log) {
  switch (log) {
    case LogType::Log: return " - Log: ";
    case LogType::LogWarning: return " - LogWarning: ";
    case LogType::LogError: return " - LogError: ";
    case LogType::LogException: return " - LogException: ";
  }
  return nullptr;
}

void DebugFile::Log(std::string_view message, LogType log) {
  if (!IsActiveAndEnabled()) return;
  std::string line;
  if (const char* label = Label(log)) {
    line = DateTime::ToGeneralText(DateTime::Now());
    line += label;
    line += message;
  }
  try {
    if (!Write(line)) ++_failureCount;
  } catch (const std::exception&) {
    ++_failureCount;  // out of memory for a line must not take the game with it
  }
}

// Keeps the newest _maxMessages lines: when the file is full the oldest go and the rest are
// written again with the new line; otherwise the line is appended.
bool DebugFile::Write(std::string_view line) {
  std::string path = Path();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) FileIO::AppendAllText(path, "");
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    jk::Log::Warning(kMissingFile);  // the engine's console, never the facade
    return false;
  }
  std::optional<std::string> text = FileIO::ReadAllText(path);
  if (!text) return false;
  _lines.clear();
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    _lines.emplace_back(*text, start, end - start);
    start = end + 1;
  }
  size_t keep = static_cast<size_t>(std::max(_maxMessages - 1, 0));
  if (static_cast<int>(_lines.size()) < _maxMessages) {
    _buffer.assign(line).append("\n");
    return FileIO::AppendAllText(path, _buffer);
  }
  _buffer.clear();
  for (size_t i = _lines.size() - std::min(keep, _lines.size()); i < _lines.size(); ++i) _buffer.append(_lines[i]).append("\n");
  _buffer.append(line).append("\n");
  // Rewritten in place: a log line is not worth a temporary file and a rename each time.
  return FileIO::WriteInPlace(path, _buffer);
}

}  // namespace jk
