#pragma once
// Editor-set values: read from the data files when a scene is built, keyed
// "Component.field", and overridable from the command line with --set.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace jk {

class Settings {
 public:
  // Merges {"Component": {"_field": value, ...}, ...}; false with a message on bad shape.
  static bool LoadFile(const std::string& path, std::string* error);
  static bool LoadJson(const nlohmann::json& doc, const std::string& source, std::string* error);
  // "Component._field=value": the key must be known and the value must parse as its type.
  static bool ApplyOverride(std::string_view assignment, std::string* error);
  static bool Has(std::string_view component, std::string_view field);
  static const nlohmann::json* Find(std::string_view component, std::string_view field);

  static float GetFloat(std::string_view component, std::string_view field, float fallback);
  static int GetInt(std::string_view component, std::string_view field, int fallback);
  static bool GetBool(std::string_view component, std::string_view field, bool fallback);
  static std::string GetString(std::string_view component, std::string_view field, std::string fallback);
  // "#RRGGBB" or "#RRGGBBAA".
  static Color GetColor(std::string_view component, std::string_view field, Color fallback);
  static Vector2 GetVector2(std::string_view component, std::string_view field, Vector2 fallback);

  static void Set(std::string_view component, std::string_view field, nlohmann::json value);
  static void Clear();
  static const nlohmann::json& All();
};

bool ParseHexColor(std::string_view text, Color* out);

}  // namespace jk
