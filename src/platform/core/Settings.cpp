#include "platform/core/Settings.h"

#include <fstream>
#include <vector>

namespace jk {

namespace {
struct SettingsState {
  nlohmann::json values = nlohmann::json::object();
  std::vector<std::pair<std::string, nlohmann::json>> overrides;  // "Component._field" → value
};
SettingsState& State() {
  static SettingsState s;
  return s;
}

void ApplyStoredOverrides() {
  SettingsState& s = State();
  for (auto& [key, value] : s.overrides) {
    size_t dot = key.find('.');
    s.values[key.substr(0, dot)][key.substr(dot + 1)] = value;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool ParseHexColor(std::string_view text, Color* out) {
  if (!text.empty() && text[0] == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return false;
  int v[8] = {0, 0, 0, 0, 0, 0, 15, 15};
  for (size_t i = 0; i < text.size(); ++i) {
    v[i] = HexDigit(text[i]);
    if (v[i] < 0) return false;
  }
  *out = {(v[0] * 16 + v[1]) / 255.0f, (v[2] * 16 + v[3]) / 255.0f, (v[4] * 16 + v[5]) / 255.0f,
          (v[6] * 16 + v[7]) / 255.0f};
  return true;
}

bool Settings::LoadJson(const nlohmann::json& doc, const std::string& source, std::string* error) {
  if (!doc.is_object()) {
    if (error) *error = source + ": the top level must be an object of components";
    return false;
  }
  for (auto& [component, fields] : doc.items()) {
    if (!fields.is_object()) {
      if (error) *error = source + ": member '" + component + "' must be an object of fields";
      return false;
    }
    for (auto& [field, value] : fields.items()) State().values[component][field] = value;
  }
  ApplyStoredOverrides();
  return true;
}

bool Settings::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot be read";
    return false;
  }
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = path + ": not valid JSON";
    return false;
  }
  return LoadJson(doc, path, error);
}

bool Settings::ApplyOverride(std::string_view assignment, std::string* error) {
  size_t eq = assignment.find('=');
  std::string key(assignment.substr(0, eq));
  size_t dot = key.find('.');
  if (eq == std::string_view::npos || dot == std::string::npos || dot == 0 || dot + 1 == key.size()) {
    if (error) *error = "--set expects Component._field=value, got '" + std::string(assignment) + "'";
    return false;
  }
  std::string component = key.substr(0, dot), field = key.substr(dot + 1);
  std::string text(assignment.substr(eq + 1));
  const nlohmann::json* current = Find(component, field);
  if (!current) {
    if (error) *error = "--set: unknown setting '" + key + "'";
    return false;
  }
  nlohmann::json value;
  if (current->is_boolean()) {
    if (text == "true" || text == "1") value = true;
    else if (text == "false" || text == "0") value = false;
  } else if (current->is_number_integer()) {
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (!text.empty() && end && *end == '\0') value = v;
  } else if (current->is_number()) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (!text.empty() && end && *end == '\0') value = v;
  } else if (current->is_string()) {
    value = text;
  } else {
    value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded() || value.type() != current->type()) value = nullptr;
  }
  if (value.is_null()) {
    if (error) *error = "--set: '" + text + "' is not a valid " + current->type_name() + " for '" + key + "'";
    return false;
  }
  State().overrides.emplace_back(key, value);
  ApplyStoredOverrides();
  return true;
}

const nlohmann::json* Settings::Find(std::string_view component, std::string_view field) {
  auto& v = State().values;
  auto c = v.find(std::string(component));
  if (c == v.end() || !c->is_object()) return nullptr;
  auto f = c->find(std::string(field));
  return f == c->end() ? nullptr : &*f;
}

bool Settings::Has(std::string_view component, std::string_view field) { return Find(component, field); }

float Settings::GetFloat(std::string_view c, std::string_view f, float fallback) {
  const auto* v = Find(c, f);
  return v && v->is_number() ? v->get<float>() : fallback;
}
int Settings::GetInt(std::string_view c, std::string_view f, int fallback) {
  const auto* v = Find(c, f);
  return v && v->is_number() ? v->get<int>() : fallback;
}
bool Settings::GetBool(std::string_view c, std::string_view f, bool fallback) {
  const auto* v = Find(c, f);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}
std::string Settings::GetString(std::string_view c, std::string_view f, std::string fallback) {
  const auto* v = Find(c, f);
  return v && v->is_string() ? v->get<std::string>() : fallback;
}
Color Settings::GetColor(std::string_view c, std::string_view f, Color fallback) {
  const auto* v = Find(c, f);
  Color out;
  if (v && v->is_string() && ParseHexColor(v->get<std::string>(), &out)) return out;
  return fallback;
}
Vector2 Settings::GetVector2(std::string_view c, std::string_view f, Vector2 fallback) {
  const auto* v = Find(c, f);
  if (v && v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
  return fallback;
}

void Settings::Set(std::string_view component, std::string_view field, nlohmann::json value) {
  State().values[std::string(component)][std::string(field)] = std::move(value);
}

void Settings::Clear() {
  State().values = nlohmann::json::object();
  State().overrides.clear();
}

const nlohmann::json& Settings::All() { return State().values; }

}  // namespace jk
