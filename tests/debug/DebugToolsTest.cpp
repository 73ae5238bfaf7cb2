// The log file, the on-screen log, the frame-rate panel and exception capture, on the real
// debug tools object as the game scene builds it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "debug/Debug.h"
#include "debug/DebugController.h"
#include "debug/DebugFPS.h"
#include "debug/DebugFile.h"
#include "debug/DebugScreen.h"
#include "debug/DebugTools.h"
#include "platform/core/Dump.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/device/Application.h"
#include "platform/device/DateTime.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace jk::testing {

// Out of the anonymous namespace: its name is the first frame of the trace.
class DebugTestThrower : public ComponentOf<DebugTestThrower> {
 public:
  // Raised before the throw, so it counts every call of Update, including the ones that end in an
  // exception.
  int updates = 0;

 protected:
  void Update() override {
    ++updates;
    throw std::runtime_error("wheel came off");
  }
};

// A routine that throws after its first wait.
class DebugTestThrowingRoutine : public ComponentOf<DebugTestThrowingRoutine> {
 public:
  // Stays false as long as the routine is never resumed past its throw, because the only
  // assignment stands behind it.
  bool after = false;
  // The wait comes first so that the exception leaves a later resume of the routine and not the
  // call that starts it.
  Routine Run() {
    co_await NextFrame{};
    throw std::logic_error("routine fell over");
    after = true;
  }
};

namespace {

// Reads the file line by line without the line ends. An empty line in the file stays as an empty
// string, the final newline adds no entry, and a file that cannot be opened gives an empty vector.
std::vector<std::string> DebugFileLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Builds the tools with the overlay on and a fixed clock, so that whole log lines, time stamp
// included, can be compared as text.
class DebugToolsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Settings::Clear();
    // 21:05:03 on this date appears in the file as "12/24/2026 09:05:03 PM": month first and a
    // twelve-hour clock.
    DateTime::SetNowForTests(LocalDateTime{2026, 12, 24, 21, 5, 3});
    tools = &BuildDebugTools(true);
    file = tools->GetComponent<DebugFile>();
    screen = tools->GetComponent<DebugScreen>();
    fps = tools->GetComponent<DebugFPS>();
  }
  void TearDown() override {
    // The test clock outlives the fixture object, so it is lifted here, or later tests would go on
    // reading the fixed time.
    DateTime::SetNowForTests(std::nullopt);
    EngineFixture::TearDown();
  }
  // Only for tests that built the tools with the overlay: without it Instance() is null and must
  // not be dereferenced.
  DebugController& overlay() { return *DebugController::Instance(); }

  GameObject* tools = nullptr;
  DebugFile* file = nullptr;
  DebugScreen* screen = nullptr;
  DebugFPS* fps = nullptr;
};

TEST_F(DebugToolsTest, SixteenFacadeCallsLeaveTheNewestFifteenOldestFirst) {
  for (int i = 1; i <= 16; ++i) Debug::Log("message " + std::to_string(i));
  std::vector<std::string> lines = DebugFileLines(DebugFile::Path());
  ASSERT_EQ(lines.size(), 15u);
  // Of messages 1 to 16 the first is dropped, so index 0 holds message 2 and index 14 holds
  // message 16.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(lines[static_cast<size_t>(i)], "12/24/2026 09:05:03 PM - Log: message " + std::to_string(i + 2));
  EXPECT_EQ(file->FailureCount(), 0);
}

