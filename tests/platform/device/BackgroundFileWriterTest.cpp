// The writer thread behind the save: newest text wins, nothing submitted is lost on the way
// out, and failures come back as results for the main thread to report.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/BackgroundFileWriter.h"

namespace jk {
namespace {

class BackgroundFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder, so tests running in parallel do not share files;
    // clearing it first keeps an earlier run's files from satisfying a check.
    dir = std::filesystem::path(::testing::TempDir()) /
          (std::string("jk-writer-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path = (dir / "GameData.dat").string();
  }
  std::string File() { return FileIO::ReadAllText(path).value_or("<no file>"); }
  std::filesystem::path dir;
  std::string path;
};

// A write that holds the writer inside its first call until the test lets it go, so the
// texts submitted meanwhile are known to pile up.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  // The writer sets entered and the test sets open, both under m. They share one condition
  // variable, so each side waits on its own flag.
  bool entered = false, open = false;
  std::vector<std::string> written;
};
// GatedWrite is a plain function and can carry no state, so it finds its gate here. Set it before
// the writer starts and clear it only after the writer is gone.
Gate* g_gate = nullptr;
bool GatedWrite(const std::string& path, std::string_view text, std::string* error) {
  {
    std::unique_lock<std::mutex> lock(g_gate->m);
    g_gate->written.emplace_back(text);
    g_gate->entered = true;
    g_gate->cv.notify_all();
    // Waiting releases m, which lets the test take the lock and set open. The flag stays true, so
    // later writes pass straight through.
    g_gate->cv.wait(lock, [] { return g_gate->open; });
  }
  // The real write runs after the lock is released, with the gate already passed.
  return BackgroundFileWriter::FlushedReplace(path, text, error);
}

TEST_F(BackgroundFileWriterTest, ABurstOfAThousandSavesEndsWithTheLastOnDisk) {
  BackgroundFileWriter writer;
  for (int i = 1; i <= 1000; ++i) writer.Submit(path, "save " + std::to_string(i));
  writer.Wait();
  EXPECT_EQ(File(), "save 1000");
  EXPECT_FALSE(FileIO::Exists(path + ".tmp"));
  std::vector<BackgroundFileWriter::Result> results;
  writer.TakeResults(results);
  EXPECT_GE(results.size(), 1u);
  EXPECT_LE(results.size(), 1000u);
  // There is one result per write, not per submit. How many of the 1000 texts get written depends
  // on timing, hence the range above; only the last is certain.
  EXPECT_EQ(results.size(), writer.WritesDone());
  for (const auto& r : results) EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(results.back().bytes, std::string("save 1000").size());
  writer.TakeResults(results);
  EXPECT_TRUE(results.empty()) << "each outcome is handed over once";
}

TEST_F(BackgroundFileWriterTest, SavesThatPileUpDuringAWriteCollapseIntoTheNewest) {
  Gate gate;
  g_gate = &gate;
  {
    BackgroundFileWriter writer(&GatedWrite);
    writer.Submit(path, "save 1");
    {
      // Until the writer has entered the gate, "save 1" could still be replaced by a newer text
      // and the count of two writes would not hold.
      std::unique_lock<std::mutex> lock(gate.m);
      gate.cv.wait(lock, [&] { return gate.entered; });
    }
    for (int i = 2; i <= 1000; ++i) writer.Submit(path, "save " + std::to_string(i));
    {
      std::lock_guard<std::mutex> lock(gate.m);
      gate.open = true;
    }
    gate.cv.notify_all();
    writer.Wait();
    EXPECT_EQ(writer.WritesDone(), 2u);
    EXPECT_EQ(File(), "save 1000");
  }
  // Read without the lock, as the writer's scope has ended and nothing appends any more.
  EXPECT_EQ(gate.written, (std::vector<std::string>{"save 1", "save 1000"}));
  g_gate = nullptr;
}

TEST_F(BackgroundFileWriterTest, LeavingWritesWhatStillWaits) {
  Gate gate;
  g_gate = &gate;
  {
    // Nothing here calls Wait: the end of this scope has to finish the waiting text before File()
    // reads it. The gate is declared outside so that it outlives the writer.
    BackgroundFileWriter writer(&GatedWrite);
    writer.Submit(path, "first");
    {
      std::unique_lock<std::mutex> lock(gate.m);
      gate.cv.wait(lock, [&] { return gate.entered; });
      gate.open = true;
    }
    writer.Submit(path, "last");  // may be taken before or after the writer is told to stop
    // The writer must be woken before the scope ends, or it could stay asleep in the gate while
    // its destructor waits for it.
    gate.cv.notify_all();
  }
  EXPECT_EQ(File(), "last");
  g_gate = nullptr;
}

TEST_F(BackgroundFileWriterTest, AFailedWriteComesBackWithItsReasonAndTheNextOneSucceeds) {
  BackgroundFileWriter writer;
  writer.Submit(path, "kept");
  writer.Wait();
  const std::string unwritable = path + ".folder/GameData.dat";  // its folder does not exist
  writer.Submit(unwritable, "lost");
  // Waiting after each submit lets each text finish as a write of its own, so two results follow
  // in submission order.
  writer.Wait();
  std::vector<BackgroundFileWriter::Result> results;
  writer.TakeResults(results);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].ok);
  EXPECT_FALSE(results[1].ok);
  EXPECT_NE(results[1].error.find("Cannot write"), std::string::npos) << results[1].error;
  EXPECT_EQ(File(), "kept");
  writer.Submit(path, "again");
  writer.Wait();
  writer.TakeResults(results);
  // The earlier two results were already taken, so only the new write is reported; the failure did
  // not stop the writer.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].ok);
  EXPECT_EQ(File(), "again");
}

}  // namespace
}  // namespace jk
