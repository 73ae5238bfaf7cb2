#include "platform/physics/ContactWorld.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

namespace jk {

ContactWorld& ContactWorld::Instance() {
  // Never destroyed: scenes torn down at exit still disable their colliders through here.
  static ContactWorld* world = new ContactWorld();
  return *world;
}

bool ContactWorld::KeyLess(const Contact& x, const Contact& y) {
  return std::tie(x.serialA, x.serialB, x.trigger) < std::tie(y.serialA, y.serialB, y.trigger);
}

Collider2D* ContactWorld::Resolve(ColliderRef ref) const {
  if (ref.slot == 0 || ref.slot >= _slots.size()) return nullptr;
  const Slot& s = _slots[ref.slot];
  return s.generation == ref.generation ? s.collider : nullptr;
}

void ContactWorld::Add(Collider2D* collider) {
  if (!collider) return;
  if (collider->_colliderId == 0) {
    uint32_t index;
    if (!_freeSlots.empty()) {
      index = _freeSlots.back();
      _freeSlots.pop_back();
    } else {
      index = static_cast<uint32_t>(_slots.size());
      _slots.emplace_back();
      // The free list never holds more than every slot: with that room, forgetting a
      // collider never allocates.
      _freeSlots.reserve(_slots.capacity());
    }
    _slots[index].collider = collider;
    collider->_colliderId = index;
  }
  Slot& s = _slots[collider->_colliderId];
  if (s.inWorld) return;
  s.inWorld = true;
  s.serial = ++_nextSerial;
  ++_liveColliders;
}

void ContactWorld::Remove(Collider2D* collider) {
  if (!collider || collider->_colliderId == 0) return;
  Slot& s = _slots[collider->_colliderId];
  if (s.collider != collider || !s.inWorld) return;
  s.inWorld = false;
  --_liveColliders;
  const uint64_t serial = s.serial;
  // Rescan after every exit: its callbacks may have ended other contacts of this collider,
  // or even freed it, so nothing of it is read past this point but the serial.
  for (;;) {
    size_t found = _contacts.size();
    for (size_t i = 0; i < _contacts.size(); ++i) {
      const Contact& c = _contacts[i];
      if (!c.dead && (c.serialA == serial || c.serialB == serial)) {
        found = i;
        break;
      }
    }
    if (found == _contacts.size()) break;
    ExitContact(found);
  }
}

void ContactWorld::Forget(Collider2D* collider) {
  uint32_t index = collider->_colliderId;
  collider->_colliderId = 0;
  if (index == 0 || index >= _slots.size() || _slots[index].collider != collider) return;
  Slot& s = _slots[index];
  if (s.inWorld) --_liveColliders;
  for (Contact& c : _contacts)
    if (c.serialA == s.serial || c.serialB == s.serial) c.dead = true;
  s = Slot{nullptr, s.generation + 1, false, 0, {}, 0};
  _freeSlots.push_back(index);
}

void ContactWorld::Clear() {
  for (size_t i = 1; i < _slots.size(); ++i) {
    Slot& s = _slots[i];
    if (s.collider) s.collider->_colliderId = 0;
    s = Slot{nullptr, s.generation + 1, false, 0, {}, 0};
  }
  _freeSlots.clear();
  for (size_t i = _slots.size() - 1; i >= 1; --i) _freeSlots.push_back(static_cast<uint32_t>(i));
  _liveColliders = 0;
  for (Contact& c : _contacts) c.dead = true;
  // Called from inside a callback the lists are still being walked; dead entries go next frame.
  if (!_stepping && _dispatchDepth == 0) {
    _contacts.clear();
    _pairs.clear();
    _proxies.clear();
    _sweep.clear();
  }
}

size_t ContactWorld::ContactCount() const {
  return static_cast<size_t>(std::count_if(_contacts.begin(), _contacts.end(), [](const Contact& c) { return !c.dead; }));
}

bool ContactWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
  auto serialOf = [&](const Collider2D& c) -> uint64_t {
    if (c._colliderId == 0 || c._colliderId >= _slots.size()) return 0;
    const Slot& s = _slots[c._colliderId];
    return s.collider == &c && s.inWorld ? s.serial : 0;
  };
  uint64_t sa = serialOf(a), sb = serialOf(b);
  if (!sa || !sb) return false;
  if (sa > sb) std::swap(sa, sb);
  return std::any_of(_contacts.begin(), _contacts.end(), [&](const Contact& c) {
    return !c.dead && c.serialA == sa && c.serialB == sb && c.phase != Phase::Ending;
  });
}

