#pragma once
// The frame-rate, memory and device panel, refreshed once per interval of real time.
#include <cstdint>
#include <string>

#include "debug/DebugController.h"

namespace jk {

class Button;

class DebugFPS : public ComponentOf<DebugFPS> {
 public:
  using AnchorType = DebugController::AnchorType;

  void ChangeAnchorPosition();
  // One frame of the panel at real time now (seconds since start-up).
  void Tick(float now);
  const std::string& PanelText() const { return _stringBuilder; }
  Text* Label() const { return _text; }

  // Number patterns of the panel: "#" rounds to a whole number, "#.##" keeps at most two
  // decimals without trailing zeros; neither writes a leading zero, and zero gives "".
  static std::string Whole(double value);
  static std::string TwoDecimals(double value);
  // "4.5" for shader level 45; "N/A" outside 10..99.
  static std::string ShaderModel(int level);
  const std::string& MemoryColor(float totalMB) const;
  const std::string& RateColor(float rate) const;

  // Editor-set.
  AnchorType _anchor = AnchorType::TopLeft;
  std::string _fontAsset;
  float _updateInterval = 1;
  std::string _goodColor = "<#5BF96FFF>", _warningColor = "<#ECE058FF>", _errorColor = "<#F95B5BFF>";
  std::string _deviceColor = "<#C3C3C3FF>";
  float _primaryFontSize = 4.5f, _secondaryFontSize = 4.5f;
  bool _fpsData = true, _memory = true;
  bool _platform = false, _cpuModel = false, _gpuModel = false, _gpuApi = false, _gpuSpec = false, _ramSize = false,
       _screenData = false, _deviceModel = false;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Place();
  void Refresh(float now);
  AnchorType _previousAnchor = AnchorType::TopLeft;
  float _lastInterval = 0;
  int32_t _frames = 0;
  std::string _fpsColor, _fpsAvgColor, _memColor;
  float _framesAvg = 0, _framesAvgTick = 0;
  RectTransform* _rectTransform = nullptr;
  Button* _button = nullptr;
  Text* _text = nullptr;
  std::string _stringBuilder;
  DebugController* _debugController = nullptr;
  bool _created = false;
};

}  // namespace jk
