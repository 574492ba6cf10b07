/*
 * Turns the content folder's balance file into a checked KoBalance and hands it to the game. Parse
 * walks the JSON from the top; its helpers return a value that passed its check or throw a
 * KoBalanceProblem through Fail, and ReadFile turns that throw into a result with either a balance
 * or a problem. InUse keeps the last result until the file's path, write time or size changes, and
 * falls back on the built-in values when the file does not read. CheckBalanceFile goes around that
 * fallback and also compares the prices with the offers in shop.json.
 */
#include "game/economy/ko_balance.h"

#include <array>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "core/boot/vexa_log.h"
#include "engine/platform/application/whole_file.h"
#include "engine/resources/resources.h"

namespace KO::Scripts {

namespace {

constexpr std::string_view kTag = "KoBalance";
constexpr const char* kFileName = "balance.json";

// The ranges a value may take. Wide enough for any tuning a designer means, narrow enough that a
// slip of a digit (a speed of 2000, a price below zero) is caught.
constexpr double kMaxSpeed = 500.;  // units per second; the boost is 100
// Bounds the torque of a combo row as well as its force.
constexpr double kMaxForce = 10000.;
constexpr double kMaxBonusSeconds = 30.;  // a full countdown bar
constexpr std::int64_t kMaxComboFrom = 1000;
// Bounds the continue's price and both ends of the normal chest's roll. Like the other
// whole-number limits it must fit in 32 bits, because Integer narrows its result.
constexpr std::int64_t kMaxGems = 100000;
constexpr std::int64_t kMaxGold = 1000000;

using Json = nlohmann::json;

// Throwing lets the helpers return plain values, and the first problem ends the parse. ReadFile
// catches it; code that calls Parse directly has to catch it too. Being noreturn, it can also end
// a function such as Choice that has nothing left to return.
[[noreturn]] void Fail(std::string field, std::string reason) {
  throw KoBalanceProblem{std::move(field), std::move(reason)};
}

// Gives the first half of a reason, to which the callers add what they wanted: a speed of true
// becomes "is a JSON boolean, not a number".
std::string Kind(const Json& value) {
  return fmt::format("is a JSON {}", value.type_name());
}

// Every key of `object` must be one of `known`: a misspelt field is an error, not a silent default.
void OnlyKnownKeys(const Json& object, std::initializer_list<std::string_view> known,
                   const std::string& where) {
  for (const auto& [key, value] : object.items()) {
    bool found = false;
    for (std::string_view name : known) found |= key == name;
    // An empty where means the top level, so a stray key there is reported bare, while a stray
    // "sped" in the second combo row is reported as "combo[1].sped".
    if (!found) Fail(where.empty() ? key : where + "." + key, "is not a field of the balance file");
  }
}

// The result refers into object and lives no longer than it does. A field that is present but null
// passes here and is turned down by the caller's type check.
const Json& Field(const Json& object, const char* name, const std::string& where) {
  const std::string field = where.empty() ? name : where + "." + name;
  if (!object.contains(name)) Fail(field, "is missing");
  return object.at(name);
}

const Json& ObjectField(const Json& object, const char* name, const std::string& where) {
  const Json& value = Field(object, name, where);
  if (!value.is_object()) Fail(where.empty() ? name : where + "." + name, Kind(value) + ", not an object");
  return value;
}

double Number(const Json& value, const std::string& field, double min, double max) {
  if (!value.is_number()) Fail(field, Kind(value) + ", not a number");
  const double number = value.get<double>();
  // Both ends are allowed. The test is negated so that a NaN, for which both comparisons are
  // false, would fail it too.
  if (!(number >= min && number <= max)) Fail(field, fmt::format("{} is outside {} to {}", number, min, max));
  return number;
}

std::int32_t Integer(const Json& value, const std::string& field, std::int64_t min, std::int64_t max) {
  // A number written with a fraction part, even 3.0, is stored as floating point and is refused
  // here.
  if (!value.is_number_integer()) Fail(field, Kind(value) + ", not a whole number");
  // An unsigned value above the signed range reads as negative through get<int64_t>.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
    Fail(field, fmt::format("{} is outside {} to {}", value.get<std::uint64_t>(), min, max));
  const auto number = value.get<std::int64_t>();
  if (number < min || number > max) Fail(field, fmt::format("{} is outside {} to {}", number, min, max));
  // Loses nothing: the range check has passed, and the largest limit a caller gives is 1000000.
  return static_cast<std::int32_t>(number);
}

template <class T, std::size_t N>
T Choice(const Json& value, const std::string& field,
         const std::array<std::pair<const char*, T>, N>& choices) {
  // Collected up front because both failures below list the accepted names, for example "keep,
  // thin, thick".
  std::string names;
  for (const auto& [name, choice] : choices) names += (names.empty() ? "" : ", ") + std::string(name);
  if (!value.is_string()) Fail(field, Kind(value) + ", not one of " + names);
  for (const auto& [name, choice] : choices)
    if (value.get<std::string>() == name) return choice;
  Fail(field, fmt::format("\"{}\" is not one of {}", value.get<std::string>(), names));
}

// Equal ends are accepted: [5, 5] passes, while [14, 5] fails as a whole after each number has
// passed on its own.
KoRoll Roll(const Json& value, const std::string& field, std::int64_t max) {
  if (!value.is_array() || value.size() != 2) Fail(field, "is not a pair [least, most]");
  KoRoll roll{Integer(value[0], field + "[0]", 0, max), Integer(value[1], field + "[1]", 0, max)};
  if (roll.min > roll.max)
    Fail(field, fmt::format("the least, {}, is above the most, {}", roll.min, roll.max));
  return roll;
}

KoComboStep ParseStep(const Json& row, const std::string& where) {
  if (!row.is_object()) Fail(where, Kind(row) + ", not an object");
  // Runs before the fields are fetched, so a misspelt key is reported under its own spelling and
  // not as a missing field. All eight fields are required in each row.
  OnlyKnownKeys(row, {"from", "speed", "force", "torque", "alert", "bonusSeconds", "trail", "haptic"}, where);
  KoComboStep step;
  step.from = Integer(Field(row, "from", where), where + ".from", 1, kMaxComboFrom);
  // Either the word "base", which leaves the optional speed empty, or a number from 1 to 500. Zero
  // is refused, so it cannot stand in for "base".
  const Json& speed = Field(row, "speed", where);
  if (speed.is_string() && speed.get<std::string>() == "base")
    step.speed.reset();
  else if (speed.is_string())
    Fail(where + ".speed", fmt::format("\"{}\" is neither \"base\" nor a number", speed.get<std::string>()));
  else
    step.speed = static_cast<float>(Number(speed, where + ".speed", 1., kMaxSpeed));
  step.force = static_cast<float>(Number(Field(row, "force", where), where + ".force", 0., kMaxForce));
  step.torque = static_cast<float>(Number(Field(row, "torque", where), where + ".torque", 0., kMaxForce));
  const Json& alert = Field(row, "alert", where);
  if (!alert.is_boolean()) Fail(where + ".alert", Kind(alert) + ", not true or false");
  step.alert = alert.get<bool>();
  step.bonusSeconds = static_cast<float>(
      Number(Field(row, "bonusSeconds", where), where + ".bonusSeconds", 0., kMaxBonusSeconds));
  step.trail = Choice(
      Field(row, "trail", where), where + ".trail",
      std::array<std::pair<const char*, KoComboTrail>, 3>{
          {{"keep", KoComboTrail::Keep}, {"thin", KoComboTrail::Thin}, {"thick", KoComboTrail::Thick}}});
  using engine::HapticImpact;
  using Haptic = std::optional<HapticImpact>;
  // The choice type is itself optional, so "none" is a valid answer that yields no haptic; an
  // unknown word still fails.
  step.haptic = Choice(Field(row, "haptic", where), where + ".haptic",
                       std::array<std::pair<const char*, Haptic>, 4>{{{"none", std::nullopt},
                                                                      {"light", HapticImpact::Light},
                                                                      {"medium", HapticImpact::Medium},
                                                                      {"heavy", HapticImpact::Heavy}}});
  return step;
}

std::vector<KoComboStep> ParseCombo(const Json& data) {
  const Json& rows = Field(data, "combo", "");
  if (!rows.is_array()) Fail("combo", Kind(rows) + ", not a list of rows");
  if (rows.empty() || rows.size() > KoBalance::kMaxComboSteps)
    Fail("combo", fmt::format("has {} rows, not 1 to {} (one per combo effect of the hero)", rows.size(),
                              KoBalance::kMaxComboSteps));
  std::vector<KoComboStep> combo;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string where = fmt::format("combo[{}]", i);
    KoComboStep step = ParseStep(rows[i], where);
    // These two checks give ComboStepIndex the order it relies on: the first row starts at 1 and
    // each later one strictly higher. Starts of 1, 3, 3 fail at combo[2].from.
    if (i == 0 && step.from != 1)
      Fail(where + ".from", fmt::format("is {}; the first row starts at a combo of 1", step.from));
    if (i > 0 && step.from <= combo.back().from)
      Fail(where + ".from", fmt::format("is {}, not past the row before's {}", step.from, combo.back().from));
    combo.push_back(step);
  }
  return combo;
}

// The last read and the file stamp it belongs to. An empty balance beside a matching stamp means
// that the read failed, which is remembered as well.
struct CachedBalance {
  std::string file;
  std::filesystem::file_time_type written{};
  std::uintmax_t bytes = 0;
  std::optional<KoBalance> balance;
};

}  // namespace

