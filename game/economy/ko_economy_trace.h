#pragma once
// One trace record of kind "economy" for every purchase, refused purchase, chest opened and item
// granted, so a run can be checked against what the player paid and got:
//   {"kind":"economy","what":"buy gold chest","price":30,"currency":"gems","balance":12}
// `balance` is the player's balance of `currency` after the change ("gold", "gems", "ChestNormal",
// "ChestGold", "heroes", "weapons"); `extra` adds fields (the amount granted, the item key, why a
// purchase was refused). Nothing is written without an open trace.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace KO::Scripts {

void TraceEconomy(std::string_view what, int price, std::string_view currency, int balance,
                  nlohmann::json extra = nlohmann::json::object());

}  // namespace KO::Scripts
