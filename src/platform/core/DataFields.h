#pragma once
// The rules for one member of a designers' data record, and the check that says what is
// wrong with it. The start-up check of the data files and the loaders that read a record
// share it, so a bad value reads the same wherever it is caught.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace jk {

struct DataField {
  enum class Kind { Number, Integer, String, Bool, Color, HexColor, Asset, Enum, Vector, Any };
  const char* name;
  Kind kind;
  bool required = true;
  std::vector<std::string> values = {};  // Enum members, or nothing
  double min = -1e300;
  int length = 0;  // Vector: the number of components
};

// A value as a designer would recognise it in the file, cut short past 40 characters.
std::string DescribeJson(const nlohmann::json& v);

// Empty when the member is fine (or absent and optional); otherwise "Name: what is wrong",
// with the value it got. Whole numbers must also fit 32 bits, the width every record
// stores them in. Asset paths are looked up under assetsDir.
std::string CheckDataField(const DataField& f, const nlohmann::json& record, const std::string& assetsDir);

}  // namespace jk
