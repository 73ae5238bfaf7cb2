// The feed's own steps: the device description, its cipher and URL, the answer's member
// names and parsing, and the identifier kept in the data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/AdController.h"
#include "ads/CustomBannerFeed.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Rijndael256.h"
#include "platform/device/Application.h"
#include "platform/device/SystemInfo.h"

namespace jk {
namespace {

using Address = HostLookup::Address;

// Five fields joined by bars: id, product, IPv4 address, model, device id. Only the product is put
// in lower case, so "Model X1" keeps its capitals. An empty address still leaves its two bars,
// which keeps the later fields in place.
TEST(CustomBannerFeedData, DataObjectForm) {
  struct Case {
    int32_t id;
    const char* product;
    const char* ipv4;
    const char* want;
  } cases[] = {{1234, "Test Game", "10.0.2.15", "1234|test game|10.0.2.15|Model X1|9f1c"},
               {1234, "Test Game", "", "1234|test game||Model X1|9f1c"},
               {-7, "JUNCTION Keeper", "127.0.0.1", "-7|junction keeper|127.0.0.1|Model X1|9f1c"}};
  for (const auto& c : cases)
    EXPECT_EQ(CustomBannerFeed::DataObject(c.id, c.product, c.ipv4, "Model X1", "9f1c"), c.want);
}

TEST(CustomBannerFeedData, LastIPv4AddressOfTheList) {
  // The flag marks IPv4 entries. The later of the two wins, although an IPv6 entry follows it; a
  // list with no IPv4 entry gives empty text.
  EXPECT_EQ(HostLookup::LastIPv4({{true, "10.0.2.15"}, {false, "fe80::1"}, {true, "192.168.1.4"}, {false, "::1"}}),
            "192.168.1.4");
  EXPECT_EQ(HostLookup::LastIPv4({{false, "fe80::1"}}), "");
  EXPECT_EQ(HostLookup::LastIPv4({}), "");
}

TEST(CustomBannerFeedAnswer, MemberNamesRewrittenEverywhere) {
  // Inside the page too: a quoted word that ends the page's text is rewritten like a member.
  EXPECT_EQ(CustomBannerFeed::RewriteMemberNames(R"({"action":"normal","body":"<p>say \"body"})"),
            R"({"Action":"normal","Body":"<p>say \"Body"})");
  // The replacement works on plain text and knows nothing of JSON structure, so array values
  // change just as member names do.
  EXPECT_EQ(CustomBannerFeed::RewriteMemberNames(R"(["action","body","action"])"), R"(["Action","Body","Action"])");
  // Case-sensitive, and only with both quotes.
  EXPECT_EQ(CustomBannerFeed::RewriteMemberNames(R"({"ACTION":"x","actions":"y",action:"z"})"),
            R"({"ACTION":"x","actions":"y",action:"z"})");
}

// The texts go through RewriteMemberNames first, as the parser looks for the capitalised names;
// both spellings in the first two rows therefore give the same result. A mistyped member becomes
// empty without making the answer invalid, while an array, a page or cut-off text is refused as a
// whole.
TEST(CustomBannerFeedAnswer, ParsedByMemberName) {
  struct Case {
    const char* text;
    bool json;
    const char* action;
    const char* body;
  } cases[] = {
      {R"({"action":"normal","body":"<b>hi</b>"})", true, "normal", "<b>hi</b>"},
      {R"({"Action":"normal","Body":"<b>hi</b>"})", true, "normal", "<b>hi</b>"},
      {R"({"action":"admob"})", true, "admob", ""},
      {R"({"body":"x","extra":[1,2]})", true, "", "x"},
      {R"({"action":5,"body":null})", true, "", ""},
      {R"([{"action":"normal"}])", false, "", ""},
      {"<html>down</html>", false, "", ""},
      {"", false, "", ""},
      {R"({"action":"normal")", false, "", ""},
  };
  for (const auto& c : cases) {
    // Filled beforehand to show that both members are overwritten even when parsing fails;
    // otherwise an old page could outlive a bad answer.
    CustomAdData data{"stale", "stale"};
    EXPECT_EQ(CustomBannerFeed::ParseAnswer(CustomBannerFeed::RewriteMemberNames(c.text), &data), c.json) << c.text;
    EXPECT_EQ(data.Action, c.action) << c.text;
    EXPECT_EQ(data.Body, c.body) << c.text;
  }
}

