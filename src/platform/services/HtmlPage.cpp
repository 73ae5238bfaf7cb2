/*
 * Parses an HTML page with litehtml and paints it in software to an ARGB surface, with SDL drawing
 * the text, pictures and boxes. Impl is the container litehtml calls back into: it measures in CSS
 * pixels and multiplies by the scale only when drawing, so layout does not depend on pixel
 * density. Pictures in data URLs are read at once, while those on the network arrive later through
 * Poll, which marks the page for a new layout and painting. Callers therefore keep calling Poll
 * and then Paint, and LinkAt answers only while a layout made by Paint is current.
 */
#include "platform/services/HtmlPage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <litehtml.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/crypto/Base64.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Font.h"

namespace jk {

namespace {

// litehtml brings no default styles; these are the few a banner page leans on.
constexpr const char* kMasterCss = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, nav, section, article, aside, main, figure { display: block; }
li { display: list-item; }
head, script, style, link, meta, title, noscript, template, iframe, object, embed { display: none; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
tr { display: table-row; } thead { display: table-header-group; } tbody { display: table-row-group; }
tfoot { display: table-footer-group; } col { display: table-column; } td, th { display: table-cell; padding: 1px; }
th { font-weight: bold; text-align: center; }
body { margin: 8px; color: black; font-family: sans-serif; font-size: 16px; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; } h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; } h4, h5, h6 { font-weight: bold; margin: 1em 0; }
p, ul, ol, dl, blockquote { margin: 1em 0; } ul, ol { padding-left: 40px; }
ul { list-style-type: disc; } ol { list-style-type: decimal; }
b, strong { font-weight: bold; } i, em, cite, var { font-style: italic; }
u, ins { text-decoration: underline; } s, strike, del { text-decoration: line-through; }
small { font-size: .83em; } big { font-size: 1.17em; } center { text-align: center; }
a:link, a { color: #0000ee; text-decoration: underline; cursor: pointer; }
img { display: inline-block; } br { display: block; }
hr { border: 1px inset; margin: .5em auto; }
pre, code, tt, kbd, samp { font-family: monospace; } pre { white-space: pre; }
)";

// Limits the CSS size of a font; draw_text allows four times this in device pixels, to leave room
// for the scale.
constexpr int kMaxFontPx = 160;
constexpr int kMaxPictureSide = 2048;  // a picture larger than this is not decoded
constexpr int kMaxFetchedPictures = 16;  // a page asks the network for no more pictures than this

// Built on first use and shared by all pages, so the master style sheet is parsed once.
litehtml::context& Context() {
  static litehtml::context* context = [] {
    auto* c = new litehtml::context;  // kept for the run, like the fonts
    c->load_master_stylesheet(kMasterCss);
    return c;
  }();
  return *context;
}

bool StartsWith(const std::string& s, std::string_view p) { return s.size() >= p.size() && s.compare(0, p.size(), p) == 0; }

// Changes only ASCII letters, whatever the locale, and leaves the bytes of UTF-8 sequences alone.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The caller must make sure that four bytes exist from this offset. Each goes through uint8_t
// because a plain char may be signed, and a byte such as 0x89 would then spread its sign over the
// higher bits.
uint32_t Be32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint8_t(b[at + 3]);
}

// The picture's size from its header, before anything is decoded, so a small file that
// claims a huge picture is refused instead of filling the memory. Nothing for formats we
// do not draw.
bool RasterSize(const std::string& bytes, int* w, int* h) {
  // A PNG begins with its signature and the IHDR chunk, which puts width at byte 16 and height at
  // byte 20, hence the 24 bytes required. Limiting both to 2^30 keeps huge values positive as int,
  // so the size check in Accept still sees them as too large.
  if (bytes.size() >= 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
    *w = static_cast<int>(std::min<uint32_t>(Be32(bytes, 16), 1u << 30));
    *h = static_cast<int>(std::min<uint32_t>(Be32(bytes, 20), 1u << 30));
    return true;
  }
  // GIF stores its sizes low byte first: 0x40 0x01 means 320.
  if (bytes.size() >= 10 && (bytes.compare(0, 6, "GIF87a") == 0 || bytes.compare(0, 6, "GIF89a") == 0)) {
    *w = uint8_t(bytes[6]) | uint8_t(bytes[7]) << 8;
    *h = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
    return true;
  }
  if (bytes.size() >= 4 && uint8_t(bytes[0]) == 0xff && uint8_t(bytes[1]) == 0xd8) {
    // JPEG: walk the segments to the first start-of-frame.
    size_t at = 2;
    // The furthest byte read in a pass is at + 8, so the condition covers a whole frame header.
    while (at + 9 < bytes.size()) {
      if (uint8_t(bytes[at]) != 0xff) return false;
      uint8_t marker = uint8_t(bytes[at + 1]);
      size_t length = size_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
      // Markers C0 to CF start a frame and carry the size, except C4, C8 and CC, which are not
      // frame headers.
      if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
        *h = uint8_t(bytes[at + 5]) << 8 | uint8_t(bytes[at + 6]);
        *w = uint8_t(bytes[at + 7]) << 8 | uint8_t(bytes[at + 8]);
        return true;
      }
      // The length counts its own two bytes, so less than 2 is malformed. The step adds 2 for the
      // marker: a segment at offset 2 with length 16 puts the next one at 20.
      if (length < 2) return false;
      at += 2 + length;
    }
  }
  return false;
}

