/*
 * Builds an economy record from the caller's extra fields and sets the fixed fields afterwards, so
 * an extra field of the same name is replaced.
 */
#include "game/economy/ko_economy_trace.h"

#include "engine/core/trace.h"

namespace KO::Scripts {

void TraceEconomy(std::string_view what, int price, std::string_view currency, int balance, nlohmann::json extra) {
  if (!engine::Trace::Enabled()) return;
  nlohmann::json fields = std::move(extra);
  fields["what"] = what;
  fields["price"] = price;
  fields["currency"] = currency;
  fields["balance"] = balance;
  engine::Trace::Write("economy", std::move(fields));
}

}  // namespace KO::Scripts
