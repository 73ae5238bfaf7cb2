#pragma once
// Keeps a crash in the picture: a queue of stopped cars can reach past the screen's edge, and
// losing to something the player never saw is no way to lose. On the first crash of a round the
// camera glides just far enough to bring every crashed car inside the view, holds there behind
// the game-over screen, and glides home when the board is reset.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace jk {

class Camera;

class CrashCamera : public ComponentOf<CrashCamera> {
 public:
  static CrashCamera* Instance() { return _instance; }
  // A car crashed at this world point; the view takes it in with the round's earlier crashes.
  void FrameCrash(Vector2 point);
  // The board is cleared: back to the crossing.
  void ReturnHome();
  // Whether the point lies inside the view the camera holds once its glide is over.
  bool InFramedView(Vector2 point) const;
  Vector2 FramedCentre() const { return _target; }

  float _margin = 3.5f;      // world units kept between a crashed car and the screen's edge
  float _glideSeconds = 0.6f;
  float _bottomShare = 0;    // of the view's height, under the HUD's bottom bar

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Vector2 HalfView() const;
  void GlideTo(Vector2 centre);

  static inline CrashCamera* _instance = nullptr;
  Camera* _camera = nullptr;
  Vector2 _home{};
  Vector2 _target{};
  bool _framing = false;
  Vector2 _crashMin{}, _crashMax{};
  TweenHandle _glide;
};

}  // namespace jk