// Finds the last row that starts at or below n, and needs at least one row, in rising order. With
// the shipped starts 1, 3, 4, 5, 6, 7, 8, a combo of 2 gives index 0, 3 gives 1, and 20 stays on
// the last row, 6. An n below 1 also gives 0.
std::size_t KoBalance::ComboStepIndex(int n) const {
  std::size_t index = 0;
  while (index + 1 < combo.size() && combo[index + 1].from <= n) ++index;
  return index;
}

// An empty result means the button has no price; a price of 0 is a valid one and is returned as
// such.
std::optional<std::int32_t> KoBalance::Price(std::string_view button) const {
  const auto it = prices.find(button);
  if (it == prices.end()) return std::nullopt;
  return it->second;
}

KoBalance KoBalance::Shipped() {
  using engine::HapticImpact;
  using Trail = KoComboTrail;
  KoBalance balance;
  // These rows do not pass through ParseCombo, so an edit has to keep the first start at 1 and the
  // starts rising.
  balance.combo = {
      {1, std::nullopt, 100.f, 20.f, false, 0.f, Trail::Thin, std::nullopt},
      {3, 22.f, 100.f, 20.f, true, 0.2f, Trail::Keep, HapticImpact::Light},
      {4, 24.f, 150.f, 20.f, true, 0.4f, Trail::Keep, HapticImpact::Light},
      {5, 26.f, 180.f, 20.f, true, 0.5f, Trail::Keep, HapticImpact::Medium},
      {6, 28.f, 200.f, 20.f, true, 0.7f, Trail::Keep, HapticImpact::Medium},
      {7, 30.f, 220.f, 20.f, true, 0.8f, Trail::Thick, HapticImpact::Medium},
      {8, 32.f, 240.f, 20.f, true, 1.0f, Trail::Keep, HapticImpact::Heavy},
  };
  balance.continueGems = 3;
  balance.normalChestGems = {5, 14};
  balance.goldChestShownGold = {1000, 9999};
  balance.prices = {
      {"ShopNormalChestButton", 150}, {"ShopNormalChest3Button", 400}, {"ShopGoldChestButton", 30}};
  return balance;
}

