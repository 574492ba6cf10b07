#pragma once
// One trace record of kind "economy" for every purchase, refused purchase, chest opened and item
// granted, so a run can be checked against what the player paid and got:
//   {"kind":"economy","what":"buy gold chest","price":30,"currency":"gems","balance":12}
// `balance` is the player's balance of `currency` after the change ("gold", "gems", "ChestNormal",
// "ChestGold", "heroes", "weapons"); `extra` adds fields (the amount granted, the item key, why a
// purchase was refused). `state` is the whole economy after the change, so a run can be checked
// against the save file as one set of values (tools/crash-loop does):
//   "state":{"chestGold":0,"chestNormal":1,"gems":12,"gold":40,"heroes":1,"weapons":1}
// An operation that writes the save store traces its record before its writes are committed
// (inside its transaction), so a kill leaves the file at the record's state or at the one before.
// The manager traces the state it loaded as {"kind":"inventory","state":{...}} when it starts.
// Nothing is written without an open trace.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace KO::Scripts {

// The economy's values now (null when there is no inventory manager): gold, gems, both chest
// counts, the numbers of owned heroes and weapons.
nlohmann::json EconomyState();

void TraceEconomy(std::string_view what, int price, std::string_view currency, int balance,
                  nlohmann::json extra = nlohmann::json::object());

}  // namespace KO::Scripts
