#pragma once
// Draws the frame through SDL_Renderer: into a window, or into a memory surface when
// headless. The game sees a portrait "screen": the whole window when its shape lies between
// 9:16 and 3:4, else the largest such rectangle in it (letterboxed); all drawing coordinates
// here are pixels of that screen, origin top-left.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/RecyclingAllocator.h"
#include "platform/render/DrawList.h"
#include "platform/render/WindowPlacement.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace jk {

class Texture;
class Camera;

// Anything drawn in the world (sprites, particles).
class WorldDrawable {
 public:
  virtual ~WorldDrawable() = default;
  virtual int SortingOrder() const = 0;
  virtual void Draw(class Renderer& renderer, const Camera& camera) = 0;
  uint64_t drawSequence = 0;  // registration order breaks ties, so drawing is stable
};

class Renderer {
 public:
  ~Renderer();
  // Windowed: a resizable, HiDPI-aware window of width x height points, centred. Placed, it
  // opens where it was remembered when that still fits the displays, and is otherwise
  // shrunk to fit the display. Headless: an offscreen surface.
  bool InitWindow(const std::string& title, int width, int height, bool place, const WindowPlacement* remembered,
                  std::string* error);
  bool InitOffscreen(int width, int height, std::string* error);

  SDL_Renderer* Native() const { return _renderer; }
  SDL_Window* Window() const { return _window; }
  int ScreenWidth() const { return _viewport[2]; }   // the game's portrait screen, pixels
  int ScreenHeight() const { return _viewport[3]; }
  // Screen pixels per window point (HiDPI) and the screen's offset in the window.
  void WindowPointToScreen(float wx, float wy, float* sx, float* sy) const;
  // Recomputes the letterbox after a resize.
  void UpdateViewport();
  float Dpi() const { return _dpi; }
  // F11 and Alt+Enter: full screen at the desktop's resolution, and back to the window.
  void ToggleFullscreen();
  // The window moved or changed size: a plain window's place is remembered, so leaving full
  // screen or a maximised state still saves where the window sits on its own.
  void NoteWindowGeometry();
  WindowPlacement Placement() const;
  // The display's dots per inch, again (the window moved to another display).
  void UpdateDpi();

  void AddDrawable(WorldDrawable* d);
  void RemoveDrawable(WorldDrawable* d);
  // Screen-space passes drawn after the world, in ascending order (UI canvases, overlays).
  int AddOverlayPass(int order, std::function<void(Renderer&)> pass);
  void RemoveOverlayPass(int id);

  // The whole frame: world through the main camera, then overlays. Drawing is recorded
  // first; a frame equal to the one on screen is not drawn again when skipping is on.
  void Render();
  void Present();  // shows what Render drew; nothing when it drew nothing new
  // On for a window (an idle screen then costs no GPU time), off offscreen, where every
  // frame is drawn as before.
  void SetSkipUnchangedFrames(bool skip) { _skipUnchanged = skip; }
  bool SkipsUnchangedFrames() const { return _skipUnchanged; }
  // The next frame is drawn and presented whatever it holds: the window's contents were
  // lost or changed from outside (exposed, resized, shown again, device reset).
  void RequestRedraw() { _redrawRequested = true; }
  // The device dropped what render targets held: the turned pictures are made again.
  void TargetsLost();
  // Whether the last Present showed a new frame (vsync paced the loop only then).
  bool LastPresentShowedFrame() const { return _lastPresentShowed; }
  uint64_t FramesDrawn() const { return _framesDrawn; }
  uint64_t FramesSkipped() const { return _framesSkipped; }