bool IsSvg(const std::string& bytes) {
  // The tag may follow an XML declaration or comments, but has to begin within the first 1024
  // bytes.
  return bytes.find("<svg") != std::string::npos && bytes.find("<svg") < 1024;
}

// The root element's width and height attributes, else its view box, as CSS pixels.
bool SvgSize(const std::string& bytes, int* w, int* h) {
  size_t root = bytes.find("<svg");
  size_t end = bytes.find('>', root);
  if (root == std::string::npos || end == std::string::npos) return false;
  std::string tag = bytes.substr(root, end - root);
  // Gives 0 for a missing attribute. The leading space stops "stroke-width" from matching "width",
  // and atof ignores a unit after the number, so "120px" reads as 120.
  auto attr = [&](const char* name) -> double {
    std::string key = std::string(" ") + name + "=\"";
    size_t at = tag.find(key);
    return at == std::string::npos ? 0 : std::atof(tag.c_str() + at + key.size());
  };
  double aw = attr("width"), ah = attr("height");
  // If either attribute is missing, both sizes come from the view box: "0 0 24 32" gives 24 by 32.
  // Anything but four numbers there leaves zeros, which are refused below.
  if (aw <= 0 || ah <= 0) {
    size_t vb = tag.find("viewBox=\"");
    if (vb != std::string::npos) {
      double x, y;
      if (std::sscanf(tag.c_str() + vb + 9, "%lf %lf %lf %lf", &x, &y, &aw, &ah) != 4) aw = ah = 0;
    }
  }
  // Written as !(aw > 0) so that NaN is refused too.
  if (!(aw > 0) || !(ah > 0) || aw > kMaxPictureSide || ah > kMaxPictureSide) return false;
  *w = static_cast<int>(std::lround(aw));
  *h = static_cast<int>(std::lround(ah));
  // A positive size below one half rounds to 0 and is refused here.
  return *w > 0 && *h > 0;
}

// Takes ownership of the given surface and frees it even when the conversion fails; the caller
// owns the result.
SDL_Surface* ToArgb(SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Surface* out = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return out;
}

