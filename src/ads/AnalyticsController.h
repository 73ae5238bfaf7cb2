#pragma once
// The one way the game reports an event. Every call checks, at that moment, whether the
// player may be counted at all: never a child under 13, never a player who opted out, and
// never while the age is still unknown.
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace jk {

class AnalyticsController : public ComponentOf<AnalyticsController> {
 public:
  enum class Withheld { No, UnderThirteen, OptedOut, AgeUnknown, NoService };

  static AnalyticsController* Instance() { return _instance; }

  // Static so that a caller never needs to know whether the controller is in the scene:
  // without one nothing is sent.
  static void CustomEvent(std::string_view eventName);
  // Why an event would be withheld right now.
  static Withheld Check();
  static const char* Reason(Withheld w);

  int Sent() const { return _sent; }
  const std::string& Last() const { return _last; }

  // Editor-set: where a real collector will be reached (none yet).
  std::string _serviceEndpoint;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline AnalyticsController* _instance = nullptr;
  int _sent = 0;
  std::string _last;
};

}  // namespace jk