// ---- the frame's step -------------------------------------------------------

void ContactWorld::Step() {
  if (_stepping) return;  // a callback asking for another step would re-enter the lists
  _stepping = true;
  BuildProxies();
  FindPairs();
  Merge();
  Dispatch();
  _stepping = false;
}

void ContactWorld::BuildProxies() {
  _proxies.clear();
  _sweep.clear();
  double sumX = 0, sumY = 0, sumXX = 0, sumYY = 0;
  for (uint32_t i = 1; i < _slots.size(); ++i) {
    Slot& s = _slots[i];
    if (!s.inWorld || !s.collider) continue;
    const Collider2D* c = s.collider;
    const GameObject& owner = c->gameObject();
    // Marked for destruction counts as gone now, so the other side hears the exit while
    // this collider can still be named in it.
    if (owner.IsDestroyed() || !owner.ActiveInHierarchy()) {
      s.sweptSerial = 0;
      continue;
    }
    WorldShape shape = c->GetWorldShape();
    Rect r = shape.Bounds();
    // A NaN would break the sort's ordering; such a collider touches nothing.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) {
      s.sweptSerial = 0;
      continue;
    }
    const Vector2 step = s.sweptSerial == s.serial ? shape.center - s.lastCenter : Vector2{};
    s.lastCenter = shape.center;
    s.sweptSerial = s.serial;
    // The bounds cover the whole step, so the broad phase offers every pair met along it.
    const float x0 = std::min(r.x, r.x - step.x), x1 = std::max(r.xMax(), r.xMax() - step.x);
    const float y0 = std::min(r.y, r.y - step.y), y1 = std::max(r.yMax(), r.yMax() - step.y);
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    sumX += cx;
    sumY += cy;
    sumXX += static_cast<double>(cx) * cx;
    sumYY += static_cast<double>(cy) * cy;
    _sweep.push_back({x0, x1, y0, y1, static_cast<uint32_t>(_proxies.size())});
    const Rigidbody2D* body = Rigidbody2D::AttachedTo(*c);
    const GameObject* bodyObject = body ? &body->gameObject() : &owner;
    _proxies.push_back({shape, step, bodyObject, bodyObject != &owner ? bodyObject->Id() : ObjectId{}, {i, s.generation},
                        s.serial, c->IsTrigger()});
  }
  // Sweep along the axis the colliders are spread over most; along a road the other axis
  // would put every car of it in one long overlapping run.
  double n = static_cast<double>(std::max<size_t>(_proxies.size(), 1));
  double varX = sumXX / n - (sumX / n) * (sumX / n);
  double varY = sumYY / n - (sumY / n) * (sumY / n);
  if (varY > varX)
    for (SweepEntry& e : _sweep) {
      std::swap(e.min, e.crossMin);
      std::swap(e.max, e.crossMax);
    }
}

namespace {
// The narrowest width of a shape in any direction.
float Thickness(const WorldShape& s) {
  return s.kind == WorldShape::Kind::Circle ? 2 * s.radius : 2 * std::min(s.halfExtents.x, s.halfExtents.y);
}
}  // namespace

