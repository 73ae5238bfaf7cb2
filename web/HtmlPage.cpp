// The page has no HTML layout engine of its own (the browser is one, but the banner reaches
// the page only once the page speaks HTTP): a page here never paints, so the web view draws
// nothing and the offline banner is what shows.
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
