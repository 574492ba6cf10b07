/*
 * Turns the shop's JSON into a list of priced offers, with a built-in list to fall back on. Load
 * fetches the data and hands it to Parse, whose field readers throw a Problem at the first field
 * that is missing or of the wrong kind; Parse catches it, logs it and returns BuiltIn. An unknown
 * chest kind, currency or price does not throw and only clears that offer's `known`. Parse and
 * BuiltIn both end with Price, the one step that fills in prices.
 */
#include "game/economy/ko_shop_offers.h"

#include <limits>
#include <optional>

#include <fmt/format.h>

#include "core/boot/vexa_log.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"

namespace KO::Scripts::Shop {

namespace {

constexpr std::string_view kTag = "KoShop";
constexpr const char* kShopResource = "shop";  // content/data/shop.json

// Leaves the nested field readers in one step. It does not derive from std::exception, so a
// handler for that type would miss it: call the readers inside a try that catches Problem, as
// Parse does.
struct Problem {
  std::string field;
  std::string reason;
};

// Returns a reference into `object`, which must outlive it. Callers check that the value is an
// object first; otherwise a wrong kind would be reported as a missing field. `where` and `name`
// form the path in the log, such as "offers[2].label".
const nlohmann::json& Field(const nlohmann::json& object, const char* name, const std::string& where) {
  if (!object.contains(name)) throw Problem{where + "." + name, "is missing"};
  return object.at(name);
}

std::string StringField(const nlohmann::json& object, const char* name, const std::string& where) {
  const nlohmann::json& value = Field(object, name, where);
  if (!value.is_string())
    throw Problem{where + "." + name, fmt::format("is a JSON {}, not a string", value.type_name())};
  return value.get<std::string>();
}

// Reads 64 bits before the range check, so a number too large for 32 bits is refused and not cut
// down: 4294967299 would otherwise become 3. A value written as 3.0 is a float in JSON and is
// refused too.
std::int32_t IntField(const nlohmann::json& object, const char* name, const std::string& where) {
  const nlohmann::json& value = Field(object, name, where);
  if (!value.is_number_integer())
    throw Problem{where + "." + name, fmt::format("is a JSON {}, not an integer", value.type_name())};
  const auto number = value.get<std::int64_t>();
  if (number < 0 || number > std::numeric_limits<std::int32_t>::max())
    throw Problem{where + "." + name, fmt::format("{} is not a count from 0 to {}", number,
                                                  std::numeric_limits<std::int32_t>::max())};
  return static_cast<std::int32_t>(number);
}

// Each offer gets the balance's price for its button; one without is shown and sells nothing.
void Price(KoShopOffers& shop, const KO::Scripts::KoBalance& balance, std::string_view file) {
  for (std::size_t i = 0; i < shop.offers.size(); ++i) {
    KoShopOffer& offer = shop.offers[i];
    // The button's name is the key, so renaming a button in the shop file needs the same change in
    // the balance's prices.
    const std::optional<std::int32_t> price = balance.Price(offer.button);
    if (!price) {
      VexaLog::LogError(
          kTag, fmt::format("shop offers '{}': offers[{}]: the balance file's prices give no price for "
                            "\"{}\"; the offer is shown and sells nothing",
                            file, i, offer.button));
      // Cleared here but never set to true, so an offer with an unknown chest kind stays unsold
      // even when it has a price.
      offer.known = false;
    }
    // A missing price becomes 0, which any balance of 0 or more would cover. Code that binds
    // offers must therefore go by `known`, not by the price.
    offer.itemPrice = price.value_or(0);
  }
}

}  // namespace

KoShopOffers KoShopOffers::BuiltIn(const KO::Scripts::KoBalance& balance) {
  KoShopOffers shop;
  // The zeros hold the place of the prices until Price runs. The special offer's button, label and
  // days come from the struct's own defaults.
  shop.offers = {
      {"ShopNormalChestButton", "Chest", ChestType::STANDARDX1, SaleType::GOLD, 0, true},
      {"ShopNormalChest3Button", "3 chests", ChestType::STANDARDX3, SaleType::GOLD, 0, true},
      {"ShopGoldChestButton", "Gold chest", ChestType::GOLD, SaleType::CRYSTALS, 0, true},
  };
  Price(shop, balance, "the built-in offers");
  return shop;
}

KoShopOffers KoShopOffers::Load() {
  auto asset = engine::Resources::Load<engine::DataAsset>(kShopResource);
  if (!asset) {
    VexaLog::LogError(kTag,
                      fmt::format("shop offers '{}': the file is missing or is not valid JSON; the built-in "
                                  "offers are used",
                                  (engine::Resources::ContentRoot() / "shop.json").string()));
    return BuiltIn();
  }
  return Parse(asset->Data(), asset->Path());
}

KoShopOffers KoShopOffers::Parse(const nlohmann::json& data, std::string_view file,
                                 const KO::Scripts::KoBalance& balance) {
  // The list is local to this block, so a Problem discards every offer read so far: if the last of
  // ten lacks a label, the result is the three built-in offers, not the nine good ones.
  try {
    if (!data.is_object())
      throw Problem{"the file", fmt::format("is a JSON {}, not an object", data.type_name())};
    KoShopOffers shop;
    const nlohmann::json& offers = Field(data, "offers", "shop");
    if (!offers.is_array())
      throw Problem{"offers", fmt::format("is a JSON {}, not an array", offers.type_name())};
    for (std::size_t i = 0; i < offers.size(); ++i) {
      const std::string where = fmt::format("offers[{}]", i);
      const nlohmann::json& entry = offers[i];
      if (!entry.is_object())
        throw Problem{where, fmt::format("is a JSON {}, not an object", entry.type_name())};
      KoShopOffer offer;
      offer.button = StringField(entry, "button", where);
      offer.label = StringField(entry, "label", where);
      // A file from before the prices moved: the balance's price is the one that counts.
      if (entry.contains("itemPrice"))
        VexaLog::LogError(kTag,
                          fmt::format("shop offers '{}': {}.itemPrice: is not read; the price is the balance "
                                      "file's (prices.\"{}\")",
                                      file, where, offer.button));
      // A chest kind or currency that is absent or not a string still rejects the whole file; only
      // a string with an unknown name is tolerated below.
      const std::string chest = StringField(entry, "chestType", where);
      const std::string sale = StringField(entry, "saleType", where);
      const auto chestType = ParseChestType(chest);
      const auto saleType = ParseSaleType(sale);
      // One offer the game cannot sell does not take the others with it.
      if (!chestType)
        VexaLog::LogError(kTag,
                          fmt::format("shop offers '{}': {}.chestType: \"{}\" is not one of STANDARDX1, "
                                      "STANDARDX3, GOLD; the offer is shown and sells nothing",
                                      file, where, chest));
      else if (!saleType)
        VexaLog::LogError(kTag,
                          fmt::format("shop offers '{}': {}.saleType: \"{}\" is not one of GOLD, CRYSTALS; "
                                      "the offer is shown and sells nothing",
                                      file, where, sale));
      // Both names must be recognised. The fallbacks after this only fill the fields: a chest kind
      // of "SILVER" is stored as STANDARDX1 with `known` false.
      offer.known = chestType && saleType;
      offer.chestType = chestType.value_or(ChestType::STANDARDX1);
      offer.saleType = saleType.value_or(SaleType::GOLD);
      shop.offers.push_back(std::move(offer));
    }
    // Required, although the struct has defaults for it: a file without this object is rejected as
    // a whole.
    const nlohmann::json& special = Field(data, "specialOffer", "shop");
    if (!special.is_object())
      throw Problem{"specialOffer", fmt::format("is a JSON {}, not an object", special.type_name())};
    shop.specialButton = StringField(special, "button", "specialOffer");
    shop.specialLabel = StringField(special, "label", "specialOffer");
    shop.specialFirstStartDays = IntField(special, "specialFirstStartDays", "specialOffer");
    // Comes after the last read that can throw, so a rejected file logs no price errors for offers
    // that are then dropped.
    Price(shop, balance, file);
    return shop;
  } catch (const Problem& problem) {
    VexaLog::LogError(kTag, fmt::format("shop offers '{}': {}: {}; the built-in offers are used", file,
                                        problem.field, problem.reason));
    // Hands on the caller's balance, so the fallback is priced by the same one and not by the
    // default argument.
    return BuiltIn(balance);
  }
}

}  // namespace KO::Scripts::Shop
