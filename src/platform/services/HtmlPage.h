#pragma once
// One HTML page laid out by litehtml and painted in software into a picture of its own:
// text through the game's fonts, pictures from data: URLs or fetched over http(s) by the
// game's HTTP client. No script runs, no style sheet is fetched, and nothing is read from
// the device's files. A page is painted again only when its size or a picture changes.
#include <memory>
#include <string>

struct SDL_Surface;

namespace jk {

class HtmlPage {
 public:
  explicit HtmlPage(const std::string& html);
  ~HtmlPage();
  HtmlPage(const HtmlPage&) = delete;
  HtmlPage& operator=(const HtmlPage&) = delete;

  // Lays the page out cssWidth x cssHeight CSS pixels wide and paints it `scale` times finer.
  // False when nothing changed since the last call (the previous picture still holds).
  bool Paint(int cssWidth, int cssHeight, float scale);
  // The last picture (ARGB, owned by the page); null before the first paint.
  SDL_Surface* Picture() const;
  // Moves the pictures being fetched on; a finished one makes the next Paint draw again.
  void Poll();
  // The link at a point of the page in CSS pixels from its top-left, or empty text.
  std::string LinkAt(int cssX, int cssY);
  int Paints() const;
  int PendingPictures() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace jk