// "%3Csvg" becomes "<svg". A percent sign without two hex digits after it is copied unchanged.
std::string PercentDecoded(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(uint8_t(s[i + 1])) && std::isxdigit(uint8_t(s[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// One picture of the page: waiting while request is set, refused once failed is set, otherwise
// ready with its encoded bytes. It owns the decoded surface and the running request, so it is held
// by unique_ptr and not copied.
struct PageImage {
  std::string bytes;          // the encoded file
  bool svg = false;
  int width = 0, height = 0;  // CSS pixels
  bool failed = false;
  HttpClient::RequestId request = 0;
  // Decoded at the size it was last drawn at.
  SDL_Surface* decoded = nullptr;
  int decodedW = 0, decodedH = 0;
  ~PageImage() {
    if (decoded) SDL_FreeSurface(decoded);
    if (request) HttpClient::Instance().Cancel(request);
  }
  // Reads only the size and keeps the file encoded; decoding waits until At is asked for a drawing
  // size. Data that is refused is dropped at once.
  void Accept(std::string data) {
    bytes = std::move(data);
    int w = 0, h = 0;
    svg = IsSvg(bytes);
    if ((svg && SvgSize(bytes, &w, &h)) ||
        (!svg && RasterSize(bytes, &w, &h) && w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide)) {
      width = w;
      height = h;
    } else {
      failed = true;
      bytes.clear();
    }
  }
  // The picture keeps ownership of the returned surface, which stays valid only until a call for
  // another size replaces it. Callers must handle null.
  SDL_Surface* At(int w, int h) {
    // Drawn no larger than the largest picture decoded at its own size: a page cannot make
    // a small picture cost more memory than that by asking for it huge.
    if (failed || bytes.empty() || w <= 0 || h <= 0 ||
        int64_t{w} * h > int64_t{kMaxPictureSide} * kMaxPictureSide)
      return nullptr;
    if (decoded && decodedW == w && decodedH == h) return decoded;
    if (decoded) SDL_FreeSurface(decoded);
    decoded = nullptr;
    // The reader works directly on bytes without copying them, so they must stay unchanged until
    // it is closed. The 0 passed to IMG_Load_RW leaves closing to the single call below, which
    // serves both loaders.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    s = ToArgb(s);
    if (!s) {
      // A failed decode is remembered, so later paintings do not try the same bytes again.
      failed = true;
      return nullptr;
    }
    // SVGs are rendered for the requested size and raster pictures at their own, so mostly the
    // latter need stretching. SDL's linear stretch requires matching 32-bit surfaces, which ToArgb
    // has ensured.
    if (s->w != w || s->h != h) {
      SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (scaled) SDL_SoftStretchLinear(s, nullptr, scaled, nullptr);
      SDL_FreeSurface(s);
      s = scaled;
    }
    if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    decoded = s;
    decodedW = w;
    decodedH = h;
    return decoded;
  }
};

// What litehtml holds as a font handle. The metrics face is at CSS size and may be null; draw_text
// fetches a separate face at device size.
struct FontHandle {
  int size;  // CSS pixels
  bool bold, italic;
  unsigned decoration;
  TTF_Font* metrics;
};

}  // namespace

struct HtmlPage::Impl final : litehtml::document_container {
  std::string html;
  litehtml::document::ptr document;
  std::map<std::string, std::unique_ptr<PageImage>> pictures;
  std::vector<std::unique_ptr<FontHandle>> fonts;
  SDL_Surface* surface = nullptr;
  float scale = 1;
  int cssWidth = 0, cssHeight = 0;
  // The CSS width of the current layout; -1 means that the next painting must lay out again.
  int laidOutWidth = -1;
  bool dirty = true;
  int paints = 0;
  // Counts the requests started over the page's life. It is never lowered, so failed fetches use
  // up the allowance too.
  int fetched = 0;
  // Nested clips in device pixels, each already cut to the one before it, so the last entry alone
  // is the clip in force.
  std::vector<SDL_Rect> clips;
  // Carries the address from on_anchor_click back to LinkAt.
  std::string clicked;

  ~Impl() {
    document.reset();  // it deletes its fonts through us
    if (surface) SDL_FreeSurface(surface);
  }

  int Px(int v) const { return static_cast<int>(std::lround(v * scale)); }
  // Rounds the edges and not the width, so that neighbouring boxes meet without a gap. At scale
  // 1.5, boxes from 0 to 1 and from 1 to 2 become 0 to 2 and 2 to 3.
  SDL_Rect Box(const litehtml::position& p) const {
    int x0 = Px(p.x), y0 = Px(p.y), x1 = Px(p.x + p.width), y1 = Px(p.y + p.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  void Fill(const SDL_Rect& r, litehtml::web_color c) {
    if (!surface || c.alpha == 0 || r.w <= 0 || r.h <= 0) return;
    if (c.alpha == 255) {
      SDL_FillRect(surface, &r, SDL_MapRGBA(surface->format, c.red, c.green, c.blue, 255));
      return;
    }
    // SDL_FillRect overwrites pixels without blending, so a translucent colour is put into a
    // single blended pixel and stretched over the box. That pixel is shared and recoloured on each
    // use.
    static SDL_Surface* dot = [] {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
      return s;
    }();
    if (!dot) return;
    SDL_FillRect(dot, nullptr, SDL_MapRGBA(dot->format, c.red, c.green, c.blue, c.alpha));
    SDL_Rect dst = r;
    SDL_BlitScaled(dot, nullptr, surface, &dst);
  }
  PageImage* Find(const char* src) {
    if (!src) return nullptr;
    auto it = pictures.find(src);
    return it == pictures.end() ? nullptr : it->second.get();
  }
  void Blit(SDL_Surface* s, int x, int y) {
    if (!s || !surface) return;
    SDL_Rect dst{x, y, s->w, s->h};
    SDL_BlitSurface(s, nullptr, surface, &dst);
  }

  // ---- litehtml's questions ----
  litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override {
    auto f = std::make_unique<FontHandle>();
    f->size = std::clamp(size, 1, kMaxFontPx);
    f->bold = weight >= 600;
    f->italic = italic == litehtml::fontStyleItalic;
    f->decoration = decoration;
    f->metrics = UiFonts::Get("", f->size, f->bold, f->italic);
    if (fm) {
      if (f->metrics) {
        fm->ascent = TTF_FontAscent(f->metrics);
        // SDL_ttf gives the descent as a negative number, while litehtml expects a positive one.
        fm->descent = -TTF_FontDescent(f->metrics);
        fm->height = TTF_FontHeight(f->metrics);
        int minx, maxx, miny, maxy, advance;
        fm->x_height = TTF_GlyphMetrics(f->metrics, 'x', &minx, &maxx, &miny, &maxy, &advance) == 0 ? maxy : f->size / 2;
      } else {
        // Estimates for when no face is available: size 20 gives ascent 16, descent 4 and x-height
        // 10.
        fm->ascent = f->size * 4 / 5;
        fm->descent = f->size / 5;
        fm->height = f->size;
        fm->x_height = f->size / 2;
      }
      // Spaces are drawn only for decorated text, so that an underline also runs between the
      // words.
      fm->draw_spaces = decoration != litehtml::font_decoration_none;
    }
    fonts.push_back(std::move(f));
    // The handle is the address of the heap object, which stays the same when the vector grows and
    // moves its pointers.
    return reinterpret_cast<litehtml::uint_ptr>(fonts.back().get());
  }
  void delete_font(litehtml::uint_ptr) override {}  // kept with the page
  // Measures with the unscaled face, so line breaks stay the same at every scale. Text that cannot
  // be measured counts as 0 wide.
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
    auto* f = reinterpret_cast<FontHandle*>(hFont);
    int w = 0, h = 0;
    if (!f || !f->metrics || !text || TTF_SizeUTF8(f->metrics, text, &w, &h) != 0) return 0;
    return w;
  }
  void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr hFont, litehtml::web_color color,
                 const litehtml::position& pos) override {
    auto* f = reinterpret_cast<FontHandle*>(hFont);
    if (!f || !text || !*text || !surface) return;
    TTF_Font* face = UiFonts::Get("", std::clamp(Px(f->size), 1, 4 * kMaxFontPx), f->bold, f->italic);
    if (!face) return;
    SDL_Color c{color.red, color.green, color.blue, color.alpha};
    if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, text, c)) {
      Blit(glyphs, Px(pos.x), Px(pos.y));
      SDL_FreeSurface(glyphs);
    }
    int line = std::max(1, Px(1));
    int baseline = Px(pos.y) + TTF_FontAscent(face);
    // Uses the width that layout reserved rather than that of the rendered glyphs, so the
    // decorations of adjacent runs line up.
    int width = Px(text_width(text, hFont));
    if (f->decoration & litehtml::font_decoration_underline) Fill({Px(pos.x), baseline + line, width, line}, color);
    if (f->decoration & litehtml::font_decoration_linethrough)
      Fill({Px(pos.x), baseline - TTF_FontAscent(face) / 3, width, line}, color);
  }
  // There are 96 CSS pixels and 72 points to an inch, so 12 pt is 16 px.
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
    SDL_Rect r = Box(marker.pos);
    Fill(r, marker.color);
  }
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool) override {
    // Elements with the same source share one picture, and a source that failed is not tried
    // again.
    if (!src || pictures.count(src)) return;
    auto picture = std::make_unique<PageImage>();
    std::string url = src;
    std::string scheme = Lower(url.substr(0, std::min<size_t>(url.size(), 8)));
    if (StartsWith(scheme, "data:")) {
      size_t comma = url.find(',');
      if (comma == std::string::npos) {
        picture->failed = true;
      } else {
        std::string head = Lower(url.substr(5, comma - 5));
        std::string payload = url.substr(comma + 1);
        if (head.size() >= 7 && head.compare(head.size() - 7, 7, ";base64") == 0) {
          // Base64 in a page is often wrapped over several lines, so white space is removed before
          // decoding.
          payload.erase(std::remove_if(payload.begin(), payload.end(), [](char c) { return std::isspace(uint8_t(c)); }),
                        payload.end());
          auto bytes = Base64::Decode(payload);
          if (bytes) picture->Accept(std::move(*bytes));
          else picture->failed = true;
        } else {
          picture->Accept(PercentDecoded(payload));
        }
      }
    } else if ((StartsWith(scheme, "https://") || StartsWith(scheme, "http://")) && fetched < kMaxFetchedPictures) {
      // The client's own rules hold: plain http only for this machine's servers.
      picture->request = HttpClient::Instance().Get(url);
      ++fetched;
    } else {
      picture->failed = true;  // file:, relative paths and every other scheme load nothing
    }
    pictures.emplace(url, std::move(picture));
  }
  // A picture still on its way, or refused, measures 0 by 0. Poll asks for a new layout once an
  // answer has come.
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz) override {
    PageImage* p = Find(src);
    sz.width = p && !p->failed ? p->width : 0;
    sz.height = p && !p->failed ? p->height : 0;
  }
  void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
    SDL_Rect clip = Box(bg.clip_box);
    Fill(clip, bg.color);
    if (bg.image.empty()) return;
    PageImage* p = Find(bg.image.c_str());
    if (!p) return;
    SDL_Rect dst = Box({bg.position_x, bg.position_y, bg.image_size.width, bg.image_size.height});
    if (SDL_Surface* s = p->At(dst.w, dst.h)) {
      SDL_Rect old;
      SDL_GetClipRect(surface, &old);
      SDL_Rect inside;
      // Narrows the clip to the part of the background box that the current clip already allows,
      // then puts the old clip back, since later drawing still depends on it.
      if (SDL_IntersectRect(&old, &clip, &inside)) {
        SDL_SetClipRect(surface, &inside);
        Blit(s, dst.x, dst.y);
      }
      SDL_SetClipRect(surface, &old);
    }
  }
  void draw_borders(litehtml::uint_ptr, const litehtml::borders& b, const litehtml::position& pos, bool) override {
    SDL_Rect r = Box(pos);
    // Sides with no width or an invisible style are skipped, and the other styles are drawn as
    // solid bars. Left and right come last and cover the corners.
    auto side = [&](const litehtml::border& e, SDL_Rect rect) {
      if (e.width > 0 && e.style != litehtml::border_style_none && e.style != litehtml::border_style_hidden) Fill(rect, e.color);
    };
    side(b.top, {r.x, r.y, r.w, Px(b.top.width)});
    side(b.bottom, {r.x, r.y + r.h - Px(b.bottom.width), r.w, Px(b.bottom.width)});
    side(b.left, {r.x, r.y, Px(b.left.width), r.h});
    side(b.right, {r.x + r.w - Px(b.right.width), r.y, Px(b.right.width), r.h});
  }
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}  // pages are loaded with none
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}  // no style sheets fetched
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
    clicked = url ? url : "";
  }
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    if (tt == litehtml::text_transform_uppercase)
      for (char& c : text) c = static_cast<char>(std::toupper(uint8_t(c)));
    else if (tt == litehtml::text_transform_lowercase)
      for (char& c : text) c = static_cast<char>(std::tolower(uint8_t(c)));
  }
  // Emptying the text makes an imported style sheet add no rules, and nothing is fetched for it.
  void import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) override { text.clear(); }
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
    SDL_Rect r = Box(pos);
    // An inner clip may only shrink the outer one: 50 to 150 inside 0 to 100 leaves 50 to 100.
    // Without overlap the rectangle is empty and nothing gets drawn.
    if (!clips.empty()) {
      SDL_Rect inside{0, 0, 0, 0};
      SDL_IntersectRect(&clips.back(), &r, &inside);
      r = inside;
    }
    clips.push_back(r);
    if (surface) SDL_SetClipRect(surface, &clips.back());
  }
  // Returns to the enclosing clip, or to the whole surface when none is left.
  void del_clip() override {
    if (!clips.empty()) clips.pop_back();
    if (surface) SDL_SetClipRect(surface, clips.empty() ? nullptr : &clips.back());
  }
  void get_client_rect(litehtml::position& client) const override { client = {0, 0, cssWidth, cssHeight}; }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    // Null tells litehtml to create its own element for the tag.
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = cssWidth;
    media.height = media.device_height = cssHeight;
    media.color = 8;
    media.color_index = 0;
    media.monochrome = 0;
    // Media queries see 96 dpi at scale 1 and 192 at scale 2.
    media.resolution = static_cast<int>(96 * scale);
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "en";
    culture.clear();
  }
};

