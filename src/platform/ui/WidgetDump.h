#pragma once
// The dump's "widgets" section: every toggle, slider, drop-down and text field of the
// active scene with its path and value, so scenarios can check what touches did.
#include <nlohmann/json.hpp>

namespace jk {

void RegisterWidgetDump();
nlohmann::ordered_json WidgetsOfActiveScene();

}  // namespace jk
