#include "ads/UIPrivacyController.h"

#include <charconv>
#include <string>

#include "ads/AdController.h"
#include "ads/GameObjectDisabledOnUnderAge.h"
#include "audio/AudioController.h"
#include "game/GameController.h"
#include "game/SaveSeam.h"
#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "debug/Debug.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/device/DateTime.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/SaveGameController.h"
#include "ui/UIController.h"
#include "ui/UIOptions.h"
#include "util/ColorExtension.h"

namespace jk {

namespace {

using Range = UIPrivacyController::AgeRangeType;

int CurrentYear() { return DateTime::Now().Year; }

std::string Digits(int n) { return std::to_string(n); }

}  // namespace

// ---- names ---------------------------------------------------------------------------

const char* UIPrivacyController::Name(AgeRangeType t) {
  switch (t) {
    case Range::None: return "None";
    case Range::YoungerThanThirteen: return "YoungerThanThirteen";
    case Range::ThirteenToSeventeen: return "ThirteenToSeventeen";
    case Range::EighteenAndOlder: return "EighteenAndOlder";
  }
  return "None";
}

bool UIPrivacyController::ParseAgeRange(std::string_view name, AgeRangeType* out) {
  for (Range r : {Range::None, Range::YoungerThanThirteen, Range::ThirteenToSeventeen, Range::EighteenAndOlder})
    if (name == Name(r)) {
      *out = r;
      return true;
    }
  return false;
}

// ---- the rules of the form -------------------------------------------------------------

bool UIPrivacyController::ReadWholeNumber(std::string_view text, int* out) {
  if (text.empty()) return false;
  const char* first = text.data();
  if (*first == '+') ++first;  // what a culture-neutral integer parse accepts
  int v = 0;
  auto [end, ec] = std::from_chars(first, text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || first == end) return false;
  *out = v;
  return true;
}

bool UIPrivacyController::ValidDay(int month, std::string_view dayText, std::string_view yearText) {
  int day = 0;
  if (!ReadWholeNumber(dayText, &day) || day < 1 || day > 31) return false;
  if ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30) return false;
  int year = 0;
  if (!ReadWholeNumber(yearText, &year) || year < 1900) return true;  // February cannot be judged yet
  if (month == 2) {
    bool leap = year > 1900 && year % 4 == 0;
    return day <= (leap ? 29 : 28);
  }
  return true;
}

std::optional<int> UIPrivacyController::CorrectedDay(int listPosition, int day, std::string_view yearText) {
  int fixed = day;
  if (day <= 0) {
    fixed = 1;
  } else if (listPosition == 1 && day >= 29) {
    int year = 0;
    // Until a year is typed, 29 may still be a leap-year birthday: it stays.
    if (!ReadWholeNumber(yearText, &year)) fixed = 29;
    else fixed = year != 1900 && year % 4 == 0 ? 29 : 28;
  } else if ((listPosition == 3 || listPosition == 5 || listPosition == 8 || listPosition == 10) && day >= 31) {
    fixed = 30;
  } else if (day >= 32) {
    fixed = 31;
  }
  if (fixed == day) return std::nullopt;
  return fixed;
}

std::optional<int> UIPrivacyController::CorrectedYear(int year, int currentYear) {
  if (year < 1900) return 1900;
  if (year > currentYear) return currentYear;
  return std::nullopt;
}

UIPrivacyController::AgeRangeType UIPrivacyController::AgeRangeForBirthDate(int year, int month, int day, int todayYear,
                                                                            int todayMonth, int todayDay) {
  int age = todayYear - year;
  if (todayMonth < month || (todayMonth == month && todayDay < day)) --age;
  if (age <= 12) return Range::YoungerThanThirteen;
  if (age <= 17) return Range::ThirteenToSeventeen;
  return Range::EighteenAndOlder;
}

// ---- life ------------------------------------------------------------------------------

void UIPrivacyController::Awake() {
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  for (GameObject* c : {_portraitContainerGameObject, _landscapeContainerGameObject})
    if (c) c->SetActive(false);
  for (Text* t : {_portraitMonthText, _landscapeMonthText})
    if (t) t->SetText(kMonthCaption);
  if (AudioController* audio = AudioController::Instance()) audio->StopAudio();
  LoadAgeRange();
  Dump::RegisterSection("privacy", [this](nlohmann::ordered_json& out) {
    // The objects kept from children, and how many of them are switched off.
    int marked = 0, markedHidden = 0;
    SceneManager::Instance().ForEachScene([&](Scene& scene) {
      scene.ForEachObject([&](GameObject& g) {
        if (!g.GetComponent<GameObjectDisabledOnUnderAge>()) return;
        ++marked;
        markedHidden += g.ActiveSelf() ? 0 : 1;
      });
    });
    out["privacy"] = {{"ageRange", Name(AgeRange())},
                      {"ccpa", Save::Data().CCPAComplianceEnabled},
                      {"gateShown", _gateShown},
                      {"marked", marked},
                      {"markedHidden", markedHidden}};
  });
}

