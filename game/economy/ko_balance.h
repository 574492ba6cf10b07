#pragma once
// The values a designer tunes to balance the game, read from content/data/balance.json: what a
// strike does at each combo length, the gems a continue costs, what chests hold and what the
// shop's offers cost. The file and its fields are described in docs/balance.md.
//
//   {"combo": [{"from": 1, "speed": "base", "force": 100, "torque": 20, "alert": false,
//               "bonusSeconds": 0, "trail": "thin", "haptic": "none"}, ...],
//    "continueGems": 3,
//    "chests": {"normalGems": [5, 14], "goldChestShownGold": [1000, 9999]},
//    "prices": {"ShopNormalChestButton": 150, ...}}
//
// A file that is missing, not JSON, or has a field that is missing, of the wrong kind, unknown or
// out of its range is refused as a whole: one error line names the file, the field and the reason,
// and the game plays on with the shipped values (Shipped()), never with half a file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/application/haptics.h"

namespace KO::Scripts {

// What a strike does to the hero's trail effect.
enum class KoComboTrail {
  Keep,   // leaves whatever an earlier strike set
  Thin,   // emission 10 per second, simulation speed 1
  Thick,  // emission 20 per second, simulation speed 2
};

// One row of the combo table: what a strike does from combo length `from` on, up to the next
// row's `from`. Row i also plays the hero's combo effect i.
struct KoComboStep {
  int from = 1;
  std::optional<float> speed;  // units per second; none is the hero's base speed (playerSpeed)
  float force = 100.f;         // the struck enemy's pieces: DestroyEnemyForce's force and torque
  float torque = 20.f;
  bool alert = false;        // true: "Combo X" and the combo length less one; false: no text
  float bonusSeconds = 0.f;  // added to the level's countdown
  KoComboTrail trail = KoComboTrail::Keep;
  std::optional<engine::HapticImpact> haptic;  // none: no haptic request

  bool operator==(const KoComboStep&) const = default;
};

// A uniform draw from `min` to `max`, both included.
struct KoRoll {
  std::int32_t min = 0;
  std::int32_t max = 0;
  bool operator==(const KoRoll&) const = default;
};

// A field of the file and what is wrong with it ("combo[2].speed", "0 is outside 1 to 500").
struct KoBalanceProblem {
  std::string field;
  std::string reason;
};

struct KoBalance {
  // Every row of the combo table; the first starts at 1, each later one further on. At most
  // kMaxComboSteps rows: the hero's rig has that many combo effects.
  std::vector<KoComboStep> combo;
  std::int32_t continueGems = 3;                            // a continue after a loss, paid in gems
  KoRoll normalChestGems{5, 14};                            // what a normal chest pays
  KoRoll goldChestShownGold{1000, 9999};                    // the gold a gold chest's show lists (not paid)
  std::map<std::string, std::int32_t, std::less<>> prices;  // shop offer button -> price

  static constexpr std::size_t kMaxComboSteps = 7;

  // The row of a combo of length n (n >= 1): the last row whose `from` is at most n.
  std::size_t ComboStepIndex(int n) const;
  const KoComboStep& ComboStep(int n) const { return combo[ComboStepIndex(n)]; }
  // The price of the shop offer on the button named `button`, when the file gives one.
  std::optional<std::int32_t> Price(std::string_view button) const;

  bool operator==(const KoBalance&) const = default;

  // The values the game ships with (content/data/balance.json holds exactly these).
  static KoBalance Shipped();
  // The balance in `data`; throws KoBalanceProblem for the first thing wrong.
  static KoBalance Parse(const nlohmann::json& data);
  // balance.json of `contentRoot`, or the problem that refuses it (field "the file" when it is
  // missing or not JSON).
  static struct KoBalanceFile ReadFile(const std::filesystem::path& contentRoot);

  // The balance of the current content folder, read once per folder and file version; the shipped
  // values after one error line when the file is refused. The reference holds until a later call
  // finds another folder or a changed file.
  static const KoBalance& InUse();
};

struct KoBalanceFile {
  std::filesystem::path file;
  std::optional<KoBalance> balance;  // none: refused for `problem`
  KoBalanceProblem problem;
};

// What is wrong between the balance's prices and the offers of shop.json under `contentRoot`: an
// offer without a price (it would sell nothing) or a price of no offer (a misspelt button name).
// Nothing when shop.json does not read (the shop reports that itself).
std::vector<KoBalanceProblem> PricesAgainstShop(const KoBalance& balance,
                                                const std::filesystem::path& contentRoot);

// `vorrin-dash --check-levels`'s check of balance.json under `contentRoot`, and of its prices
// against the shop's offers: one line on standard error per problem (file, field, reason), one on
// standard output for a good file. Returns the exit code: 1 when anything is wrong, else 0.
int CheckBalanceFile(const std::filesystem::path& contentRoot);

}  // namespace KO::Scripts
