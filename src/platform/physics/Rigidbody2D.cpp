#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace jk {

namespace {
// Enabled bodies sorted by their object: the contact world asks for every collider every
// frame, and a search here is far cheaper than casting every component up the hierarchy.
struct Entry {
  const GameObject* object;
  const Rigidbody2D* body;
};
std::vector<Entry>& Bodies() {
  static auto* bodies = new std::vector<Entry>();  // outlives scenes torn down at exit
  return *bodies;
}
bool ByObject(const Entry& e, const GameObject* g) { return e.object < g; }
}  // namespace

void Rigidbody2D::OnEnable() {
  auto& bodies = Bodies();
  const GameObject* g = &gameObject();
  auto it = std::lower_bound(bodies.begin(), bodies.end(), g, ByObject);
  // A second body on one object waits behind the first, as the first one found wins.
  while (it != bodies.end() && it->object == g) ++it;
  bodies.insert(it, {g, this});
}

Rigidbody2D::~Rigidbody2D() { OnDisable(); }

void Rigidbody2D::OnDisable() {
  auto& bodies = Bodies();
  auto it = std::find_if(bodies.begin(), bodies.end(), [this](const Entry& e) { return e.body == this; });
  if (it != bodies.end()) bodies.erase(it);
}

const Rigidbody2D* Rigidbody2D::AttachedTo(const Collider2D& collider) {
  const auto& bodies = Bodies();
  if (bodies.empty()) return nullptr;
  for (const Transform* t = &collider.transform(); t; t = t->Parent()) {
    auto it = std::lower_bound(bodies.begin(), bodies.end(), &t->gameObject(), ByObject);
    if (it != bodies.end() && it->object == &t->gameObject()) return it->body;
  }
  return nullptr;
}

}  // namespace jk
