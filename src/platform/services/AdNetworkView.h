#pragma once
// What the stand-in network puts on the screen, over everything the game draws: the banner
// at its position and real size, and the full-screen test ads with their close control.
// It also runs the network's frame: answers and callbacks are delivered from here.
#include "platform/core/Component.h"

namespace jk {

class Button;
class CanvasScaler;
class GameObject;
class Image;
class RectTransform;
class Text;

class AdNetworkView : public ComponentOf<AdNetworkView> {
 public:
  // Made once the engine runs, on an object that outlives scene loads.
  static void Ensure();
  static AdNetworkView* Instance() { return _instance; }
  // For tests and scripts: the view's close control, pressed as a finger would.
  Button* CloseButton() const { return _closeButton; }
  GameObject* BannerObject() const { return _banner; }
  GameObject* FullScreenObject() const { return _fullScreen; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void ShowBanner();
  void ShowFullScreen();
  void CloseFullScreen();

  static inline AdNetworkView* _instance = nullptr;
  CanvasScaler* _scaler = nullptr;
  GameObject* _banner = nullptr;
  RectTransform* _bannerRect = nullptr;
  GameObject* _fullScreen = nullptr;
  GameObject* _interstitialArt = nullptr;
  GameObject* _videoArt = nullptr;
  Image* _videoProgress = nullptr;
  Text* _videoCaption = nullptr;
  Button* _closeButton = nullptr;
  int _shownCountdown = -1;
  int _bannerPosition = -1;
};

}  // namespace jk
