#pragma once
// The age gate's two layouts, built in code on a canvas of their own, with the controller that
// runs them, and the analytics controllers. The crossing's scene builder calls both once.
namespace jk {

class Camera;
class UIPrivacyController;

UIPrivacyController& BuildPrivacyGate(Camera* camera);
// The analytics and attribution controllers, with their settings from the data.
void BuildAnalyticsControllers();

}  // namespace jk
