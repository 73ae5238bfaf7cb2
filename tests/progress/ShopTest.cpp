// The skin shop as the game builds it, over the shipped skin table: what each page says,
// buying and equipping, the refusal, the analytics of a purchase and the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progress/ShopItem.h"
#include "progress/ShopItemAsset.h"
#include "progress/UIShop.h"
#include "support/TraceFile.h"
#include "ui/ScreenFixture.h"
#include "ui/UIInfo.h"
#include "ui/UIViewCoin.h"
#include "ui/animation/UIScrollRectSnapScroll.h"

namespace jk {
namespace {

using Type = UIShop::ShopItemType;

// Each test starts on an opened shop backed by the shipped skin table, with a trace file recording
// what the game logs. Tests act through InteractItem or a page's button, then compare three places
// that must agree: the save data, the labels on the pages and the events read back from the trace.
class ShopTest : public testing::ScreenFixture {
 protected:
  void SetUp() override {
    std::string error;
    // The table is filled before the base SetUp runs, so the prices and titles are already there
    // when the screens come up.
    ASSERT_TRUE(ShopItemAsset::LoadFile(std::string(JK_SOURCE_ASSETS) + "/data/shop_item_asset.json", 1,
                                        &ShopItemAsset::Instance(), &error))
        << error;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Naming the file after the running test keeps one test's events out of the counts another
    // test makes.
    tracePath = ::testing::TempDir() + "jk-shop-" + info->name() + ".jsonl";
    ASSERT_TRUE(Trace::Open(tracePath));
    ScreenFixture::SetUp();
    ui()._uiShop = UIShop::Instance();  // the real screen instead of the fixture's stand-in
    Reach(UI::Shop);
    StepFrames(30);
  }
  void TearDown() override {
    Trace::Close();
    ScreenFixture::TearDown();
  }

  UIShop& shop() { return *UIShop::Instance(); }
  // Rows count from 0 while the object names count from 1, so row(1) is "Shop Item (2)" and sells
  // ShopItem2.
  ShopItem& row(int i) { return *shop().ShopItemArray().at(i); }
  std::string Info(int i) { return row(i)._itemInfoText->GetText(); }
  // The price text sits in a parent object that is switched on and off as a whole, so the parent's
  // own active flag is what tells whether a price is offered.
  bool PriceShown(int i) { return row(i)._priceText->transform().Parent()->gameObject().ActiveSelf(); }
  // The result of Find is dereferenced unchecked, so ask only for skins the loaded table holds.
  int Price(Type t) { return ShopItemAsset::Instance().Find(t)->Price; }
  // Returns one member of every matching trace line in the order written. A line without that
  // member gives an empty string, so the length still equals the number of events.
  std::vector<std::string> Events(const char* event, const char* member) {
    std::vector<std::string> out;
    for (const auto& e : testing::ReadTraceEvents(tracePath, event)) out.push_back(e.value(member, ""));
    return out;
  }
  std::vector<std::string> PurchaseEvents() {
    std::vector<std::string> out;
    // Keeps only names that begin with "UIShopItem". The "UIShop" event logged for the screen
    // itself is too short to match, so a purchase count is not disturbed by opening the shop.
    for (const std::string& name : Events("analytics", "name"))
      if (name.rfind("UIShopItem", 0) == 0) out.push_back(name);
    return out;
  }

  std::string tracePath;
};

TEST_F(ShopTest, ANewGameShowsTheFirstSkinEquippedAndEveryOtherForSale) {
  ASSERT_EQ(shop().ShopItemArray().size(), 12u);
  EXPECT_EQ(row(1).gameObject().Name(), "Shop Item (2)");
  EXPECT_EQ(row(11).gameObject().Name(), "Shop Item (12)");
  EXPECT_EQ(Info(0), "EQUIPPED");
  EXPECT_FALSE(PriceShown(0));
  for (int i = 1; i < 12; ++i) {
    EXPECT_EQ(Info(i), "TAP TO PURCHASE") << i;
    EXPECT_TRUE(PriceShown(i)) << i;
    // A row's index doubles as the enum value of its skin, which is why the loop counter can be
    // cast to look up the price and title.
    EXPECT_EQ(row(i)._priceText->GetText(), std::to_string(Price(static_cast<Type>(i)))) << i;
    EXPECT_EQ(row(i)._titleText->GetText(), ShopItemAsset::Instance().Find(static_cast<Type>(i))->Title) << i;
  }
  EXPECT_EQ(shop().SnapScroll()->PageCount(), 12);
  auto sent = Events("analytics", "name");
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "UIShop"), 1);
}

