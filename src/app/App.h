#pragma once
#include <functional>
#include <string>

#include "app/Options.h"

namespace jk {

// Registers the scenes and script verbs that the game and its tools provide. Later
// subsystems add theirs here, so main stays a one-liner.
using SceneRegistrar = std::function<void()>;
void AddSceneRegistrar(SceneRegistrar registrar);

// Runs the app to the end; returns the process exit code.
int RunApp(const AppOptions& options);

// Where the assets are: --assets, then beside or above the executable (a build or an
// installed tree), then the source tree.
std::string FindAssetsDir(const std::string& requested, const char* argv0);

}  // namespace jk
