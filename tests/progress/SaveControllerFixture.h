#pragma once
// A headless engine with the data folder of its own per test, a trace file and the log's
// error lines collected, and ways to start the game's save controller as a new run would.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "progress/SaveGameController.h"
#include "progress/SaveTestSupport.h"
#include "support/EngineFixture.h"

namespace jk::testing {

class SaveControllerFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    dir = std::filesystem::path(::testing::TempDir()) /
          ("jk-save-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    Application::Init(dir.string());
    tracePath = (dir.parent_path() / (dir.filename().string() + ".trace")).string();
    Trace::Open(tracePath);
    logId = Log::AddListener([this](LogLevel level, std::string_view m) {
      if (level == LogLevel::Error) errors.emplace_back(m);
    });
  }
  void TearDown() override {
    Log::RemoveListener(logId);
    Trace::Close();
    EngineFixture::TearDown();
    EXPECT_EQ(SaveGameController::Instance(), nullptr) << "the instance must not outlive its object";
  }

  // A new run of the game: a fresh controller reads whatever the folder holds.
  SaveGameController& Start() {
    if (SaveGameController* old = SaveGameController::Instance()) GameObject::DestroyImmediate(&old->gameObject());
    GameObject& g = GameObject::Create("SaveGameController");
    return g.AddComponent<SaveGameController>();
  }
  // Saves are written on the writer thread: what the file holds once the last is on disk.
  std::string File() {
    Settle();
    return FileIO::ReadAllText(SaveGameController::SavePath()).value_or("<no file>");
  }
  void Settle() {
    if (SaveGameController* c = SaveGameController::Instance()) c->WaitForSaves();
  }
  // A file put in place by hand stands for what the disk holds between runs: no save of the
  // run before may land on it afterwards.
  void WriteFile(const std::string& text) {
    Settle();
    std::ofstream(SaveGameController::SavePath(), std::ios::binary) << text;
  }
  // The trace lines of one event, as JSON.
  std::vector<nlohmann::json> Events(const std::string& name) {
    Settle();
    std::vector<nlohmann::json> out;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_discarded() && j["event"] == name) out.push_back(j);
    }
    return out;
  }
  // Temporary files of a save, finished or not, beside GameData.dat.
  std::vector<std::string> Temporaries() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().filename().string().rfind("GameData.dat.tmp", 0) == 0) out.push_back(e.path().filename().string());
    return out;
  }
  // Every write into the folder fails, even for root: a file stands where the folder was.
  // The folder and everything in it wait beside it until UnblockFolder.
  void BlockFolder() {
    std::filesystem::rename(dir, BlockedAside());
    std::ofstream(dir) << "not a folder";
  }
  void UnblockFolder() {
    std::filesystem::remove(dir);
    std::filesystem::rename(BlockedAside(), dir);
  }
  std::filesystem::path BlockedAside() const { return dir.string() + ".blocked"; }
  // Runs body in a forked copy of this process, as another user when asOtherUser is set and
  // this process is root (so that file permissions apply); true when it met no failure.
  bool InChild(const std::function<void()>& body, bool asOtherUser = false) {
    std::fflush(stdout);
    pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
      if (asOtherUser && ::geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
      }
      body();
      std::fflush(stdout);  // _exit flushes nothing, so the parent's buffered trace is not written twice
      ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  static std::string NewRecordText() {
    SaveGameData fresh;
    fresh.Version = Application::Version();
    return SaveGameFile::Seal(fresh);
  }

  std::filesystem::path dir;
  std::string tracePath;
  int logId = 0;
  std::vector<std::string> errors;
};

}  // namespace jk::testing
