/*
 * Checks one member of a JSON record against its DataField rule and words the complaint.
 * CheckDataField settles absence first, then tests the type before any value is read, because
 * nlohmann's get throws on a mismatch. The first failed test returns its message, with
 * DescribeJson supplying the offending value.
 */
#include "platform/core/DataFields.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "platform/core/Settings.h"

namespace jk {

using Json = nlohmann::json;

std::string DescribeJson(const Json& v) {
  std::string s = v.dump();
  // Text of 41 characters or more becomes 37 plus three dots, so the result never exceeds 40.
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

std::string CheckDataField(const DataField& f, const Json& record, const std::string& assetsDir) {
  using Kind = DataField::Kind;
  auto it = record.find(f.name);
  std::string at = std::string(f.name) + ": ";
  // An explicit null counts as absent, so it passes for an optional member.
  if (it == record.end() || it->is_null()) return f.required ? at + "missing" : "";
  const Json& v = *it;
  auto fail = [&](const std::string& why) { return at + why + ", got " + DescribeJson(v); };
  auto atLeast = [&] { return "must be at least " + std::to_string(static_cast<long long>(f.min)); };
  switch (f.kind) {
    case Kind::Number:
      if (!v.is_number()) return fail("expected a number");
      if (v.get<double>() < f.min) return fail(atLeast());
      break;
    case Kind::Integer:
      if (!v.is_number_integer()) return fail("expected a whole number");
      if (v.get<double>() < f.min) return fail(atLeast());
      // 1e10 would wrap into a negative number once stored.
      if (v.get<double>() > std::numeric_limits<int32_t>::max()) return fail("must be at most 2147483647");
      break;
    case Kind::String:
      if (!v.is_string()) return fail("expected a text");
      break;
    case Kind::Bool:
      if (!v.is_boolean()) return fail("expected true or false");
      break;
    case Kind::Color: {
      Color c;
      if (!v.is_string() || !ParseHexColor(v.get<std::string>(), &c)) return fail("expected a colour \"#RRGGBBAA\"");
      break;
    }
    case Kind::HexColor: {
      Color c;
      // The length is tested here as well, so "#RRGGBBAA", at nine characters, fails whatever
      // ParseHexColor accepts.
      if (!v.is_string() || v.get<std::string>().size() != 8 || !ParseHexColor(v.get<std::string>(), &c))
        return fail("expected eight hex digits RRGGBBAA");
      break;
    }
    case Kind::Asset: {
      if (!v.is_string()) return fail("expected a file under the assets folder");
      std::string rel = v.get<std::string>();
      std::error_code ec;
      // Any ".." is refused, even inside a name such as "a..b.png".
      if (rel.find("..") != std::string::npos || (!rel.empty() && rel[0] == '/'))
        return fail("must be a path inside the assets folder");
      // With ec passed, a file system error reads as "no such file" instead of throwing.
      if (!std::filesystem::exists(assetsDir + "/" + rel, ec)) return fail("no such file");
      break;
    }
    case Kind::Enum:
      if (!v.is_string() || std::find(f.values.begin(), f.values.end(), v.get<std::string>()) == f.values.end()) {
        std::string list;
        for (auto& s : f.values) list += (list.empty() ? "" : ", ") + s;
        return fail("expected one of " + list);
      }
      break;
    case Kind::Vector:
      // The array test must come first, since size also works on other JSON types. With length 3,
      // [1, 2] fails on its count and [1, 2, "x"] on its last element.
      if (!v.is_array() || static_cast<int>(v.size()) != f.length ||
          !std::all_of(v.begin(), v.end(), [](const Json& x) { return x.is_number(); }))
        return fail("expected " + std::to_string(f.length) + " numbers");
      break;
    // Only presence is checked, and that was done above.
    case Kind::Any: break;
  }
  return "";
}

}  // namespace jk
