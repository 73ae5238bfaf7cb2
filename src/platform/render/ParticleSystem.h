#pragma once
// Simple world-space particles: exhaust smoke, puffs, sparkles. Particles leave along the
// object's -x (behind a car facing +x) inside a cone, move in straight lines, and fade
// through a colour gradient. The buffer is sized once; emitting never allocates.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace jk {

struct Sprite;

class ParticleSystem : public ComponentOf<ParticleSystem>, public WorldDrawable {
 public:
  enum class StopBehavior : int32_t { StopEmitting = 0, StopEmittingAndClear = 1 };

  struct Particle {
    Vector2 position;  // world
    Vector2 velocity;  // world units per second
    float age = 0;
    float lifetime = 1;
    Color startColor;
  };

  ParticleSystem() = default;
  // Copies the settings; the copy starts empty and stopped.
  ParticleSystem(const ParticleSystem& o);

  // ---- settings (editor-set) ----
  float EmissionRate() const { return _emissionRate; }  // particles per second while emitting
  void SetEmissionRate(float perSecond) { _emissionRate = std::max(0.0f, perSecond); }
  int BurstCount() const { return _burstCount; }  // emitted at once when Play starts
  void SetBurstCount(int count) { _burstCount = std::max(0, count); }
  bool Looping() const { return _looping; }
  void SetLooping(bool looping) { _looping = looping; }
  float Duration() const { return _duration; }  // emission time of a non-looping system
  void SetDuration(float seconds) { _duration = std::max(0.0f, seconds); }
  float StartLifetime() const { return _startLifetime; }
  void SetStartLifetime(float seconds) { _startLifetime = seconds; }
  float StartSpeed() const { return _startSpeed; }
  void SetStartSpeed(float unitsPerSecond) { _startSpeed = unitsPerSecond; }
  float StartSize() const { return _startSize; }  // world units, edge of the square
  void SetStartSize(float size) { _startSize = size; }
  // Each particle starts with a colour at a random point between the two.
  Color StartColorMin() const { return _startColorMin; }
  Color StartColorMax() const { return _startColorMax; }
  void SetStartColor(Color c) { _startColorMin = _startColorMax = c; }
  void SetStartColor(Color a, Color b) { _startColorMin = a; _startColorMax = b; }
  // Multiplies the start colour, blending from start to end over a particle's life.
  Color ColorOverLifetimeStart() const { return _colorOverLifetimeStart; }
  Color ColorOverLifetimeEnd() const { return _colorOverLifetimeEnd; }
  void SetColorOverLifetime(Color start, Color end) { _colorOverLifetimeStart = start; _colorOverLifetimeEnd = end; }
  // Size multiplier over a particle's life, start to end.
  void SetSizeOverLifetime(float start, float end) { _sizeOverLifetimeStart = start; _sizeOverLifetimeEnd = end; }
  // Full width of the emission cone in degrees, centred on the object's -x.
  float SpreadAngle() const { return _spreadAngle; }
  void SetSpreadAngle(float degrees) { _spreadAngle = degrees; }
  // Emit(n) fans its particles out evenly across the cone, every other one a little slower,
  // instead of drawing their directions: an effect that draws nothing from the game's random
  // source leaves the rounds of a seed as they were.
  bool EvenSpread() const { return _evenSpread; }
  void SetEvenSpread(bool even) { _evenSpread = even; }
  int MaxParticles() const { return _maxParticles; }
  // Resizes the buffer (set-up time, not per frame); live particles beyond the new limit go.
  void SetMaxParticles(int count);
  // Starts playing whenever the component becomes enabled, as pooled objects are reused.
  bool PlayOnStart() const { return _playOnStart; }
  void SetPlayOnStart(bool play) { _playOnStart = play; }
  int SortingOrder() const override { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  Sprite* GetSprite() const { return _sprite; }  // null draws plain squares
  void SetSprite(Sprite* sprite) { _sprite = sprite; }

  // ---- control ----
  // Play, Stop and Clear act on the systems of child objects too unless told otherwise.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits count particles now, whether playing or not.
  void Emit(int count);
  // Playing lasts until the last particle of a stopped system has died.
  bool IsPlaying() const { return _emitting || !_particles.empty(); }
  bool IsEmitting() const { return _emitting; }
  int ParticleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& Particles() const { return _particles; }
  Color CurrentColor(const Particle& p) const;
  float CurrentSize(const Particle& p) const;

  // Advances by dt seconds; Update calls it with the frame's game time.
  void Simulate(float dt);

  void Draw(Renderer& renderer, const Camera& camera) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  template <class Fn> void ForSelfAndChildren(bool withChildren, Fn fn);
  void EmitOne(Vector2 origin, Vector2 backward, float preAge);
  void EmitFan(Vector2 origin, Vector2 backward, int count);
  void Reserve();

  float _emissionRate = 10;
  int _burstCount = 0;
  bool _looping = true;
  float _duration = 5;
  float _startLifetime = 1;
  float _startSpeed = 1;
  float _startSize = 0.25f;
  Color _startColorMin = Color::White();
  Color _startColorMax = Color::White();
  Color _colorOverLifetimeStart = Color::White();
  Color _colorOverLifetimeEnd = Color::White();
  float _sizeOverLifetimeStart = 1, _sizeOverLifetimeEnd = 1;
  float _spreadAngle = 25;
  bool _evenSpread = false;
  int _maxParticles = 200;
  bool _playOnStart = true;
  int _sortingOrder = 0;
  Sprite* _sprite = nullptr;

  std::vector<Particle> _particles;  // capacity fixed at _maxParticles
  bool _emitting = false;
  double _emitAccumulator = 0;  // particles due but not yet born
  double _elapsed = 0;          // since Play, for non-looping systems
  Vector2 _lastOrigin;
  bool _hasLastOrigin = false;
  bool _registered = false;  // with the renderer
};

}  // namespace jk
