#pragma once
// Ready-made inactive copies of everything play shows over and over, so play creates
// nothing. An object is idle exactly while it is a child of its pool's container.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jk {

class GameObject;
class RectTransform;
class Transform;

class PoolController : public ComponentOf<PoolController> {
 public:
  enum class PoolType : int32_t { Text = 0, Coin = 1, Car = 2, Truck = 3, Police = 4, Civilian = 5, CarCoin = 6 };
  // No particle kinds in this game, so no particle pool exists.
  enum class PoolParticleType : int32_t {};
  static const char* Name(PoolType t);

  struct PoolData {
    GameObject* TemplateObject = nullptr;
    int32_t Amount = 1;
    bool CanGrow = true;
    Transform* ContainerTransform = nullptr;
    std::vector<GameObject*> PooledGameObjectList;
  };

  static PoolController* Instance() { return _instance; }

  // An inactive object of the pool, still in its container; null when dry and not allowed to grow.
  GameObject* GetPooledObject(PoolType poolType);
  void ReturnPooledObject(PoolType poolType, GameObject* tempGameObject);
  void ReturnAllPooledObjects(PoolType poolType);
  void ReturnAllPooledObjects();
  void ReturnAllPooledParticleSystems() {}
  void ReturnEverything();
  void PlayParticleSystemAtLocation(PoolParticleType, Vector3) {}
  // A floating label over a world point, in the canvas under parentTransform; it goes back to
  // the Text pool when its animation ends.
  void DisplayText(const std::string& textContent, float textSize, Color textColor, Transform* parentTransform,
                   Vector3 targetPosition, int32_t animationType);

  const PoolData* Pool(PoolType t) const;
  // Editor-set before the controller wakes.
  std::map<PoolType, PoolData> _poolDictionary;
  RectTransform* _uiCanvasRectTransform = nullptr;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  GameObject& MakeCopy(PoolType type, PoolData& pool);
  static inline PoolController* _instance = nullptr;
  bool _built = false;
};

// On trigger zones at the road ends: a car leaving the crossing goes back to its pool.
class ReturnVehicleToPool : public ComponentOf<ReturnVehicleToPool> {
 protected:
  void OnTriggerEnter2D(const Collider2D& other) override;
};

}  // namespace jk
