#pragma once
// The game's screen: the portrait area the game draws into, in pixels.
namespace jk {

class Screen {
 public:
  static int Width() { return _width; }
  static int Height() { return _height; }
  static float Dpi() { return _dpi; }
  // Set by the renderer when the window changes; tests may set it directly.
  static void Set(int width, int height, float dpi) { _width = width; _height = height; _dpi = dpi; }

 private:
  static inline int _width = 540;
  static inline int _height = 960;
  static inline float _dpi = 160;
};

}  // namespace jk