HtmlPage::HtmlPage(const std::string& html) : _impl(std::make_unique<Impl>()) {
  _impl->html = html;
  // The container has to exist first and keep its address, because the document calls into it
  // while parsing and for as long as it lives.
  _impl->document = litehtml::document::createFromUTF8(html.c_str(), _impl.get(), &Context());
}

// Defined here because unique_ptr needs the complete Impl to delete it.
HtmlPage::~HtmlPage() = default;

// The page keeps ownership. The surface is null before the first painting and replaced when Paint
// changes its size, so callers should not hold on to the pointer.
SDL_Surface* HtmlPage::Picture() const { return _impl->surface; }
int HtmlPage::Paints() const { return _impl->paints; }

int HtmlPage::PendingPictures() const {
  int n = 0;
  for (auto& [url, p] : _impl->pictures) n += p->request != 0;
  return n;
}

void HtmlPage::Poll() {
  for (auto& [url, p] : _impl->pictures) {
    if (!p->request || !HttpClient::Instance().IsDone(p->request)) continue;
    HttpResult r = HttpClient::Instance().Take(p->request);
    // The result has been taken, so clearing the id ends the waiting state and keeps the
    // destructor from cancelling a finished request.
    p->request = 0;
    if (r.networkError || r.httpError || r.responseCode != 200) p->failed = true;
    else p->Accept(std::move(r.text));
    _impl->dirty = true;
    _impl->laidOutWidth = -1;  // the picture's own size may change the layout
  }
}