bool ContactWorld::MetAlongStep(const Proxy& a, const Proxy& b) {
  // Only the relative motion matters: hold b at its end and move a along the difference.
  const Vector2 relative = a.step - b.step;
  const float distance = relative.Magnitude();
  // Samples closer than the thinner shape is thick cannot step over it. The cap keeps a
  // thrown-away object (a sliver flung across the map) from costing much.
  const float spacing = 0.5f * std::max(Thickness(a.shape) + Thickness(b.shape), 1e-3f);
  const int samples = static_cast<int>(std::min(std::ceil(distance / spacing), 256.0f));
  WorldShape moving = a.shape;
  for (int k = 1; k < samples; ++k) {
    moving.center = a.shape.center - relative * (1.0f - static_cast<float>(k) / static_cast<float>(samples));
    if (moving.Overlaps(b.shape)) return true;
  }
  return false;
}

void ContactWorld::FindPairs() {
  _pairs.clear();
  std::sort(_sweep.begin(), _sweep.end(), [](const SweepEntry& a, const SweepEntry& b) { return a.min < b.min; });
  const size_t n = _sweep.size();
  for (size_t i = 0; i < n; ++i) {
    const SweepEntry& ea = _sweep[i];
    for (size_t j = i + 1; j < n && _sweep[j].min < ea.max; ++j) {
      const SweepEntry& eb = _sweep[j];
      if (eb.crossMin >= ea.crossMax || ea.crossMin >= eb.crossMax) continue;
      const Proxy& a = _proxies[ea.proxy];
      const Proxy& b = _proxies[eb.proxy];
      if (a.body == b.body) continue;  // one object, or one body: a car never meets itself
      const bool now = a.shape.Overlaps(b.shape);
      if (!now && !MetAlongStep(a, b)) continue;
      const bool aFirst = a.serial < b.serial;
      const Proxy& lo = aFirst ? a : b;
      const Proxy& hi = aFirst ? b : a;
      _pairs.push_back({lo.serial, hi.serial, lo.ref, hi.ref, lo.bodyId, hi.bodyId, a.trigger || b.trigger, Phase::New,
                        {}, {}, false, !now});
    }
  }
  // The sweep finds pairs in spatial order; callbacks go out in the order colliders were enabled.
  std::sort(_pairs.begin(), _pairs.end(), KeyLess);
}

void ContactWorld::Merge() {
  _merged.clear();
  size_t i = 0, j = 0;
  const size_t oldCount = _contacts.size(), nowCount = _pairs.size();
  // Solid pairs only ever hear the enter, so a solid contact that ended just goes.
  auto end = [&](const Contact& c) {
    if (!c.trigger) return;
    _merged.push_back(c);
    _merged.back().phase = Phase::Ending;
  };
  while (i < oldCount || j < nowCount) {
    if (i < oldCount && _contacts[i].dead) {
      ++i;
      continue;
    }
    if (j == nowCount || (i < oldCount && KeyLess(_contacts[i], _pairs[j]))) {
      end(_contacts[i]);
      ++i;
    } else if (i == oldCount || KeyLess(_pairs[j], _contacts[i])) {
      _merged.push_back(_pairs[j]);
      ++j;
    } else {
      // Touching at the last step and apart now, whatever happened in between: it ended.
      if (_pairs[j].passed) {
        end(_contacts[i]);
      } else {
        _merged.push_back(_contacts[i]);
        _merged.back().phase = Phase::Staying;
        _merged.back().bodyA = _pairs[j].bodyA;  // re-parenting may have moved it to another body
        _merged.back().bodyB = _pairs[j].bodyB;
      }
      ++i;
      ++j;
    }
  }
  _contacts.swap(_merged);
}

