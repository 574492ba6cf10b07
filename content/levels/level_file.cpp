#include "content/levels/level_file.h"

#include <cmath>

#include <fmt/format.h>

namespace content {

namespace {

// The first broken rule: where and why.
struct Broken {
  std::string field, reason;
};

float Number(const nlohmann::json& object, const std::string& key, const std::string& field) {
  auto it = object.find(key);
  if (it == object.end()) throw Broken{field, "is missing"};
  if (!it->is_number()) throw Broken{field, "must be a number"};
  float v = it->get<float>();
  if (!std::isfinite(v)) throw Broken{field, "must be a finite number"};
  return v;
}

float NumberOr(const nlohmann::json& object, const std::string& key, const std::string& field, float fallback) {
  return object.contains(key) ? Number(object, key, field) : fallback;
}

void Within(float v, float lo, float hi, const std::string& field, const char* what) {
  if (v < lo || v > hi) throw Broken{field, fmt::format("{:g} is outside {} ({:g} to {:g})", v, what, lo, hi)};
}

LevelItem::Type ItemType(const nlohmann::json& item, const std::string& field) {
  auto it = item.find("type");
  if (it == item.end()) throw Broken{field, "is missing"};
  if (!it->is_string()) throw Broken{field, "must be a string"};
  const std::string& t = it->get_ref<const std::string&>();
  if (t == "barrier") return LevelItem::Type::Barrier;
  if (t == "finish") return LevelItem::Type::Finish;
  if (t == "onboarding") return LevelItem::Type::Onboarding;
  if (t == "enemy") return LevelItem::Type::Enemy;
  if (t == "boost") return LevelItem::Type::Boost;
  throw Broken{field, "'" + t + "' is not an item type (barrier, finish, onboarding, enemy, boost)"};
}

float ParseSegments(const nlohmann::json& data) {
  auto it = data.find("segments");
  if (it == data.end()) throw Broken{"segments", "is missing"};
  if (!it->is_array() || it->empty()) throw Broken{"segments", "must be a list of at least one segment"};
  float length = 0.f;
  for (std::size_t i = 0; i < it->size(); ++i) {
    const auto& segment = (*it)[i];
    std::string field = fmt::format("segments[{}]", i);
    if (!segment.is_object()) throw Broken{field, "must be an object"};
    if (segment.contains("corner")) throw Broken{field + ".corner", "corners are not built yet; use straight segments"};
    float straight = Number(segment, "straight", field + ".straight");
    if (straight <= 0.f) throw Broken{field + ".straight", fmt::format("{:g} must be greater than 0", straight)};
    length += straight;
  }
  return length;
}

LevelItem ParseItem(const nlohmann::json& item, const std::string& field, float length) {
  if (!item.is_object()) throw Broken{field, "must be an object"};
  LevelItem out;
  out.type = ItemType(item, field + ".type");
  out.at = Number(item, "at", field + ".at");
  Within(out.at, 0.f, length, field + ".at", "the track");
  out.x = NumberOr(item, "x", field + ".x", 0.f);
  Within(out.x, -kTrackHalfWidth, kTrackHalfWidth, field + ".x", "the track");
  switch (out.type) {
    case LevelItem::Type::Barrier: {
      out.width = Number(item, "width", field + ".width");
      Within(out.width, 2.f, 5.f, field + ".width", "the barrier widths");
      float half = out.width * 0.5f;
      if (out.x - half < -kTrackHalfWidth - 1e-4f || out.x + half > kTrackHalfWidth + 1e-4f)
        throw Broken{field + ".width", fmt::format("a barrier {:g} wide at x {:g} reaches off the track", out.width, out.x)};
      break;
    }
    case LevelItem::Type::Onboarding: {
      auto text = item.find("text");
      if (text == item.end()) throw Broken{field + ".text", "is missing"};
      if (!text->is_string() || text->get_ref<const std::string&>().empty())
        throw Broken{field + ".text", "must be a non-empty string"};
      out.text = text->get<std::string>();
      break;
    }
    case LevelItem::Type::Enemy: {
      auto loot = item.find("loot");
      if (loot == item.end()) throw Broken{field + ".loot", "is missing"};
      if (!loot->is_array() || loot->size() != 2 || !(*loot)[0].is_number_integer() || !(*loot)[1].is_number_integer())
        throw Broken{field + ".loot", "must be two whole numbers [min, max]"};
      out.lootMin = (*loot)[0].get<int>();
      out.lootMax = (*loot)[1].get<int>();
      if (out.lootMin < 0 || out.lootMax < out.lootMin)
        throw Broken{field + ".loot", fmt::format("[{}, {}] must have 0 <= min <= max", out.lootMin, out.lootMax)};
      break;
    }
    case LevelItem::Type::Boost: {
      out.buffTime = NumberOr(item, "buffTime", field + ".buffTime", 2.f);
      if (out.buffTime <= 0.f) throw Broken{field + ".buffTime", fmt::format("{:g} must be greater than 0", out.buffTime)};
      break;
    }
    case LevelItem::Type::Finish:
      break;
  }
  return out;
}

}  // namespace

std::optional<LevelFile> ParseLevelFile(const nlohmann::json& data, std::string* error) {
  try {
    if (!data.is_object()) throw Broken{"(file)", "must be a JSON object"};
    LevelFile level;
    auto name = data.find("name");
    if (name == data.end()) throw Broken{"name", "is missing"};
    if (!name->is_string() || name->get_ref<const std::string&>().empty()) throw Broken{"name", "must be a non-empty string"};
    level.name = name->get<std::string>();
    level.length = ParseSegments(data);

    auto items = data.find("items");
    if (items == data.end()) throw Broken{"items", "is missing"};
    if (!items->is_array()) throw Broken{"items", "must be a list"};
    int finish = -1;
    for (std::size_t i = 0; i < items->size(); ++i) {
      std::string field = fmt::format("items[{}]", i);
      LevelItem item = ParseItem((*items)[i], field, level.length);
      if (item.type == LevelItem::Type::Finish) {
        if (finish >= 0) throw Broken{field + ".type", fmt::format("a second finish (the first is items[{}])", finish)};
        finish = static_cast<int>(i);
      }
      level.items.push_back(std::move(item));
    }
    if (finish < 0) throw Broken{"items", "the level has no finish"};
    // The finish ends the level: nothing may stand beyond it.
    const float finishAt = level.items[static_cast<std::size_t>(finish)].at;
    for (std::size_t i = 0; i < level.items.size(); ++i)
      if (level.items[i].at > finishAt)
        throw Broken{fmt::format("items[{}].at", finish),
                     fmt::format("the finish at {:g} is not at the end: items[{}] stands at {:g}", finishAt, i, level.items[i].at)};
    return level;
  } catch (const Broken& broken) {
    if (error) *error = broken.field + ": " + broken.reason;
    return std::nullopt;
  }
}

}  // namespace content
