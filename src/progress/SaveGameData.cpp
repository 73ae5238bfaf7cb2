#include "progress/SaveGameData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>
#ifdef __EMSCRIPTEN__
#include <cstdio>
#include <cstdlib>
#endif

#include "platform/crypto/Sha256.h"

namespace jk {

void SaveGameData::ResetGame() {
  SaveGameData fresh;
  Score = fresh.Score;
  HighScore = fresh.HighScore;
  GamePlayCounter = fresh.GamePlayCounter;
  TutorialComplete = fresh.TutorialComplete;
  GameOverScoreList = {};
  AlphaModifier = fresh.AlphaModifier;
  BackgroundMusicEnabled = fresh.BackgroundMusicEnabled;
  SoundEffectsEnabled = fresh.SoundEffectsEnabled;
  BackgroundMusicVolume = fresh.BackgroundMusicVolume;
  SoundEffectsVolume = fresh.SoundEffectsVolume;
  VibrateEnabled = fresh.VibrateEnabled;
  TutorialEnabled = fresh.TutorialEnabled;
  CrossPromotionUsedPidList = {};
  AgeRangeType = fresh.AgeRangeType;  // the age gate asks again at the next start
  CCPAComplianceEnabled = fresh.CCPAComplianceEnabled;
  Coin = fresh.Coin;
  CurrentEquippedShopItem = fresh.CurrentEquippedShopItem;
  OwnShopItemArray = NewOwnShopItemArray();
  CurrentMissionType = fresh.CurrentMissionType;
  MissionCounterArray = {};
  MissionClaimedCounterArray = {};
  // The mission chain restart (which saves on its own) and the shop's re-equip of the
  // starting skin follow this, from the reset confirmation that owns those controllers.
  AdsTemporarilyDisabled = fresh.AdsTemporarilyDisabled;
  AdsTemporarilyDisabledTimeLeft = fresh.AdsTemporarilyDisabledTimeLeft;
}

namespace SaveGameFile {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The JSON writer prints doubles; hand it the double that prints as the float's shortest
// spelling (0.1f becomes "0.1", not 0.10000000149011612) unless that would read back as a
// different float. A NaN or infinity cannot be written as JSON at all and would make the
// next load throw the whole record away, so it is saved as the field's default instead.
double FloatForFile(float value, float fallback) {
  if (!std::isfinite(value)) value = fallback;
#ifdef __EMSCRIPTEN__
  // The browser build's C++ library has no floating-point to_chars: the fewest significant
  // digits that read back as the same float give the same shortest spelling.
  for (int digits = 1; digits <= 9; ++digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    double shortest = std::strtod(buffer, nullptr);
    if (std::fabs(shortest) > std::numeric_limits<float>::max()) break;
    float back = static_cast<float>(shortest);
    if (std::memcmp(&back, &value, sizeof back) == 0) return shortest;
  }
#else
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shortest = 0;
  if (ec == std::errc{} && std::from_chars(buffer, end, shortest).ec == std::errc{} &&
      std::fabs(shortest) <= std::numeric_limits<float>::max()) {
    float back = static_cast<float>(shortest);
    if (std::memcmp(&back, &value, sizeof back) == 0) return shortest;
  }
#endif
  return static_cast<double>(value);
}

// Writes the record as the JSON library's pretty printer would (four-space indent, members
// in declaration order, no newline at the end), straight into a reused buffer: a save at
// every coin then builds no document and allocates nothing.
class Writer {
 public:
  explicit Writer(std::string* out) : _out(*out) {
    _out.clear();
    _out += '{';
  }
  void Member(std::string_view name) {
    _out += _first ? "\n    \"" : ",\n    \"";
    _first = false;
    _out += name;
    _out += "\": ";
  }
  void Integer(int64_t v) {
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    _out.append(buffer, static_cast<size_t>(end - buffer));
  }
  void Bool(bool v) { _out += v ? "true" : "false"; }
  void Float(float v, float fallback) {
    // The library's own shortest-digits formatter, so the spelling is the one it always wrote.
    char buffer[64];
    auto end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, FloatForFile(v, fallback));
    _out.append(buffer, static_cast<size_t>(end - buffer));
  }
  void Text(std::string_view v) {
    bool plain =
        std::all_of(v.begin(), v.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
    if (plain) {
      _out += '"';
      _out += v;
      _out += '"';
      return;
    }
    // Escapes, non-ASCII and broken UTF-8 (which the library replaces rather than throwing
    // on) are rare enough to leave to the library itself.
    _out += OrderedJson(v).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
  }
  template <class List> void Array(const List& list) {
    if (list.empty()) {
      _out += "[]";
      return;
    }
    _out += "[\n";
    bool first = true;
    for (const auto& e : list) {
      _out += first ? "        " : ",\n        ";
      first = false;
      if constexpr (std::is_same_v<std::decay_t<decltype(e)>, bool>) Bool(e);
      else Integer(e);
    }
    _out += "\n    ]";
  }
  size_t Size() const { return _out.size(); }
  void End() { _out += "\n}"; }

 private:
  std::string& _out;
  bool _first = true;
};

// Writes every member and returns where the digest's value starts, so a seal can replace it.
size_t Write(const SaveGameData& d, std::string* out) {
  static const SaveGameData fresh;
  Writer w(out);
  w.Member("Version"); w.Text(d.Version);
  w.Member("Score"); w.Integer(d.Score);
  w.Member("HighScore"); w.Integer(d.HighScore);
  w.Member("GamePlayCounter"); w.Integer(d.GamePlayCounter);
  w.Member("TutorialComplete"); w.Bool(d.TutorialComplete);
  w.Member("GameOverScoreList"); w.Array(d.GameOverScoreList);
  w.Member("AlphaModifier"); w.Float(d.AlphaModifier, fresh.AlphaModifier);
  w.Member("BackgroundMusicEnabled"); w.Bool(d.BackgroundMusicEnabled);
  w.Member("SoundEffectsEnabled"); w.Bool(d.SoundEffectsEnabled);
  w.Member("BackgroundMusicVolume"); w.Float(d.BackgroundMusicVolume, fresh.BackgroundMusicVolume);
  w.Member("SoundEffectsVolume"); w.Float(d.SoundEffectsVolume, fresh.SoundEffectsVolume);
  w.Member("VibrateEnabled"); w.Bool(d.VibrateEnabled);
  w.Member("TutorialEnabled"); w.Bool(d.TutorialEnabled);
  w.Member("CrossPromotionUsedPidList"); w.Array(d.CrossPromotionUsedPidList);
  w.Member("AgeRangeType"); w.Integer(d.AgeRangeType);
  w.Member("CCPAComplianceEnabled"); w.Bool(d.CCPAComplianceEnabled);
  w.Member("UIRateGameEnabled"); w.Bool(d.UIRateGameEnabled);
  w.Member("UIRateGameNextShowTime"); w.Integer(d.UIRateGameNextShowTime);
  w.Member("Coin"); w.Integer(d.Coin);
  w.Member("CurrentEquippedShopItem"); w.Integer(d.CurrentEquippedShopItem);
  w.Member("OwnShopItemArray"); w.Array(d.OwnShopItemArray);
  w.Member("CurrentMissionType"); w.Integer(d.CurrentMissionType);
  w.Member("MissionCounterArray"); w.Array(d.MissionCounterArray);
  w.Member("MissionClaimedCounterArray"); w.Array(d.MissionClaimedCounterArray);
  w.Member("AdsEnabled"); w.Bool(d.AdsEnabled);
  w.Member("AdsDelayCounter"); w.Integer(d.AdsDelayCounter);
  w.Member("AdsTemporarilyDisabled"); w.Bool(d.AdsTemporarilyDisabled);
  w.Member("AdsTemporarilyDisabledTimeLeft"); w.Text(d.AdsTemporarilyDisabledTimeLeft);
  w.Member("HashOfContents");
  size_t digestAt = w.Size();
  w.Text(d.HashOfContents);
  w.End();
  return digestAt;
}

// SHA-256 as 64 lower-case hex digits, without a string of its own.
void HexDigest(std::string_view bytes, char (&hex)[64]) {
  static constexpr char kDigits[] = "0123456789abcdef";
  Sha256::Digest d = Sha256::Hash(bytes);
  for (size_t i = 0; i < d.size(); ++i) {
    hex[2 * i] = kDigits[d[i] >> 4];
    hex[2 * i + 1] = kDigits[d[i] & 0xF];
  }
}

// Each reader leaves the field alone when the member is missing and fails on a member of
// the wrong kind; a failure anywhere makes the whole text unparsable.
class Reader {
 public:
  explicit Reader(const Json& doc) : _doc(doc) {}
  bool ok = true;

