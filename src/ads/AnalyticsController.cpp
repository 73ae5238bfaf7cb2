/*
 * Decides for each event whether the player may be counted, and passes permitted events on to
 * AnalyticsService. CustomEvent asks Check first and then needs a live controller, which Awake
 * registers and OnDestroy clears. A withheld event leaves a trace with its reason and goes no
 * further.
 */
#include "ads/AnalyticsController.h"

#include "ads/AnalyticsService.h"
#include "ads/UIPrivacyController.h"
#include "game/SaveSeam.h"
#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"

namespace jk {

void AnalyticsController::Awake() {
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  AnalyticsService::SetEndpoint(_serviceEndpoint);
  Dump::RegisterSection("analytics", [this](nlohmann::ordered_json& out) {
    out["analytics"] = {{"sent", _sent}, {"last", _last}};
  });
}

void AnalyticsController::OnDestroy() {
  // A duplicate destroyed by Awake stops here, so it does not clear the first controller's
  // registration or its dump section.
  if (_instance != this) return;
  _instance = nullptr;
  Dump::UnregisterSection("analytics");
}

AnalyticsController::Withheld AnalyticsController::Check() {
  UIPrivacyController* privacy = UIPrivacyController::Instance();
  // No gate in the scene, or not answered yet: the player could be a child.
  if (!privacy) return Withheld::AgeUnknown;
  switch (privacy->AgeRange()) {
    case UIPrivacyController::AgeRangeType::None: return Withheld::AgeUnknown;
    case UIPrivacyController::AgeRangeType::YoungerThanThirteen: return Withheld::UnderThirteen;
    default: break;
  }
  // Tested after the age, so a child who has also opted out is reported as under 13.
  if (Save::Data().CCPAComplianceEnabled) return Withheld::OptedOut;
  return Withheld::No;
}

const char* AnalyticsController::Reason(Withheld w) {
  switch (w) {
    case Withheld::No: return "";
    case Withheld::UnderThirteen: return "under 13";
    case Withheld::OptedOut: return "opted out";
    case Withheld::AgeUnknown: return "age unknown";
    case Withheld::NoService: return "no analytics controller";
  }
  return "";
}

void AnalyticsController::CustomEvent(std::string_view eventName) {
  Withheld why = Check();
  // A missing controller is reported just when the player could be counted; a reason found by
  // Check is kept.
  if (why == Withheld::No && !_instance) why = Withheld::NoService;
  if (why != Withheld::No) {
    Trace::Event("analytics", {{"name", eventName}, {"sent", false}, {"reason", Reason(why)}});
    return;
  }
  bool delivered = AnalyticsService::CustomEvent(eventName);
  // Counts events handed to the service, even when it returns false; the trace's delivered field
  // tells the two apart.
  ++_instance->_sent;
  _instance->_last = std::string(eventName);
  Trace::Event("analytics", {{"name", eventName}, {"sent", true}, {"delivered", delivered}});
}

}  // namespace jk
