#pragma once
// A text label: TrueType text with rich-text tags, nine alignments and word wrap.
// The text is rasterised at the canvas's pixel density into one texture, which is
// rebuilt only when the text, size, style, wrap width, colour or canvas scale change;
// fading the alpha or moving, scaling or rotating the label reuses it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RichText.h"

typedef struct _TTF_Font TTF_Font;

namespace jk {

// Lines and pieces of a laid-out text, in pixels of the rasterised texture (y down).
struct TextLayout {
  struct Piece {
    int run = 0;
    std::string text;
    TTF_Font* font = nullptr;
    float x = 0, y = 0, width = 0;
  };
  struct Line {
    int first = 0, count = 0;
    float width = 0, top = 0, height = 0, ascent = 0;
  };
  std::vector<Piece> pieces;
  std::vector<Line> lines;
  float width = 0, height = 0;
};

class Text : public ComponentOf<Text, Graphic>, public ILayoutElement {
 public:
  enum class FontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

  const std::string& GetText() const { return _text; }
  // Copies into the text it holds, so a label changed every frame reuses its storage.
  void SetText(std::string_view text);
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size);
  TextAnchor Alignment() const { return _alignment; }
  void SetAlignment(TextAnchor a) { _alignment = a; }
  bool WordWrap() const { return _wrap; }
  void SetWordWrap(bool wrap);
  bool SupportRichText() const { return _rich; }
  void SetSupportRichText(bool rich);
  FontStyle GetFontStyle() const { return _style; }
  void SetFontStyle(FontStyle s);
  float LineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float s);
  // A .ttf file; empty for the bundled Roboto.
  const std::string& Font() const { return _font; }
  void SetFont(std::string path);

  float PreferredWidth() const override;
  float PreferredHeight() const override;
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}

  // Size of the laid-out text in canvas units (at the current canvas scale and width).
  Vector2 TextSize() const;
  const std::vector<RichTextRun>& Runs() const;
  // No run has a colour of its own: the raster is white and the label's colour a tint.
  bool TintedWhenDrawn() const;
  const TextLayout& Layout() const;
  // How many times the texture was rasterised: a cache that works keeps this still.
  int RasterCount() const { return _rasterCount; }
  // Makes the texture current for this scale (drawing does this itself).
  void Prepare(float scale);
  // The pixel scale a label drawn at drawnScale (canvas scale times its panels' scale) is
  // rasterised at.
  static float RasterScale(float canvasScale, float drawnScale);

  void Draw(UiDrawContext& ctx) override;

  // An outline or a shadow of another label draws that label's raster while both show the
  // same text in the same face, size and one colour each: one raster for all of them, made
  // once for each change of the text.
  void ShareRasterOf(Text* source) { _rasterSource = source; }

  // Breaks runs into lines; wrapWidthPx <= 0 means no wrapping. Pure apart from fonts.
  static void LayOut(const std::vector<RichTextRun>& runs, float fontSize, float scale, bool bold, bool italic,
                     const std::string& font, float wrapWidthPx, float lineSpacing, TextLayout& out);

 private:
  struct LayoutKey {
    uint64_t textVersion = 0;
    float px = -1, wrap = -2, lineSpacing = 0;
    int style = -1;
    uint64_t fontVersion = 0;
    bool operator==(const LayoutKey&) const = default;
  };
  // Texture and bookkeeping that a template copy must not share.
  struct Raster {
    Raster() = default;
    Raster(const Raster&) {}
    Raster& operator=(const Raster&) { texture.reset(); valid = false; return *this; }
    std::unique_ptr<Texture> texture;
    LayoutKey key;
    uint32_t rgb = 0;
    int alignment = -1;
    int width = 0, height = 0;          // of the text
    int textureWidth = 0, textureHeight = 0;  // rounded up, so a count a pixel wider fits
    bool valid = false;
    bool empty = true;
    uint64_t lastUsed = 0;
  };
  struct Cached {
    Cached() = default;
    Cached(const Cached&) {}
    Cached& operator=(const Cached&) { key = {}; return *this; }
    LayoutKey key;
    TextLayout layout;
  };

  float CurrentScale() const;
  LayoutKey KeyFor(float scale, float wrapPx) const;
  const TextLayout& LayoutFor(float scale, bool wrapped) const;
  void Rasterise(Raster& raster, const TextLayout& layout, uint32_t rgb);
  bool LooksAlike(const Text& other) const;

  std::string _text;
  float _fontSize = 14;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  bool _wrap = true;
  bool _rich = true;
  FontStyle _style = FontStyle::Normal;
  float _lineSpacing = 1;
  std::string _font;
  uint64_t _textVersion = 1;
  uint64_t _fontVersion = 1;

  mutable uint64_t _parsedVersion = 0;
  mutable bool _parsedRich = false;
  mutable std::vector<RichTextRun> _runs;
  mutable Cached _wrapped;    // at the rectangle's width
  mutable Cached _unwrapped;  // one line per hard break, for the preferred width
  // A label whose size animates (a popup's punch) passes through a few raster scales again
  // and again: each keeps its texture, so going back to it rasterises nothing and the
  // renderer's scaled copies of it stay valid.
  static constexpr int kRasterScales = 3;
  Raster _rasters[kRasterScales];
  int _current = 0;
  int _rasterCount = 0;
  uint64_t _rasterUses = 0;
  Ref<Text> _rasterSource;
};

}  // namespace jk
