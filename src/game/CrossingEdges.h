#pragma once
// The town beside the crossing, which a window wider than a phone's shows at the sides. It comes
// in strips, each rasterised the first time it is drawn. With crashes framed by a glide, all of
// them come with the round (a glide can show any); otherwise a strip waits until the view
// reaches it.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace jk {

class SpriteRenderer;
struct Sprite;

class CrossingEdges : public ComponentOf<CrossingEdges> {
 public:
  // A strip drawn by this renderer (placed and sized in the world) with this picture, once needed.
  void AddStrip(SpriteRenderer& renderer, std::string sprite);
  int LoadedStrips() const;

  // Rasterises a picture at the density the screen shows the world at.
  std::function<Sprite*(const std::string&)> _load;

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Strip {
    SpriteRenderer* renderer;
    std::string sprite;
    bool loaded;
  };
  void Load(Strip& s);
  std::vector<Strip> _strips;
};

}  // namespace jk
