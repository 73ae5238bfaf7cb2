#pragma once
// The town beside the crossing, which a window wider than a phone's shows at the sides. It comes
// in strips that are rasterised only once the camera's view, or the view it glides to after a
// crash, can reach them: a phone never pays for the town it cannot see, and a strip is in
// place before the glide that brings it into view begins.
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
  void LoadInView(bool withGlides);
  struct Strip {
    SpriteRenderer* renderer;
    std::string sprite;
    bool loaded;
  };
  std::vector<Strip> _strips;
};

}  // namespace jk
