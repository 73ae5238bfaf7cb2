#pragma once
// One frame's drawing, recorded before any of it reaches the GPU. Two lists compare equal
// only when replaying either would put the same pixels on screen, so a window can keep the
// frame it already shows instead of drawing and presenting it again.
#include <cstdint>
#include <vector>

namespace jk {

class Texture;

class DrawList {
 public:
  enum class Kind : uint8_t { Copy, Fill, Geometry, Clip, NoClip };
  struct Command {
    Kind kind = Kind::Fill;
    uint8_t flip = 0;               // Copy: SDL_RendererFlip bits
    uint8_t rgba[4] = {0, 0, 0, 0};  // Copy: tint; Fill: colour
    Texture* texture = nullptr;
    // Textures never change after creation, but a freed one's address can come back as
    // another picture: the serial tells them apart.
    uint64_t textureSerial = 0;
    int rect[4] = {0, 0, 0, 0};     // Copy: source pixels; Clip: the clip rectangle
    float dst[4] = {0, 0, 0, 0};    // Copy, Fill: x, y, w, h
    float angle = 0;
    float center[2] = {0, 0};
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    bool operator==(const Command&) const = default;
  };
  struct Vertex {
    float x = 0, y = 0;
    uint8_t rgba[4] = {0, 0, 0, 0};
    float u = 0, v = 0;
    bool operator==(const Vertex&) const = default;
  };

  static Command Copy(Texture* texture, const int src[4], const float dst[4], float angle, const float center[2],
                      const uint8_t rgba[4], uint8_t flip);
  static Command Fill(const float dst[4], const uint8_t rgba[4]);
  static Command Geometry(Texture* texture, int vertexCount, int indexCount);
  static Command Clip(const int rect[4]);
  static Command NoClip();

  // Keeps the capacity, so a warm list records a frame without allocating.
  void Clear();
  // The output the frame is drawn for: the whole window, the game's letterboxed part and the
  // colour of the bars around it.
  void SetTarget(int outputWidth, int outputHeight, const int viewport[4], const uint8_t barsRgba[4]);
  // Geometry brings its vertices and indices (null: the vertices in order).
  void Add(Command command, const Vertex* vertices = nullptr, const int* indices = nullptr);

  const std::vector<Command>& Commands() const { return _commands; }
  const Vertex* Vertices(const Command& c) const { return _vertices.data() + c.firstVertex; }
  const int* Indices(const Command& c) const { return c.indexCount ? _indices.data() + c.firstIndex : nullptr; }
  int OutputWidth() const { return _output[0]; }
  int OutputHeight() const { return _output[1]; }
  const int* Viewport() const { return _viewport; }
  const uint8_t* BarsColor() const { return _bars; }

  bool operator==(const DrawList& other) const;

 private:
  int _output[2] = {0, 0};
  int _viewport[4] = {0, 0, 0, 0};
  uint8_t _bars[4] = {0, 0, 0, 255};
  std::vector<Command> _commands;
  std::vector<Vertex> _vertices;
  std::vector<int> _indices;
};

}  // namespace jk
