// What a save leaves behind when the process dies in the middle of it, or the disk is full.
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "progress/SaveControllerFixture.h"

namespace jk {
namespace {

using SaveDurabilityTest = testing::SaveControllerFixture;
using Result = SaveGameFile::ReadResult;

// A child saves a rising coin count as fast as it can and reports each completed save
// down a pipe; it is killed at a random moment. The file must then be whole, carry a
// matching digest, and hold the last reported save or the one that was being finished.
TEST_F(SaveDurabilityTest, KilledMidSaveLeavesTheLastSaveOrTheOneBefore) {
  SaveGameController& c = Start();
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> pause(0, 3000);  // microseconds of saving before the kill
  constexpr int kKills = 200;
  int caughtMidWrite = 0, finishedUnreported = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SaveGameData onDisk;
    ASSERT_EQ(SaveGameFile::Read(File(), &onDisk), Result::Loaded) << "before kill " << kill;
    const int32_t base = onDisk.Coin;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0) << std::strerror(errno);
    if (pid == 0) {
      ::close(fds[0]);
      SaveGameData& record = c.SaveGameData();
      for (int32_t v = base + 1;; ++v) {
        record.Coin = v;
        record.MissionCounterArray[static_cast<size_t>(v) % 50] = v;  // a longer text now and then
        c.SaveGame();
        if (::write(fds[1], &v, sizeof v) != sizeof v) ::_exit(1);
      }
    }
    ::close(fds[1]);
    int32_t last = base, v = 0;
    ssize_t got0;
    while ((got0 = ::read(fds[0], &v, sizeof v)) < 0 && errno == EINTR) {
    }
    ASSERT_EQ(got0, static_cast<ssize_t>(sizeof v)) << "child never saved: " << std::strerror(errno);
    last = v;
    std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself at kill " << kill;
    while (::read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) last = v;
    ::close(fds[0]);

    for (const std::string& name : Temporaries()) {
      ++caughtMidWrite;
      std::filesystem::remove(dir / name);
    }
    const std::string text = File();
    SaveGameData got;
    ASSERT_EQ(SaveGameFile::Read(text, &got), Result::Loaded) << "kill " << kill << ", file:\n" << text;
    ASSERT_TRUE(got.Coin == last || got.Coin == last + 1)
        << "kill " << kill << ": file holds save " << got.Coin << ", last reported " << last;
    finishedUnreported += got.Coin == last + 1;
    c.LoadGame();
    ASSERT_FALSE(c.Hacked()) << "kill " << kill;
    ASSERT_EQ(c.SaveGameData().Coin, got.Coin);
  }
  ::testing::Test::RecordProperty("killsDuringAWrite", caughtMidWrite);
  std::printf("[          ] %d kills, %d with a half-written temporary file, %d just after a rename\n", kKills,
              caughtMidWrite, finishedUnreported);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A real full file system: a small tmpfs filled to the last page. Needs the right to
// mount (root in CI); elsewhere the test is skipped, and the folder-in-the-way test of
// the controller still covers the failure path.
class SaveFullDiskTest : public testing::SaveControllerFixture {
 protected:
  void SetUp() override {
    SaveControllerFixture::SetUp();
    std::filesystem::create_directories(dir);
    if (::mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    mounted = true;
  }
  void TearDown() override {
    if (SaveGameController* c = SaveGameController::Instance()) GameObject::DestroyImmediate(&c->gameObject());
    if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
    SaveControllerFixture::TearDown();
  }
  // Takes every free byte, so the next new file cannot get a single page.
  void FillDisk() {
    int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    std::string block(4096, 'x');
    for (size_t chunk : {size_t{4096}, size_t{512}, size_t{1}})
      while (::write(fd, block.data(), chunk) == static_cast<ssize_t>(chunk)) {
      }
    ::close(fd);
    struct statvfs st {};
    ASSERT_EQ(::statvfs(dir.c_str(), &st), 0);
    ASSERT_EQ(st.f_bavail, 0u);
  }
  bool mounted = false;
};

TEST_F(SaveFullDiskTest, FullDiskLogsEachFailedSaveKeepsTheOldFileAndPlayGoesOn) {
  SaveGameController& c = Start();
  ASSERT_EQ(Events("save").back()["ok"], true);
  c.SaveGameData().Coin = 7;
  c.SaveGame();
  const std::string before = File();
  FillDisk();
  errors.clear();
  const uint64_t frame = Engine::Instance().Frame();
  for (int coin = 8; coin <= 12; ++coin) {  // a run of coin pick-ups
    c.SaveGameData().Coin = coin;
    c.SaveGame();
    StepFrames(10);
  }
  EXPECT_EQ(Engine::Instance().Frame(), frame + 50) << "the game keeps running";
  ASSERT_EQ(errors.size(), 5u) << "one log line per failed save";
  EXPECT_NE(errors[0].find(std::strerror(ENOSPC)), std::string::npos) << errors[0];
  EXPECT_EQ(File(), before) << "the last good save is intact";
  EXPECT_TRUE(Temporaries().empty());
  EXPECT_EQ(c.SaveGameData().Coin, 12);
  EXPECT_EQ(Events("save").back()["ok"], false);

  // Space comes back: the next save carries everything the failed ones could not.
  std::filesystem::remove(dir / "filler");
  c.SaveGame();
  EXPECT_EQ(testing::Members(File())["Coin"], 12);
  EXPECT_FALSE(Start().Hacked());
}

}  // namespace
}  // namespace jk
