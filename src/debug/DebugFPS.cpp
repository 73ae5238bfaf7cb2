/*
 * Counts frames and, once an interval has passed, turns the count into a rate and rewrites the
 * whole panel text. Awake creates the label and its button for the controller's container; without
 * a container nothing is created and Tick does nothing. A tap changes just _anchor, and the next
 * Tick sees that it differs from _previousAnchor and calls Place. Refresh builds the text in
 * _stringBuilder, which PanelText() also hands out.
 */
#include "debug/DebugFPS.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "debug/Debug.h"
#include "debug/DebugFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/device/SystemInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace jk {

void DebugFPS::Awake() {
  if (!Enabled()) return;
  _stringBuilder.reserve(512);
  _debugController = GetComponent<DebugController>();
  if (!_debugController || !_debugController->Container(_anchor)) return;
  GameObject& g = GameObject::Create("Debug FPS", &gameObject().transform());
  _rectTransform = &g.AddComponent<RectTransform>();
  _text = &g.AddComponent<Text>();
  if (!_fontAsset.empty()) _text->SetFont(_fontAsset);
  _text->SetWordWrap(false);
  _text->SetFontSize(_primaryFontSize);
  _button = &g.AddComponent<Button>();
  _button->SetTargetGraphic(_text);
  _button->SetTransition(Selectable::Transition::None);
  _button->OnClick().AddPersistentListener([this] { ChangeAnchorPosition(); });
  _created = true;
  _debugController->SetAnchorPosition(_anchor, *_rectTransform, *_text);
  _previousAnchor = _anchor;
}

// The panel keeps to the screen's edge, beyond the log: first in a top container, last in a bottom one.
void DebugFPS::Place() {
  // Parenting comes first, because the sibling order set next applies within the new container.
  _debugController->SetAnchorPosition(_anchor, *_rectTransform, *_text);
  if (DebugController::IsTop(_anchor)) _rectTransform->transform().SetAsFirstSibling();
  else _rectTransform->transform().SetAsLastSibling();
  _previousAnchor = _anchor;
}

void DebugFPS::ChangeAnchorPosition() {
  if (Enabled()) _anchor = DebugController::Switched(_anchor);
}

void DebugFPS::Update() { Tick(static_cast<float>(Time::RealtimeSinceStartup())); }

void DebugFPS::Tick(float now) {
  if (!_created) return;
  if (_anchor != _previousAnchor) Place();
  if (_text->FontSize() != _primaryFontSize) _text->SetFontSize(_primaryFontSize);
  ++_frames;
  // Strictly greater, so with an interval of 0 or more the elapsed time Refresh divides by is
  // above zero. After a refresh at 10 s and with an interval of 1, a frame at 11 s waits and one
  // at 11.02 s refreshes.
  if (now > _lastInterval + _updateInterval) Refresh(now);
}

std::string DebugFPS::Whole(double value) {
  long long v = std::llround(value);
  return v == 0 ? std::string() : std::to_string(v);
}

std::string DebugFPS::TwoDecimals(double value) {
  // Works in hundredths: 16.667 becomes 1667 and gives "16.67", 0.5 becomes 50 and gives ".5". A
  // value that rounds to 0 hundredths returns early, so no lone minus sign is left.
  long long cents = std::llround(std::fabs(value) * 100);
  if (cents == 0) return {};
  std::string out = value < 0 ? "-" : "";
  if (cents / 100 != 0) out += std::to_string(cents / 100);
  int frac = static_cast<int>(cents % 100);
  if (frac != 0) {
    out += '.';
    // The tenths digit is written even when it is 0, otherwise 12.05 would read as 12.5.
    out += static_cast<char>('0' + frac / 10);
    if (frac % 10 != 0) out += static_cast<char>('0' + frac % 10);
  }
  return out;
}

std::string DebugFPS::ShaderModel(int level) {
  if (level < 10 || level > 99) return "N/A";
  return std::to_string(level / 10) + "." + std::to_string(level % 10);
}

const std::string& DebugFPS::RateColor(float rate) const {
  // A limit belongs to the better colour: exactly 10 is a warning and exactly 30 is good.
  return rate < 10 ? _errorColor : rate < 30 ? _warningColor : _goodColor;
}

const std::string& DebugFPS::MemoryColor(float totalMB) const {
  // Here more is worse, and a limit belongs to the worse colour: exactly 25 is a warning, exactly
  // 50 an error.
  return totalMB < 25 ? _goodColor : totalMB < 50 ? _warningColor : _errorColor;
}

