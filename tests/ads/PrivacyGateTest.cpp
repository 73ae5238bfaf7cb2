// The age gate filled in as a player fills it, and what each answer sets up.
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/GameObjectDisabledOnUnderAge.h"
#include "ads/PrivacyFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/core/ScriptCommands.h"

namespace jk::testing {
namespace {

constexpr int kJanuary = 0, kFebruary = 1, kApril = 3, kJuly = 6, kDecember = 11;

using PrivacyGate = PrivacyFixture;

TEST_F(PrivacyGate, PublishBuildAsksWhileNoRangeIsStored) {
  Build();
  EXPECT_TRUE(gate().GateShown());
  EXPECT_TRUE(gate()._portraitContainerGameObject->ActiveSelf());
  EXPECT_FALSE(gate()._landscapeContainerGameObject->ActiveSelf());
  EXPECT_EQ(gate()._portraitMonthText->GetText(), "Month");
  EXPECT_EQ(gate()._portraitProductNameText->GetText(), "Junction Keeper");
  EXPECT_TRUE(gate()._portraitPersonalDataToggle->IsOn());
  EXPECT_FALSE(submit().Interactable());
  EXPECT_EQ(gate().AgeRange(), Range::None);
  EXPECT_FALSE(AdsSetUp());  // no network ad before the answer
}

TEST_F(PrivacyGate, DevelopmentBuildsUseTheTestValue) {
  Build(GameController::BuildType::DebugBuild);
  EXPECT_FALSE(gate().GateShown());
  EXPECT_EQ(gate().AgeRange(), Range::EighteenAndOlder);
  EXPECT_TRUE(AdsSetUp());
}

TEST_F(PrivacyGate, AStoredRangeSkipsTheGate) {
  Save::Data().AgeRangeType = static_cast<int32_t>(Range::ThirteenToSeventeen);
  Build();
  EXPECT_FALSE(gate().GateShown());
  EXPECT_EQ(gate().AgeRange(), Range::ThirteenToSeventeen);
}

TEST_F(PrivacyGate, SubmitStaysUnusableUntilTheDateIsComplete) {
  Build();
  TypeDay("12");
  TypeYear("1990");
  EXPECT_FALSE(submit().Interactable()) << "no month picked";
  PickMonth(kJuly);
  EXPECT_EQ(gate()._portraitMonthText->GetText(), "July");
  EXPECT_TRUE(submit().Interactable());
  TypeDay("");
  EXPECT_FALSE(submit().Interactable()) << "empty day";
  TypeDay("12");
  TypeYear("");
  EXPECT_FALSE(submit().Interactable()) << "empty year";
  // Day 29 of February before the year: kept, but the year is still missing.
  PickMonth(kFebruary);
  TypeDay("29");
  EXPECT_EQ(day().GetText(), "29");
  EXPECT_FALSE(submit().Interactable());
}

// The list's value is already January before any pick, so picking it changes nothing.
TEST_F(PrivacyGate, JanuaryCanBeThePickedMonth) {
  Build();
  PickMonth(kJanuary);
  EXPECT_EQ(gate()._portraitMonthText->GetText(), "January");
  TypeDay("5");
  TypeYear("1980");
  EXPECT_TRUE(submit().Interactable());
}

TEST_F(PrivacyGate, CorrectionsAreWrittenIntoBothLayouts) {
  Build();
  PickMonth(kApril);
  TypeDay("31");
  EXPECT_EQ(day().GetText(), "30");
  EXPECT_EQ(gate()._landscapeDayInputField->GetText(), "30");
  TypeYear("1850");
  EXPECT_EQ(year().GetText(), "1900");
  EXPECT_EQ(gate()._landscapeYearInputField->GetText(), "1900");
  TypeYear("2031");
  EXPECT_EQ(year().GetText(), "2026");
}

TEST_F(PrivacyGate, FebruaryFollowsTheYear) {
  Build();
  PickMonth(kFebruary);
  TypeYear("2024");
  TypeDay("30");
  EXPECT_EQ(day().GetText(), "29");
  EXPECT_TRUE(submit().Interactable());
  TypeYear("1900");  // the year decides again: 29 February 1900 never was
  EXPECT_EQ(day().GetText(), "28");
  EXPECT_TRUE(submit().Interactable());
}

// A day typed before the month would otherwise leave submit unusable with nothing to say why.
TEST_F(PrivacyGate, PickingAShortMonthCorrectsTheDayAlreadyTyped) {
  Build();
  TypeDay("31");
  TypeYear("1990");
  PickMonth(kApril);
  EXPECT_EQ(day().GetText(), "30");
  EXPECT_TRUE(submit().Interactable());
}

struct AgeCase {
  int monthIndex;
  const char* day;
  const char* year;
  LocalDateTime today;
  UIPrivacyController::AgeRangeType range;
};

class PrivacyAge : public PrivacyFixture, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(PrivacyAge, RangeIsStoredAndSaved) {
  const AgeCase& c = GetParam();
  DateTime::SetNowForTests(c.today);
  Settings::Set("AdController", "_feedBaseURL", "");  // no request whose failure would clear the flag
  Build();
  AdController::Instance()->_customAdInitialized = true;  // as if the ad server's banner had loaded
  FillAndSubmit(c.monthIndex, c.day, c.year);
  EXPECT_EQ(gate().AgeRange(), c.range);
  EXPECT_EQ(AdController::Instance()->_customAdInitialized, c.range == Range::EighteenAndOlder)
      << "the custom banner is only for adults";
  EXPECT_EQ(Save::Data().AgeRangeType, static_cast<int32_t>(c.range));
  EXPECT_FALSE(gate().GateShown());
  EXPECT_FALSE(gate()._portraitContainerGameObject->ActiveSelf());
  EXPECT_TRUE(AdsSetUp());
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, PrivacyAge,
    ::testing::Values(
        // Thirteen by years on New Year's Day, but a day short of it by the calendar: still a child.
        AgeCase{kDecember, "31", "2013", {2026, 1, 1}, UIPrivacyController::AgeRangeType::YoungerThanThirteen},
        AgeCase{kJanuary, "1", "2013", {2026, 1, 1}, UIPrivacyController::AgeRangeType::ThirteenToSeventeen},
        AgeCase{kJanuary, "1", "2014", {2026, 12, 31}, UIPrivacyController::AgeRangeType::YoungerThanThirteen},
        AgeCase{kJanuary, "1", "2026", {2026, 6, 15}, UIPrivacyController::AgeRangeType::YoungerThanThirteen},
        AgeCase{kJuly, "4", "2009", {2026, 6, 15}, UIPrivacyController::AgeRangeType::ThirteenToSeventeen},
        AgeCase{kJuly, "4", "2008", {2026, 6, 15}, UIPrivacyController::AgeRangeType::ThirteenToSeventeen},
        AgeCase{kApril, "4", "2008", {2026, 6, 15}, UIPrivacyController::AgeRangeType::EighteenAndOlder}));

TEST_F(PrivacyGate, AChildHidesMarkedObjects) {
  GameObject& promo = GameObject::Create("CrossPromotion");
  promo.AddComponent<GameObjectDisabledOnUnderAge>();
  Build();
  StepFrame();
  EXPECT_TRUE(promo.ActiveSelf()) << "the age is not known yet";
  FillAndSubmit(kJuly, "4", "2016");
  EXPECT_EQ(gate().AgeRange(), Range::YoungerThanThirteen);
  EXPECT_FALSE(promo.ActiveSelf());
}

TEST_F(PrivacyGate, SwitchingPersonalDataOffIsSavedAsOptOut) {
  Build();
  gate()._portraitPersonalDataToggle->SetIsOn(false);
  EXPECT_TRUE(Save::Data().CCPAComplianceEnabled);
  FillAndSubmit(kJuly, "4", "1980");
  EXPECT_TRUE(Save::Data().CCPAComplianceEnabled);
  EXPECT_EQ(gate().AgeRange(), Range::EighteenAndOlder);
}

// As on a phone, a tap on submit while the year is being typed ends the edit, runs the
// year's check and reaches the button: one tap submits.
TEST_F(PrivacyGate, OneTapOnSubmitWhileTypingTheYearSubmits) {
  Build();
  PickMonth(kJuly);
  TypeDay("4");
  year().ActivateInputField();
  year().SetText("1980");
  StepFrame();
  ASSERT_TRUE(year().IsFocused());
  EXPECT_FALSE(submit().Interactable());  // the year's check has not run yet
  jk::Rect r = submit().rectTransform().ScreenBounds();
  TouchPlayer::Instance().Tap(r.x + r.width / 2, static_cast<float>(Screen::Height()) - (r.y + r.height / 2));
  StepFrames(20);
  EXPECT_FALSE(year().IsFocused());
  EXPECT_FALSE(gate().GateShown());
  EXPECT_EQ(gate().AgeRange(), Range::EighteenAndOlder);
}

// Tapping submit while the year field still holds "201" ends the edit, which corrects the
// year to 1900 and makes the button usable at the very moment it is pressed. That press
// must not turn a child into someone born in 1900.
TEST_F(PrivacyGate, APressThatCorrectsTheYearDoesNotSubmit) {
  Build();
  PickMonth(kJuly);
  TypeDay("4");
  year().ActivateInputField();
  year().SetText("201");
  StepFrame();
  ASSERT_TRUE(year().IsFocused());
  EXPECT_FALSE(submit().Interactable());

  jk::Rect r = submit().rectTransform().ScreenBounds();
  auto tap = [&] {
    TouchPlayer::Instance().Tap(r.x + r.width / 2, static_cast<float>(Screen::Height()) - (r.y + r.height / 2));
    StepFrames(20);
  };
  tap();
  EXPECT_EQ(year().GetText(), "1900");
  EXPECT_TRUE(gate().GateShown()) << "the corrected year was submitted by the press that corrected it";
  EXPECT_EQ(Save::Data().AgeRangeType, 0);

  tap();  // now the player has seen 1900 and means it
  EXPECT_FALSE(gate().GateShown());
  EXPECT_EQ(gate().AgeRange(), Range::EighteenAndOlder);
}

TEST_F(PrivacyGate, ThePolicyLinkOpensTheMakersPage) {
  Build();
  Log::Clear();
  gate().VestrelPrivacyPolicyURL();
  bool opened = false;
  for (const std::string& line : Log::Recent())
    opened |= line.find("OpenURL: https://www.vestrel.example/privacy") != std::string::npos;
  EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace jk::testing