void UIPrivacyController::OnDestroy() {
  if (_instance != this) return;
  _instance = nullptr;
  Dump::UnregisterSection("privacy");
}

// The save controller wakes last in the crossing's scene, so the record may not be loaded
// when this wakes; the range is read again the first time anyone asks after it is.
void UIPrivacyController::LoadAgeRange() {
  if (_ageRangeLoaded) return;
  _ageRangeType = static_cast<Range>(Save::Data().AgeRangeType);
  if (_ageRangeType < Range::None || _ageRangeType > Range::EighteenAndOlder) _ageRangeType = Range::None;  // ask again
  GameController* gc = GameController::Instance();
  if (gc && (gc->Build() == GameController::BuildType::DebugBuild || gc->Build() == GameController::BuildType::QABuild))
    _ageRangeType = _debugAgeRangeType;
  _ageRangeLoaded = SaveGameController::Instance() != nullptr;
}

UIPrivacyController::AgeRangeType UIPrivacyController::AgeRange() {
  LoadAgeRange();
  return _ageRangeType;
}

void UIPrivacyController::Start() { DisplayPrivacy(); }

void UIPrivacyController::Update() {
  if (!_gateShown) return;
  WatchMonthList(_portraitMonthDropdown, &_portraitListHooked);
  WatchMonthList(_landscapeMonthDropdown, &_landscapeListHooked);
}

// A drop-down reports only a change of its value, and before any pick its value is already
// January; so picking January first would leave the caption at "Month" and the form stuck.
// Every entry of the open list therefore reports its pick here as well.
void UIPrivacyController::WatchMonthList(Dropdown* list, bool* hooked) {
  if (!list || !list->IsExpanded()) {
    *hooked = false;
    return;
  }
  if (*hooked) return;
  *hooked = true;
  for (int i = 0; RectTransform* item = list->ItemRect(i); ++i)
    if (Button* b = item->gameObject().GetComponent<Button>())
      b->OnClick().AddListener([this, list] {
        list->RefreshShownValue();
        MonthTextOnValidate();
      });
}

// ---- showing and hiding ------------------------------------------------------------------

bool UIPrivacyController::Landscape() const {
  UIController* ui = UIController::Instance();
  return ui && ui->DeviceOrientation() == UIController::DeviceOrientationType::Landscape;
}

UIPrivacyController::Layout UIPrivacyController::Current() const {
  if (Landscape())
    return {_landscapeMonthText, _landscapeMonthDropdown, _landscapeDayInputField, _landscapeYearInputField,
            _landscapePersonalDataToggle, _landscapeSubmitButton, _landscapeProductNameText,
            _landscapeContainerGameObject};
  return {_portraitMonthText, _portraitMonthDropdown, _portraitDayInputField, _portraitYearInputField,
          _portraitPersonalDataToggle, _portraitSubmitButton, _portraitProductNameText, _portraitContainerGameObject};
}

void UIPrivacyController::DisplayPrivacy() {
  if (AgeRange() == Range::None) {
    _gateShown = true;
    if (GameObject* c = Current().container) c->SetActive(true);
    // The drop-down shows its first entry as it wakes with the layout; the caption must ask.
    for (Text* t : {_portraitMonthText, _landscapeMonthText})
      if (t) t->SetText(kMonthCaption);
    if (UIController* ui = UIController::Instance()) ui->PushUI(UIController::UIType::Privacy);
    SetupPrivacy();
    Trace::Event("privacy", {{"gate", "shown"}});
    return;
  }
  Trace::Event("age-range", {{"range", Name(_ageRangeType)}, {"from", "stored"}});
  SetupScene();
  ShowFirstScreen();
}

void UIPrivacyController::SetupPrivacy() {
  _ageRangeType = Range::None;
  Layout l = Current();
  if (l.productName) l.productName->SetText(Application::ProductName());
  SetSubmitUsable(false);
  if (l.personalData) l.personalData->SetIsOn(true);
  Save::Data().CCPAComplianceEnabled = false;
}

void UIPrivacyController::HidePrivacy() {
  if (UIController* ui = UIController::Instance()) ui->PopUI();
  for (GameObject* c : {_portraitContainerGameObject, _landscapeContainerGameObject})
    if (c) c->SetActive(false);
  _gateShown = false;
}

void UIPrivacyController::ShowFirstScreen() {
  UIController* ui = UIController::Instance();
  if (!ui) return;
  if (ui->FirstUI() == UIController::FirstUIType::Game) ui->DisplayUIGame();
  else ui->DisplayUIMainMenu();
}

// ---- the form ------------------------------------------------------------------------------

void UIPrivacyController::SetSubmitUsable(bool usable) {
  _submitUsable = usable;
  for (Button* b : {_portraitSubmitButton, _landscapeSubmitButton})
    if (b) b->SetInteractable(usable);
}

