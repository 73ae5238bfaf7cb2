/*
 * Turns the command line into options and runs the app with them; bad options exit with 2, help
 * and version with 0, and otherwise RunApp's result is the exit code.
 */
#include <cstdio>

#include "app/App.h"
#include "app/Options.h"
#include "platform/device/Application.h"

int main(int argc, char** argv) {
  jk::AppOptions options;
  std::string error;
  if (!jk::ParseOptions(argc, argv, &options, &error)) {
    std::fprintf(stderr, "junction-keeper: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(jk::HelpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("junction-keeper %s\n", jk::Application::Version().c_str());
    return 0;
  }
  options.assetsDir = jk::FindAssetsDir(options.assetsDir, argv[0]);
  return jk::RunApp(options);
}
