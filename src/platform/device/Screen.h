#pragma once
// The game's screen: the area of the window the game draws into, in pixels. It is a portrait
// one, from a phone's 9:16 to a tablet's 3:4.
namespace jk {

class Screen {
 public:
  static int Width() { return _width; }
  static int Height() { return _height; }
  static float Dpi() { return _dpi; }
  // The width of the phone-shaped part the interface is scaled for: a wider screen gives it
  // room at the sides, not larger buttons.
  static int LayoutWidth() { return _layoutWidth > 0 ? _layoutWidth : _width; }
  // Set by the renderer when the window changes; tests may set it directly (a layout width of
  // 0 is the whole width).
  static void Set(int width, int height, float dpi, int layoutWidth = 0) {
    _width = width;
    _height = height;
    _dpi = dpi;
    _layoutWidth = layoutWidth;
  }

 private:
  static inline int _width = 540;
  static inline int _height = 960;
  static inline float _dpi = 160;
  static inline int _layoutWidth = 0;
};

}  // namespace jk
