#pragma once
// Checks the designers' data files before any scene is built, so a typo names its file and
// member instead of starting a half-configured game.
#include <string>
#include <vector>

namespace jk {

// Every problem found, one line each: "data/vehicle_asset.json: VehicleDictionary.Car_Red.BaseSpeed: ...".
std::vector<std::string> CheckDataFiles(const std::string& assetsDir);

}  // namespace jk
