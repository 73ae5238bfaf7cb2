/*
 * Turns contact callbacks into lines of text, so that a test can compare a whole sequence at once.
 * The fixture builds an object with a collider and gives it a listener, whose hooks append entries
 * such as "Zone enter Car" to the one log the fixture owns. A test steps the frame and then takes
 * the log, which empties it for the next step.
 */
#pragma once
// Objects with colliders and a component that writes down every contact it hears.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace jk::testing {

class ContactLog : public ComponentOf<ContactLog> {
 public:
  // While this is null nothing is written, but react still runs.
  std::vector<std::string>* log = nullptr;
  // Runs after the entry is written, to let a test misbehave inside a callback.
  std::function<void(const std::string& hook, const Collider2D& other)> react;

 protected:
  void OnCollisionEnter2D(const Collider2D& other) override { Record("collision", other); }
  void OnTriggerEnter2D(const Collider2D& other) override { Record("enter", other); }
  void OnTriggerStay2D(const Collider2D& other) override { Record("stay", other); }
  void OnTriggerExit2D(const Collider2D& other) override { Record("exit", other); }

 private:
  void Record(const std::string& hook, const Collider2D& other) {
    // Both names are read before react runs, because react may destroy either object.
    if (log) log->push_back(gameObject().Name() + " " + hook + " " + other.gameObject().Name());
    if (react) react(hook, other);
  }
};

class ContactFixture : public EngineFixture {
 protected:
  GameObject& Box(const std::string& name, Vector2 at, Vector2 size, bool trigger = false) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetPosition(at);
    auto& box = g.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    Listen(g);
    return g;
  }
  GameObject& Circle(const std::string& name, Vector2 at, float radius, bool trigger = false) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetPosition(at);
    auto& circle = g.AddComponent<CircleCollider2D>();
    circle.SetRadius(radius);
    circle.SetIsTrigger(trigger);
    Listen(g);
    return g;
  }
  ContactLog& Listen(GameObject& g) {
    auto& l = g.AddComponent<ContactLog>();
    // All listeners share the fixture's log, so entries stand in the order the callbacks came. A
    // second Listen on one object makes its entries appear twice.
    l.log = &log;
    return l;
  }
  // The log since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
  std::vector<std::string> log;
};

using Events = std::vector<std::string>;

}  // namespace jk::testing
