#include "platform/ui/Font.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string_view>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/ui/GlyphCache.h"
#include "platform/render/Texture.h"

namespace jk::UiFonts {

namespace {
constexpr const char* kSystemDir = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/";

// Keyed by what the caller asks for, so a face already open is found with no path built and
// no filesystem call; the lookup takes a view and allocates nothing.
struct KeyView {
  std::string_view path;
  int size;
  bool bold, italic;
  auto Tie() const { return std::tie(path, size, bold, italic); }
};
struct Key {
  std::string path;
  int size;
  bool bold, italic;
  KeyView View() const { return {path, size, bold, italic}; }
};
struct Less {
  using is_transparent = void;
  static KeyView V(const Key& k) { return k.View(); }
  static KeyView V(const KeyView& k) { return k; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const { return V(a).Tie() < V(b).Tie(); }
};
// Never destroyed: the faces live as long as the process, and a map torn down at exit would
// leave them unreachable (a leak report in every sanitizer run).
std::map<Key, TTF_Font*, Less>& Faces() {
  static auto* faces = new std::map<Key, TTF_Font*, Less>;
  return *faces;
}
}  // namespace

std::string DefaultPath(bool bold) {
  const char* file = bold ? "Roboto-Bold.ttf" : "Roboto-Regular.ttf";
  std::error_code ec;
  std::string bundled = AssetLibrary::Instance().PathOf(std::string("fonts/") + file);
  if (std::filesystem::exists(bundled, ec)) return bundled;
  return std::string(kSystemDir) + file;
}

TTF_Font* Get(const std::string& path, int pixelSize, bool bold, bool italic) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("Text: cannot start the font engine: ") + TTF_GetError());
    return nullptr;
  }
  auto& faces = Faces();
  auto it = faces.find(KeyView{path, pixelSize, bold, italic});
  if (it != faces.end()) return it->second;
  bool defaultFace = path.empty();
  // The bundled family has a real bold face; other fonts get the synthetic one.
  std::string file = defaultFace ? DefaultPath(bold) : path;
  int style = (bold && !defaultFace ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
  TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
  if (!f && defaultFace && bold) {
    f = TTF_OpenFont(DefaultPath(false).c_str(), pixelSize);
    if (f) style |= TTF_STYLE_BOLD;
  }
  if (!f) Log::Error("Text: cannot open font " + file + ": " + TTF_GetError());
  else {
    TTF_SetFontStyle(f, style);
    // Full hinting snaps every advance to whole pixels, and at small sizes the errors pile
    // up into gaps inside words and lost spaces between them; light hinting at sub-pixel
    // positions keeps the font's own advances and kerning at the drawn size.
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT_SUBPIXEL);
    TTF_SetFontKerning(f, 1);
    GlyphCache::Register(f, file, pixelSize, style);
  }
  faces.emplace(Key{path, pixelSize, bold, italic}, f);  // a failure is remembered too, so it is logged once
  return f;
}

}  // namespace jk::UiFonts
