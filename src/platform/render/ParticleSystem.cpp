/*
 * Emits, ages, moves and draws particles held in one buffer capped at _maxParticles. Play starts
 * emission with a burst, and Update hands the frame time to Simulate, which first advances the
 * living particles and then adds those that came due. Draw reads the buffer and works out colour
 * and size from each particle's age. Enabling registers the system with the renderer; disabling
 * undoes that and empties the buffer.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"

namespace jk {

// Copies the settings only. Live particles, emission progress and _registered belong to the
// source's own run and are not taken over.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : ComponentOf(o),
      WorldDrawable(),
      _emissionRate(o._emissionRate),
      _burstCount(o._burstCount),
      _looping(o._looping),
      _duration(o._duration),
      _startLifetime(o._startLifetime),
      _startSpeed(o._startSpeed),
      _startSize(o._startSize),
      _startColorMin(o._startColorMin),
      _startColorMax(o._startColorMax),
      _colorOverLifetimeStart(o._colorOverLifetimeStart),
      _colorOverLifetimeEnd(o._colorOverLifetimeEnd),
      _sizeOverLifetimeStart(o._sizeOverLifetimeStart),
      _sizeOverLifetimeEnd(o._sizeOverLifetimeEnd),
      _spreadAngle(o._spreadAngle),
      _evenSpread(o._evenSpread),
      _maxParticles(o._maxParticles),
      _playOnStart(o._playOnStart),
      _sortingOrder(o._sortingOrder),
      _sprite(o._sprite) {}

// Makes room for the full cap at once, so emitting up to it does not reallocate.
void ParticleSystem::Reserve() {
  if (_particles.capacity() < static_cast<size_t>(_maxParticles)) _particles.reserve(static_cast<size_t>(_maxParticles));
}

void ParticleSystem::SetMaxParticles(int count) {
  _maxParticles = std::max(0, count);
  // Particles are kept in order of birth, so shrinking drops the newest.
  if (_particles.size() > static_cast<size_t>(_maxParticles)) _particles.resize(static_cast<size_t>(_maxParticles));
  if (_emitting) Reserve();
}

// Runs fn on this system, then on the systems of all descendants. The walk begins at the children,
// so another system on this same object is not reached.
template <class Fn> void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
  fn(*this);
  if (!withChildren) return;
  // Walks the hierarchy in place: stopping a pool's systems should not allocate.
  auto visit = [&](auto& self, Transform& t) -> void {
    for (size_t i = 0; i < t.Children().size(); ++i) {
      GameObject& child = t.Children()[i]->gameObject();
      for (size_t k = 0; k < child.Components().size(); ++k)
        if (auto* ps = dynamic_cast<ParticleSystem*>(child.Components()[k].get())) fn(*ps);
      self(self, child.transform());
    }
  };
  visit(visit, transform());
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
    // Playing a system that already emits changes nothing: no restart and no second burst.
    if (ps._emitting) return;
    ps._emitting = true;
    ps._elapsed = 0;
    ps._emitAccumulator = 0;
    // Without this, the first step would spread its particles from wherever the emitter stood in
    // its previous run.
    ps._hasLastOrigin = false;
    ps.Reserve();
    ps.Emit(ps._burstCount);
  });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
    // Particles already in the air live out their time, since Simulate ages them whether or not
    // the system emits.
    ps._emitting = false;
    if (behavior == StopBehavior::StopEmittingAndClear) ps._particles.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps._particles.clear(); });
}

// Works on a stopped system too. Particles leave against the object's right axis, and those beyond
// the cap are dropped.
void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  Reserve();
  Vector2 origin = transform().Position();
  Vector2 backward = -transform().Right();
  if (_evenSpread) EmitFan(origin, backward, count);
  else for (int i = 0; i < count; ++i) EmitOne(origin, backward, 0);
}

void ParticleSystem::EmitFan(Vector2 origin, Vector2 backward, int count) {
  for (int i = 0; i < count && _particles.size() < static_cast<size_t>(_maxParticles) && _startLifetime > 0; ++i) {
    // Each particle takes the middle of its own slice of the spread: 4 over 40 degrees go to -15,
    // -5, 5 and 15. The slices follow the requested count, so a fan cut short by the cap lacks its
    // last angles.
    float angle = (-0.5f + (static_cast<float>(i) + 0.5f) / static_cast<float>(count)) * _spreadAngle * kDeg2Rad;
    float c = std::cos(angle), s = std::sin(angle);
    Particle p;
    p.lifetime = _startLifetime;
    // Odd particles fly at 0.6 of the speed, giving the fan a slower inner ring.
    p.velocity = Vector2{backward.x * c - backward.y * s, backward.x * s + backward.y * c} * _startSpeed * (i % 2 ? 0.6f : 1.0f);
    p.position = origin;
    // Blends cycle through 0, 0.5 and 1, so the fan draws no random numbers.
    p.startColor = Color::Lerp(_startColorMin, _startColorMax, static_cast<float>(i % 3) / 2);
    _particles.push_back(p);
  }
}

// preAge is how long ago the particle was born; it starts that far along its path, with that much
// of its lifetime spent.
void ParticleSystem::EmitOne(Vector2 origin, Vector2 backward, float preAge) {
  if (_particles.size() >= static_cast<size_t>(_maxParticles) || _startLifetime <= 0) return;
  // Draws are skipped when they cannot change anything, so plain settings leave the
  // game's random sequence alone.
  float angle = _spreadAngle != 0 ? Random::Range(-0.5f * _spreadAngle, 0.5f * _spreadAngle) * kDeg2Rad : 0.0f;
  float blend = _startColorMin != _startColorMax ? Random::Range(0.0f, 1.0f) : 0.0f;
  float c = std::cos(angle), s = std::sin(angle);
  Vector2 direction{backward.x * c - backward.y * s, backward.x * s + backward.y * c};
  Particle p;
  p.lifetime = _startLifetime;
  p.age = preAge;
  p.velocity = direction * _startSpeed;
  p.position = origin + p.velocity * preAge;
  p.startColor = Color::Lerp(_startColorMin, _startColorMax, blend);
  // Checked after the random draws, so a particle that is already over still advances the
  // sequence.
  if (p.age >= p.lifetime) return;
  _particles.push_back(p);
}

// Living particles advance before new ones are emitted; the other way round, a newborn would be
// aged by preAge and then again by dt.
void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;  // paused game time: everything stands still
  size_t kept = 0;
  for (size_t i = 0; i < _particles.size(); ++i) {
    Particle p = _particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.position += p.velocity * dt;
    _particles[kept++] = p;  // in place and in order, so the oldest still draw first
  }
  _particles.resize(kept);

  Vector2 origin = transform().Position();
  // On the first step after Play there is no earlier origin, so everything is born at the current
  // one.
  Vector2 from = _hasLastOrigin ? _lastOrigin : origin;
  _lastOrigin = origin;
  _hasLastOrigin = true;
  if (!_emitting) return;

  double emitTime = dt;
  if (!_looping) {
    // A one-shot emits only for the time it has left: at 0.95 of a duration of 1, a step of 0.1
    // emits for 0.05.
    emitTime = std::min<double>(dt, _duration - _elapsed);
    if (emitTime <= 0) {
      _emitting = false;
      return;
    }
  }
  _elapsed += dt;
  // Ends emission from the next step on; the particles due in this one are still emitted below.
  if (!_looping && _elapsed >= _duration) _emitting = false;
  if (_emissionRate <= 0) return;

  // Each particle is born at the moment within the frame its count came due, at the point
  // the emitter had reached then, and aged since: a fast car leaves a trail, not clumps.
  // The slack keeps summed frame times from losing the last particle of a whole second.
  constexpr double kSlack = 1e-4;
  Vector2 backward = -transform().Right();
  double a0 = _emitAccumulator;
  // At a rate of 30, a carry of 0.6 and a step of 0.05, a1 is 2.1: two are due, born at about
  // 0.013 and 0.047, and 0.1 carries over.
  double a1 = a0 + static_cast<double>(_emissionRate) * emitTime;
  int due = static_cast<int>(std::floor(a1 + kSlack));
  due = std::min(due, _maxParticles);  // a silly rate must not spin here
  for (int k = 1; k <= due; ++k) {
    // The slack can put a birth just past the end of the step; the clamp keeps preAge from going
    // negative.
    float born = std::clamp(static_cast<float>((k - a0) / _emissionRate), 0.0f, dt);
    EmitOne(Vector2::Lerp(from, origin, born / dt), backward, dt - born);
  }
  // A particle let through early by the slack leaves a slightly negative carry, so it is not
  // counted again.
  _emitAccumulator = std::max(-kSlack, a1 - due);
  if (_emitAccumulator >= 1) _emitAccumulator = 0;  // capped by the buffer: drop the rest
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  // A lifetime of zero counts as fully aged, which avoids dividing by it.
  float t = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
  return p.startColor * Color::Lerp(_colorOverLifetimeStart, _colorOverLifetimeEnd, t);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  float t = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
  return _startSize * Mathf::LerpUnclamped(_sizeOverLifetimeStart, _sizeOverLifetimeEnd, t);
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::OnEnable() {
  if (Renderer* r = Engine::Instance().GetRenderer()) {
    r->AddDrawable(this);
    _registered = true;
  }
  // OnDisable clears _emitting, so this Play takes effect on every enable and a pooled object gets
  // its burst again.
  if (_playOnStart) Play(false);
}

void ParticleSystem::OnDisable() {
  // Only a system that was really added is removed, as there may have been no renderer when it was
  // enabled.
  if (_registered) {
    if (Renderer* r = Engine::Instance().GetRenderer()) r->RemoveDrawable(this);
    _registered = false;
  }
  // Smoke left in the world where a pooled car vanished would reappear there on its reuse.
  _emitting = false;
  _particles.clear();
}

void ParticleSystem::Draw(Renderer& renderer, const Camera& camera) {
  if (_particles.empty()) return;
  bool ownSprite = _sprite && _sprite->texture;
  // Without a sprite, each particle is a plain square of the white texture, tinted by its colour.
  Texture* texture = ownSprite ? _sprite->texture : Texture::White();
  if (!texture) return;
  Rect src = ownSprite ? _sprite->rect
                       : Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  float ppu = camera.PixelsPerUnit();
  for (const Particle& p : _particles) {
    Color color = CurrentColor(p);
    // Sizes are in world units; from here on, size is the side of the square in pixels.
    float size = CurrentSize(p) * ppu;
    if (color.a <= 0 || size <= 0) continue;
    Vector2 at = camera.WorldToRenderPoint(p.position);
    // The particle's position is the centre of the square: at x 100 with size 20, the left edge is
    // 90.
    renderer.DrawTexture(texture, src, {at.x - size * 0.5f, at.y - size * 0.5f, size, size}, 0,
                         {size * 0.5f, size * 0.5f}, color);
  }
}

}  // namespace jk