  void Text(const char* name, std::string* out) {
    if (const Json* v = Find(name)) {
      if (v->is_string()) *out = v->get<std::string>();
      else ok = false;
    }
  }
  void Bool(const char* name, bool* out) {
    if (const Json* v = Find(name)) {
      if (v->is_boolean()) *out = v->get<bool>();
      else ok = false;
    }
  }
  template <class Int> void Integer(const char* name, Int* out) {
    if (const Json* v = Find(name)) ok = ok && IntegerValue(*v, out);
  }
  void Float(const char* name, float* out) {
    if (const Json* v = Find(name)) ok = ok && FloatValue(*v, out);
  }
  // Stored as a number but used as an index elsewhere: a number that names no member
  // falls back to the first one rather than running another component off an array.
  void Enumeration(const char* name, int32_t count, int32_t* out) {
    int32_t value = *out;
    Integer(name, &value);
    *out = (value >= 0 && value < count) ? value : 0;
  }
  void List(const char* name, std::vector<int32_t>* out) {
    if (const Json* v = Find(name)) {
      if (!v->is_array()) {
        ok = false;
        return;
      }
      out->clear();
      out->reserve(v->size());
      for (const Json& e : *v) {
        int32_t value = 0;
        if (!IntegerValue(e, &value)) {
          ok = false;
          return;
        }
        out->push_back(value);
      }
    }
  }
  // Entries past the end are dropped; missing ones keep the new-record value already there.
  template <class T, size_t N> void FixedArray(const char* name, std::array<T, N>* out) {
    if (const Json* v = Find(name)) {
      if (!v->is_array()) {
        ok = false;
        return;
      }
      size_t n = std::min(v->size(), N);
      for (size_t i = 0; i < n && ok; ++i) {
        const Json& e = (*v)[i];
        if constexpr (std::is_same_v<T, bool>) {
          if (e.is_boolean()) (*out)[i] = e.get<bool>();
          else ok = false;
        } else {
          ok = IntegerValue(e, &(*out)[i]);
        }
      }
    }
  }

