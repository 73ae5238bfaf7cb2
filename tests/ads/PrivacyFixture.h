#pragma once
// The age gate and the analytics controllers on the headless engine, with the clock pinned
// and a fresh save record, so each test can fill the form as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "ads/AdPanel.h"
#include "ads/AnalyticsController.h"
#include "ads/AnalyticsService.h"
#include "ads/PrivacyPanel.h"
#include "ads/UIPrivacyController.h"
#include "game/GameController.h"
#include "game/SaveSeam.h"
#include "platform/core/Settings.h"
#include "platform/device/DateTime.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/EngineFixture.h"

namespace jk::testing {

class PrivacyFixture : public EngineFixture {
 protected:
  using Range = UIPrivacyController::AgeRangeType;

  void SetUp() override {
    EngineFixture::SetUp();
    Save::ResetForTests();
    AnalyticsService::ResetForTests();
    MobileAds::ResetForTests();
    Settings::Clear();
    std::string error;
    ASSERT_TRUE(Settings::LoadFile(std::string(JK_SOURCE_ASSETS) + "/data/scene_game.json", &error)) << error;
    // The gate's tests set the custom banner's state themselves: no ad server's answer (or
    // failure to answer) may land over it. The feed's own tests give it an address.
    Settings::Set("AdController", "_feedBaseURL", "");
    // Nor a cross-promotion from a server someone has running on this machine.
    Settings::Set("Settings", "CrossPromotionServerURL", "");
    DateTime::SetNowForTests(LocalDateTime{2026, 6, 15, 10, 30, 0});
  }
  void TearDown() override {
    DateTime::SetNowForTests(std::nullopt);
    EngineFixture::TearDown();
  }

  // The gate as the published game shows it (or the given build).
  UIPrivacyController& Build(GameController::BuildType build = GameController::BuildType::PublishBuild) {
    GameObject& g = GameObject::Create("GameController");
    g.SetActive(false);
    g.AddComponent<GameController>()._buildType = build;
    g.SetActive(true);
    BuildAdController();
    BuildAnalyticsControllers();
    UIPrivacyController& gate = BuildPrivacyGate(nullptr);
    StepFrame();  // Start: the gate shows or the scene is set up
    return gate;
  }

  UIPrivacyController& gate() { return *UIPrivacyController::Instance(); }
  // The set-up after the answer asks the network for a banner first.
  bool AdsSetUp() { return AdController::Instance() && AdController::Instance()->Banner(); }
  Dropdown& month() { return *gate()._portraitMonthDropdown; }
  InputField& day() { return *gate()._portraitDayInputField; }
  InputField& year() { return *gate()._portraitYearInputField; }
  Button& submit() { return *gate()._portraitSubmitButton; }

  // What the field's end of edit does: the bound check runs.
  void TypeDay(const std::string& text) {
    day().SetText(text);
    gate().DayTextOnValidate();
  }
  void TypeYear(const std::string& text) {
    year().SetText(text);
    gate().YearTextOnValidate();
  }
  // Picks a month through the open list, as a finger would: the entry's own button.
  void PickMonth(int index) {
    month().Show();
    StepFrame();
    ASSERT_TRUE(month().IsExpanded());
    RectTransform* item = month().ItemRect(index);
    ASSERT_NE(item, nullptr);
    item->gameObject().GetComponent<Button>()->OnClick().Invoke();
    StepFrame();
  }
  void FillAndSubmit(int monthIndex, const std::string& dayText, const std::string& yearText) {
    PickMonth(monthIndex);
    TypeDay(dayText);
    TypeYear(yearText);
    ASSERT_TRUE(submit().Interactable()) << "day " << dayText << " year " << yearText;
    gate().SubmitPrivacy();
  }

  std::vector<std::string> RecordedEvents() {
    std::vector<std::string> names;
    std::ifstream in(AnalyticsService::FilePath());
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      names.push_back(j.is_discarded() ? "<bad line>" : j.value("event", "<no event>"));
    }
    return names;
  }
};

}  // namespace jk::testing
