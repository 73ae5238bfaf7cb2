#include "platform/ui/Font.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace jk::UiFonts {

namespace {
constexpr const char* kSystemDir = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/";

struct Key {
  std::string path;
  int size;
  int style;
  bool operator<(const Key& o) const { return std::tie(path, size, style) < std::tie(o.path, o.size, o.style); }
};
// Never destroyed: the faces live as long as the process, and a map torn down at exit would
// leave them unreachable (a leak report in every sanitizer run).
std::map<Key, TTF_Font*>& Faces() {
  static auto* faces = new std::map<Key, TTF_Font*>;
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
  bool defaultFace = path.empty();
  // The bundled family has a real bold face; other fonts get the synthetic one.
  std::string file = defaultFace ? DefaultPath(bold) : path;
  int style = (bold && !defaultFace ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
  Key key{file, pixelSize, style};
  auto& faces = Faces();
  auto it = faces.find(key);
  if (it != faces.end()) return it->second;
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
  }
  faces[key] = f;  // a failure is remembered too, so it is logged once
  return f;
}

}  // namespace jk::UiFonts
