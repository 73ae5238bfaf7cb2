#pragma once
// A headless engine whose frames draw whatever the test puts in `draw`, as an overlay pass
// after the world.
#include <functional>
#include <utility>

#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"

namespace jk::testing {

class OverlayDrawFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    renderer = Engine::Instance().GetRenderer();
    passId = renderer->AddOverlayPass(0, [this](Renderer& r) {
      if (draw) draw(r);
    });
  }
  void TearDown() override {
    renderer->RemoveOverlayPass(passId);
    EngineFixture::TearDown();
  }
  Renderer* renderer = nullptr;
  int passId = 0;
  std::function<void(Renderer&)> draw;
};

}  // namespace jk::testing