KoBalance KoBalance::Parse(const Json& data) {
  if (!data.is_object()) Fail("the file", Kind(data) + ", not an object");
  OnlyKnownKeys(data, {"combo", "continueGems", "chests", "prices"}, "");
  KoBalance balance;
  balance.combo = ParseCombo(data);
  balance.continueGems = Integer(Field(data, "continueGems", ""), "continueGems", 0, kMaxGems);
  const Json& chests = ObjectField(data, "chests", "");
  OnlyKnownKeys(chests, {"normalGems", "goldChestShownGold"}, "chests");
  balance.normalChestGems = Roll(Field(chests, "normalGems", "chests"), "chests.normalGems", kMaxGems);
  balance.goldChestShownGold =
      Roll(Field(chests, "goldChestShownGold", "chests"), "chests.goldChestShownGold", kMaxGold);
  // The loop runs over a reference into data, not over a copy. Button names are not compared with
  // the shop here; PricesAgainstShop does that.
  for (const auto& [button, price] : ObjectField(data, "prices", "").items()) {
    if (button.empty()) Fail("prices", "names an offer button \"\"");
    balance.prices[button] = Integer(price, "prices." + button, 0, kMaxGold);
  }
  return balance;
}

KoBalanceFile KoBalance::ReadFile(const std::filesystem::path& contentRoot) {
  KoBalanceFile result;
  // Set before anything can fail, so that callers can name the file in their messages.
  result.file = contentRoot / kFileName;
  engine::WholeFile text = engine::ReadWholeFile(result.file);
  if (!text.bytes) {
    result.problem = {"the file", text.error};
    return result;
  }
  // The last argument turns parse exceptions off; bad text comes back as a discarded value
  // instead.
  const Json data = Json::parse(*text.bytes, nullptr, false);
  if (data.is_discarded()) {
    result.problem = {"the file", "is not valid JSON"};
    return result;
  }
  try {
    result.balance = Parse(data);
  } catch (const KoBalanceProblem& problem) {
    result.problem = problem;
  }
  return result;
}

