#pragma once
// A web view laid over a rectangle of the UI: it loads HTML text, draws the page above the
// whole app over its reference rectangle's screen area, and opens tapped links in the
// external browser. Pages run no script and load nothing from the device's files: only
// data: pictures and http(s) pictures through the game's HTTP client.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jk {

class RectTransform;
class HtmlPage;
class Texture;

class WebView : public ComponentOf<WebView> {
 public:
  struct Options {
    bool horizontalScrollBar = true;
    bool verticalScrollBar = true;
    bool httpAuthPopup = true;
    bool linkCallout = true;   // press-and-hold preview
    bool bounces = true;
    bool userResizable = true;
    bool dragInteraction = true;
    bool backButton = true;
    bool openLinksExternally = false;
  };
  enum class Edge : int32_t { None = 0, Top = 1, Left = 2, Bottom = 3, Right = 4 };

  WebView();
  WebView(const WebView& other);
  ~WebView() override;

  void SetReferenceRectTransform(RectTransform* rect) { _reference = rect; }
  RectTransform* ReferenceRectTransform() const { return _reference; }
  void SetOptions(const Options& options) { _options = options; }
  const Options& GetOptions() const { return _options; }
  void SetLoadWithOverviewMode(bool on) { _overviewMode = on; }
  bool LoadWithOverviewMode() const { return _overviewMode; }

  // Replaces the page. A base URL other than empty or https is ignored: relative links and
  // pictures then resolve to nothing.
  void LoadHTMLString(const std::string& html, const std::string& baseUrl);
  bool HasPage() const { return _page != nullptr; }
  // Shows or hides at once; fade and edge slide are not drawn (the banner uses neither).
  void Show(bool fade, Edge edge, float duration);
  void Hide(bool fade, Edge edge, float duration);
  bool Shown() const { return _shown; }
  // Shown, enabled and on an active object: what a player would see.
  bool Visible() const;

  // A tap at a screen point (bottom-left pixels): follows the link under it, if any.
  // Returns whether the page took the tap.
  bool Tap(Vector2 screen);
  // Pages drawn since the view was made (a new layout, size or picture), for tests.
  int PagesDrawn() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Draw(class Renderer& renderer);
  RectTransform* _reference = nullptr;
  Options _options;
  bool _overviewMode = true;
  bool _shown = false;
  int _pass = 0;
  bool _pressed = false;
  std::unique_ptr<HtmlPage> _page;
  std::unique_ptr<Texture> _texture;  // the page's last picture
  // In the browser the page is a real HTML element laid over the canvas instead.
  std::string _html;
  int _pageSerial = 0;
  int _placedSerial = -1;
  Rect _placed;
  bool _placedShown = false;
  void PlaceInBrowser(class Renderer& renderer);
  void HideInBrowser();
};

}  // namespace jk
