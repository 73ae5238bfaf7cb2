#pragma once
// A clean runner and clock per test, and a frame step that goes the way the engine does:
// time first, then the tween stage.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace jk::testing {

class TweenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    TweenRunner::Instance().Clear();
  }
  void TearDown() override {
    TweenRunner::Instance().Clear();
    for (size_t i = 0; i < _objects.size(); ++i)
      if (ObjectRegistry::Resolve(_ids[i])) GameObject::DestroyImmediate(_objects[i]);
    Time::Reset();
  }

  GameObject& Make(const char* name) {
    GameObject& g = GameObject::Create(name);
    _objects.push_back(&g);
    _ids.push_back(g.Id());
    return g;
  }
  // One engine frame of real time: the clock advances, then the tweens step.
  void Frame(double seconds) {
    _now += Time::SecondsToTicks(seconds);
    Time::AdvanceTo(_now);
    TweenRunner::Instance().Update();
  }
  void Frames(int n, double seconds) {
    for (int i = 0; i < n; ++i) Frame(seconds);
  }

  int64_t _now = 0;
  std::vector<GameObject*> _objects;
  std::vector<ObjectId> _ids;
};

}  // namespace jk::testing
