/*
 * Keeps the first controller as the shared instance, destroys later ones, and strips whitespace
 * and special characters from the app id.
 */
#include "ads/KochavaController.h"

#include "platform/core/GameObject.h"
#include "util/StringExtension.h"

namespace jk {

void KochavaController::Awake() {
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
}

void KochavaController::OnDestroy() {
  // A destroyed duplicate must not clear the first one's pointer.
  if (_instance == this) _instance = nullptr;
}

void KochavaController::SetAppGUID(std::string_view appGUID) {
  _appGUID = StringExtension::RemoveSpecialCharacters(StringExtension::RemoveWhiteSpaces(appGUID));
}

}  // namespace jk
