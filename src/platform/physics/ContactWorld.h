#pragma once
// Finds touching colliders once a frame and tells both objects (and, for a collider under
// a Rigidbody2D on another object, that body's object too). Every object here is moved by
// code, so this is overlap testing between frames, not a physics simulation.
//
// Callbacks may do anything (deactivate, destroy, re-parent, disable colliders, enable new
// ones): the world never holds a pointer across a callback without checking it again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/physics/Collider2D.h"

namespace jk {

class ContactWorld {
 public:
  static ContactWorld& Instance();

  // Called by the collider as it is enabled and disabled. Remove ends the collider's
  // contacts at once, telling each side that is still active that the other has left.
  void Add(Collider2D* collider);
  void Remove(Collider2D* collider);

  // Once a frame, after the updates: trigger exits first, then enters (collision and
  // trigger), then trigger stays, each pass in the order the colliders were enabled.
  // A moved collider is swept along its step, so a pair that met only part-way (a fast car
  // through a thin zone in one long frame) still hears enter, stay and exit, the exit last.
  void Step();

  // Forgets every collider and contact without telling anyone (shutdown, between tests).
  void Clear();

  size_t ColliderCount() const { return _liveColliders; }
  size_t ContactCount() const;
  // A reported contact, entered and not yet left.
  bool IsTouching(const Collider2D& a, const Collider2D& b) const;

 private:
  friend class Collider2D;
  ContactWorld() = default;

  // Slot index plus generation: resolves to null once the collider is gone.
  struct ColliderRef {
    uint32_t slot = 0;
    uint32_t generation = 0;
  };
  struct Slot {
    Collider2D* collider = nullptr;
    uint32_t generation = 1;
    bool inWorld = false;
    uint64_t serial = 0;  // fresh each time the collider is enabled; orders and keys contacts
    // Where the shape stood at the last step, valid while sweptSerial matches serial: a
    // collider just enabled (a pooled car placed at its spawn) is not swept from its old place.
    Vector2 lastCenter;
    uint64_t sweptSerial = 0;
  };
  struct Proxy {
    WorldShape shape;
    Vector2 step;  // how far the shape moved since the last step
    const GameObject* body;  // the attached body's object, else the collider's own
    ObjectId bodyId;         // null when the body is the collider's own object
    ColliderRef ref;
    uint64_t serial;
    bool trigger;
  };
  // Kept apart from the proxies so the sweep's inner loop runs over small, packed entries.
  struct SweepEntry {
    float min, max;            // bounds along the sweep axis
    float crossMin, crossMax;  // bounds along the other axis
    uint32_t proxy;
  };
  enum class Phase : uint8_t { New, Staying, Ending };
  // How many components heard the enter, on the collider's object and on its body's
  // object (kAllTold once all did), so that exactly those are owed the exit when a
  // callback cut the enter short.
  struct Told {
    uint16_t own = 0, body = 0;
    explicit operator bool() const { return own || body; }
  };
  struct Contact {
    uint64_t serialA, serialB;  // serialA < serialB
    ColliderRef a, b;
    ObjectId bodyA, bodyB;  // a body on another object that hears for the collider, as of the last step
    bool trigger;
    Phase phase;
    Told toldA, toldB;
    bool dead;
    bool passed;  // met only part-way along the step: it enters, stays and exits this step
  };
  enum class Hook : uint8_t { CollisionEnter, TriggerEnter, TriggerStay, TriggerExit };
  static constexpr uint16_t kAllTold = 0xFFFF;

  static bool KeyLess(const Contact& x, const Contact& y);
  Collider2D* Resolve(ColliderRef ref) const;
  void Forget(Collider2D* collider);  // from the destructor: no callbacks, it is half gone
  void BuildProxies();
  void FindPairs();
  static bool MetAlongStep(const Proxy& a, const Proxy& b);
  void Merge();
  void Dispatch();
  void ExitContact(size_t index);
  void SendEnter(size_t index);
  void SendStay(size_t index);
  // Tells self's object, then its body's object, about other (side 0 is a, 1 is b),
  // re-checking both between calls; stops once either is gone or, for enter and stay,
  // once the contact ended.
  void Deliver(ColliderRef self, ColliderRef other, Hook hook, size_t index, int side,
               Told limit = {kAllTold, kAllTold});
  // One object's components; false when the whole delivery must stop.
  bool DeliverTo(ObjectId target, ColliderRef other, Hook hook, size_t index, uint16_t* told, uint16_t limit);

  std::vector<Slot> _slots{1};  // slot 0 is the null id
  std::vector<uint32_t> _freeSlots;
  size_t _liveColliders = 0;
  uint64_t _nextSerial = 0;

  // Reused every frame, so a warm Step never allocates.
  std::vector<Proxy> _proxies;
  std::vector<SweepEntry> _sweep;
  std::vector<Contact> _pairs;     // overlapping now, sorted by key
  std::vector<Contact> _contacts;  // the contact list; only flags change during Dispatch
  std::vector<Contact> _merged;
  bool _stepping = false;
  int _dispatchDepth = 0;  // inside a component callback
};

}  // namespace jk
