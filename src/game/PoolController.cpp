/*
 * Keeps copies of each kind of object and lends them out by parenting. Awake builds a container
 * and its copies for each kind; a borrower takes a free copy, activates it and moves it under
 * another parent, and returning it undoes both. Each pool's list also remembers the copies that
 * are out, which is how they can all be called back. Floating labels and the vehicle return zones
 * at the end of the file use this same cycle.
 */
#include "game/PoolController.h"

#include "game/Vehicle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/animation/UITextMiscAnimateAndPool.h"

namespace jk {

const char* PoolController::Name(PoolType t) {
  static constexpr const char* kNames[] = {"Text", "Coin", "Car", "Truck", "Police", "Civilian", "CarCoin"};
  // The index is not checked, so the type has to be one of the named values.
  return kNames[static_cast<int>(t)];
}

void PoolController::Awake() {
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  if (_built) return;
  _built = true;
  for (auto& [type, pool] : _poolDictionary) {
    GameObject& container = GameObject::Create(std::string(Name(type)) + " Container", &transform());
    pool.ContainerTransform = &container.transform();
    // A kind without a template still gets its container, so objects can be returned to it, but it
    // makes no copies.
    if (!pool.TemplateObject) continue;
    // The max matters: a negative Amount cast to size_t would ask for an enormous reserve. Eight
    // spare places leave room for some growth.
    pool.PooledGameObjectList.reserve(static_cast<size_t>(std::max(pool.Amount, 0)) + 8);
    for (int i = 0; i < pool.Amount; ++i) MakeCopy(type, pool);
  }
}

void PoolController::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

GameObject& PoolController::MakeCopy(PoolType type, PoolData& pool) {
  // The number is the list's size before the copy joins it, so the first copy is (0).
  std::string name = "Pool " + std::string(Name(type)) + " (" + std::to_string(pool.PooledGameObjectList.size()) + ")";
  GameObject& copy = GameObject::Instantiate(*pool.TemplateObject, pool.ContainerTransform, &name);
  copy.SetActive(false);
  pool.PooledGameObjectList.push_back(&copy);
  return copy;
}

GameObject* PoolController::GetPooledObject(PoolType poolType) {
  auto it = _poolDictionary.find(poolType);
  if (it == _poolDictionary.end() || !it->second.ContainerTransform) return nullptr;
  PoolData& pool = it->second;
  // The object is not taken out of its container here. Two calls in a row return the same one
  // unless the caller moves it to another parent in between.
  if (pool.ContainerTransform->ChildCount() > 0) return &pool.ContainerTransform->GetChild(0)->gameObject();
  if (!pool.CanGrow || !pool.TemplateObject) return nullptr;
  // A copy made on demand joins the container and the list like the first ones, so
  // ReturnAllPooledObjects finds it too.
  return &MakeCopy(poolType, pool);
}

// The caller has to name the kind the object came from, since that alone decides which container
// it joins. A null object or an unknown or unbuilt pool is ignored.
void PoolController::ReturnPooledObject(PoolType poolType, GameObject* tempGameObject) {
  auto it = _poolDictionary.find(poolType);
  if (!tempGameObject || it == _poolDictionary.end() || !it->second.ContainerTransform) return;
  tempGameObject->transform().SetParent(it->second.ContainerTransform);
  tempGameObject->SetActive(false);
}

void PoolController::ReturnAllPooledObjects(PoolType poolType) {
  auto it = _poolDictionary.find(poolType);
  if (it == _poolDictionary.end()) return;
  // Walks the list and not the container, because copies in use hang under other parents.
  // Returning one changes only its parent and active state, so the list stays valid during the
  // loop.
  for (GameObject* g : it->second.PooledGameObjectList) {
    if (!g->ActiveInHierarchy()) continue;
    if (poolType == PoolType::Text)
      if (auto* label = g->GetComponent<UITextMiscAnimateAndPool>()) label->StopAnimation();
    ReturnPooledObject(poolType, g);
  }
}

void PoolController::ReturnAllPooledObjects() {
  for (auto& entry : _poolDictionary) ReturnAllPooledObjects(entry.first);
}

void PoolController::ReturnEverything() {
  ReturnAllPooledObjects();
  ReturnAllPooledParticleSystems();
}

void PoolController::DisplayText(const std::string& textContent, float textSize, Color textColor,
                                 Transform* parentTransform, Vector3 targetPosition, int32_t animationType) {
  GameObject* label = GetPooledObject(PoolType::Text);
  if (!label) return;
  label->transform().SetLocalScale({1, 1, 1});
  if (auto* text = label->GetComponent<Text>()) {
    text->SetText(textContent);
    text->SetFontSize(textSize);
    // The caller's alpha is ignored; a label starts fully opaque.
    textColor.a = 1;
    text->SetColor(textColor);
  }
  label->SetActive(true);
  label->transform().SetParent(parentTransform, false);
  Camera* cam = Camera::Main();
  auto* rect = label->GetComponent<RectTransform>();
  if (cam && rect && _uiCanvasRectTransform) {
    Vector3 v = cam->WorldToViewportPoint(targetPosition);
    Vector2 size = _uiCanvasRectTransform->GetRect().size();
    // Viewport coordinates run from 0 to 1 from a corner, while the anchored position is taken
    // from the canvas centre. On a canvas 1000 wide, 0.75 becomes 750 - 500 = 250.
    rect->SetAnchoredPosition({v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f});
  }
  if (auto* animation = label->GetComponent<UITextMiscAnimateAndPool>())
    animation->StartAnimationAndPool(static_cast<UITextMiscAnimateAndPool::AnimationType>(animationType));
  else
    ReturnPooledObject(PoolType::Text, label);  // a label that cannot float away would stay forever
}

const PoolController::PoolData* PoolController::Pool(PoolType t) const {
  auto it = _poolDictionary.find(t);
  return it == _poolDictionary.end() ? nullptr : &it->second;
}

void ReturnVehicleToPool::OnTriggerEnter2D(const Collider2D& other) {
  GameObject& g = other.gameObject();
  Vehicle* v = g.GetComponent<Vehicle>();
  if (!v) return;
  PoolController* pools = PoolController::Instance();
  if (!pools) return;
  Trace::Event("return", {{"name", g.Name()}, {"pool", PoolController::Name(v->VehicleType())}});
  // The pool follows from the type that Vehicle::Setup stored, so a car goes back to the kind it
  // was last set up as.
  pools->ReturnPooledObject(v->VehicleType(), &g);
}

}  // namespace jk
