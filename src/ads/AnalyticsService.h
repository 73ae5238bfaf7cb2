#pragma once
// Our stand-in for the outside analytics service: each event it is handed becomes one JSON
// line, {"time": "<local ISO 8601>", "event": "<name>"}, in analytics.jsonl of the data
// folder, which keeps only the newest kMaxLines lines. Only AnalyticsController calls it,
// after the age and opt-out checks.
#include <cstddef>
#include <string>
#include <string_view>

namespace jk {

class AnalyticsService {
 public:
  static constexpr size_t kMaxLines = 10000;
  static constexpr std::string_view kFileName = "analytics.jsonl";

  // Where a real collector will be reached; empty means none, and nothing leaves the device.
  static void SetEndpoint(std::string endpoint);
  static const std::string& Endpoint();

  // False when the file could not be written (the event is lost, as with a real service).
  static bool CustomEvent(std::string_view eventName);

  static std::string FilePath();
  // Forgets what it knows of the file, so a test can start from a fresh data folder.
  static void ResetForTests();
};

}  // namespace jk
