/*
 * Turns the parsed chapter JSON into Chapter values and supplies a built-in look for levels
 * without a chapter file. ParseChapters walks the list in file order and hands each field to a
 * small reader that checks it before converting. A reader that meets a bad value throws Broken,
 * which unwinds to the single catch in ParseChapters and becomes the error text. So one bad field
 * rejects the whole file, and the caller gets either the full list or nothing.
 */
#include "content/levels/chapters.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>

#include <fmt/format.h>

namespace content {

namespace {

// Carries a failure from the readers to ParseChapters, which catches it by this exact type;
// `field` is the full path, such as "chapters[2].ground".
struct Broken {
  std::string field, reason;
};

// Alpha is not read from the file: it is 1 in every colour returned.
engine::Color ColourOf(const nlohmann::json& object, const char* key, const std::string& field) {
  auto it = object.find(key);
  const std::string at = field + "." + key;
  if (it == object.end()) throw Broken{at, "is missing"};
  if (!it->is_array() || it->size() != 3)
    throw Broken{at, "must be three numbers [red, green, blue], each 0 to 1"};
  float c[3];
  for (int i = 0; i < 3; ++i) {
    const auto& v = (*it)[static_cast<std::size_t>(i)];
    // The type test must come first: get<double>() on a non-number throws the JSON library's own
    // exception, which ParseChapters does not catch.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0. || v.get<double>() > 1.)
      throw Broken{at, "must be three numbers [red, green, blue], each 0 to 1"};
    c[i] = v.get<float>();
  }
  return {c[0], c[1], c[2], 1.f};
}

std::string TextOf(const nlohmann::json& object, const char* key, const std::string& field) {
  auto it = object.find(key);
  const std::string at = field + "." + key;
  if (it == object.end()) throw Broken{at, "is missing"};
  if (!it->is_string() || it->get_ref<const std::string&>().empty())
    throw Broken{at, "must be a non-empty string"};
  return it->get<std::string>();
}

// `props`: one kind of prop or a list of them, placed in turn.
std::vector<Chapter::Prop> PropsOf(const nlohmann::json& object, const std::string& field) {
  // A new kind needs a row here, its name in both messages below, and a case in the level
  // builder's Prop.
  static constexpr std::pair<const char*, Chapter::Prop> kKinds[] = {{"pillars", Chapter::Prop::Pillar},
                                                                     {"pines", Chapter::Prop::Pine},
                                                                     {"crystals", Chapter::Prop::Crystal},
                                                                     {"graves", Chapter::Prop::Grave},
                                                                     {"fences", Chapter::Prop::Fence}};
  const std::string at = field + ".props";
  auto it = object.find("props");
  if (it == object.end()) throw Broken{at, "is missing"};
  // A lone value is wrapped, so "pines" is handled as ["pines"] and one loop serves both forms.
  const nlohmann::json list = it->is_array() ? *it : nlohmann::json::array({*it});
  // The level builder picks a prop with n % props.size(), so an empty list would divide by zero
  // there.
  if (list.empty()) throw Broken{at, "must name at least one kind of props"};
  std::vector<Chapter::Prop> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The index appears only when the file really has a list: "chapters[0].props[1]" against
    // "chapters[0].props".
    const std::string where = it->is_array() ? fmt::format("{}[{}]", at, i) : at;
    if (!list[i].is_string())
      throw Broken{where, "must be a kind of props (pillars, pines, crystals, graves, fences)"};
    const auto& name = list[i].get_ref<const std::string&>();
    const auto* kind =
        std::find_if(std::begin(kKinds), std::end(kKinds), [&](const auto& k) { return name == k.first; });
    if (kind == std::end(kKinds))
      throw Broken{
          where, fmt::format("'{}' is not a kind of props (pillars, pines, crystals, graves, fences)", name)};
    out.push_back(kind->second);
  }
  return out;
}

}  // namespace

// `error` may be null, and it is left untouched on success. Keys not looked up here are ignored.
std::optional<std::vector<Chapter>> ParseChapters(const nlohmann::json& data, std::string* error) {
  try {
    if (!data.is_object()) throw Broken{"(file)", "must be a JSON object"};
    auto list = data.find("chapters");
    if (list == data.end()) throw Broken{"chapters", "is missing"};
    if (!list->is_array() || list->empty())
      throw Broken{"chapters", "must be a list of at least one chapter"};
    std::vector<Chapter> out;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const auto& c = (*list)[i];
      const std::string field = fmt::format("chapters[{}]", i);
      if (!c.is_object()) throw Broken{field, "must be an object"};
      Chapter chapter;
      chapter.id = TextOf(c, "id", field);
      // insert() reports false in `second` when the id is already in the set, so the later
      // duplicate is the one refused.
      if (!ids.insert(chapter.id).second)
        throw Broken{field + ".id", fmt::format("a second chapter '{}'", chapter.id)};
      chapter.name = TextOf(c, "name", field);
      chapter.ground = ColourOf(c, "ground", field);
      chapter.track = ColourOf(c, "track", field);
      chapter.curb = ColourOf(c, "curb", field);
      chapter.skyTop = ColourOf(c, "skyTop", field);
      chapter.skyHorizon = ColourOf(c, "skyHorizon", field);
      // The light is optional: a chapter without it keeps the game's midday light.
      if (c.contains("ambientSky")) chapter.ambientSky = ColourOf(c, "ambientSky", field);
      if (c.contains("ambientGround")) chapter.ambientGround = ColourOf(c, "ambientGround", field);
      if (c.contains("sunColor")) chapter.sunColor = ColourOf(c, "sunColor", field);
      chapter.props = PropsOf(c, field);
      auto colours = c.find("propColors");
      if (colours == c.end() || !colours->is_array() || colours->size() != 2)
        throw Broken{field + ".propColors", "must be two colours [[r, g, b], [r, g, b]]"};
      // ColourOf looks colours up by key, so the two list entries get temporary keys; a bad second
      // colour is reported as "chapters[0].propColors.b".
      nlohmann::json pair = {{"a", (*colours)[0]}, {"b", (*colours)[1]}};
      chapter.propMain = ColourOf(pair, "a", field + ".propColors");
      chapter.propSecond = ColourOf(pair, "b", field + ".propColors");
      out.push_back(std::move(chapter));
    }
    return out;
  } catch (const Broken& broken) {
    if (error) *error = broken.field + ": " + broken.reason;
    return std::nullopt;
  }
}

const Chapter& DefaultChapter() {
  // Built once, on the first call, so the returned reference stays valid between levels. The light
  // colours and the props are not set here and keep the struct's defaults, with pillars as the
  // only prop.
  static const Chapter chapter = [] {
    Chapter c;
    c.id = "dunes";
    c.name = "The Sun Road";
    c.ground = {0.42f, 0.36f, 0.3f, 1};
    c.track = {0.92f, 0.79f, 0.56f, 1};
    c.curb = {0.66f, 0.6f, 0.52f, 1};
    c.skyTop = {0.47f, 0.69f, 0.92f, 1};
    c.skyHorizon = {0.86f, 0.92f, 0.97f, 1};
    c.propMain = {0.72f, 0.69f, 0.64f, 1};
    c.propSecond = {0.55f, 0.52f, 0.5f, 1};
    return c;
  }();
  return chapter;
}

}  // namespace content