// Looks at the file's stamp on each call, so an edit takes effect while the game runs. The
// reference may point into the cache, which a later call overwrites once the file has changed:
// read what is needed from it and do not hold on to it.
const KoBalance& KoBalance::InUse() {
  static CachedBalance cache;
  static const KoBalance shipped = Shipped();
  const std::filesystem::path file = engine::Resources::ContentRoot() / kFileName;
  std::error_code ec;
  // The error_code forms do not throw. A missing file gives the same time and a size of 0 each
  // time, so it counts as unchanged until it appears.
  const auto written = std::filesystem::last_write_time(file, ec);
  const std::uintmax_t bytes = ec ? 0 : std::filesystem::file_size(file, ec);
  if (cache.file != file.string() || cache.written != written || cache.bytes != bytes) {
    // The stamp is stored before the read and whatever its outcome, so a broken file is read and
    // logged once per change, not on every call.
    cache = {file.string(), written, bytes, std::nullopt};
    KoBalanceFile read = ReadFile(engine::Resources::ContentRoot());
    if (read.balance)
      cache.balance = std::move(read.balance);
    else
      VexaLog::LogError(kTag, fmt::format("balance file '{}': {}: {}; the shipped values are used",
                                          read.file.string(), read.problem.field, read.problem.reason));
  }
  return cache.balance ? *cache.balance : shipped;
}

std::vector<KoBalanceProblem> PricesAgainstShop(const KoBalance& balance,
                                                const std::filesystem::path& contentRoot) {
  // The shop's own checks are the shop's (it reports them as it loads); here only which buttons
  // its offers have, from a file that reads.
  const engine::WholeFile text = engine::ReadWholeFile(contentRoot / "shop.json");
  // A file that cannot be read gives null and bad text a discarded value; neither is an object, so
  // the next test covers both and reports nothing.
  const Json shop = text.bytes ? Json::parse(*text.bytes, nullptr, false) : Json();
  if (!shop.is_object() || !shop.contains("offers") || !shop["offers"].is_array()) return {};
  std::vector<KoBalanceProblem> problems;
  std::set<std::string, std::less<>> offered;
  for (std::size_t i = 0; i < shop["offers"].size(); ++i) {
    const Json& offer = shop["offers"][i];
    if (!offer.is_object() || !offer.contains("button") || !offer["button"].is_string()) continue;
    const std::string button = offer["button"].get<std::string>();
    // Noted whether or not it has a price, since the second loop needs the full set of offers to
    // find prices that belong to none.
    offered.insert(button);
    if (!balance.Price(button))
      problems.push_back(
          {"prices", fmt::format("gives no price for \"{}\" (shop.json's offers[{}])", button, i)});
  }
  for (const auto& [button, price] : balance.prices)
    if (!offered.contains(button)) problems.push_back({"prices." + button, "names no offer of shop.json"});
  return problems;
}

// Returns 0 for a good file and 1 otherwise, in the manner of a process exit code. It calls
// ReadFile and not InUse, whose shipped values would hide a bad file. A file that fails to parse
// yields one problem; mismatches with the shop are all listed.
int CheckBalanceFile(const std::filesystem::path& contentRoot) {
  const KoBalanceFile read = KoBalance::ReadFile(contentRoot);
  std::vector<KoBalanceProblem> problems;
  if (read.balance)
    problems = PricesAgainstShop(*read.balance, contentRoot);
  else
    problems.push_back(read.problem);
  for (const KoBalanceProblem& problem : problems)
    std::fprintf(stderr, "balance file '%s': %s: %s\n", read.file.string().c_str(), problem.field.c_str(),
                 problem.reason.c_str());
  if (!problems.empty()) return 1;
  std::printf("%s: good\n", read.file.string().c_str());
  return 0;
}

}  // namespace KO::Scripts
