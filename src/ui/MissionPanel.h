#pragma once
// Builds the missions screen in code: the header, the scrolling list with its one template
// row (UIMission clones the rest), and the two markers of the list's visible window.
#include "platform/core/Math.h"

namespace jk {

class GameObject;
class RectTransform;
class Transform;
class UIMission;

namespace MissionPanel {

// The screen goes under parent (a canvas), with the UIMission values of the scene data. coinContainer and coinIcon are the coin-balance
// group that is brought to the front and the icon flying coins head for; when null, the
// screen's header gets an icon of its own.
UIMission& Build(Transform& parent, RectTransform* coinContainer, RectTransform* coinIcon, float svgScale = 2);

// The same, with the coin counter of the given screen (the game screen's UIViewCoin group
// and its "CoinIcon").
UIMission& Build(Transform& parent, GameObject& hud, float svgScale = 2);

// Gives a pooled reward-coin template its picture, before the pools copy it.
void DressRewardCoin(GameObject& coinTemplate, float svgScale = 2);

// Row and window sizes in canvas units, which the markers depend on.
constexpr float kRowHeight = 76;
constexpr float kRowSpacing = 8;

}  // namespace MissionPanel
}  // namespace jk
