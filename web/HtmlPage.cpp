// The page lays out no HTML itself: the browser does, in the element the web view lays over
// the canvas. A page here never paints.
#include "platform/services/HtmlPage.h"

namespace jk {

struct HtmlPage::Impl {};

HtmlPage::HtmlPage(const std::string&) : _impl(std::make_unique<Impl>()) {}
HtmlPage::~HtmlPage() = default;
bool HtmlPage::Paint(int, int, float) { return false; }
SDL_Surface* HtmlPage::Picture() const { return nullptr; }
void HtmlPage::Poll() {}
std::string HtmlPage::LinkAt(int, int) { return {}; }
int HtmlPage::Paints() const { return 0; }
int HtmlPage::PendingPictures() const { return 0; }

}  // namespace jk
