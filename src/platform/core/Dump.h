#pragma once
// The state snapshot written by --dump: each subsystem adds its own section.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace jk {

class Dump {
 public:
  using Section = std::function<void(nlohmann::ordered_json& out)>;
  // The section writes out[name]; registering the same name again replaces it.
  static void RegisterSection(const std::string& name, Section section);
  static void UnregisterSection(const std::string& name);
  static nlohmann::ordered_json Build();
  static bool WriteFile(const std::string& path, std::string* error);
};

}  // namespace jk