void UIPrivacyController::UpdateSubmitState() {
  Layout l = Current();
  bool usable = l.monthText && l.month && l.day && l.year && l.monthText->GetText() != kMonthCaption &&
                !l.day->GetText().empty() && !l.year->GetText().empty() &&
                ValidDay(l.month->Value() + 1, l.day->GetText(), l.year->GetText());
  // A year the field has not yet corrected (half typed, or out of range) cannot be
  // submitted: a child typing "201" must not be taken for someone born in 1900.
  int year = 0;
  if (usable) usable = l.year && ReadWholeNumber(l.year->GetText(), &year) && year >= 1900 && year <= CurrentYear();
  SetSubmitUsable(usable);
}

void UIPrivacyController::MonthTextOnValidate() {
  Color ink = ColorExtension::HexToColor("1F2428");
  for (Text* t : {_portraitMonthText, _landscapeMonthText})
    if (t) t->SetColor(ink);
  // A day typed before the month (31, then April) is corrected now rather than leaving
  // submit mysteriously unusable.
  DayTextOnValidate();
}

void UIPrivacyController::DayTextOnValidate() {
  Layout l = Current();
  int day = 0;
  if (l.day && l.month && ReadWholeNumber(l.day->GetText(), &day)) {
    std::string yearText = l.year ? l.year->GetText() : std::string();
    if (std::optional<int> fixed = CorrectedDay(l.month->Value(), day, yearText)) {
      for (InputField* f : {_portraitDayInputField, _landscapeDayInputField})
        if (f) f->SetTextWithoutNotify(Digits(*fixed));
      _correctedFrame = Time::FrameCount();
    }
  }
  UpdateSubmitState();
}

void UIPrivacyController::YearTextOnValidate() {
  Layout l = Current();
  int year = 0;
  if (l.year && ReadWholeNumber(l.year->GetText(), &year)) {
    if (std::optional<int> fixed = CorrectedYear(year, CurrentYear())) {
      for (InputField* f : {_portraitYearInputField, _landscapeYearInputField})
        if (f) f->SetTextWithoutNotify(Digits(*fixed));
      _correctedFrame = Time::FrameCount();
    }
  }
  // The year decides February: 29 typed before a non-leap year becomes 28 here.
  DayTextOnValidate();
}

void UIPrivacyController::SwitchCCPACompliance() {
  Toggle* t = Current().personalData;
  if (!t) return;
  Save::Data().CCPAComplianceEnabled = !t->IsOn();
}

void UIPrivacyController::SubmitPrivacy() {
  if (!_gateShown) return;
  UpdateSubmitState();
  if (!_submitUsable) return;
  // A tap on submit ends the edit and its checks run first, so one tap submits what was
  // typed; but a date the checks just rewrote (a half-typed "201" made 1900) is shown first.
  if (_submitPressFrame == _correctedFrame) {
    Debug::Log("UIPrivacyController: the press that corrected the date does not submit it.");
    _submitPressFrame = ~uint64_t{0};
    return;
  }
  Layout l = Current();
  int year = 0, day = 0;
  ReadWholeNumber(l.year->GetText(), &year);
  ReadWholeNumber(l.day->GetText(), &day);
  const LocalDateTime today = DateTime::Now();
  _ageRangeType = AgeRangeForBirthDate(year, l.month->Value() + 1, day, today.Year, today.Month, today.Day);
  Save::Data().AgeRangeType = static_cast<int32_t>(_ageRangeType);
  _ageRangeLoaded = true;
  Save::SaveGame();  // the opt-out flag goes with it
  Trace::Event("age-range", {{"range", Name(_ageRangeType)}, {"from", "gate"}});
  SetupScene();
  HidePrivacy();
  ShowFirstScreen();
}

void UIPrivacyController::VestrelPrivacyPolicyURL() {
  if (_privacyPolicyURL.empty()) {
    Debug::LogWarning("UIPrivacyController: no privacy policy address set.");
    return;
  }
  Application::OpenURL(_privacyPolicyURL);
}

// ---- the range applied -------------------------------------------------------------------

void UIPrivacyController::SetupScene() {
  if (_ageRangeType == Range::YoungerThanThirteen) {
    SceneManager::Instance().ForEachScene([](Scene& scene) {
      scene.ForEachObject([](GameObject& g) {
        if (!g.ActiveInHierarchy()) return;
        if (auto* marker = g.GetComponent<GameObjectDisabledOnUnderAge>()) marker->DisabledOnUnderAge();
      });
    });
  }
  if (_ageRangeType != Range::None)
    if (AdController* ads = AdController::Instance()) {
      ads->SetupAdmob();
      ads->CustomBannerPrivacyCheck();
    }
  // The options screen shows the stored settings and sets the loudness from them, which
  // also ends the silence the gate began with.
  if (UIController* ui = UIController::Instance())
    if (UIOptions* options = ui->GetUIOptions()) options->UpdateGameUI();
  if (AudioController* audio = AudioController::Instance()) {
    audio->StopAllBackgroundMusic();
    audio->PlayBackgroundMusic(audio->FirstBackgroundMusicToPlay());
  }
}

}  // namespace jk
