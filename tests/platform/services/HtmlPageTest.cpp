// The banner page's painter: pictures from data: URLs and from a server on this machine
// through the game's HTTP client, nothing from the device's files, links found where they
// are drawn, and painting only when something changed.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/crypto/Base64.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Texture.h"
#include "platform/services/HtmlPage.h"
#include "support/LocalServer.h"

namespace jk {
namespace {

// Checks what a page paints by reading pixels back from its surface, using red pictures made in
// memory. The data: URLs carry such a picture inside the HTML, while the local server encodes one
// for each request and counts it. A test paints once, which starts the fetches, then polls the
// client and the page until nothing is pending, and paints again to see the arrivals. Link lookups
// come after a paint, because they depend on where things were laid out.
std::string RedPng(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  // The memory stream cannot grow, so the buffer starts larger than these tiny pictures need and
  // is cut to the written length afterwards.
  std::string out(64 * 1024, '\0');
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  // The final 0 leaves the stream open, so its position can still be read as the encoded size.
  IMG_SavePNG_RW(s, rw, 0);
  out.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

// Requires a 32-bit surface. The pitch is in bytes, so dividing by 4 gives pixels per row: with a
// pitch of 2560, (100, 20) is index 20 * 640 + 100 = 12900. The mask drops the alpha byte, so
// colours compare as red, green, blue.
uint32_t Pixel(SDL_Surface* s, int x, int y) {
  return static_cast<const uint32_t*>(s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + x] & 0xffffff;
}

class HtmlPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetLibrary::Instance().SetRoot(JK_SOURCE_ASSETS);
    // The route is registered before the server starts. The handler runs on a server thread, which
    // is why the counter is atomic.
    server.Server().Get("/red.png", [this](const httplib::Request&, httplib::Response& res) {
      ++served;
      res.set_content(RedPng(8, 8), "image/png");
    });
    ASSERT_TRUE(server.Start());
  }
  // The client is shared by the whole process, so requests left by one test must not reach the
  // next.
  void TearDown() override { HttpClient::Instance().CancelAll(); }
  // The client is polled before the page so that a finished download can be picked up in the same
  // round. The 5000 rounds of at least 1 ms bound the wait; on running out it returns quietly and
  // the caller's expectations fail.
  void PollUntilPicturesArrive(HtmlPage& page) {
    for (int i = 0; i < 5000 && page.PendingPictures() > 0; ++i) {
      HttpClient::Instance().Poll();
      page.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  test::LocalServer server;
  std::atomic<int> served{0};
};

TEST_F(HtmlPageTest, PicturesFromDataUrlsAndTheNetworkButNotFromFiles) {
  std::string html = "<body style=\"margin:0;background:#0000ff\">"
                     "<img style=\"position:absolute;left:0;top:0\" width=20 height=20 src=\"data:image/png;base64," +
                     Base64::Encode(RedPng(4, 4)) +
                     "\"><img style=\"position:absolute;left:40px;top:0\" width=20 height=20 src=\"" +
                     server.Url("/red.png") +
                     "\"><img style=\"position:absolute;left:80px;top:0\" width=20 height=20 "
                     "src=\"file:///usr/share/pixmaps/debian-logo.png\"></body>";
  HtmlPage page(html);
  // At scale 2 the 320 x 50 page becomes a 640 x 100 surface, so pixel positions below are doubled
  // page positions. Pixel x = 20, 100 and 180 are page x = 10, 50 and 90, the centres of the three
  // pictures.
  ASSERT_TRUE(page.Paint(320, 50, 2));
  SDL_Surface* s = page.Picture();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 640);
  EXPECT_EQ(s->h, 100);
  EXPECT_EQ(Pixel(s, 20, 20), 0xff0000u) << "the data: picture";
  EXPECT_EQ(Pixel(s, 100, 20), 0x0000ffu) << "not fetched yet";
  EXPECT_EQ(page.PendingPictures(), 1) << "only the http picture is asked for";
  EXPECT_FALSE(page.Paint(320, 50, 2)) << "nothing changed";
  PollUntilPicturesArrive(page);
  ASSERT_TRUE(page.Paint(320, 50, 2)) << "the fetched picture is drawn";
  s = page.Picture();
  EXPECT_EQ(Pixel(s, 100, 20), 0xff0000u);
  EXPECT_EQ(Pixel(s, 180, 20), 0x0000ffu) << "nothing from file:";
  EXPECT_EQ(served.load(), 1);
  // The call that returned false is not counted as a paint.
  EXPECT_EQ(page.Paints(), 2);
  EXPECT_TRUE(page.Paint(300, 50, 2)) << "a new size is a new picture";
}

TEST_F(HtmlPageTest, PicturesThatCannotBeDrawnSafelyAreLeftOut) {
  // A header claiming 65535 x 65535 pixels, a second picture of the same server many times
  // over, and a plain-http host elsewhere.
  std::string huge = Base64::Encode(std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xff\xff\0\0\xff\xff\x08\x06\0\0\0", 29));
  // At four bytes a pixel the claimed size would need about 17 GB, so the header alone must be
  // enough to reject it.
  std::string html = "<body><img src=\"data:image/png;base64," + huge + "\"><img src=\"http://ads.example.com/x.png\">";
  // The differing query makes each address distinct, so one download cannot serve them all, yet
  // they reach the same route.
  for (int i = 0; i < 40; ++i) html += "<img width=2 height=2 src=\"" + server.Url("/red.png?n=" + std::to_string(i)) + "\">";
  HtmlPage page(html + "</body>");
  ASSERT_TRUE(page.Paint(320, 50, 1));
  EXPECT_EQ(page.PendingPictures(), 16) << "a page fetches a bounded number of pictures";
  PollUntilPicturesArrive(page);
  // The refused host's picture comes first and takes one of the 16 places, which leaves 15 for
  // this server.
  EXPECT_EQ(served.load(), 15) << "the other host's plain http is refused, not sent";
  EXPECT_TRUE(page.Paint(320, 50, 1));
}

TEST_F(HtmlPageTest, LinksAreFoundWhereTheyAreDrawnAndScriptsDoNothing) {
  HtmlPage page(
      "<body style=\"margin:0\"><script>document.body.innerHTML='<a href=\"https://evil.example/\">x</a>'</script>"
      "<a style=\"display:block;width:100px;height:30px\" href=\"https://www.vestrel.example/games\">Play</a>"
      "<p style=\"margin:0\">plain</p></body>");
  ASSERT_TRUE(page.Paint(320, 50, 1));
  // The link covers x 0 to 100 and y 0 to 30. The next two points miss it, one to the right and
  // one below. Had the script run, its own link would have replaced this one.
  EXPECT_EQ(page.LinkAt(10, 10), "https://www.vestrel.example/games");
  EXPECT_EQ(page.LinkAt(200, 10), "");
  EXPECT_EQ(page.LinkAt(10, 40), "");
}

}  // namespace
}  // namespace jk