TEST_F(DebugToolsTest, EachKindCarriesItsLabelAndAnUnknownKindWritesAnEmptyLine) {
  Debug::Log("a");
  Debug::LogWarning("b", *tools);  // the context is ignored
  Debug::LogError("c");
  // This call and the next go straight to the file component, past the facade, which is why the
  // ring below still ends with a, b and c.
  file->Log("d", DebugFile::LogType::LogException);
  file->Log("e", static_cast<DebugFile::LogType>(7));
  std::vector<std::string> want = {"12/24/2026 09:05:03 PM - Log: a", "12/24/2026 09:05:03 PM - LogWarning: b",
                                   "12/24/2026 09:05:03 PM - LogError: c", "12/24/2026 09:05:03 PM - LogException: d", ""};
  EXPECT_EQ(DebugFileLines(DebugFile::Path()), want);
  // The engine's ring still has the game's lines for dumps and --verbose.
  EXPECT_EQ(Log::Recent(3), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(DebugToolsTest, AFileLeftLongerThanTheLimitIsCutToTheNewestLines) {
  {
    // The inner block closes the stream, so the twenty lines are on disk before the next message
    // is logged.
    std::ofstream out(DebugFile::Path());
    for (int i = 0; i < 20; ++i) out << "old " << i << "\n";  // a crash appended past the limit
  }
  Debug::Log("new");
  std::vector<std::string> lines = DebugFileLines(DebugFile::Path());
  ASSERT_EQ(lines.size(), 15u);
  // Twenty old lines and one new make 21; keeping 15 drops the six oldest, "old 0" to "old 5".
  EXPECT_EQ(lines.front(), "old 6");
  EXPECT_EQ(lines.back(), "12/24/2026 09:05:03 PM - Log: new");
}

// Root may write anywhere, so the unwritable places are ones nobody can write: a folder
// under /proc, and a Debug.dat that is itself a folder.
TEST_F(DebugToolsTest, AFailingWriteLeavesTheGameRunningAndTheCountOnThePanel) {
  // Kept so that the data path can be put back after the test has pointed it at the folder that
  // cannot exist.
  std::string dataDir = Application::PersistentDataPath();
  std::filesystem::create_directories(DebugFile::Path());  // Debug.dat is a folder
  Debug::Log("lost one");
  Application::Init("/proc/jk-no-such-folder");
  Debug::LogError("lost two");
  StepFrame();
  Application::Init(dataDir);
  EXPECT_EQ(file->FailureCount(), 2);
  std::vector<std::string> ring = Log::Recent(2);
  // A failed write leaves its own notice in the engine's ring, after the message that was lost.
  EXPECT_EQ(ring.back(), DebugFile::kMissingFile);
  fps->Tick(1.5f);
  // The newline belongs to the search text, so that a count such as 20 would not match.
  EXPECT_NE(fps->PanelText().find("LOG WRITE FAILURES: 2\n"), std::string::npos) << fps->PanelText();
  StepFrames(3);  // still running
  EXPECT_EQ(Dump::Build()["debug"]["fileFailures"], 2);
}

TEST_F(DebugToolsTest, TheFifthOnScreenMessageRemovesTheFirst) {
  screen->Log("one");
  screen->LogWarning("two");
  screen->LogError("three");
  screen->LogException("four");
  screen->Log("five");
  std::vector<std::string> want = {"<#ECE058FF>two</color>\n", "<#F95B5BFF>three</color>\n",
                                   "<#E35BF9FF>four</color>\n", "<#FFFFFFFF>five</color>\n"};
  // Four messages fit. Each is wrapped in the colour of its kind and ends with a newline, so the
  // label is simply the four joined, oldest first.
  EXPECT_EQ(screen->Messages(), want);
  EXPECT_EQ(screen->Label()->GetText(), want[0] + want[1] + want[2] + want[3]);
}

TEST_F(DebugToolsTest, AnExceptionWritesItsMessageAndTheTraceCutAfterTheFirstParenthesis) {
  // The trace has two frames, but only "Foo.Bar (System.Int32 x)" is kept: the cut falls after the
  // first closing parenthesis, which drops the offset and the second frame.
  Log::Exception("NullReferenceException: boom", "Foo.Bar (System.Int32 x) [0x00001]\nBaz.Qux () [0x00002]");
  std::vector<std::string> want = {"12/24/2026 09:05:03 PM - LogException: NullReferenceException: boom",
                                   "12/24/2026 09:05:03 PM - LogException: Foo.Bar (System.Int32 x)"};
  EXPECT_EQ(DebugFileLines(DebugFile::Path()), want);
  EXPECT_EQ(screen->Messages().back(), "<#E35BF9FF>Foo.Bar (System.Int32 x)</color>\n");
  // Other kinds are not exceptions.
  Log::Error("plain (not an exception)");
  EXPECT_EQ(DebugFileLines(DebugFile::Path()).size(), 2u);
}

TEST_F(DebugToolsTest, AComponentThrowingInItsUpdateIsLoggedAndTheFrameGoesOn) {
  auto& thrower = GameObject::Create("Axle").AddComponent<DebugTestThrower>();
  StepFrames(2);
  // A component that throws is not switched off: it is called again in the second frame. Each
  // exception writes a message line and a trace line, hence four lines below.
  EXPECT_EQ(thrower.updates, 2);
  std::vector<std::string> lines = DebugFileLines(DebugFile::Path());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "12/24/2026 09:05:03 PM - LogException: std::runtime_error: wheel came off");
  EXPECT_EQ(lines[1], "12/24/2026 09:05:03 PM - LogException: testing::DebugTestThrower.Update ()");
}

TEST_F(DebugToolsTest, ARoutineThatThrowsEndsThereAndTheGameGoesOn) {
  auto& owner = GameObject::Create("Runner").AddComponent<DebugTestThrowingRoutine>();
  RoutineHandle h = owner.StartRoutine(owner.Run());
  StepFrames(3);
  EXPECT_FALSE(RoutineRunner::Instance().IsRunning(h));
  EXPECT_FALSE(owner.after);
  std::vector<std::string> lines = DebugFileLines(DebugFile::Path());
  // One message and one trace line after three frames: the routine threw once and was not resumed
  // again.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "12/24/2026 09:05:03 PM - LogException: routine fell over");
  EXPECT_EQ(lines[1], "12/24/2026 09:05:03 PM - LogException: Routine.Resume ()");
}

TEST_F(DebugToolsTest, AFatalSignalLeavesItsLinesInDebugDat) {
  Debug::Log("before the crash");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The signal is raised in a forked child, so the test process survives to read the file. Should
  // raise() return, the child exits with 0 and the status check below fails.
  if (child == 0) {
    raise(SIGSEGV);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Both endings count as a crash: death by the signal, or an exit with a non-zero code, as when a
  // sanitizer's handler takes the signal.
  EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
  std::vector<std::string> lines = DebugFileLines(DebugFile::Path());
  // A minimum, since the number of trace lines depends on the call stack.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "12/24/2026 09:05:03 PM - Log: before the crash");
  EXPECT_NE(lines[1].find(" - LogException: Fatal signal SIGSEGV (segmentation fault)"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(" - LogException: at "), std::string::npos) << lines[2];
}

TEST_F(DebugToolsTest, ARateBelowHalfAFramePerSecondPrintsNoDigits) {
  fps->Tick(3.0f);  // one frame in three seconds
  const std::string& text = fps->PanelText();
  // One frame in three seconds is a rate of 0.33, which rounds to 0 and prints as nothing, leaving
  // two spaces before the bracket. Calling rfind from position 0 tests for a prefix.
  EXPECT_EQ(text.rfind("<b><#F95B5BFF>FPS:  [3000 MS]\n<#F95B5BFF>AVG: 0 [100000000 MS]\n", 0), 0u) << text;
  EXPECT_NE(text.find("<#C3C3C3FF><size=4.5>"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 4), "</b>");
  EXPECT_EQ(fps->Label()->GetText(), text);
}

TEST_F(DebugToolsTest, PanelNumberPatternsShaderLevelsAndMemoryColours) {
  // Both patterns drop zeros that carry nothing: 0.4 gives ".4", 12.3 gives "12.3" and 0 gives an
  // empty string. Whole rounds, with a half going up, so 0.5 gives "1".
  struct { double v; const char* whole; const char* two; } numbers[] = {
      {0, "", ""}, {0.4, "", ".4"}, {0.5, "1", ".5"}, {16.6667, "17", "16.67"}, {12.3, "12", "12.3"}, {60, "60", "60"}};
  for (auto& n : numbers) {
    EXPECT_EQ(DebugFPS::Whole(n.v), n.whole) << n.v;
    EXPECT_EQ(DebugFPS::TwoDecimals(n.v), n.two) << n.v;
  }
  // The last digit becomes the decimal, so 45 reads 4.5. The single digit 5 and the three-digit
  // 100 have no such reading and give "N/A".
  EXPECT_EQ(DebugFPS::ShaderModel(45), "4.5");
  EXPECT_EQ(DebugFPS::ShaderModel(10), "1.0");
  EXPECT_EQ(DebugFPS::ShaderModel(5), "N/A");
  EXPECT_EQ(DebugFPS::ShaderModel(100), "N/A");
  EXPECT_EQ(fps->MemoryColor(20), fps->_goodColor);
  EXPECT_EQ(fps->MemoryColor(30), fps->_warningColor);
  EXPECT_EQ(fps->MemoryColor(60), fps->_errorColor);
  EXPECT_EQ(fps->RateColor(9), fps->_errorColor);
  EXPECT_EQ(fps->RateColor(29), fps->_warningColor);
  // 30 is the lowest good rate, as 29 still gets the warning colour.
  EXPECT_EQ(fps->RateColor(30), fps->_goodColor);
}

TEST_F(DebugToolsTest, TappingAPanelMovesItAcrossAndAnEmptyContainerHides) {
  using A = DebugController::AnchorType;
  RectTransform* topLeft = overlay().Container(A::TopLeft);
  RectTransform* topRight = overlay().Container(A::TopRight);
  // Both panels start at the top left, which leaves the top right container empty and therefore
  // hidden.
  ASSERT_EQ(topLeft->transform().ChildCount(), 2);
  EXPECT_FALSE(topRight->gameObject().ActiveSelf());
  fps->ChangeAnchorPosition();
  StepFrame();
  EXPECT_TRUE(topLeft->gameObject().ActiveSelf());  // the log is still there
  EXPECT_TRUE(topRight->gameObject().ActiveSelf());
  // The label's text alignment follows the panel to its new side.
  EXPECT_EQ(fps->Label()->Alignment(), TextAnchor::UpperRight);
  screen->ChangeAnchorPosition();
  StepFrame();
  EXPECT_FALSE(topLeft->gameObject().ActiveSelf());
  ASSERT_EQ(topRight->transform().ChildCount(), 2);
  // At the top the panel sits at the edge, the log under it.
  EXPECT_EQ(topRight->transform().GetChild(0), &fps->Label()->transform());
}

TEST_F(DebugToolsTest, F3HidesAndShowsTheOverlay) {
  EXPECT_TRUE(overlay().OverlayShown());
  for (bool shown : {false, true}) {
    Input::QueueKey(KeyCode::F3, true);
    StepFrame();
    // The release gets a frame of its own, so the second round is a fresh press. It also shows
    // that letting go of the key does not switch the overlay back.
    Input::QueueKey(KeyCode::F3, false);
    StepFrame();
    EXPECT_EQ(overlay().OverlayShown(), shown);
    EXPECT_EQ(Dump::Build()["debug"]["overlayShown"], shown);
  }
}

// Uses the base fixture, since DebugToolsTest would already have built the tools with the overlay.
// The clock is not fixed here, so only the number of lines is compared.
TEST_F(EngineFixture, APublishBuildKeepsTheFileWithoutTheOverlay) {
  Settings::Clear();
  GameObject& tools = BuildDebugTools(false);
  EXPECT_EQ(DebugController::Instance(), nullptr);
  EXPECT_EQ(tools.GetComponentInChildren<Text>(true), nullptr);
  Debug::Log("still written");
  EXPECT_EQ(DebugFileLines(DebugFile::Path()).size(), 1u);
}

}  // namespace
}  // namespace jk::testing
