/*
 * Gives a material the procedural pattern listed under its name in the surfaces resource.
 * ApplySurfaceStyle is the entry point: it asks Styles for the parsed table, looks up the
 * material's exact name and writes the pattern to the material. Styles loads the asset on each
 * call but parses it again only when a different asset comes back, passing the entries one by one
 * through ParseStyle. A rejected entry is logged and left out of the table, so its material takes
 * the same early return as a name that was never listed.
 */
#include "content/models/surface_styles.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace content::models {

namespace {

constexpr const char* kSurfacesResource = "surfaces";

// The initial values stand for fields an entry leaves out; only the pattern is required. When both
// are given, second wins over secondShade.
struct Style {
  engine::SurfacePattern pattern = engine::SurfacePattern::None;
  float size = 1.f;
  float strength = 1.f;
  std::optional<engine::Color> second;
  float secondShade = 0.7f;
};

// Matching is exact and case-sensitive. "none" is a valid name, distinct from the nullopt an
// unknown one gives.
std::optional<engine::SurfacePattern> PatternNamed(const std::string& name) {
  static const std::map<std::string, engine::SurfacePattern> names{
      {"none", engine::SurfacePattern::None},       {"tiles", engine::SurfacePattern::Tiles},
      {"stones", engine::SurfacePattern::Stones},   {"ripples", engine::SurfacePattern::Ripples},
      {"stripes", engine::SurfacePattern::Stripes}, {"ground", engine::SurfacePattern::Ground}};
  auto it = names.find(name);
  if (it == names.end()) return std::nullopt;
  return it->second;
}

// One entry, or nothing with `error` naming the field and the reason.
std::optional<Style> ParseStyle(const nlohmann::json& entry, std::string* error) {
  // Assignment binds tighter than the comma, so this stores the message and then returns nullopt;
  // the later checks use the same form.
  if (!entry.is_object()) return *error = "not an object", std::nullopt;
  Style s;
  auto pattern = entry.find("pattern");
  if (pattern == entry.end() || !pattern->is_string())
    return *error = "pattern: missing or not a name", std::nullopt;
  auto kind = PatternNamed(pattern->get<std::string>());
  if (!kind)
    return *error = fmt::format("pattern: '{}' is not one of none, tiles, stones, ripples, stripes, ground",
                                pattern->get<std::string>()),
           std::nullopt;
  s.pattern = *kind;
  if (auto size = entry.find("size"); size != entry.end()) {
    // The type test must come first, because get<double>() throws on a value that is not a number.
    if (!size->is_number() || size->get<double>() <= 0.0)
      return *error = "size: must be a number above 0", std::nullopt;
    s.size = size->get<float>();
  }
  if (auto strength = entry.find("strength"); strength != entry.end()) {
    if (!strength->is_number() || strength->get<double>() < 0.0 || strength->get<double>() > 1.0)
      return *error = "strength: must be a number from 0 to 1", std::nullopt;
    s.strength = strength->get<float>();
  }
  if (auto shade = entry.find("secondShade"); shade != entry.end()) {
    if (!shade->is_number() || shade->get<double>() < 0.0)
      return *error = "secondShade: must be a number of 0 or more", std::nullopt;
    s.secondShade = shade->get<float>();
  }
  if (auto second = entry.find("second"); second != entry.end()) {
    if (!second->is_array() || second->size() != 3 ||
        !std::all_of(second->begin(), second->end(), [](const nlohmann::json& v) { return v.is_number(); }))
      return *error = "second: must be three numbers [r, g, b]", std::nullopt;
    s.second =
        engine::Color{(*second)[0].get<float>(), (*second)[1].get<float>(), (*second)[2].get<float>(), 1.f};
  }
  return s;
}

// The styles of the loaded file, parsed once per file (tests may point the content root elsewhere).
const std::map<std::string, Style, std::less<>>& Styles() {
  static std::shared_ptr<engine::DataAsset> parsedFrom;
  static bool parsedEmpty = false;
  static std::map<std::string, Style, std::less<>> styles;
  auto asset = engine::Resources::Load<engine::DataAsset>(kSurfacesResource);
  // A null asset equals the initial parsedFrom, so parsedEmpty tells "nothing parsed yet" from
  // "parsed, and there was no file". Holding the shared_ptr keeps the old asset alive, so a new
  // one cannot reuse its address and pass for it.
  if (asset == parsedFrom && (asset || parsedEmpty)) return styles;
  parsedFrom = asset;
  parsedEmpty = asset == nullptr;
  styles.clear();
  if (!asset) return styles;
  const nlohmann::json& data = asset->Data();
  auto surfaces = data.find("surfaces");
  // parsedFrom is already set here, so a malformed file is reported on the first call and later
  // calls return the empty table quietly.
  if (!data.is_object() || surfaces == data.end() || !surfaces->is_object()) {
    engine::Log::Errorf("{}: surfaces: missing or not an object; every material stays flat", asset->Path());
    return styles;
  }
  for (const auto& [name, entry] : surfaces->items()) {
    std::string error;
    if (auto style = ParseStyle(entry, &error))
      styles.emplace(name, *style);
    else
      engine::Log::Errorf("{}: surfaces.{}: {}; that material stays flat", asset->Path(), name, error);
  }
  return styles;
}

}  // namespace

void ApplySurfaceStyle(engine::Material& material) {
  const auto& styles = Styles();
  auto it = styles.find(material.Name());
  if (it == styles.end()) return;
  const Style& s = it->second;
  material.SetPattern(s.pattern, s.size, s.strength);
  if (s.pattern == engine::SurfacePattern::Stripes) {
    // The second stripe is worked out from the base colour at this moment, so that colour must be
    // set before the call. With the default shade of 0.7, a base red of 0.5 gives 0.35.
    engine::Color base = material.BaseColor();
    material.SetColor(engine::Material::kPatternColor,
                      s.second.value_or(engine::Color{base.r * s.secondShade, base.g * s.secondShade,
                                                      base.b * s.secondShade, 1.f}));
  }
}

}  // namespace content::models