TEST_F(ShopTest, BuyingWithExactlyThePriceLeavesNothingAndDoesNotEquip) {
  // The balance equals the price exactly, the lowest amount that must still buy; a check that
  // demanded more than the price would fail here.
  Save::Data().Coin = Price(Type::ShopItem2);
  // The coins were written straight into the save, so the counter has to be brought up to date
  // first. The countdown checked below starts from this amount.
  UIViewCoin::Instance()->UpdateCoinText(0);
  StepFrame();
  // Through the page's own button, as a tap on the card.
  row(1)._itemButton->OnClick().Invoke();
  EXPECT_EQ(Save::Data().Coin, 0);
  EXPECT_TRUE(Save::Data().OwnShopItemArray[1]);
  EXPECT_EQ(Save::Data().CurrentEquippedShopItem, 0);
  EXPECT_EQ(Info(1), "TAP TO EQUIP");
  EXPECT_FALSE(PriceShown(1));
  EXPECT_EQ(Info(0), "EQUIPPED");
  // The counter shown on the shop counts down to the new balance.
  EXPECT_EQ(UIViewCoin::Instance()->ShownAmount(), Price(Type::ShopItem2));
  // 0.3 s is 18 frames, by which time the countdown must have reached zero.
  StepSeconds(0.3);
  EXPECT_EQ(UIViewCoin::Instance()->ShownAmount(), 0);
  EXPECT_EQ(PurchaseEvents(), (std::vector<std::string>{"UIShopItemBought"}));
  EXPECT_EQ(Events("shop", "action"), (std::vector<std::string>{"buy"}));
}

TEST_F(ShopTest, OneCoinShortShowsTheDialogAndChangesNothing) {
  // One coin under the price is the highest balance that must still be refused.
  Save::Data().Coin = Price(Type::ShopItem3) - 1;
  shop().InteractItem(2);
  EXPECT_EQ(ui().ActiveUI(), UI::Info);
  EXPECT_EQ(ui().GetUIInfo()->_titleText->GetText(), "Purchase");
  // Only a fragment of the message is matched, so the rest of its wording may change freely.
  EXPECT_NE(ui().GetUIInfo()->_contentText->GetText().find("not enough"), std::string::npos);
  EXPECT_EQ(Save::Data().Coin, Price(Type::ShopItem3) - 1);
  EXPECT_FALSE(Save::Data().OwnShopItemArray[2]);
  EXPECT_EQ(Info(2), "TAP TO PURCHASE");
  EXPECT_TRUE(PurchaseEvents().empty());
  EXPECT_EQ(Events("shop", "action"), (std::vector<std::string>{"refused"}));
  ui().UIHide();
  EXPECT_EQ(ui().ActiveUI(), UI::Shop);
}

TEST_F(ShopTest, TheThirdSkinOwnedCountsAsMultipleAndEquippingMovesTheMark) {
  // Enough for three purchases in a row, so no refusal mixes into the events.
  Save::Data().Coin = 10000;
  shop().InteractItem(1);
  shop().InteractItem(2);
  shop().InteractItem(3);
  // The first skin is owned from the start. Buying row 1 makes two owned and logs the plain event;
  // rows 2 and 3 make three and four, and both log the multiple one.
  EXPECT_EQ(PurchaseEvents(),
            (std::vector<std::string>{"UIShopItemBought", "UIShopItemMultipleBought", "UIShopItemMultipleBought"}));
  EXPECT_EQ(Save::Data().Coin, 10000 - Price(Type::ShopItem2) - Price(Type::ShopItem3) - Price(Type::ShopItem4));

  // The same call that bought the row now equips it, because the row is already owned.
  shop().InteractItem(2);
  EXPECT_EQ(Save::Data().CurrentEquippedShopItem, 2);
  EXPECT_EQ(Info(2), "EQUIPPED");
  EXPECT_EQ(Info(0), "TAP TO EQUIP");
  EXPECT_EQ(Info(1), "TAP TO EQUIP");
  int coins = Save::Data().Coin;
  shop().InteractItem(2);  // the equipped skin: nothing at all
  // An index far past the twelve rows must be ignored, not reach into the array.
  shop().InteractItem(99);
  EXPECT_EQ(Save::Data().Coin, coins);
  // Six calls were made but only four actions appear: the repeat on the equipped skin and the out
  // of range index log nothing.
  EXPECT_EQ(Events("shop", "action"), (std::vector<std::string>{"buy", "buy", "buy", "equip"}));
}

