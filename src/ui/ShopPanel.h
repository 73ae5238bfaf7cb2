#pragma once
// Builds the skin shop in code: the header, the pager with its one template page (UIShop
// copies the rest), the page buttons and the way back.
namespace jk {

class GameObject;
class Transform;
class UIShop;

namespace ShopPanel {

// Under parent (a canvas), with the UIShop values of the scene data; hud is the screen
// whose coin counter is shown here too.
UIShop& Build(Transform& parent, GameObject& hud, float svgScale = 2);

}  // namespace ShopPanel
}  // namespace jk
