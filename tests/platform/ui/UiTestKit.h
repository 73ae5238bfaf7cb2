#pragma once
// A canvas on a 480 x 854 screen at scale 1 (canvas units are screen pixels, origin
// bottom-left), an event system, and fingers driven straight through Input, without the
// engine: enough for rectangles, hit tests and pointer flows.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace jk::uitest {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(480, 854, 160);
    Input::Reset();
    GameObject& es = GameObject::Create("EventSystem");
    events = &es.AddComponent<EventSystem>();
    GameObject& c = GameObject::Create("Canvas");
    canvas = &c.AddComponent<Canvas>();
    root = c.GetComponent<RectTransform>();
    canvas->Rebuild();
  }
  void TearDown() override {
    Input::Reset();
    GameObject::DestroyImmediate(&canvas->gameObject());
    GameObject::DestroyImmediate(&events->gameObject());
    // Lists opened by drop-downs live on their own canvases.
    while (GameObject* g = GameObject::Find("Dropdown List")) GameObject::DestroyImmediate(g);
  }


 public:
  // A rectangle with its anchors, pivot, anchored position and size delta.
  RectTransform& Rect(const std::string& name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                      Vector2 position, Vector2 size) {
    GameObject& g = GameObject::Create(name, &parent);
    auto& rt = g.AddComponent<RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
  }
  // A point-anchored box at the canvas's bottom-left: x, y is its bottom-left corner.
  RectTransform& Box(const std::string& name, Transform& parent, float x, float y, float w, float h) {
    return Rect(name, parent, {0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
  }
  Image& ImageBox(const std::string& name, Transform& parent, float x, float y, float w, float h) {
    return Box(name, parent, x, y, w, h).gameObject().AddComponent<Image>();
  }

  // One frame of input: what the engine does before its UI-events stage.
  void Frame() {
    Input::BeginFrame(1.0f / 60.0f);
    events->Process();
  }
  void Down(Vector2 p) { Input::QueueTouch(Input::RawKind::Down, 1, p); Frame(); }
  void MoveTo(Vector2 p) { Input::QueueTouch(Input::RawKind::Move, 1, p); Frame(); }
  void Up(Vector2 p) { Input::QueueTouch(Input::RawKind::Up, 1, p); Frame(); }
  void Tap(Vector2 p) { Down(p); Up(p); }
  // A finger from a to b in steps frames, then lifted there.
  void Drag(Vector2 a, Vector2 b, int steps = 10) {
    Down(a);
    for (int i = 1; i <= steps; ++i) MoveTo(Vector2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps)));
    Up(b);
  }

  EventSystem* events = nullptr;
  Canvas* canvas = nullptr;
  RectTransform* root = nullptr;
};

}  // namespace jk::uitest
