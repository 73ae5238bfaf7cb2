#pragma once
// Shared by the save tests: the checked-in files and ways to make edited copies of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/device/Application.h"
#include "progress/SaveGameData.h"

namespace jk {
// Failures print the record as its file text rather than as raw bytes.
inline void PrintTo(const SaveGameData& d, std::ostream* os) { *os << "\n" << SaveGameFile::Text(d); }
namespace SaveGameFile {
inline const char* Name(ReadResult r) {
  switch (r) {
    case ReadResult::Loaded: return "Loaded";
    case ReadResult::Hacked: return "Hacked";
    case ReadResult::Unparsable: return "Unparsable";
  }
  return "?";
}
inline void PrintTo(ReadResult r, std::ostream* os) { *os << Name(r); }
}  // namespace SaveGameFile
}  // namespace jk

namespace jk::testing {

inline std::string SaveFixture(const std::string& name) {
  auto path = std::filesystem::path(__FILE__).parent_path() / "data" / name;
  auto text = FileIO::ReadAllText(path.string());
  EXPECT_TRUE(text.has_value()) << "missing fixture " << path;
  return text.value_or("");
}

// A file text with a correct digest for these members, sealed the way the game seals.
inline std::string Resealed(nlohmann::ordered_json members) {
  members["HashOfContents"] = "";
  std::string text = members.dump(4, ' ', false);
  members["HashOfContents"] = SaveGameFile::DigestOf(text);
  return members.dump(4, ' ', false);
}

inline nlohmann::ordered_json Members(const std::string& fileText) {
  return nlohmann::ordered_json::parse(fileText);
}

// The first line where two file texts part, so a failure shows the member at fault.
inline std::string FirstDifference(const std::string& got, const std::string& want) {
  size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  if (i == got.size() && i == want.size()) return "identical";
  size_t line = static_cast<size_t>(std::count(want.begin(), want.begin() + static_cast<long>(i), '\n')) + 1;
  auto lineAt = [&](const std::string& s) {
    size_t b = s.rfind('\n', i == 0 ? 0 : i - 1);
    b = (b == std::string::npos || i == 0) ? 0 : b + 1;
    size_t e = s.find('\n', i);
    return s.substr(b, e == std::string::npos ? std::string::npos : e - b);
  };
  return "line " + std::to_string(line) + ": got [" + lineAt(got) + "] want [" + lineAt(want) + "]";
}

}  // namespace jk::testing
