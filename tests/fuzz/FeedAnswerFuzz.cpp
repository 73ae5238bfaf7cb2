// Feeds arbitrary ad server answers through the feed's answer handling and, when one
// carries a page, through the web view's layout, painting and link lookup. Nothing may
// crash or hang, a painted page is exactly the size asked for and is not painted again
// while nothing changes.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ads/CustomBannerFeed.h"
#include "platform/render/Texture.h"
#include "platform/services/HtmlPage.h"

// SDL_image 2.6's SVG reader loses a few bytes on some broken pictures; that is the
// library's, and one page a run can afford it. It is built without frame pointers, so only
// the slow unwinder sees its name in the stack.
extern "C" const char* __lsan_default_suppressions() { return "leak:IMG_LoadSizedSVG_RW\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  jk::AssetLibrary::Instance().SetRoot(JK_FUZZ_ASSETS);  // the bundled fonts
  // SDL keeps its error text in a buffer held by the thread, where the leak check does not
  // look, and grows it for a longer text; made large enough here, a picture that fails to
  // decode never makes it grow inside a run.
  SDL_SetError("%s", std::string(4096, ' ').c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string answer(reinterpret_cast<const char*>(data), size);
  std::string rewritten = jk::CustomBannerFeed::RewriteMemberNames(answer);
  if (rewritten.size() != answer.size()) std::abort();  // both names keep their length
  jk::CustomAdData ad;
  if (!jk::CustomBannerFeed::ParseAnswer(rewritten, &ad)) {
    if (!ad.Action.empty() || !ad.Body.empty()) std::abort();
    // Not JSON: still a page for the painter, as a server might send HTML by mistake.
    ad.Body = answer;
  }
  if (ad.Body.empty()) return 0;
  jk::HtmlPage page(ad.Body);
  int width = 320, height = 50;
  float scale = 1.5f;
  if (page.Paint(width, height, scale)) {
    SDL_Surface* s = page.Picture();
    if (!s || s->w != 480 || s->h != 75) std::abort();
  }
  if (page.Paint(width, height, scale)) std::abort();  // nothing changed: nothing painted again
  for (int y : {5, 25, 45})
    for (int x : {10, 100, 300}) page.LinkAt(x, y);
  return 0;
}
