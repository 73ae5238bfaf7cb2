/*
 * Constants and pure helpers for two and three component vectors, usable at compile time. The New
 * helpers replace the components in their name and carry the others over.
 */
#pragma once
// Named vectors and component-replacing helpers; inputs are values and stay unchanged.
#include "platform/core/Math.h"

namespace jk {

struct Vector2Extension {
  // Static constexpr members are implicitly inline, so including this header in several sources
  // needs no separate definition.
  static constexpr Vector2 down{0, -1}, left{-1, 0}, one{1, 1}, right{1, 0}, up{0, 1}, zero{0, 0}, half{0.5f, 0.5f};
  static constexpr Vector3 ToVector3(Vector2 v) { return {v.x, v.y, 0}; }
  static constexpr Vector2 NewX(Vector2 v, float x) { return {x, v.y}; }
  static constexpr Vector2 NewY(Vector2 v, float y) { return {v.x, y}; }
};

struct Vector3Extension {
  static constexpr Vector3 back{0, 0, -1}, down{0, -1, 0}, forward{0, 0, 1}, left{-1, 0, 0}, one{1, 1, 1},
      right{1, 0, 0}, up{0, 1, 0}, zero{0, 0, 0};
  // Drops z, so going to two components and back leaves z at 0.
  static constexpr Vector2 ToVector2(Vector3 v) { return {v.x, v.y}; }
  static constexpr Vector3 NewX(Vector3 v, float x) { return {x, v.y, v.z}; }
  static constexpr Vector3 NewY(Vector3 v, float y) { return {v.x, y, v.z}; }
  static constexpr Vector3 NewZ(Vector3 v, float z) { return {v.x, v.y, z}; }
  static constexpr Vector3 NewXY(Vector3 v, float x, float y) { return {x, y, v.z}; }
  static constexpr Vector3 NewXZ(Vector3 v, float x, float z) { return {x, v.y, z}; }
  static constexpr Vector3 NewYZ(Vector3 v, float y, float z) { return {v.x, y, z}; }
};

}  // namespace jk