namespace {
std::string Plain(float v) {
  char buf[32];
  // %g drops trailing zeros, so a size of 6 is written "6" where std::to_string would give
  // "6.000000".
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}
}  // namespace

void DebugFPS::Refresh(float now) {
  // 60 frames in 1.02 s give 58.82, shown as 59 with 17 ms.
  float fps = static_cast<float>(_frames) / (now - _lastInterval);
  float ms = 1000.0f / std::max(fps, 0.00001f);
  _framesAvg += fps;
  _framesAvgTick += 1;
  // A plain mean of the interval rates since the panel was created, cut and not rounded: 60 and 59
  // average 59.5 and show as 59. Below 1 it becomes 0, which the floor in the next division guards
  // against.
  float avg = std::trunc(_framesAvg / _framesAvgTick);
  float avgMs = 1000.0f / std::max(avg, 0.00001f);
  _fpsColor = RateColor(fps);
  _fpsAvgColor = RateColor(avg);

  std::string& s = _stringBuilder;
  s.clear();
  if (_fontAsset.empty()) s += "<b>";
  if (_fpsData) {
    s.append(_fpsColor).append("FPS: ").append(Whole(fps)).append(" [").append(TwoDecimals(ms)).append(" MS]\n");
    // Not Whole(), which would leave an average of 0 blank.
    s.append(_fpsAvgColor).append("AVG: ").append(std::to_string(static_cast<long long>(avg)));
    s.append(" [").append(TwoDecimals(avgMs)).append(" MS]\n");
  }
  if (_memory) {
    float total = static_cast<float>(static_cast<double>(SystemInfo::TotalReservedMemory()) / (1 << 20));
    float alloc = static_cast<float>(static_cast<double>(SystemInfo::TotalAllocatedMemory()) / (1 << 20));
    _memColor = MemoryColor(total);
    s.append(_memColor).append("MEM TOTAL: ").append(TwoDecimals(total)).append(" MB\n");
    s.append(_memColor).append("MEM ALLOC: ").append(TwoDecimals(alloc)).append(" MB\n");
  }
  // A log file that cannot be written is worth seeing at once, not at the next look at the file.
  if (DebugFile* file = Debug::File(); file && file->FailureCount() > 0)
    s.append(_errorColor).append("LOG WRITE FAILURES: ").append(std::to_string(file->FailureCount())).append("\n");
  s.append(_deviceColor).append("<size=").append(Plain(_secondaryFontSize)).append(">");
  if (_platform) s.append("OS: ").append(SystemInfo::OperatingSystem()).append(" [").append(SystemInfo::PlatformName()).append("]\n");
  if (_cpuModel)
    s.append("CPU: ").append(SystemInfo::ProcessorType()).append(" [").append(std::to_string(SystemInfo::ProcessorCount()))
        .append(" cores]\n");
  if (_gpuModel) s.append("GPU: ").append(SystemInfo::GraphicsDeviceName()).append("\n");
  if (_gpuApi)
    s.append("GPU: ").append(SystemInfo::GraphicsDeviceVersion()).append(" [").append(SystemInfo::GraphicsDeviceType())
        .append("]\n");
  if (_gpuSpec) {
    int vram = SystemInfo::GraphicsMemorySize();
    s.append("GPU: SM: ").append(ShaderModel(SystemInfo::GraphicsShaderLevel())).append(", VRAM: ");
    s.append(vram > 0 ? std::to_string(vram) + " MB\n" : std::string("N/A\n"));
  }
  if (_ramSize && SystemInfo::SystemMemorySize() > 0)
    s.append("RAM: ").append(std::to_string(SystemInfo::SystemMemorySize())).append(" MB\n");
  if (_screenData) {
    DisplayMode mode = SystemInfo::CurrentResolution();
    s.append("SCR: ").append(std::to_string(mode.width)).append("x").append(std::to_string(mode.height)).append("@");
    s.append(std::to_string(mode.refreshRate)).append("Hz [window size: ").append(std::to_string(Screen::Width()));
    s.append("x").append(std::to_string(Screen::Height()));
    if (Screen::Dpi() > 0) s.append(", DPI: ").append(Whole(Screen::Dpi()));
    s.append("]\n");
  }
  if (_deviceModel) s.append("Model: ").append(SystemInfo::DeviceModel()).append("\n");
  if (_fontAsset.empty()) s += "</b>";
  _text->SetText(s);
  // Count and start time are reset together, so the next rate covers exactly the frames since this
  // refresh.
  _frames = 0;
  _lastInterval = now;
}

}  // namespace jk
