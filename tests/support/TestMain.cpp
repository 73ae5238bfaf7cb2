#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/SdlMemory.h"

int main(int argc, char** argv) {
  jk::SdlMemory::Install();  // before SDL's first allocation, as the game does
  // Tests never open a window or a sound device, whatever the machine has.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
  // Every test process gets a scratch folder of its own (gtest's TempDir() follows
  // TEST_TMPDIR), so parallel runs, even of two checkouts, never share a file.
  char pattern[] = "/tmp/jk-test-XXXXXX";
  const char* scratch = mkdtemp(pattern);
  if (scratch) setenv("TEST_TMPDIR", scratch, 1);
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  if (scratch) {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  }
  return rc;
}
