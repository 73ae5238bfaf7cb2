#pragma once
// A headless engine with the data folder of its own per test, a trace file and the log's
// error lines collected, and ways to start the game's save controller as a new run would.
#include <gtest/gtest.h>

#include <filesystem>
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
  void WriteFile(const std::string& text) {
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
