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
  // starting skin belong around the ads-free hour below, once those controllers exist.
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

OrderedJson ToJson(const SaveGameData& d) {
  const SaveGameData fresh;
  OrderedJson j = OrderedJson::object();
  j["Version"] = d.Version;
  j["Score"] = d.Score;
  j["HighScore"] = d.HighScore;
  j["GamePlayCounter"] = d.GamePlayCounter;
  j["TutorialComplete"] = d.TutorialComplete;
  j["GameOverScoreList"] = d.GameOverScoreList;
  j["AlphaModifier"] = FloatForFile(d.AlphaModifier, fresh.AlphaModifier);
  j["BackgroundMusicEnabled"] = d.BackgroundMusicEnabled;
  j["SoundEffectsEnabled"] = d.SoundEffectsEnabled;
  j["BackgroundMusicVolume"] = FloatForFile(d.BackgroundMusicVolume, fresh.BackgroundMusicVolume);
  j["SoundEffectsVolume"] = FloatForFile(d.SoundEffectsVolume, fresh.SoundEffectsVolume);
  j["VibrateEnabled"] = d.VibrateEnabled;
  j["TutorialEnabled"] = d.TutorialEnabled;
  j["CrossPromotionUsedPidList"] = d.CrossPromotionUsedPidList;
  j["AgeRangeType"] = d.AgeRangeType;
  j["CCPAComplianceEnabled"] = d.CCPAComplianceEnabled;
  j["UIRateGameEnabled"] = d.UIRateGameEnabled;
  j["UIRateGameNextShowTime"] = d.UIRateGameNextShowTime;
  j["Coin"] = d.Coin;
  j["CurrentEquippedShopItem"] = d.CurrentEquippedShopItem;
  j["OwnShopItemArray"] = d.OwnShopItemArray;
  j["CurrentMissionType"] = d.CurrentMissionType;
  j["MissionCounterArray"] = d.MissionCounterArray;
  j["MissionClaimedCounterArray"] = d.MissionClaimedCounterArray;
  j["AdsEnabled"] = d.AdsEnabled;
  j["AdsDelayCounter"] = d.AdsDelayCounter;
  j["AdsTemporarilyDisabled"] = d.AdsTemporarilyDisabled;
  j["AdsTemporarilyDisabledTimeLeft"] = d.AdsTemporarilyDisabledTimeLeft;
  j["HashOfContents"] = d.HashOfContents;
  return j;
}

std::string Dump(const OrderedJson& j) {
  // Texts set by other code may hold broken UTF-8; the writer would throw on them.
  return j.dump(4, ' ', false, OrderedJson::error_handler_t::replace);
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

}  // namespace

std::string Text(const SaveGameData& data) { return Dump(ToJson(data)); }

std::string_view DigestedText(std::string_view fileText) {
  size_t i = fileText.rfind(kDigestMarker);
  if (i == std::string_view::npos || i == 0) return fileText;
  return fileText.substr(0, i + kDigestMarker.size());
}

std::string DigestOf(std::string_view fileText) { return Sha256::HexLower(DigestedText(fileText)); }

std::string Seal(SaveGameData& data) {
  OrderedJson j = ToJson(data);
  data.HashOfContents = DigestOf(Dump(j));
  j["HashOfContents"] = data.HashOfContents;
  return Dump(j);
}

ReadResult Read(std::string_view fileText, SaveGameData* out) {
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

  // Exact comparison: an upper-case digest is as foreign as a wrong one.
  bool intact = DigestOf(fileText) == r.HashOfContents;
  *out = std::move(r);
  return intact ? ReadResult::Loaded : ReadResult::Hacked;
}

}  // namespace SaveGameFile
}  // namespace jk