void ContactWorld::Dispatch() {
  // Entries are only flagged from here on, never added or erased, so indices stay valid.
  const size_t n = _contacts.size();
  for (size_t i = 0; i < n; ++i)
    if (!_contacts[i].dead && _contacts[i].phase == Phase::Ending) ExitContact(i);
  for (size_t i = 0; i < n; ++i)
    if (!_contacts[i].dead && _contacts[i].phase == Phase::New) SendEnter(i);
  for (size_t i = 0; i < n; ++i)
    if (!_contacts[i].dead && (_contacts[i].phase == Phase::Staying || _contacts[i].passed) && _contacts[i].trigger)
      SendStay(i);
  // Met only along the step: gone again by its end.
  for (size_t i = 0; i < n; ++i)
    if (!_contacts[i].dead && _contacts[i].passed) ExitContact(i);
}

void ContactWorld::ExitContact(size_t index) {
  Contact& c = _contacts[index];
  if (c.dead) return;
  c.dead = true;  // first, so whatever the callbacks do this contact ends exactly once
  if (!c.trigger) return;
  const Contact ended = c;
  if (ended.toldA) Deliver(ended.a, ended.b, Hook::TriggerExit, index, 0, ended.toldA);
  if (ended.toldB) Deliver(ended.b, ended.a, Hook::TriggerExit, index, 1, ended.toldB);
}

void ContactWorld::SendEnter(size_t index) {
  const Contact c = _contacts[index];
  const Hook hook = c.trigger ? Hook::TriggerEnter : Hook::CollisionEnter;
  Deliver(c.a, c.b, hook, index, 0);
  Deliver(c.b, c.a, hook, index, 1);
}

void ContactWorld::SendStay(size_t index) {
  const Contact c = _contacts[index];
  Deliver(c.a, c.b, Hook::TriggerStay, index, 0);
  Deliver(c.b, c.a, Hook::TriggerStay, index, 1);
}

void ContactWorld::Deliver(ColliderRef self, ColliderRef other, Hook hook, size_t index, int side, Told limit) {
  Collider2D* mine = Resolve(self);
  if (!mine) return;
  const ObjectId targets[2] = {mine->gameObject().Id(), side == 0 ? _contacts[index].bodyA : _contacts[index].bodyB};
  const uint16_t limits[2] = {limit.own, limit.body};
  for (int stage = 0; stage < 2; ++stage) {
    if (!targets[stage]) continue;
    uint16_t* told = nullptr;
    if (hook == Hook::CollisionEnter || hook == Hook::TriggerEnter) {
      Told& t = side == 0 ? _contacts[index].toldA : _contacts[index].toldB;
      told = stage == 0 ? &t.own : &t.body;
    }
    if (!DeliverTo(targets[stage], other, hook, index, told, limits[stage])) return;
  }
}

bool ContactWorld::DeliverTo(ObjectId target, ColliderRef other, Hook hook, size_t index, uint16_t* told,
                             uint16_t limit) {
  for (size_t k = 0; k < limit; ++k) {
    // Everything is looked up again before each call: the last one may have changed it all.
    GameObject* owner = ObjectRegistry::Resolve(target);
    if (!owner || owner->IsDestroyed() || !owner->ActiveInHierarchy()) return true;
    if (hook != Hook::TriggerExit && (index >= _contacts.size() || _contacts[index].dead)) return false;
    Collider2D* theirs = Resolve(other);
    if (!theirs) return false;
    const auto& components = owner->Components();
    if (k >= components.size()) {
      // told points into _contacts, which never moves while callbacks run.
      if (told) *told = kAllTold;
      return true;
    }
    Component* component = components[k].get();
    if (component->_destroying) continue;
    if (told) *told = static_cast<uint16_t>(k + 1);
    ++_dispatchDepth;
    switch (hook) {
      case Hook::CollisionEnter: component->OnCollisionEnter2D(*theirs); break;
      case Hook::TriggerEnter: component->OnTriggerEnter2D(*theirs); break;
      case Hook::TriggerStay: component->OnTriggerStay2D(*theirs); break;
      case Hook::TriggerExit: component->OnTriggerExit2D(*theirs); break;
    }
    --_dispatchDepth;
  }
  return true;
}

}  // namespace jk
