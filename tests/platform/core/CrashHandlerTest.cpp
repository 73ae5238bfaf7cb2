// A fatal signal leaves its last words in the log file before the process ends: each kind
// is raised in a child process, the way a real crash would end the game.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/CrashHandler.h"

namespace jk {
namespace {

volatile uintptr_t g_nowhere = 0;
volatile int g_zero = 0;

// A real fault, not the undefined-behaviour checker's report of one, in the sanitizer build.
__attribute__((no_sanitize("undefined"))) void BadAccess() { *reinterpret_cast<volatile int*>(g_nowhere) = 1; }
void Abort() { std::abort(); }
void DivideByZero() { raise(SIGFPE); }

// AddressSanitizer keeps the fatal signals for its own report, ahead of any handler of ours.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(CrashHandlerTest, EachFatalSignalWritesItsMessageAndFirstFrameBeforeTheProcessEnds) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer handles fatal signals itself";
  struct Case { const char* name; void (*crash)(); const char* message; } cases[] = {
      {"segv", BadAccess, "Fatal signal SIGSEGV (segmentation fault)"},
      {"abrt", Abort, "Fatal signal SIGABRT (abort)"},
      {"fpe", DivideByZero, "Fatal signal SIGFPE (arithmetic error)"},
  };
  for (const Case& c : cases) {
    std::string path = ::testing::TempDir() + "jk-crash-" + c.name + "-" + std::to_string(getpid()) + ".dat";
    std::filesystem::remove(path);
    { std::ofstream(path) << "earlier line\n"; }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CrashHandler::Install(path, " - LogException: ");
      c.crash();
      _exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": the crash must still end the process";
    std::vector<std::string> lines = Lines(path);
    ASSERT_GE(lines.size(), 3u) << c.name;
    EXPECT_EQ(lines[0], "earlier line");
    // "12/24/2026 09:05:03 PM - LogException: ..." like the file's other lines.
    EXPECT_EQ(lines[1].substr(22), std::string(" - LogException: ") + c.message) << lines[1];
    EXPECT_EQ(lines[1][2], '/');
    EXPECT_NE(lines[2].find(" - LogException: at "), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("0x"), std::string::npos) << lines[2];
    std::filesystem::remove(path);
  }
}

// The log file lives in the data folder, where anyone who can write it can plant a link.
TEST(CrashHandlerTest, TheLastWordsNeverGoThroughAPlantedLink) {
  std::string path = ::testing::TempDir() + "jk-crash-link-" + std::to_string(getpid()) + ".dat";
  std::string victim = path + "-victim";
  std::filesystem::remove(path);
  { std::ofstream(victim) << "not the game's\n"; }
  std::filesystem::create_symlink(victim, path);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CrashHandler::Install(path, " - LogException: ");
    Abort();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(Lines(victim), std::vector<std::string>{"not the game's"});
  std::filesystem::remove(path);
  std::filesystem::remove(victim);
}

TEST(CrashHandlerTest, TheBadAccessIsPlacedInTheModuleThatMadeIt) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer handles fatal signals itself";
  std::string path = ::testing::TempDir() + "jk-crash-frame-" + std::to_string(getpid()) + ".dat";
  std::filesystem::remove(path);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CrashHandler::Install(path, " - LogException: ");
    BadAccess();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  std::vector<std::string> lines = Lines(path);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[1].find("at platform_tests+0x"), std::string::npos) << lines[1];
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace jk