  // Drawing helpers, screen pixels, origin top-left.
  void DrawTexture(Texture* texture, const Rect& src, const Rect& dst, float angleDegrees = 0,
                   Vector2 pivotPx = {0, 0}, Color tint = Color::White(), bool flipX = false, bool flipY = false);
  // A picture hidden now (faded out) made ready to show there: its pixels and the copy its
  // draw will take, so the frame it appears in makes nothing.
  void PrepareTexture(Texture* texture, const Rect& src, const Rect& dst, float angleDegrees = 0,
                      Vector2 pivotPx = {0, 0}, bool flipX = false, bool flipY = false);
  void FillRect(const Rect& dst, Color color);
  // Triangles with per-vertex colour and texture coordinates (fills, 9-slices).
  struct Vertex { Vector2 position; Color color; Vector2 uv; };
  void DrawGeometry(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
  // Nested clip rectangles (masks); each push intersects with the current one.
  void PushClip(const Rect& screenRect);
  void PopClip();

  // PNG of the last rendered frame (the game screen only).
  bool SaveScreenshot(const std::string& path);
  bool ReadPixels(std::vector<uint32_t>* argb, int* width, int* height);

 private:
  void ApplyClip();
  void Replay(const DrawList& list);
  void Submit(const DrawList::Command& c, const DrawList::Vertex* vertices = nullptr, const int* indices = nullptr);
  void Issue(const DrawList::Command& c, const DrawList::Vertex* vertices, const int* indices);
  // The first command a later opaque one covering the whole screen does not hide.
  size_t FirstVisibleCommand(const DrawList& list) const;
  // Axis-aligned quads of a mesh as copies and fills; false when it holds anything else.
  bool SubmitQuads(Texture* texture, const DrawList::Vertex* vertices, int vertexCount, const int* indices,
                   int indexCount);
  // The src part flipped and turned, made w x h before it is turned; one for each kind of
  // tint (mods) it is drawn with.
  Texture* TurnedTexture(Texture* texture, const int src[4], int quarters, int flip, int w, int h, int mods);
  void Place(Texture* texture, const Rect& src, const Rect& dst, float angleDegrees, Vector2 pivotPx, Color tint,
             bool flipX, bool flipY);
  // A copy scaled from src to w x h, once the same scaling (and kind of tint, mods) has come
  // in two drawn frames; null until then, or when the budget is spent.
  Texture* StretchedTexture(Texture* texture, const int src[4], int w, int h, int mods);
  // Tinted and faded draws of one picture keep copies apart: switching a surface between
  // them makes the software renderer set it up anew.
  static int StretchMods(const uint8_t rgba[4]);
  void DropUnusedCopies();  // after a frame is drawn
  // Texture::DrawnWholeAt for a draw of src at w x h; false for a part of a picture.
  bool DrawnWholeAt(Texture* texture, const int src[4], int w, int h);
  // Turned copies of pictures made anew since go, once the frame holding them is drawn.
  void ForgetStaleTurned();
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Surface* _surface = nullptr;  // offscreen target
  int _viewport[4] = {0, 0, 0, 0};  // x, y, w, h in output pixels
  float _pointScale = 1;            // output pixels per window point
  float _dpi = 160;
  WindowPlacement _normal;          // the plain window's last place and size
  std::vector<WorldDrawable*> _drawables;
  std::vector<WorldDrawable*> _sorted;
  bool _sortDirty = true;
  uint64_t _sequence = 0;
  struct Pass { int id; int order; std::function<void(Renderer&)> fn; };
  std::vector<Pass> _passes;
  int _nextPassId = 1;
  std::vector<Rect> _clips;
  DrawList _frame;               // being recorded
  DrawList _shown;               // last drawn into the back buffer
  bool _recording = false;       // inside Render: drawing goes into _frame
  bool _skipUnchanged = false;
  bool _redrawRequested = true;
  bool _drawPending = false;     // the back buffer holds a frame not yet presented
  bool _lastPresentShowed = false;
  int _appliedVSync = -1;
  uint64_t _framesDrawn = 0, _framesSkipped = 0;
  // A copy made once and kept while it is drawn.
  struct KeptCopy {
    std::unique_ptr<Texture> texture;  // null: it could not be made, and is not tried again
    uint64_t lastFrame = 0;            // drawn frame it was last used in
  };
  // Copies are made and dropped all through play: their entries are recycled, so one made
  // after a pause takes nothing from the heap.
  template <class Key>
  using Copies = std::map<Key, KeptCopy, std::less<Key>, Recycled<std::pair<const Key, KeptCopy>>>;
  // Quarter-turned copies by source serial, source rectangle, turns, flip, size and mods.
  Copies<std::tuple<uint64_t, int, int, int, int, int, int, int, int, int>> _turned;
  std::vector<uint64_t> _staleTurned;  // serials of pictures made anew this frame
  // Scaled copies for the software renderer, by source serial, source rectangle and size.
  using StretchKey = std::tuple<uint64_t, int, int, int, int, int, int, int>;
  Copies<StretchKey> _stretched;
  // Scalings not yet made, in a fixed table: an animation's passing sizes cost no allocation.
  struct StretchCandidate {
    StretchKey key{};
    uint64_t lastFrame = 0;
    int streak = 0;  // drawn frames it came in
  };
  std::vector<StretchCandidate> _stretchCandidates = std::vector<StretchCandidate>(1024);
  size_t _stretchedPixels = 0;
  bool _software = false;  // scales through temporary surfaces, every copy every frame
};

}  // namespace jk