 private:
  const Json* Find(const char* name) const {
    auto it = _doc.find(name);
    return it == _doc.end() ? nullptr : &*it;
  }
  template <class Int> static bool IntegerValue(const Json& v, Int* out) {
    using Limits = std::numeric_limits<Int>;
    if (v.is_number_unsigned()) {
      uint64_t u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(Limits::max())) return false;
      *out = static_cast<Int>(u);
      return true;
    }
    if (v.is_number_integer()) {
      int64_t i = v.get<int64_t>();
      if (i < static_cast<int64_t>(Limits::min()) || i > static_cast<int64_t>(Limits::max())) return false;
      *out = static_cast<Int>(i);
      return true;
    }
    return false;  // fractions, and integers too long for 64 bits, which the parser keeps as doubles
  }
  static bool FloatValue(const Json& v, float* out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // Halfway above the largest float is where rounding would give infinity.
    constexpr double kLimit = 0x1.ffffffp+127;
    if (!std::isfinite(d) || std::fabs(d) >= kLimit) return false;
    constexpr double kMax = std::numeric_limits<float>::max();
    *out = std::fabs(d) > kMax ? static_cast<float>(std::copysign(kMax, d)) : static_cast<float>(d);
    return true;
  }

  const Json& _doc;
};

// Counted outside strings in one pass, so a text of nothing but brackets is turned away
// before the parser builds a value for each of them.
bool NestingWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// The balance, the visit and game-over counts and the claim marks never go below zero in
// play; a file that says otherwise was edited and sealed again, and a count near the bottom
// of its range would wrap at the next step down. Read as nothing counted. (A mission's
// progress may be taken below zero by its own rules, and keeps its sign.)
void NoNegativeCounts(SaveGameData& r) {
  for (int32_t* count : {&r.GamePlayCounter, &r.Coin, &r.AdsDelayCounter}) *count = std::max(0, *count);
  for (int32_t& claimed : r.MissionClaimedCounterArray) claimed = std::max(0, claimed);
}

}  // namespace

void WriteText(const SaveGameData& data, std::string* out) { Write(data, out); }

