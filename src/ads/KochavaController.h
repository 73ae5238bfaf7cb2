#pragma once
// The attribution service's settings. Nothing in the game starts that service yet; the
// app id is cleaned as it is set, since ids pasted from a dashboard bring spaces and line
// breaks with them.
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace jk {

class KochavaController : public ComponentOf<KochavaController> {
 public:
  static KochavaController* Instance() { return _instance; }

  bool KochavaEnabled() const { return _kochavaEnabled; }
  const std::string& AppGUID() const { return _appGUID; }
  void SetKochavaEnabled(bool enabled) { _kochavaEnabled = enabled; }
  // The editor's clean-up of a newly entered value.
  void SetAppGUID(std::string_view appGUID);
  void Setup() {}

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline KochavaController* _instance = nullptr;
  bool _kochavaEnabled = true;
  std::string _appGUID;
};

}  // namespace jk
