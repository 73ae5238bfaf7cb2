/*
 * Records a frame as a list of commands plus shared vertex and index arrays. The static builders
 * only fill in a Command; nothing is recorded until Add appends it, copying geometry data in and
 * noting where it starts. Equality then compares the target, the commands and both arrays.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/render/Texture.h"

namespace jk {

// Drops the recorded content only; the target stays until the next SetTarget.
void DrawList::Clear() {
  _commands.clear();
  _vertices.clear();
  _indices.clear();
}

void DrawList::SetTarget(int outputWidth, int outputHeight, const int viewport[4], const uint8_t barsRgba[4]) {
  _output[0] = outputWidth;
  _output[1] = outputHeight;
  std::copy(viewport, viewport + 4, _viewport);
  std::copy(barsRgba, barsRgba + 4, _bars);
}

DrawList::Command DrawList::Copy(Texture* texture, const int src[4], const float dst[4], float angle,
                                 const float center[2], const uint8_t rgba[4], uint8_t flip) {
  Command c;
  c.kind = Kind::Copy;
  c.texture = texture;
  // Taken while recording, so a later comparison never has to follow a pointer to a freed texture.
  c.textureSerial = texture ? texture->Serial() : 0;
  std::copy(src, src + 4, c.rect);
  std::copy(dst, dst + 4, c.dst);
  c.angle = angle;
  std::copy(center, center + 2, c.center);
  std::copy(rgba, rgba + 4, c.rgba);
  c.flip = flip;
  return c;
}

DrawList::Command DrawList::Fill(const float dst[4], const uint8_t rgba[4]) {
  // Fields a kind does not use keep their defaults, so they cannot make two like commands differ.
  Command c;
  c.kind = Kind::Fill;
  std::copy(dst, dst + 4, c.dst);
  std::copy(rgba, rgba + 4, c.rgba);
  return c;
}

DrawList::Command DrawList::Geometry(Texture* texture, int vertexCount, int indexCount) {
  Command c;
  c.kind = Kind::Geometry;
  c.texture = texture;
  c.textureSerial = texture ? texture->Serial() : 0;
  // A negative count must become 0 before the cast, or -1 would turn into 4294967295 vertices to
  // copy.
  c.vertexCount = static_cast<uint32_t>(std::max(vertexCount, 0));
  c.indexCount = static_cast<uint32_t>(std::max(indexCount, 0));
  return c;
}

DrawList::Command DrawList::Clip(const int rect[4]) {
  Command c;
  c.kind = Kind::Clip;
  std::copy(rect, rect + 4, c.rect);
  return c;
}

DrawList::Command DrawList::NoClip() {
  Command c;
  c.kind = Kind::NoClip;
  return c;
}

void DrawList::Add(Command c, const Vertex* vertices, const int* indices) {
  if (c.kind == Kind::Geometry) {
    if (!indices) c.indexCount = 0;
    // Offsets are read before the data goes in: after 4 vertices and 6 indices, the next geometry
    // starts at 4 and 6.
    c.firstVertex = static_cast<uint32_t>(_vertices.size());
    c.firstIndex = static_cast<uint32_t>(_indices.size());
    if (vertices) _vertices.insert(_vertices.end(), vertices, vertices + c.vertexCount);
    else c.vertexCount = 0;
    if (c.indexCount) _indices.insert(_indices.end(), indices, indices + c.indexCount);
  }
  _commands.push_back(c);
}

bool DrawList::operator==(const DrawList& other) const {
  // Floats compare exactly, so the slightest movement makes two lists differ.
  return std::equal(_output, _output + 2, other._output) && std::equal(_viewport, _viewport + 4, other._viewport) &&
         std::equal(_bars, _bars + 4, other._bars) &&
         _commands == other._commands && _vertices == other._vertices && _indices == other._indices;
}

}  // namespace jk
