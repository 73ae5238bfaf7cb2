#pragma once
// The banner area under the ad controller's object: a canvas of its own holding the custom
// banner's container and the offline banner, and the web view and feed on the controller.
namespace jk {

class Camera;
class CustomBannerFeed;
class GameObject;

CustomBannerFeed& BuildCustomBanner(GameObject& adController, Camera* camera);

}  // namespace jk