// Returns true only when the surface has been drawn anew; false means that nothing changed or that
// painting was impossible.
bool HtmlPage::Paint(int cssWidth, int cssHeight, float scale) {
  Impl& m = *_impl;
  if (!m.document || cssWidth <= 0 || cssHeight <= 0 || !(scale > 0)) return false;
  scale = std::min(scale, 8.0f);
  int pw = std::clamp(static_cast<int>(std::lround(cssWidth * scale)), 1, 4 * kMaxPictureSide);
  int ph = std::clamp(static_cast<int>(std::lround(cssHeight * scale)), 1, 4 * kMaxPictureSide);
  // The scale is compared as well, because 100 points at scale 2 and 200 at scale 1 both give 200
  // pixels but different content.
  bool resized = !m.surface || m.surface->w != pw || m.surface->h != ph || m.scale != scale;
  if (!resized && !m.dirty) return false;
  // Set before layout and drawing, whose callbacks read these fields.
  m.cssWidth = cssWidth;
  m.cssHeight = cssHeight;
  m.scale = scale;
  // A new height or scale alone repaints the existing layout; only a new width or an answered
  // picture request causes another.
  if (m.laidOutWidth != cssWidth) {
    m.document->render(cssWidth);
    m.laidOutWidth = cssWidth;
  }
  if (resized) {
    if (m.surface) SDL_FreeSurface(m.surface);
    m.surface = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
    // The surface is now null, which counts as resized, so the next call tries to create it again.
    if (!m.surface) return false;
  }
  // A page without a background shows white, as a browser's would.
  SDL_SetClipRect(m.surface, nullptr);
  SDL_FillRect(m.surface, nullptr, SDL_MapRGBA(m.surface->format, 255, 255, 255, 255));
  m.clips.clear();
  litehtml::position clip(0, 0, cssWidth, cssHeight);
  m.document->draw(0, 0, 0, &clip);
  SDL_SetClipRect(m.surface, nullptr);
  m.dirty = false;
  ++m.paints;
  return true;
}

// Finds a link by playing a whole click at the point, given in CSS pixels, and seeing whether
// litehtml reports an anchor. The result is empty where there is no link, and also after Poll has
// discarded the layout, until the next painting.
std::string HtmlPage::LinkAt(int cssX, int cssY) {
  Impl& m = *_impl;
  if (!m.document || m.laidOutWidth < 0) return {};
  m.clicked.clear();
  litehtml::position::vector boxes;
  m.document->on_mouse_over(cssX, cssY, cssX, cssY, boxes);
  m.document->on_lbutton_down(cssX, cssY, cssX, cssY, boxes);
  m.document->on_lbutton_up(cssX, cssY, cssX, cssY, boxes);
  // Leaving again ends the hover state that the simulated click has set.
  m.document->on_mouse_leave(boxes);
  return m.clicked;
}

}  // namespace jk
