#pragma once
// The promotion server's answer: the games it lists.
#include <optional>
#include <string_view>
#include <vector>

#include "ads/CrossPromotionGameData.h"

namespace jk {

struct CrossPromotionData {
  std::vector<CrossPromotionGameData> CrossPromotionGameDataList;

  // Members are matched by exact name; unknown ones are ignored and a missing or mistyped
  // one keeps its default. Nothing when the text is not a JSON object.
  static std::optional<CrossPromotionData> Parse(std::string_view text);
};

}  // namespace jk
