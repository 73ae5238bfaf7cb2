/*
 * Turns the skin JSON into a map keyed by skin type and answers lookups in it. LoadFile parses the
 * text and passes the document to FromJson, which has ReadEntry check and convert one entry at a
 * time. A failed load leaves the table empty, so Find then gives null and its callers have to test
 * for that.
 */
#include "progress/ShopItemAsset.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/core/DataFields.h"
#include "platform/render/Texture.h"

namespace jk {

namespace {

using Json = nlohmann::json;
using Kind = DataField::Kind;

const std::vector<DataField> kEntryFields = {{"Title", Kind::String, false},
                                             {"Sprite", Kind::String, false},
                                             {"Price", Kind::Integer, true, {}, 0},
                                             {"GameObjectTemplate", Kind::String, false},
                                             {"GameObjectPosition", Kind::Vector, false, {}, -1e300, 3},
                                             // Any colour text: one the car cannot read gives it the
                                             // plain smoke, not an empty shop.
                                             {"Color1", Kind::String, false},
                                             {"Color2", Kind::String, false}};

bool ReadEntry(const Json& entry, float svgScale, ShopItemData* d, std::string* why) {
  if (!entry.is_object()) {
    *why = "expected a record, got " + DescribeJson(entry);
    return false;
  }
  // The checks run before any value is taken, because the reads below lean on them: Price is read
  // without a lookup test, and the position takes three elements by number. The first field with a
  // message ends the entry.
  for (const DataField& f : kEntryFields)
    if (*why = CheckDataField(f, entry, ""); !why->empty()) return false;
  auto text = [&entry](const char* name) {
    auto it = entry.find(name);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  d->Title = text("Title");
  d->Price = entry["Price"].get<int32_t>();
  d->GameObjectTemplate = text("GameObjectTemplate");
  if (auto it = entry.find("GameObjectPosition"); it != entry.end() && it->is_array())
    d->GameObjectPosition = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  d->Color1 = text("Color1");
  d->Color2 = text("Color2");
  // Without a picture path the Sprite pointer stays null and the entry still counts as good.
  if (std::string path = text("Sprite"); !path.empty()) d->Sprite = AssetLibrary::Instance().GetSprite(path, svgScale, 1);
  return true;
}

}  // namespace

ShopItemAsset& ShopItemAsset::Instance() {
  static ShopItemAsset asset;
  return asset;
}

const ShopItemData* ShopItemAsset::Find(UIShop::ShopItemType t) const {
  // The result points into the map itself, so it must not be kept across another load, which
  // clears the entries.
  auto it = ShopItemDictionary.find(t);
  return it == ShopItemDictionary.end() ? nullptr : &it->second;
}

std::optional<UIShop::ShopItemType> ShopItemAsset::LastContiguous() const {
  std::optional<UIShop::ShopItemType> last;
  // Stops at the first gap: with ShopItem1, ShopItem2 and ShopItem4 in the table the count fails
  // at i = 2 and the result is ShopItem2. Without ShopItem1 the loop body never runs and nothing
  // is returned.
  for (int i = 0; i < UIShop::kShopItemTypeCount && ShopItemDictionary.count(static_cast<UIShop::ShopItemType>(i)); ++i)
    last = static_cast<UIShop::ShopItemType>(i);
  return last;
}

bool ShopItemAsset::FromJson(const Json& doc, const std::string& fileName, float svgScale, ShopItemAsset* out,
                             std::string* error) {
  out->ShopItemDictionary.clear();
  auto fail = [&](const std::string& what) {
    out->ShopItemDictionary.clear();
    if (error) *error = fileName + ": " + what;
    return false;
  };
  if (!doc.is_object()) return fail("expected a record with ShopItemDictionary");
  auto dict = doc.find("ShopItemDictionary");
  if (dict == doc.end() || !dict->is_object()) return fail("ShopItemDictionary: missing or not a record");
  // Entries gather in a local map, so a bad one halfway through cannot leave a partly filled table
  // behind.
  std::map<UIShop::ShopItemType, ShopItemData> read;
  for (auto& [key, entry] : dict->items()) {
    auto type = UIShop::TypeByName(key);
    if (!type) return fail("ShopItemDictionary." + key + ": not a skin name (ShopItem1 to ShopItem50)");
    ShopItemData d;
    std::string why;
    if (!ReadEntry(entry, svgScale, &d, &why)) return fail("ShopItemDictionary." + key + "." + why);
    read[*type] = d;
  }
  out->ShopItemDictionary = std::move(read);
  return true;
}

bool ShopItemAsset::LoadFile(const std::string& path, float svgScale, ShopItemAsset* out, std::string* error) {
  std::string name = std::filesystem::path(path).filename().string();
  std::ifstream in(path);
  // The false turns parse exceptions off, so broken text comes back as a discarded value. A file
  // that did not open skips the parse and is caught by the stream test.
  Json doc = in ? Json::parse(in, nullptr, false) : Json();
  if (!in || doc.is_discarded()) {
    out->ShopItemDictionary.clear();
    if (error) *error = in ? name + ": not valid JSON" : path + ": cannot be read";
    return false;
  }
  return FromJson(doc, name, svgScale, out, error);
}

}  // namespace jk
