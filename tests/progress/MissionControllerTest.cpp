// The mission chain: counters, the done check and the move on, the resets, the unclaimed
// check, and the table read from the data folder.
#include <climits>

#include "platform/core/Dump.h"
#include "platform/core/Log.h"
#include "progress/MissionFixture.h"

namespace jk::testing {
namespace {

using Type = MissionController::MissionType;
using Kind = MissionController::MissionCounterType;

// Adds nothing to the fixture; TEST_F takes the suite's name from the class.
class MissionControllerTest : public MissionFixture {};

// Mission1 10, Mission2 50, Mission3 20 (the last playable one), Mission4 closes the chain.
const std::vector<MissionFixture::Row> kChain = {{10}, {50}, {20}, {5}};
// Mission3 is the last entry here, so finishing it leaves no next mission to move to.
const std::vector<MissionFixture::Row> kNoClosingEntry = {{10}, {50}, {20}};

// Each row stores a state, makes one update and checks the saved counter, the current mission, the
// completed flag and the number of events. Missions are numbered from 0 in current, so 1 means
// Mission2.
TEST_F(MissionControllerTest, CounterUpdateFollowsStepsU1ToU5) {
  struct Case {
    const char* name;
    bool closingEntry;
    int current, counter;  // stored before the run starts
    Type type;
    int amount;
    Kind kind;
    int wantCounter;  // of the called mission, afterwards
    int wantCurrent;
    bool wantComplete;
    int wantCounterEvents;
  };
  // A value that matches neither kind. Its row expects the counter to stay as it was and yet one
  // counter event to be sent.
  const Kind other = static_cast<Kind>(7);
  const Case cases[] = {
      {"U1 not the current mission", true, 1, 10, Type::Mission1, 5, Kind::AddToCounter, 10, 1, false, 0},
      {"U1 past the last mission", true, 3, 0, Type::Mission4, 5, Kind::AddToCounter, 0, 3, false, 0},
      {"U1 already full", false, 2, 20, Type::Mission3, 5, Kind::AddToCounter, 20, 2, false, 0},
      {"U2 set", true, 1, 10, Type::Mission2, 25, Kind::SetToCounter, 25, 1, false, 1},
      {"U2 add", true, 1, 10, Type::Mission2, 5, Kind::AddToCounter, 15, 1, false, 1},
      {"U2 add below zero", true, 1, 10, Type::Mission2, -15, Kind::AddToCounter, -5, 1, false, 1},
      {"U2 an unknown kind changes nothing", true, 1, 10, Type::Mission2, 99, other, 10, 1, false, 1},
      {"U4 reaching the target moves on", true, 1, 45, Type::Mission2, 50, Kind::SetToCounter, 50, 2, true, 1},
      {"U4 overshoot is cut to the target", true, 1, 45, Type::Mission2, 70, Kind::SetToCounter, 50, 2, true, 1},
      {"U4 the last mission without a next entry stays", false, 2, 15, Type::Mission3, 5, Kind::AddToCounter, 20,
       2, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one test body, so the fixture is renewed by hand; otherwise the save and the
    // controller of one case would leak into the next.
    TearDown();
    SetUp();
    std::vector<int> counters(4, 0);
    // Missions before the current one are stored as finished, each at its own target; the
    // called-for counter then goes into the current slot.
    for (int i = 0; i < c.current; ++i) counters[static_cast<size_t>(i)] = kChain[static_cast<size_t>(i)].max;
    counters[static_cast<size_t>(c.current)] = c.counter;
    Store(c.current, counters);
    MissionController& mc = Make(c.closingEntry ? kChain : kNoClosingEntry, Type::Mission3);
    // Called before the update with its result dropped, so that the count further down covers the
    // update's own events.
    Events("mission");
    mc.UpdateMissionCounter(c.type, c.amount, c.kind);
    // The saved counter is checked for the mission that was called, which after a move is no
    // longer the current one. In the overshoot row, 70 is cut to 50 and stays in Mission2's slot.
    EXPECT_EQ(Save::Data().MissionCounterArray[static_cast<size_t>(c.type)], c.wantCounter);
    EXPECT_EQ(static_cast<int>(mc.CurrentMissionType()), c.wantCurrent);
    EXPECT_EQ(mc.MissionCompleteDuringGameplay(), c.wantComplete);
    ASSERT_NE(mc.CurrentMissionData(), nullptr);
    // Compares addresses: the current data must be the very entry the controller holds for that
    // mission, not a copy.
    EXPECT_EQ(mc.CurrentMissionData(), mc.Data(static_cast<Type>(c.wantCurrent))) << "U5";
    if (c.wantCurrent != c.current) {
      EXPECT_EQ(mc.CurrentMissionData()->CurrentCounter, 0) << "the next one starts at 0";
    }
    // Finishing a mission sends one event on top of the counter event, even in the last row, where
    // the current mission stays the same.
    EXPECT_EQ(static_cast<int>(Events("mission").size()), c.wantCounterEvents + (c.wantComplete ? 1 : 0));
    ExpectMirrored(mc, c.name);
  }
}

TEST_F(MissionControllerTest, AddingPastTheIntegerRangeSaturatesInsteadOfWrapping) {
  // The target is the largest int, so the mission can be finished only if the sum stops exactly
  // there.
  MissionController& mc = Make({{INT_MAX}, {5}}, Type::Mission1);
  mc.UpdateMissionCounter(Type::Mission1, INT_MAX - 3, Kind::SetToCounter);
  // The counter is 3 short of the limit and 100 more would overflow, which is undefined for a
  // signed int. The sum is held at INT_MAX, which meets the target and moves the chain on.
  mc.UpdateMissionCounter(Type::Mission1, 100, Kind::AddToCounter);
  EXPECT_EQ(Save::Data().MissionCounterArray[0], INT_MAX);
  EXPECT_EQ(mc.CurrentMissionType(), Type::Mission2);
  EXPECT_TRUE(mc.MissionCompleteDuringGameplay());
}

// The score mission with target 50 as a round feeds it: the score after every gain.
TEST_F(MissionControllerTest, ScoreMissionFollowsTheRoundAndStopsOnceFinished) {
  // Mission2 is current with its own counter at 0, since just the first mission's count is given.
  Store(1, {10});
  MissionController& mc = Make(kChain, Type::Mission3);
  auto events = Events("mission");
  for (int score = 5; score <= 70; score += 5) {
    // The running score is passed with SetToCounter because it is already a total; adding it each
    // time would count earlier gains again.
    mc.UpdateMissionGroupCounter(mc.ScoreMissionTypeGroupList(), score, Kind::SetToCounter);
    if (score < 50) {
      EXPECT_EQ(mc.CurrentMissionType(), Type::Mission2) << score;
      EXPECT_EQ(mc.CurrentMissionData()->CurrentCounter, score);
      EXPECT_FALSE(mc.MissionCompleteDuringGameplay());
    } else {
      // The gain that reaches 50 already moves the chain on, so this branch covers 50 itself and
      // the four later gains up to 70.
      EXPECT_EQ(mc.CurrentMissionType(), Type::Mission3) << score;
      EXPECT_EQ(Save::Data().MissionCounterArray[1], 50);
      // Mission3 belongs to the score group too, as the count of 5 at the end of the test shows.
      // Until the round-start resets, the rest of this round's score must not reach it.
      EXPECT_EQ(mc.CurrentMissionData()->CurrentCounter, 0) << "later gains in the round change nothing: " << score;
      EXPECT_TRUE(mc.MissionCompleteDuringGameplay());
    }
    ExpectMirrored(mc, "score " + std::to_string(score));
  }
  events = Events("mission");
  // Scores 5 to 50 in steps of 5 are ten counter events, and 50 adds the completion. The check is
  // an ASSERT because the lines below index up to 10.
  ASSERT_EQ(events.size(), 11u) << "ten counter moves and one completion";
  EXPECT_EQ(events[9]["counter"], 50);
  EXPECT_EQ(events[10]["change"], "complete");
  EXPECT_EQ(events[10]["type"], "Mission2");
  EXPECT_EQ(events[10]["next"], "Mission3");

  // The next round starts: the flag clears and the new current mission counts from 0.
  mc.ResetMissionCompleteDuringGameplay();
  // Both resets run before the next round's first gain, which is then counted for Mission3.
  mc.ResetCurrentMissionCheckOnGameplay();
  mc.UpdateMissionGroupCounter(mc.ScoreMissionTypeGroupList(), 5, Kind::SetToCounter);
  EXPECT_EQ(mc.CurrentMissionData()->CurrentCounter, 5);
}

// Each case changes one condition: whether the mission is finished, whether a next entry exists,
// or whether the mission is in the reset list.
TEST_F(MissionControllerTest, RoundStartResetLeavesAFinishedLastMissionAlone) {
  struct Case {
    const char* name;
    bool closingEntry;
    int current, counter;
    bool listed;  // the current mission is in the reset list
    int want;
  };
  const Case cases[] = {
      {"a mission in progress starts again from 0", true, 1, 30, true, 0},
      {"a mission not in the list keeps its count", true, 1, 30, false, 30},
      {"the finished last mission stays finished", false, 2, 20, true, 20},
      {"the last mission in progress starts again", false, 2, 15, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::vector<int> counters = {10, 50, 0};
    counters[static_cast<size_t>(c.current)] = c.counter;
    Store(c.current, counters);
    MissionController& mc = Make(c.closingEntry ? kChain : kNoClosingEntry, Type::Mission3);
    // Leaves out Mission2, the current mission in this case. The list is replaced after the
    // controller has been made and before the reset that reads it.
    if (!c.listed) mc._resetMissionGroupOnGameplayList = {Type::Mission1, Type::Mission3};
    mc.ResetCurrentMissionCheckOnGameplay();
    // Without a closing entry, a finished Mission3 remains current at 20 of 20, and the reset must
    // not undo it; at 15 of 20 it goes back to 0.
    EXPECT_EQ(Save::Data().MissionCounterArray[static_cast<size_t>(c.current)], c.want);
    EXPECT_EQ(Save::Data().MissionCounterArray[0], 10) << "other missions are untouched";
    EXPECT_EQ(static_cast<int>(mc.CurrentMissionType()), c.current);
    ExpectMirrored(mc, c.name);
  }
}

TEST_F(MissionControllerTest, StartMovesOnFromAMissionTheLastRunFinished) {
  // The 7 in Mission3's slot is a leftover: moving on must clear it, so the new current mission
  // starts at 0.
  Store(1, {10, 60, 7});  // finished, and over the target
  MissionController& mc = Make(kChain, Type::Mission3);
  EXPECT_EQ(mc.CurrentMissionType(), Type::Mission3);
  EXPECT_EQ(Save::Data().MissionCounterArray[1], 50) << "cut to the target";
  EXPECT_EQ(mc.CurrentMissionData()->CurrentCounter, 0);
  // The target was reached in an earlier run, so moving on at start does not count as a completion
  // during play.
  EXPECT_FALSE(mc.MissionCompleteDuringGameplay());
  ExpectMirrored(mc, "start");
}

// The game screen can start a round in the same frame the controller is created, before
// its Start: the reset must already see the stored mission, not Mission1.
TEST_F(MissionControllerTest, ARoundStartBeforeStartResetsTheStoredMissionNotTheFirst) {
  Store(1, {10, 30});
  // The last argument keeps the object inactive, so the test itself decides when it wakes and when
  // it starts.
  MissionController& mc = Make(kChain, Type::Mission3, false);
  mc.gameObject().SetActive(true);  // awake and enabled, not yet started
  mc.ResetCurrentMissionCheckOnGameplay();
  EXPECT_EQ(Save::Data().MissionCounterArray[0], 10) << "the finished first mission keeps its count";
  // Mission2's stored 30 is cleared, which shows that the stored position was known before the
  // first frame.
  EXPECT_EQ(Save::Data().MissionCounterArray[1], 0);
  // Runs the pending start, which must keep Mission2 as the current mission after the early reset.
  StepFrame();
  EXPECT_EQ(mc.CurrentMissionType(), Type::Mission2);
  ExpectMirrored(mc, "after start");
}

// A mission is unclaimed when it lies before the current one and its claimed entry is 0. The
// current mission's own entry is ignored: with current 2 and {1, 1, 0} the answer is false, with
// {1, 0} it is true.
TEST_F(MissionControllerTest, UnclaimedLooksOnlyBeforeTheCurrentMission) {
  struct Case {
    int current;
    std::vector<int> claimed;
    bool want;
  };
  const Case cases[] = {
      {0, {}, false},       {0, {0}, false},   {1, {0}, true},         {1, {1}, false},
      {2, {1, 0}, true},    {2, {1, 1, 0}, false},  {3, {1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    std::vector<int> counters = {10, 50, 20, 0};
    // From the current mission on, the counters go back to 0, so start finds no finished mission
    // to move on from and current stays as stored.
    for (size_t i = static_cast<size_t>(c.current); i < counters.size(); ++i) counters[i] = 0;
    Store(c.current, counters, c.claimed);
    MissionController& mc = Make(kChain, Type::Mission3);
    EXPECT_EQ(mc.IsMissionUnclaimed(), c.want) << "current " << c.current;
  }
}

TEST_F(MissionControllerTest, FullResetClearsEverythingAndStartsAtTheFirstMission) {
  // Mission2 is finished but unclaimed here, so IsMissionUnclaimed() has something to lose: after
  // the reset it is false because no mission lies before the first.
  Store(2, {10, 50, 12}, {1, 0});
  MissionController& mc = Make(kChain, Type::Mission3);
  mc.ResetAllMissionsAndStartAtFirstMission();
  EXPECT_EQ(mc.CurrentMissionType(), Type::Mission1);
  EXPECT_EQ(mc.CurrentMissionData(), mc.Data(Type::Mission1));
  // An empty initializer zeroes all 50 slots, so this also covers missions beyond the four in the
  // chain.
  EXPECT_EQ(Save::Data().MissionCounterArray, (std::array<int32_t, 50>{}));
  EXPECT_EQ(Save::Data().MissionClaimedCounterArray, (std::array<int32_t, 50>{}));
  EXPECT_FALSE(mc.IsMissionUnclaimed());
  ExpectMirrored(mc, "reset");
}

TEST_F(MissionControllerTest, DumpSectionShowsTheCurrentMission) {
  // Mission3 is at 10 of 20. Only the first claim is stored, so Mission2 is what makes the
  // expected "unclaimed" true.
  Store(2, {10, 50, 10}, {1});
  Make(kChain, Type::Mission3);
  auto dump = Dump::Build();
  // Checked first, because indexing a non-const JSON object with an absent key would insert a null
  // instead of failing.
  ASSERT_TRUE(dump.contains("missions"));
  EXPECT_EQ(dump["missions"], nlohmann::ordered_json::parse(
                                  R"({"current": "Mission3", "counter": 10, "max": 20,
                                      "completeDuringGameplay": false, "unclaimed": true})"));
}

// The enum counts from 0 and the names from 1, so a slip by one in either direction would break
// the round trip.
TEST(MissionNames, RoundTripAndRejectLookAlikes) {
  for (int i = 0; i < MissionController::kMissionCount; ++i) {
    auto t = static_cast<MissionController::MissionType>(i);
    EXPECT_EQ(MissionController::TypeByName(MissionController::Name(t)), t);
  }
  // The name has to match in full. A lenient number parser such as std::stoi would read 1 from
  // both "01" and "1x", and 51 lies just past the last mission.
  for (const char* bad : {"Mission0", "Mission51", "Mission01", "mission1", "Mission", "Mission1x", "Mission-1"})
    EXPECT_FALSE(MissionController::TypeByName(bad).has_value()) << bad;
}

TEST(MissionAssetRead, TheShippedTableIsAWholeChain) {
  MissionAsset asset;
  std::string error;
  ASSERT_TRUE(MissionAsset::LoadFile(std::string(JK_SOURCE_ASSETS) + "/data/mission_asset.json", &asset, &error)) << error;
  // The chain has to run from Mission1 without gaps, so 25 entries mean that it ends at Mission25.
  EXPECT_EQ(asset.MissionDictionary.size(), 25u);
  EXPECT_EQ(asset.Find(MissionController::MissionType::Mission1)->MaxCounter, 10);
}

// Messages are compared whole: the name passed in, the dotted path to the member, then what is
// wrong with it. The documents are parsed from strings, so the file name is just a label here.
TEST(MissionAssetRead, ABadValueNamesTheFileAndTheMember) {
  struct Case {
    const char* doc;
    const char* want;
  };
  const Case cases[] = {
      {R"({})", "mission_asset.json: MissionDictionary: missing or not a record"},
      {R"({"MissionDictionary": {"Mission1": {"MaxCounter": "ten"}}})",
       "mission_asset.json: MissionDictionary.Mission1.MaxCounter: expected a whole number, got \"ten\""},
      {R"({"MissionDictionary": {"Mission1": {"Content": "x"}}})",
       "mission_asset.json: MissionDictionary.Mission1.MaxCounter: missing"},
      {R"({"MissionDictionary": {"Mission1": {"MaxCounter": -1}}})",
       "mission_asset.json: MissionDictionary.Mission1.MaxCounter: must be at least 0, got -1"},
      {R"({"MissionDictionary": {"Mission1": {"MaxCounter": 5000000000}}})",
       "mission_asset.json: MissionDictionary.Mission1.MaxCounter: must be at most 2147483647, got 5000000000"},
      {R"({"MissionDictionary": {"Mission1": {"MaxCounter": 5, "RewardType": "Gem"}}})",
       "mission_asset.json: MissionDictionary.Mission1.RewardType: expected one of Coin, Custom, got \"Gem\""},
      {R"({"MissionDictionary": {"Mission1": {"MaxCounter": 5, "RewardAmount": 2.5}}})",
       "mission_asset.json: MissionDictionary.Mission1.RewardAmount: expected a whole number, got 2.5"},
      {R"({"MissionDictionary": {"Mission1": {"MaxCounter": 5, "Content": 3}}})",
       "mission_asset.json: MissionDictionary.Mission1.Content: expected a text, got 3"},
      {R"({"MissionDictionary": {"Quest1": {"MaxCounter": 5}}})",
       "mission_asset.json: MissionDictionary.Quest1: not a mission name (Mission1 to Mission50)"},
      {R"({"MissionDictionary": {"Mission1": {"MaxCounter": 5}, "Mission3": {"MaxCounter": 5}}})",
       "mission_asset.json: MissionDictionary.Mission2: missing (the chain must run from Mission1 without gaps)"},
  };
  for (const Case& c : cases) {
    MissionAsset asset;
    // An entry put in beforehand, so that the final emptiness check proves a failed read clears
    // the old contents as well as what it had read so far.
    asset.MissionDictionary[MissionController::MissionType::Mission9] = {};
    std::string error;
    // The range rows matter for storage: 5000000000 does not fit a 32-bit int, so it has to be
    // refused before it is narrowed.
    EXPECT_FALSE(MissionAsset::FromJson(nlohmann::json::parse(c.doc), "mission_asset.json", &asset, &error)) << c.doc;
    EXPECT_EQ(error, c.want);
    EXPECT_TRUE(asset.MissionDictionary.empty()) << "nothing half-read is kept";
  }
}

TEST_F(MissionControllerTest, AnUnreadableTableIsLoggedAndPlayChangesNothing) {
  std::vector<std::string> errors;
  int id = Log::AddListener([&](LogLevel level, std::string_view m) {
    // The message arrives as a view, so it is copied into a string to outlive the call.
    if (level == LogLevel::Error) errors.emplace_back(m);
  });
  // Made inactive, because the path has to be replaced before the controller wakes and reads its
  // table.
  MissionController& mc = Make({}, Type::Mission3, false);
  mc._missionAssetPath = "/nonexistent/mission_asset.json";
  mc.gameObject().SetActive(true);
  StepFrame();
  // The listener holds a reference to the local vector, so it must be gone before the test
  // returns. It is removed ahead of the ASSERT, which can leave the function early.
  Log::RemoveListener(id);
  // Waking and the first frame together must report the failure once, not once per stage.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "MissionController: /nonexistent/mission_asset.json: cannot be read");
  // With no table there is no current mission; both calls must cope with that and leave the saved
  // counter at 0.
  mc.UpdateMissionCounter(Type::Mission1, 5, Kind::AddToCounter);
  mc.ResetCurrentMissionCheckOnGameplay();
  EXPECT_EQ(mc.CurrentMissionData(), nullptr);
  EXPECT_EQ(Save::Data().MissionCounterArray[0], 0);
}

}  // namespace
}  // namespace jk::testing
