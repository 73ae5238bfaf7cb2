/*
 * Builds a JSON snapshot of the running game and can write it to a file. Build fills in the common
 * keys, then hands the same document to each registered section in turn.
 */
#include "platform/core/Dump.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"

namespace jk {

namespace {
// A static inside the function is created on first use, so registering works even during another
// file's static initialisation.
std::vector<std::pair<std::string, Dump::Section>>& Sections() {
  static std::vector<std::pair<std::string, Dump::Section>> s;
  return s;
}
}  // namespace

void Dump::RegisterSection(const std::string& name, Section section) {
  // A replaced section keeps its place in the order.
  for (auto& s : Sections())
    if (s.first == name) { s.second = std::move(section); return; }
  Sections().emplace_back(name, std::move(section));
}

void Dump::UnregisterSection(const std::string& name) {
  auto& s = Sections();
  for (auto it = s.begin(); it != s.end(); ++it)
    if (it->first == name) { s.erase(it); return; }
}

nlohmann::ordered_json Dump::Build() {
  nlohmann::ordered_json j;
  j["frame"] = Time::FrameCount();
  j["time"] = Time::GameTime();
  j["realTime"] = Time::RealtimeSinceStartup();
  j["timeScale"] = Time::TimeScale();
  Scene* active = SceneManager::Instance().ActiveScene();
  j["scene"] = active ? active->Name() : "";
  size_t objects = 0;
  SceneManager::Instance().ForEachScene([&](Scene& s) { objects += s.ActiveObjectCount(); });
  j["objects"] = objects;
  j["log"] = Log::Recent(50);
  // Sections must not register or unregister from inside fn, as that would change the vector being
  // walked.
  for (auto& [name, fn] : Sections()) fn(j);
  return j;
}

bool Dump::WriteFile(const std::string& path, std::string* error) {
  // The replace handler swaps invalid UTF-8 for a substitute character, where the default would
  // throw and lose the dump.
  std::string text = Build().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  if (!FileIO::WriteAllText(path, text)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace jk
