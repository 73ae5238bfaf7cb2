#pragma once
// The age gate: asks once for the birth date and whether personal data may be used, turns
// the date into an age range, stores it, and sets up ads, marked objects and music for it.
// The range is what ads, cross-promotion and analytics read to decide how to treat the
// player.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace jk {

class Button;
class Dropdown;
class GameObject;
class InputField;
class Text;
class Toggle;

class UIPrivacyController : public ComponentOf<UIPrivacyController> {
 public:
  enum class AgeRangeType : int32_t { None = 0, YoungerThanThirteen = 1, ThirteenToSeventeen = 2, EighteenAndOlder = 3 };
  enum class MonthType : int32_t {
    January = 1, February = 2, March = 3, April = 4, May = 5, June = 6, July = 7, August = 8, September = 9,
    October = 10, November = 11, December = 12,
  };
  static constexpr const char* kMonthCaption = "Month";

  static UIPrivacyController* Instance() { return _instance; }
  static const char* Name(AgeRangeType t);
  static bool ParseAgeRange(std::string_view name, AgeRangeType* out);

  // The stored range (or the test value in development builds), read once the save is loaded.
  AgeRangeType AgeRange();
  bool GateShown() const { return _gateShown; }

  void DisplayPrivacy();
  void HidePrivacy();
  void MonthTextOnValidate();
  void DayTextOnValidate();
  void YearTextOnValidate();
  void SwitchCCPACompliance();
  void SubmitPrivacy();
  void VestrelPrivacyPolicyURL();
  void SetDebugAgeRangeType(AgeRangeType t) { _debugAgeRangeType = t; }

  // The rules of the form, free of widgets.
  static bool ReadWholeNumber(std::string_view text, int* out);
  static bool ValidDay(int month, std::string_view dayText, std::string_view yearText);
  // The day as the day field rewrites it for a month list position; nullopt when unchanged.
  static std::optional<int> CorrectedDay(int listPosition, int day, std::string_view yearText);
  static std::optional<int> CorrectedYear(int year, int currentYear);
  // From the whole birth date against today's date: a birthday later this year has not yet
  // added its year, so a child is never counted a year older than they are.
  static AgeRangeType AgeRangeForBirthDate(int year, int month, int day, int todayYear, int todayMonth, int todayDay);

  // Editor-set.
  GameObject* _portraitContainerGameObject = nullptr;
  GameObject* _landscapeContainerGameObject = nullptr;
  Text* _portraitProductNameText = nullptr;
  Text* _landscapeProductNameText = nullptr;
  Text* _portraitMonthText = nullptr;
  Text* _landscapeMonthText = nullptr;
  Dropdown* _portraitMonthDropdown = nullptr;
  Dropdown* _landscapeMonthDropdown = nullptr;
  InputField* _portraitDayInputField = nullptr;
  InputField* _landscapeDayInputField = nullptr;
  InputField* _portraitYearInputField = nullptr;
  InputField* _landscapeYearInputField = nullptr;
  Toggle* _portraitPersonalDataToggle = nullptr;
  Toggle* _landscapePersonalDataToggle = nullptr;
  Button* _portraitSubmitButton = nullptr;
  Button* _landscapeSubmitButton = nullptr;
  AgeRangeType _debugAgeRangeType = AgeRangeType::EighteenAndOlder;
  std::string _privacyPolicyURL;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Layout {
    Text* monthText;
    Dropdown* month;
    InputField* day;
    InputField* year;
    Toggle* personalData;
    Button* submit;
    Text* productName;
    GameObject* container;
  };
  Layout Current() const;
  bool Landscape() const;
  void LoadAgeRange();
  void SetupPrivacy();
  void SetupScene();
  void ShowFirstScreen();
  void UpdateSubmitState();
  void SetSubmitUsable(bool usable);
  void WatchMonthList(Dropdown* list, bool* hooked);

  static inline UIPrivacyController* _instance = nullptr;
  AgeRangeType _ageRangeType = AgeRangeType::None;
  bool _ageRangeLoaded = false;
  bool _gateShown = false;
  bool _submitUsable = false;
  // The frame a check last rewrote what the player typed.
  uint64_t _correctedFrame = ~uint64_t{0} - 1;
  bool _portraitListHooked = false, _landscapeListHooked = false;

  friend class SubmitPressGuard;
  uint64_t _submitPressFrame = ~uint64_t{0};
};

}  // namespace jk
