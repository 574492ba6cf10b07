// The settings asset (VexaGameSettings.json): any JSON keeps the defaults of the fields it gets
// wrong, with an error line for each, and never throws.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/settings/vexa_game_settings_so.h"
#include "engine/resources/asset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;  // the resource loader refuses text that is not JSON
  engine::DataAsset asset("VexaGameSettings", std::move(json), "VexaGameSettings.json");
  auto settings = VexaGameSettingsSo::FromData(asset);
  (void)settings;
  return 0;
}
