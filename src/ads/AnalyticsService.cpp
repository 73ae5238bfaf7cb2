#include "ads/AnalyticsService.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/device/Application.h"
#include "platform/device/DateTime.h"

namespace jk {

namespace {

std::string g_endpoint;
// The file as last seen: its path (the data folder can change between tests) and lines.
std::string g_path;
long g_lines = -1;

long CountLines(const std::string& text) { return static_cast<long>(std::count(text.begin(), text.end(), '\n')); }

// The newest max lines of text, which ends in a line feed.
std::string Newest(const std::string& text, size_t max) {
  size_t seen = 0;
  for (size_t i = text.size(); i-- > 0;)
    if (text[i] == '\n' && seen++ == max) return text.substr(i + 1);
  return text;
}

}  // namespace

void AnalyticsService::SetEndpoint(std::string endpoint) { g_endpoint = std::move(endpoint); }
const std::string& AnalyticsService::Endpoint() { return g_endpoint; }

std::string AnalyticsService::FilePath() { return Application::PersistentDataPath() + "/" + std::string(kFileName); }

bool AnalyticsService::CustomEvent(std::string_view eventName) {
  nlohmann::ordered_json line;
  line["time"] = DateTime::ToIso8601(DateTime::Now());
  line["event"] = std::string(eventName);
  // Escaped by the writer; a name that is not UTF-8 is mended rather than thrown on.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  const std::string path = FilePath();

  if (g_lines < 0 || g_path != path) {
    auto existing = FileIO::ReadAllText(path);
    g_path = path;
    g_lines = existing ? CountLines(*existing) : 0;
    // A last line cut short (the app was killed mid-write) must not swallow this one.
    if (existing && !existing->empty() && existing->back() != '\n') text = "\n" + text;
  }
  if (static_cast<size_t>(g_lines) < kMaxLines) {
    if (!FileIO::AppendAllText(path, text)) return false;
    g_lines += CountLines(text);
    return true;
  }
  // Full: the oldest lines go, and the whole file is replaced at once so a crash mid-way
  // leaves the old file rather than half of one.
  std::string all = FileIO::ReadAllText(path).value_or(std::string()) + text;
  std::string kept = Newest(all, kMaxLines);
  if (!FileIO::WriteAllText(path, kept)) return false;
  g_lines = CountLines(kept);
  return true;
}

void AnalyticsService::ResetForTests() {
  g_lines = -1;
  g_path.clear();
  g_endpoint.clear();
}

}  // namespace jk
