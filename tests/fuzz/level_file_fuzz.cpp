// The level loader: any text, read as JSON, either gives a level or one "<field>: <reason>" error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "content/levels/level_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;  // the loader reports text that is not JSON before it gets here
  std::string error;
  auto level = content::ParseLevelFile(json, &error);
  if (level.has_value() == !error.empty()) std::abort();  // a level, or a reason: never both or neither
  if (level) {
    // What the builder relies on: a finite track, every item on it.
    if (!std::isfinite(level->length) || level->length <= 0) std::abort();
    for (const auto& item : level->items)
      if (!(item.at >= 0 && item.at <= level->length) || !std::isfinite(item.x)) std::abort();
  }
  return 0;
}