// Runs the feed's URL building without a scene. The feed reads its settings from the ads object
// and its network facts from two replaceable lookup functions, so the expected description is
// fixed except for the model and the device id. SetUp restores these fields and functions and may
// be called again in the middle of a test.
class CustomBannerFeedUrl : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ::testing::TempDir() + "jk-feed-url-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Emptied so that no identifier file from an earlier run is found.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Application::Init(dir);
    feed._adController = &ads;
    ads._aesKey = "JunctionKeeperLocalDevFeedKey-01";
    ads._aesIvBase64 = "SnVuY3Rpb25LZWVwZXJMb2NhbERldkZlZWRJVi0tMDE=";
    ads._feedBaseURL = "http://127.0.0.1:9/adb?d={dataobject}&p=u&size=320x50&type=1";
    ads._androidBrightfeedId = 1001;
    // Both lookups return an optional: no value means the lookup failed, which differs from an
    // empty list.
    feed._hostLookup.hostName = [] { return std::optional<std::string>("phone"); };
    feed._hostLookup.addresses = [](const std::string&) {
      return std::optional<std::vector<Address>>({{true, "10.0.2.15"}, {false, "fe80::1"}});
    };
  }
  // Undoes the feed's steps in reverse: percent escapes, Base64, then the cipher, with the same
  // key and IV settings the feed was given.
  std::string Decrypt(const std::string& escaped) {
    std::string text;
    for (size_t i = 0; i < escaped.size(); ++i) {
      // "%2B" is read as hex 2B and gives "+". Skipping two more characters here, plus the loop's
      // own step, passes the whole escape.
      if (escaped[i] == '%') {
        text += static_cast<char>(std::stoi(escaped.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        text += escaped[i];
      }
    }
    auto cipher = Base64::Decode(text);
    EXPECT_TRUE(cipher.has_value()) << text;
    if (!cipher) return {};
    Rijndael256::Key key{};
    Rijndael256::Block iv{};
    std::copy(ads._aesKey.begin(), ads._aesKey.end(), key.begin());
    auto ivBytes = *Base64::Decode(ads._aesIvBase64);
    std::copy(ivBytes.begin(), ivBytes.end(), iv.begin());
    // The plain text is padded with zero bytes up to a whole block. They are stripped here, which
    // works because the description has no zero byte at its end.
    std::string plain = Rijndael256(key).DecryptCbc(*cipher, iv);
    while (!plain.empty() && plain.back() == '\0') plain.pop_back();
    return plain;
  }
  std::string dir;
  AdController ads;  // only its fields: the feed's settings and results live there
  CustomBannerFeed feed;
};

TEST_F(CustomBannerFeedUrl, CarriesTheEncryptedDescriptionAndIsBuiltOnce) {
  std::string url = feed.GetFeedURL();
  const std::string head = "http://127.0.0.1:9/adb?d=", tail = "&p=u&size=320x50&type=1";
  ASSERT_EQ(url.compare(0, head.size(), head), 0) << url;
  ASSERT_EQ(url.compare(url.size() - tail.size(), tail.size(), tail), 0) << url;
  std::string escaped = url.substr(head.size(), url.size() - head.size() - tail.size());
  // A raw "+" in a query is commonly read as a space, which would corrupt the cipher text on the
  // server.
  EXPECT_EQ(escaped.find_first_of("+/="), std::string::npos) << "Base64 marks are escaped: " << escaped;
  std::string id = SystemInfo::DeviceUniqueIdentifier();
  EXPECT_EQ(Decrypt(escaped), "1001|junction keeper|10.0.2.15|" + SystemInfo::DeviceModel() + "|" + id);
  // The template now holds the finished address, and asking again changes nothing.
  EXPECT_EQ(ads._feedBaseURL, url);
  // The new id has no effect because the placeholder is gone from the template: the first
  // successful call fixes the address.
  ads._androidBrightfeedId = 2;
  EXPECT_EQ(feed.GetFeedURL(), url);
}

TEST_F(CustomBannerFeedUrl, NoUrlWithoutTheHostLookupOrAWholeKey) {
  feed._hostLookup.addresses = [](const std::string&) { return std::optional<std::vector<Address>>(); };
  EXPECT_EQ(feed.GetFeedURL(), "");
  // A failed lookup leaves the placeholder in the template, so a later call can still build the
  // address.
  EXPECT_NE(ads._feedBaseURL.find("{dataobject}"), std::string::npos);
  feed._hostLookup.hostName = [] { return std::optional<std::string>(); };
  EXPECT_EQ(feed.GetFeedURL(), "");
  // Brings back working lookups. Without this the empty result below could come from the failed
  // host lookup and would say nothing about the key.
  SetUp();
  ads._aesKey = "short";
  EXPECT_EQ(feed.GetFeedURL(), "");
  SetUp();
  // Sixteen Base64 characters hold at most 12 bytes, too few for the IV. The key is whole again
  // after SetUp, so the IV alone is the cause.
  ads._aesIvBase64 = "bm90IDMyIGJ5dGVz";
  EXPECT_EQ(feed.GetFeedURL(), "");
}

TEST_F(CustomBannerFeedUrl, DeviceIdentifierIsMadeOnceAndKept) {
  std::string first = SystemInfo::DeviceUniqueIdentifier();
  // Sixteen bytes written as lower-case hex digits would have this length; the next check pins the
  // alphabet.
  ASSERT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(SystemInfo::DeviceUniqueIdentifier(), first);
  EXPECT_EQ(*FileIO::ReadAllText(dir + SystemInfo::kIdentifierFile), first);
  // A damaged file is replaced by a new identifier.
  ASSERT_TRUE(FileIO::WriteAllText(dir + SystemInfo::kIdentifierFile, "not an id"));
  std::string second = SystemInfo::DeviceUniqueIdentifier();
  EXPECT_EQ(second.size(), 32u);
  // A different value also shows that the file is read again on a later call: an identifier held
  // only in memory would have come back unchanged.
  EXPECT_NE(second, first);
}

}  // namespace
}  // namespace jk
