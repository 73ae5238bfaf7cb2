/*
 * Splits marked-up text into runs of one style in a single walk from left to right. At a valid tag
 * the text gathered so far is stored under the current style, and only then does the style change.
 * Colours and sizes sit on separate stacks and bold is a counter, so tags of different kinds may
 * close in any order. Whatever fails to parse is left in the pending text.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <cstdlib>

namespace jk {

namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The casts matter: std::tolower is undefined for negative values other than EOF, which a plain
// char from UTF-8 text can be.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

struct NamedColor {
  const char* name;
  unsigned rgba;
};
// The names the markup has always accepted.
constexpr NamedColor kNames[] = {
    {"aqua", 0x00ffffff}, {"black", 0x000000ff}, {"blue", 0x0000ffff}, {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff}, {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff}, {"gray", 0x808080ff}, {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff}, {"navy", 0x000080ff}, {"olive", 0x808000ff},
    {"orange", 0xffa500ff}, {"purple", 0x800080ff}, {"red", 0xff0000ff}, {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff}, {"white", 0xffffffff}, {"yellow", 0xffff00ff},
};

// Red is in the top byte and alpha in the lowest: 0xffa500ff gives 1, about 0.647, 0 and 1.
Color FromRgba(unsigned v) {
  return {static_cast<float>((v >> 24) & 0xff) / 255.0f, static_cast<float>((v >> 16) & 0xff) / 255.0f,
          static_cast<float>((v >> 8) & 0xff) / 255.0f, static_cast<float>(v & 0xff) / 255.0f};
}

bool ParseSize(std::string_view v, float* out) {
  // "24px" becomes "24"; a bare "px" is kept and fails the digit check.
  if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
  // Sixteen characters plus the closing zero fill buf exactly.
  if (v.empty() || v.size() > 16) return false;
  char buf[17];
  v.copy(buf, v.size());
  buf[v.size()] = '\0';
  // Keeps out signs, exponents, "inf" and hex forms that strtof would accept.
  for (char c : v)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.')) return false;
  char* end = nullptr;
  float f = std::strtof(buf, &end);
  // "1.2.3" passes the character check but strtof stops at the second point. Zero is refused too,
  // because a run's size 0 means the label's own size.
  if (*end != '\0' || !(f > 0)) return false;
  *out = f;
  return true;
}
}  // namespace

bool ParseTagColor(std::string_view v, Color* out) {
  if (!v.empty() && v[0] == '#') {
    std::string_view h = v.substr(1);
    // These lengths also keep the index within d.
    if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return false;
    int d[8];
    for (size_t i = 0; i < h.size(); ++i)
      if ((d[i] = Hex(h[i])) < 0) return false;
    auto byte = [&](size_t i) -> float {
      // Short forms double each digit: 8 becomes 8 * 17 = 136, the same as 88 in the long form.
      int value = h.size() <= 4 ? d[i] * 17 : d[2 * i] * 16 + d[2 * i + 1];
      return static_cast<float>(value) / 255.0f;
    };
    bool alpha = h.size() == 4 || h.size() == 8;
    *out = {byte(0), byte(1), byte(2), alpha ? byte(3) : 1.0f};
    return true;
  }
  for (const NamedColor& n : kNames)
    if (EqualsNoCase(v, n.name)) {
      *out = FromRgba(n.rgba);
      return true;
    }
  return false;
}

// Gives one run even for empty text, whereas ParseRichText gives none.
void PlainTextRuns(std::string_view source, std::vector<RichTextRun>& out) {
  out.resize(1);
  out[0] = RichTextRun{};
  out[0].text.assign(source);
}

// The source must not view text held in out, since those strings are overwritten while it is still
// being read.
void ParseRichText(std::string_view s, std::vector<RichTextRun>& out) {
  // Style stacks are small arrays: deep nesting past them is shown as text, not a crash.
  constexpr int kDepth = 32;
  Color colors[kDepth];
  float sizes[kDepth];
  int colorDepth = 0, sizeDepth = 0, boldDepth = 0;
  size_t used = 0;

  // Joins a piece to the last run when the style is equal, so "a<b></b>b" ends as the single run
  // "ab".
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    RichTextRun style;
    style.hasColor = colorDepth > 0;
    if (colorDepth > 0) style.color = colors[colorDepth - 1];
    style.size = sizeDepth > 0 ? sizes[sizeDepth - 1] : 0;
    style.bold = boldDepth > 0;
    if (used > 0) {
      RichTextRun& last = out[used - 1];
      // The colour counts only when one is set.
      if (last.hasColor == style.hasColor && (!style.hasColor || last.color == style.color) &&
          last.size == style.size && last.bold == style.bold) {
        last.text.append(piece);
        return;
      }
    }
    // Slots from an earlier call are reused, so every field has to be written again below.
    if (used == out.size()) out.emplace_back();
    RichTextRun& r = out[used++];
    r.text.assign(piece);
    r.hasColor = style.hasColor;
    r.color = style.color;
    r.size = style.size;
    r.bold = style.bold;
  };

  size_t i = 0, textStart = 0;
  // The nearest '>' ahead is looked up again only once passed: a text of many '<' and no '>'
  // (or one far away) would otherwise be searched to its end from every '<'.
  size_t close = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    if (close != std::string_view::npos && close <= i) close = s.find('>', i + 1);
    size_t nextOpen = s.find('<', i + 1);
    // In "a < b <b>c" the first '<' has another '<' before the nearest '>', so it is text and the
    // second one starts the tag.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      ++i;  // a lone '<' is just a character
      continue;
    }
    std::string_view tag = s.substr(i + 1, close - i - 1);
    enum { None, PushColor, PopColor, PushSize, PopSize, PushBold, PopBold } op = None;
    Color c;
    float size = 0;
    if (!tag.empty() && tag[0] == '#') {
      if (colorDepth < kDepth && ParseTagColor(tag, &c)) op = PushColor;
    } else if (tag.size() > 6 && EqualsNoCase(tag.substr(0, 6), "color=")) {
      std::string_view v = tag.substr(6);
      // Strips quotes only as a matching pair; the length check stops a lone quote from matching
      // itself.
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
      // The depth check here keeps the later push inside the array.
      if (colorDepth < kDepth && ParseTagColor(v, &c)) op = PushColor;
    } else if (EqualsNoCase(tag, "/color")) {
      if (colorDepth > 0) op = PopColor;
    } else if (tag.size() > 5 && EqualsNoCase(tag.substr(0, 5), "size=")) {
      if (sizeDepth < kDepth && ParseSize(tag.substr(5), &size)) op = PushSize;
    } else if (EqualsNoCase(tag, "/size")) {
      if (sizeDepth > 0) op = PopSize;
    } else if (EqualsNoCase(tag, "b")) {
      // The shift binds before the comparison; the limit keeps the counter far from overflow.
      if (boldDepth < 1 << 20) op = PushBold;
    } else if (EqualsNoCase(tag, "/b")) {
      if (boldDepth > 0) op = PopBold;
    }
    if (op == None) {
      // textStart stays where it is, so the rejected tag goes out with the surrounding text.
      ++i;  // not ours: the '<' and what follows are text
      continue;
    }
    append(s.substr(textStart, i - textStart));  // under the style before the tag
    switch (op) {
      case PushColor: colors[colorDepth++] = c; break;
      case PopColor: --colorDepth; break;
      case PushSize: sizes[sizeDepth++] = size; break;
      case PopSize: --sizeDepth; break;
      case PushBold: ++boldDepth; break;
      case PopBold: --boldDepth; break;
      case None: break;
    }
    i = close + 1;
    textStart = i;
  }
  // The tail takes whatever style is still open, which is how an unclosed tag lasts to the end.
  append(s.substr(textStart));
  // Drops runs left over from a longer earlier result.
  out.resize(used);
}

}  // namespace jk