std::string Text(const SaveGameData& data) {
  std::string text;
  WriteText(data, &text);
  return text;
}

std::string_view DigestedText(std::string_view fileText) {
  size_t i = fileText.rfind(kDigestMarker);
  if (i == std::string_view::npos || i == 0) return fileText;
  return fileText.substr(0, i + kDigestMarker.size());
}

std::string DigestOf(std::string_view fileText) {
  char hex[64];
  HexDigest(DigestedText(fileText), hex);
  return std::string(hex, sizeof hex);
}

void Seal(SaveGameData& data, std::string* out) {
  // The digest covers the text through the member's own name, never the old value: an old
  // value that holds the name would otherwise move the cut, and the file read back would
  // not match its own digest. Then only the value is rewritten.
  size_t digestAt = Write(data, out);
  char hex[64];
  HexDigest(DigestedText(std::string_view(*out).substr(0, digestAt)), hex);
  data.HashOfContents.assign(hex, sizeof hex);
  out->resize(digestAt);
  *out += '"';
  out->append(hex, sizeof hex);
  *out += "\"\n}";
}

std::string Seal(SaveGameData& data) {
  std::string text;
  Seal(data, &text);
  return text;
}

ReadResult Read(std::string_view fileText, SaveGameData* out) {
  if (fileText.size() > kMaxFileBytes || !NestingWithin(fileText, kMaxNesting)) return ReadResult::Unparsable;
  Json doc = Json::parse(fileText.begin(), fileText.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return ReadResult::Unparsable;

  SaveGameData r;
  Reader in(doc);
  in.Text("Version", &r.Version);
  in.Integer("Score", &r.Score);
  in.Integer("HighScore", &r.HighScore);
  in.Integer("GamePlayCounter", &r.GamePlayCounter);
  in.Bool("TutorialComplete", &r.TutorialComplete);
  in.List("GameOverScoreList", &r.GameOverScoreList);
  in.Float("AlphaModifier", &r.AlphaModifier);
  in.Bool("BackgroundMusicEnabled", &r.BackgroundMusicEnabled);
  in.Bool("SoundEffectsEnabled", &r.SoundEffectsEnabled);
  in.Float("BackgroundMusicVolume", &r.BackgroundMusicVolume);
  in.Float("SoundEffectsVolume", &r.SoundEffectsVolume);
  in.Bool("VibrateEnabled", &r.VibrateEnabled);
  in.Bool("TutorialEnabled", &r.TutorialEnabled);
  in.List("CrossPromotionUsedPidList", &r.CrossPromotionUsedPidList);
  in.Enumeration("AgeRangeType", SaveGameData::kAgeRangeCount, &r.AgeRangeType);
  in.Bool("CCPAComplianceEnabled", &r.CCPAComplianceEnabled);
  in.Bool("UIRateGameEnabled", &r.UIRateGameEnabled);
  in.Integer("UIRateGameNextShowTime", &r.UIRateGameNextShowTime);
  in.Integer("Coin", &r.Coin);
  in.Enumeration("CurrentEquippedShopItem", SaveGameData::kShopItemCount, &r.CurrentEquippedShopItem);
  in.FixedArray("OwnShopItemArray", &r.OwnShopItemArray);
  in.Enumeration("CurrentMissionType", SaveGameData::kMissionCount, &r.CurrentMissionType);
  in.FixedArray("MissionCounterArray", &r.MissionCounterArray);
  in.FixedArray("MissionClaimedCounterArray", &r.MissionClaimedCounterArray);
  in.Bool("AdsEnabled", &r.AdsEnabled);
  in.Integer("AdsDelayCounter", &r.AdsDelayCounter);
  in.Bool("AdsTemporarilyDisabled", &r.AdsTemporarilyDisabled);
  in.Text("AdsTemporarilyDisabledTimeLeft", &r.AdsTemporarilyDisabledTimeLeft);
  in.Text("HashOfContents", &r.HashOfContents);
  if (!in.ok) return ReadResult::Unparsable;
  NoNegativeCounts(r);

  // Exact comparison: an upper-case digest is as foreign as a wrong one.
  bool intact = DigestOf(fileText) == r.HashOfContents;
  *out = std::move(r);
  return intact ? ReadResult::Loaded : ReadResult::Hacked;
}

}  // namespace SaveGameFile
}  // namespace jk