TEST_F(ShopTest, ClosingReturnsToTheMenuAndTheListToItsFirstPage) {
  UIScrollRectSnapScroll& pager = *shop().SnapScroll();
  pager.NextPage();
  pager.NextPage();
  StepFrames(30);
  // Pages count from 0, so two steps forward from the first page give 2.
  EXPECT_EQ(pager.CurrentPage(), 2);
  PressBack();
  EXPECT_EQ(pager.CurrentPage(), 0);
  // The button back must be disabled along with the jump to page 0, as no page lies before it.
  EXPECT_FALSE(pager._previousPageButton->Interactable());
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Display", "MainMenu"}));
  // Shown again, it opens on the first skin.
  ui().DisplayUIShop();
  StepFrames(30);
  EXPECT_EQ(pager.CurrentPage(), 0);
  EXPECT_EQ(ui().ActiveUI(), UI::Shop);
}

}  // namespace
}  // namespace jk

namespace jk {
namespace {

TEST(ShopItemAssetTest, ABadEntryEmptiesTheTableAndNamesTheMember) {
  struct Case {
    const char* json;
    const char* error;  // empty: the table reads
  };
  // Price is the one member the reader insists on, and 0 is allowed; a title may be absent and a
  // colour such as "red" does not stop the read. Names must match exactly, so a leading zero is
  // refused as firmly as a number past the last skin.
  const Case cases[] = {
      {R"({"ShopItemDictionary": {"ShopItem1": {"Price": 0, "Color1": "FFFFFF", "Color2": "red"}}})", ""},
      {R"({"ShopItemDictionary": {"ShopItem51": {"Price": 0}}})", "ShopItemDictionary.ShopItem51: not a skin name"},
      {R"({"ShopItemDictionary": {"ShopItem01": {"Price": 0}}})", "ShopItemDictionary.ShopItem01: not a skin name"},
      {R"({"ShopItemDictionary": {"ShopItem2": {"Price": -5}}})", "ShopItemDictionary.ShopItem2.Price: must be at least 0"},
      {R"({"ShopItemDictionary": {"ShopItem2": {"Title": "x"}}})", "ShopItemDictionary.ShopItem2.Price: missing"},
      {R"({"Skins": {}})", "ShopItemDictionary: missing or not a record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    ShopItemAsset table;
    std::string error;
    bool read = ShopItemAsset::FromJson(nlohmann::json::parse(c.json), "shop.json", 1, &table, &error);
    EXPECT_EQ(read, std::string(c.error).empty());
    if (!read) {
      // The message is compared as a prefix: file name, path of the member, then the reason, with
      // room for more text after it.
      EXPECT_EQ(error.rfind(std::string("shop.json: ") + c.error, 0), 0u) << error;
      EXPECT_TRUE(table.ShopItemDictionary.empty());
    }
  }
}

TEST(ShopItemAssetTest, TheShopEndsWhereTheRunOfSkinsFromTheFirstBreaks) {
  ShopItemAsset table;
  EXPECT_FALSE(table.LastContiguous());
  // ShopItem3 is left out on purpose. The run from the first skin is 1, 2, so ShopItem4 beyond the
  // gap must not move the end of the shop.
  for (auto t : {UIShop::ShopItemType::ShopItem1, UIShop::ShopItemType::ShopItem2, UIShop::ShopItemType::ShopItem4})
    table.ShopItemDictionary[t] = {};
  EXPECT_EQ(table.LastContiguous(), UIShop::ShopItemType::ShopItem2);
  EXPECT_EQ(UIShop::TypeByName("ShopItem50"), UIShop::ShopItemType::ShopItem50);
  EXPECT_EQ(UIShop::Name(UIShop::ShopItemType::ShopItem12), "ShopItem12");
  // Numbering starts at 1, so 0 names no skin, and neither does the bare prefix without a number.
  EXPECT_FALSE(UIShop::TypeByName("ShopItem0"));
  EXPECT_FALSE(UIShop::TypeByName("ShopItem"));
}

}  // namespace
}  // namespace jk
