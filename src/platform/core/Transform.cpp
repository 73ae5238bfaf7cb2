/*
 * Keeps a tree of transforms whose setters store local values and mark the subtree stale, while
 * the getters rebuild world values on demand. WorldMatrix() alone refills the cached matrix,
 * rotation, scale and depth, so code that reads those fields must call it first. Setters of world
 * values convert through the parent and end in the local setters. A transform sits either in its
 * parent's child list or in its scene's root list, and reparenting moves it between them.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace jk {

Affine2D Affine2D::Inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return {};  // a zero scale collapses everything to the origin
  float inv = 1.0f / det;
  Affine2D r;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // The old translation goes through the inverted linear part and is negated. Scale 2 with tx 6
  // gives a = 0.5 and tx = -3, so world 10 maps back to 5 - 3 = 2.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

void Transform::MarkDirty() {
  _dirty = true;
  ++_version;
  // Goes on through children that are already dirty, because their versions must rise at every
  // change even when nobody read a world value in between.
  for (Transform* c : _children) c->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
  if (p == _localPosition) return;
  _localPosition = p;
  MarkDirty();
}
void Transform::SetLocalRotation(float degrees) {
  if (degrees == _localRotation) return;
  _localRotation = degrees;
  MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
  if (s == _localScale) return;
  _localScale = s;
  MarkDirty();
}

const Affine2D& Transform::WorldMatrix() const {
  if (!_dirty) return _world;
  float r = _localRotation * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  // Scales first, then rotates: 90 degrees with scale (2, 1) gives a = 0, b = 2, c = -1, d = 0, so
  // local (1, 0) lands on (0, 2) before the position is added.
  Affine2D local{cs * _localScale.x, sn * _localScale.x, -sn * _localScale.y, cs * _localScale.y,
                 _localPosition.x, _localPosition.y};
  if (_parent) {
    // Has to come first: this call refreshes the parent's cached rotation, scale and depth, which
    // the next lines read directly.
    _world = _parent->WorldMatrix() * local;
    _worldRotation = _parent->_worldRotation + _localRotation;
    // A per-axis product cannot express the skew of a rotated child under an unevenly scaled
    // parent; only the matrix holds that.
    _worldScale = Vector3::Scale(_parent->_worldScale, _localScale);
    _worldZ = _parent->_worldZ + _localPosition.z;
  } else {
    _world = local;
    _worldRotation = _localRotation;
    _worldScale = _localScale;
    _worldZ = _localPosition.z;
  }
  _dirty = false;
  return _world;
}

Vector3 Transform::Position() const {
  const Affine2D& m = WorldMatrix();
  return {m.tx, m.ty, _worldZ};
}

void Transform::SetPosition(Vector3 p) {
  if (!_parent) {
    SetLocalPosition(p);
    return;
  }
  Vector2 local = _parent->WorldMatrix().Inverse().Apply({p.x, p.y});
  _parent->WorldMatrix();
  SetLocalPosition({local.x, local.y, p.z - _parent->_worldZ});
}

float Transform::Rotation() const {
  WorldMatrix();
  return _worldRotation;
}

void Transform::SetRotation(float degrees) {
  // The difference is not wrapped: world 10 under a parent at 350 stores -340.
  SetLocalRotation(_parent ? degrees - _parent->Rotation() : degrees);
}

Vector3 Transform::LossyScale() const {
  WorldMatrix();
  return _worldScale;
}

Vector2 Transform::Right() const {
  float r = Rotation() * kDeg2Rad;
  return {std::cos(r), std::sin(r)};
}
Vector2 Transform::Up() const {
  float r = Rotation() * kDeg2Rad;
  return {-std::sin(r), std::cos(r)};
}

// Leaves this transform in no list at all, so the caller must link it again or drop it.
void Transform::DetachFromParent() {
  if (_parent) {
    auto& sib = _parent->_children;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    _parent = nullptr;
  } else if (_gameObject->_scene) {
    _gameObject->_scene->RemoveRoot(this);
  }
}

// The walk starts at this transform itself, so it counts as its own child; SetParent relies on
// that to refuse parenting an object to itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == &other) return true;
  return false;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("Transform: cannot parent an object under its own child");
    return;
  }
  // Read before any link changes, since afterwards these would be worked out against the new
  // parent.
  Vector3 worldPos = Position();
  float worldRot = Rotation();
  Vector3 worldScale = LossyScale();

  if (_parent) _parent->_gameObject->NotifyHierarchyChanged();
  DetachFromParent();
  Scene* target = parent ? parent->_gameObject->_scene : &SceneManager::Instance().CreationScene();
  if (parent && !target) target = &SceneManager::Instance().CreationScene();
  if (target != _gameObject->_scene) {
    // Each object has its own scene pointer, so the whole subtree changes scene, not just its top.
    std::vector<GameObject*> hierarchy;
    _gameObject->CollectHierarchy(hierarchy);
    for (GameObject* g : hierarchy) target->Adopt(g->_scene->Release(g));
  }
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  else target->AddRoot(this);

  if (worldPositionStays) {
    Vector2 local = parent ? parent->WorldMatrix().Inverse().Apply({worldPos.x, worldPos.y})
                           : Vector2{worldPos.x, worldPos.y};
    Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
    float pz = parent ? parent->Position().z : 0;
    _localPosition = {local.x, local.y, worldPos.z - pz};
    _localRotation = parent ? worldRot - parent->Rotation() : worldRot;
    // A parent axis of zero scale cannot be divided out, so the world scale is stored as it is.
    // Otherwise world 3 under parent 2 gives local 1.5.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    _localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  // The fields above were written past the setters, and kept local values mean new world ones
  // under a new parent, so both cases need this.
  MarkDirty();
  _gameObject->NotifyHierarchyChanged();
  _gameObject->RefreshActive();
}

int Transform::GetSiblingIndex() const {
  const auto& list = _parent ? _parent->_children : _gameObject->_scene->_roots;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == this) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = _parent ? _parent->_children : _gameObject->_scene->_roots;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the erase, when size() is already the last valid slot: in a list of four, index
  // 9 becomes 3.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  // Sibling order affects no world value, so nothing is marked dirty and the children's versions
  // stay.
  ++_version;
  _gameObject->NotifyHierarchyChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Takes one name per step and never backtracks: with two children called "Panel", only the first
// is searched for "Button". An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->_children)
      if (c->_gameObject->Name() == part) { next = c; break; }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

}  // namespace jk
