/*
 * Turns the promotion server's JSON text into a list of games. Parse checks the shape of the
 * document and lets the two readers fill each entry; a reader writes to its target only when the
 * member has the right type and range, so the struct's defaults serve as the error values.
 */
#include "ads/CrossPromotionData.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace jk {

namespace {

void ReadText(const nlohmann::json& from, const char* member, std::string* out) {
  auto it = from.find(member);
  if (it != from.end() && it->is_string()) *out = it->get<std::string>();
}

// A number out of the id's range would wrap into another game's id; it keeps the default instead.
void ReadPid(const nlohmann::json& from, int32_t* out) {
  // A fraction such as 7.0 is not an integer to the JSON library, so it leaves the default.
  auto it = from.find("Pid");
  if (it == from.end() || !it->is_number_integer()) return;
  if (it->is_number_unsigned()) {
    auto v = it->get<uint64_t>();
    // 4294967297 cast to 32 bits would become 1; here it is above 2147483647 and is dropped.
    if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) *out = static_cast<int32_t>(v);
    return;
  }
  auto v = it->get<int64_t>();
  if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) *out = static_cast<int32_t>(v);
}

}  // namespace

std::optional<CrossPromotionData> CrossPromotionData::Parse(std::string_view text) {
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  CrossPromotionData data;
  auto list = doc.find("CrossPromotionGameDataList");
  // An object without the list yields an empty result, not nullopt, which is kept for text that is
  // no JSON object.
  if (list == doc.end() || !list->is_array()) return data;
  for (const auto& entry : *list) {
    if (!entry.is_object()) continue;
    CrossPromotionGameData game;
    ReadPid(entry, &game.Pid);
    ReadText(entry, "ImageURL", &game.ImageURL);
    ReadText(entry, "RedirectURL", &game.RedirectURL);
    data.CrossPromotionGameDataList.push_back(std::move(game));
  }
  return data;
}

}  // namespace jk
