/*
 * Turns the JSON of one level into a LevelFile and works out where a point of its track lies in
 * the world. ParseLevelFile reads the segments before the items, because items are checked against
 * the finished track. A helper that meets a broken rule throws Broken; ParseLevelFile catches it
 * and makes the error text, so the first broken rule ends the parse and no half-read level gets
 * out. PoseAt walks the segments from the origin, and the crossing check relies on it to lay the
 * straights out.
 */
#include "content/levels/level_file.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include <fmt/format.h>

namespace content {

namespace {

// The first broken rule: where and why.
struct Broken {
  // `field` is the path within the JSON, such as items[3].at; ParseLevelFile joins the two as
  // "field: reason".
  std::string field, reason;
};

// The finite check comes after the narrowing to float, so a number too big for a float, such as
// 1e39, is refused too. It also keeps NaN from Within, whose two comparisons would both be false
// for it.
float Number(const nlohmann::json& object, const std::string& key, const std::string& field) {
  auto it = object.find(key);
  if (it == object.end()) throw Broken{field, "is missing"};
  if (!it->is_number()) throw Broken{field, "must be a number"};
  float v = it->get<float>();
  if (!std::isfinite(v)) throw Broken{field, "must be a finite number"};
  return v;
}

// The fallback stands in for a missing key only: a key that is there with null or a string still
// fails in Number.
float NumberOr(const nlohmann::json& object, const std::string& key, const std::string& field,
               float fallback) {
  return object.contains(key) ? Number(object, key, field) : fallback;
}

// `written` is the number as the file gives it, for the message (a float would round it).
void Within(float v, float lo, float hi, const std::string& field, const char* what,
            const std::string& written = "") {
  // Both limits are themselves allowed.
  if (v < lo || v > hi)
    throw Broken{field, fmt::format("{} is outside {} ({:g} to {:g})",
                                    written.empty() ? fmt::format("{:g}", v) : written, what, lo, hi)};
}

// Empty when the key is missing, which makes Within print the float it was given, such as a
// fallback value.
std::string Written(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? std::string() : it->dump();
}

// The match is exact, case included: "Barrier" is refused.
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

// Gives each segment its start by summing the lengths before it. A straight of 20, a corner and a
// straight of 10 start at 0, 20 and about 23.93, and `length` becomes about 33.93. `length` is
// written only when every segment is good.
std::vector<LevelSegment> ParseSegments(const nlohmann::json& data, float* length) {
  auto it = data.find("segments");
  if (it == data.end()) throw Broken{"segments", "is missing"};
  if (!it->is_array() || it->empty()) throw Broken{"segments", "must be a list of at least one segment"};
  if (it->size() > kMaxSegments)
    throw Broken{"segments", fmt::format("{} segments; a level has at most {}", it->size(), kMaxSegments)};
  std::vector<LevelSegment> out;
  float at = 0.f;
  for (std::size_t i = 0; i < it->size(); ++i) {
    const auto& segment = (*it)[i];
    std::string field = fmt::format("segments[{}]", i);
    if (!segment.is_object()) throw Broken{field, "must be an object"};
    LevelSegment s;
    s.start = at;
    // The "corner" key alone decides the kind; a "straight" key beside it is not read.
    if (segment.contains("corner")) {
      const auto& corner = segment["corner"];
      if (!corner.is_string() || corner.get_ref<const std::string&>() != "right")
        throw Broken{field + ".corner", "must be \"right\" (the track turns right only)"};
      // Must come before the next test, which reads out.back() and needs a segment already stored.
      if (i == 0) throw Broken{field + ".corner", "the track must start with a straight"};
      if (out.back().kind == LevelSegment::Kind::Corner)
        throw Broken{field + ".corner", "two corners in a row; put a straight between them"};
      s.kind = LevelSegment::Kind::Corner;
      s.length = kCornerLength;
    } else {
      s.length = Number(segment, "straight", field + ".straight");
      if (s.length <= 0.f)
        throw Broken{field + ".straight", fmt::format("{:g} must be greater than 0", s.length)};
    }
    // Checked before the sum: a huge straight would make it infinite, or stop it growing.
    if (s.length > kMaxTrackLength - at)
      throw Broken{field, fmt::format("the track reaches beyond {:g} units, the longest a level may be",
                                      kMaxTrackLength)};
    at += s.length;
    out.push_back(s);
  }
  // `out` holds at least one segment here, as an empty list was refused above. PoseAt counts on a
  // straight at the end to carry on past the track's length.
  if (out.back().kind == LevelSegment::Kind::Corner)
    throw Broken{fmt::format("segments[{}].corner", out.size() - 1), "the track must end with a straight"};
  *length = at;
  return out;
}

// Right turns only, so every straight runs along an axis and its ground is a box, the track's
// width across it. Two straights that are not neighbours may not share ground: a track laid over itself puts
// a second corner's trigger on the first one's path, and the hero turns twice there and leaves it.
void CheckTrackDoesNotCrossItself(const LevelFile& level) {
  // A straight's ground seen from above: the vectors' x is world x and their y is world z.
  struct Ground {
    std::size_t segment;
    glm::vec2 min, max;
  };
  std::vector<Ground> straights;
  for (std::size_t i = 0; i < level.segments.size(); ++i) {
    const LevelSegment& s = level.segments[i];
    if (s.kind != LevelSegment::Kind::Straight) continue;
    // PoseAt works with sines and cosines of the heading, so after a corner the coordinate that
    // should stay still may differ by a hair between a and b. The direction is therefore taken
    // from the larger difference, not from a test for zero.
    const glm::vec3 a = level.PoseAt(s.start, 0.f).position,
                    b = level.PoseAt(s.start + s.length, 0.f).position;
    // The width lies across the straight: along x when it runs along z, and the other way round.
    const bool alongZ = std::abs(b.z - a.z) >= std::abs(b.x - a.x);
    const glm::vec2 side = alongZ ? glm::vec2(kTrackHalfWidth, 0.f) : glm::vec2(0.f, kTrackHalfWidth);
    // After two or three corners the track runs towards lower z or x, so the start may be the
    // larger end and the two have to be put in order.
    const glm::vec2 lo(std::min(a.x, b.x), std::min(a.z, b.z)), hi(std::max(a.x, b.x), std::max(a.z, b.z));
    straights.push_back({i, lo - side, hi + side});
  }
  constexpr float kTouch = 0.01f;  // edges that only touch are not shared ground
  // Starting at 2 and stopping short of j - 1 leaves out neighbours, which overlap at a corner by
  // design: the half width of 3.5 is more than the radius of 2.5. After a straight of 20 the next
  // one runs along z 22.5, so its ground covers z 19 to 26 and shares a patch with the first.
  for (std::size_t j = 2; j < straights.size(); ++j)
    for (std::size_t i = 0; i + 1 < j; ++i) {
      const Ground& p = straights[i];
      const Ground& q = straights[j];
      // Boxes share ground only when they overlap on both axes. With a straight of 2 between two
      // corners the track comes back along x 7, its ground starts at 3.5 and just touches the
      // first straight's edge, which passes; with a straight of 1 it starts at 2.5 and is refused.
      if (p.min.x + kTouch < q.max.x && q.min.x + kTouch < p.max.x && p.min.y + kTouch < q.max.y &&
          q.min.y + kTouch < p.max.y)
        throw Broken{
            fmt::format("segments[{}]", q.segment),
            fmt::format("the track runs over itself here (over segments[{}]); a track may not cross itself",
                        p.segment)};
    }
}

// Needs `level.length` and `level.segments` already filled. Only the fields of the item's own type
// are read; the others keep their defaults.
LevelItem ParseItem(const nlohmann::json& item, const std::string& field, const LevelFile& level) {
  if (!item.is_object()) throw Broken{field, "must be an object"};
  LevelItem out;
  out.type = ItemType(item, field + ".type");
  out.at = Number(item, "at", field + ".at");
  // The track's length is a sum of floats: an item placed at its very end may read a hair beyond.
  if (out.at > level.length && out.at <= level.length + 1e-3f) out.at = level.length;
  Within(out.at, 0.f, level.length, field + ".at", "the track", Written(item, "at"));
  // The bounds themselves are allowed: before a corner that starts at 20 an item may stand at 19,
  // but not at 19.5.
  for (const LevelSegment& s : level.segments)
    if (s.kind == LevelSegment::Kind::Corner && out.at > s.start - 1.f && out.at < s.start + s.length + 1.f)
      throw Broken{field + ".at",
                   fmt::format("{:g} stands on the corner from {:g} to {:g} (keep 1 unit clear of it)",
                               out.at, s.start, s.start + s.length)};
  out.x = NumberOr(item, "x", field + ".x", 0.f);
  Within(out.x, -kTrackHalfWidth, kTrackHalfWidth, field + ".x", "the track", Written(item, "x"));
  switch (out.type) {
    case LevelItem::Type::Barrier: {
      out.width = Number(item, "width", field + ".width");
      Within(out.width, 2.f, 5.f, field + ".width", "the barrier widths", Written(item, "width"));
      // The whole barrier must lie on the track, not just its centre: 5 wide at x 1 ends at 3.5
      // and fits, at x 1.5 it would end at 4 and is refused. The 1e-4 forgives float rounding at
      // the edge.
      float half = out.width * 0.5f;
      if (out.x - half < -kTrackHalfWidth - 1e-4f || out.x + half > kTrackHalfWidth + 1e-4f)
        throw Broken{field + ".width",
                     fmt::format("a barrier {:g} wide at x {:g} reaches off the track", out.width, out.x)};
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
      if (!loot->is_array() || loot->size() != 2)
        throw Broken{field + ".loot", "must be two whole numbers [min, max]"};
      // Checked on the JSON number itself, before any narrowing: 4294967297 must not become 1.
      long long bounds[2] = {0, 0};
      for (int k = 0; k < 2; ++k) {
        const auto& v = (*loot)[static_cast<std::size_t>(k)];
        const std::string at = fmt::format("{}.loot[{}]", field, k);
        // The test goes by how the number is written: 2.0 is a floating-point number in JSON terms
        // and is refused, 2 is not.
        if (!v.is_number_integer()) throw Broken{at, fmt::format("{} must be a whole number", v.dump())};
        // The parser keeps non-negative integers as unsigned. One above the signed 64-bit range
        // would turn negative if read as long long, so unsigned values are compared as unsigned.
        if (v.is_number_unsigned() ? v.get<unsigned long long>() > static_cast<unsigned long long>(kMaxLoot)
                                   : (v.get<long long>() < 0 || v.get<long long>() > kMaxLoot))
          throw Broken{at, fmt::format("{} is outside 0 to {} (gold a strike may pay)", v.dump(), kMaxLoot)};
        bounds[k] = v.get<long long>();
      }
      out.lootMin = static_cast<int>(bounds[0]);
      out.lootMax = static_cast<int>(bounds[1]);
      // Equal bounds pass; only a max below the min is refused.
      if (out.lootMax < out.lootMin)
        throw Broken{field + ".loot",
                     fmt::format("[{}, {}] must have 0 <= min <= max", out.lootMin, out.lootMax)};
      break;
    }
    case LevelItem::Type::Boost: {
      out.buffTime = NumberOr(item, "buffTime", field + ".buffTime", 2.f);
      if (out.buffTime <= 0.f)
        throw Broken{field + ".buffTime", fmt::format("{:g} must be greater than 0", out.buffTime)};
      break;
    }
    case LevelItem::Type::Finish:
      break;
  }
  return out;
}

}  // namespace

// On success `error` is left as it was, so callers should go by the returned optional and not by
// the text. `error` may be null.
std::optional<LevelFile> ParseLevelFile(const nlohmann::json& data, std::string* error) {
  try {
    if (!data.is_object()) throw Broken{"(file)", "must be a JSON object"};
    LevelFile level;
    auto name = data.find("name");
    if (name == data.end()) throw Broken{"name", "is missing"};
    if (!name->is_string() || name->get_ref<const std::string&>().empty())
      throw Broken{"name", "must be a non-empty string"};
    level.name = name->get<std::string>();
    // Without the key the id stays empty. Whether a given id exists can't be told from this file
    // alone; ReadLevelFolder looks it up.
    if (auto chapter = data.find("chapter"); chapter != data.end()) {
      if (!chapter->is_string() || chapter->get_ref<const std::string&>().empty())
        throw Broken{"chapter", "must be a non-empty string (a chapter id of chapters.json)"};
      level.chapter = chapter->get<std::string>();
    }
    level.timeBudget = NumberOr(data, "timeBudget", "timeBudget", kDefaultTimeBudget);
    Within(level.timeBudget, kMinTimeBudget, kMaxTimeBudget, "timeBudget", "the countdowns a level may give",
           Written(data, "timeBudget"));
    // Fills `level.length` as well, which the item checks below use as their upper limit.
    level.segments = ParseSegments(data, &level.length);
    CheckTrackDoesNotCrossItself(level);

    auto items = data.find("items");
    if (items == data.end()) throw Broken{"items", "is missing"};
    if (!items->is_array()) throw Broken{"items", "must be a list"};
    if (items->size() > kMaxItems)
      throw Broken{"items", fmt::format("{} items; a level has at most {}", items->size(), kMaxItems)};
    // Index of the finish in the list, -1 until one is found.
    int finish = -1;
    for (std::size_t i = 0; i < items->size(); ++i) {
      std::string field = fmt::format("items[{}]", i);
      LevelItem item = ParseItem((*items)[i], field, level);
      if (item.type == LevelItem::Type::Finish) {
        if (finish >= 0)
          throw Broken{field + ".type", fmt::format("a second finish (the first is items[{}])", finish)};
        finish = static_cast<int>(i);
      }
      level.items.push_back(std::move(item));
    }
    if (finish < 0) throw Broken{"items", "the level has no finish"};
    // The finish ends the level: nothing may stand beyond it.
    const float finishAt = level.items[static_cast<std::size_t>(finish)].at;
    // Runs after all items are read, because the file may list them in any order. An item level
    // with the finish passes. The message names the finish's field, since that is the one taken to
    // be misplaced.
    for (std::size_t i = 0; i < level.items.size(); ++i)
      if (level.items[i].at > finishAt)
        throw Broken{fmt::format("items[{}].at", finish),
                     fmt::format("the finish at {:g} is not at the end: items[{}] stands at {:g}", finishAt,
                                 i, level.items[i].at)};
    return level;
  } catch (const Broken& broken) {
    if (error) *error = broken.field + ": " + broken.reason;
    return std::nullopt;
  }
}

// `p` and `heading` are the pose at the start of the current segment and `left` is the distance
// still to go. With a straight of 20, a corner and another straight, at = 30 leaves 10, then about
// 6.07 after the corner, which ends at (2.5, 0, 22.5) heading 90; the point is about (8.57, 0,
// 22.5).
TrackPose LevelFile::PoseAt(float at, float x) const {
  glm::vec3 p(0.f);
  float heading = 0.f;  // degrees
  auto forward = [](float h) { return glm::vec3(std::sin(glm::radians(h)), 0.f, std::cos(glm::radians(h))); };
  // Forward turned a further 90 degrees: +x at heading 0, -z at heading 90.
  auto right = [](float h) { return glm::vec3(std::cos(glm::radians(h)), 0.f, -std::sin(glm::radians(h))); };
  float left = at;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const LevelSegment& s = segments[i];
    const bool last = i + 1 == segments.size();
    if (s.kind == LevelSegment::Kind::Straight) {
      // Before the start (the run-up behind the spawn point) and beyond the end the track runs on.
      if (left <= s.length || last || (i == 0 && left < 0.f)) {
        p += forward(heading) * left;
        break;
      }
      p += forward(heading) * s.length;
      left -= s.length;
      continue;
    }
    // The circle's centre stays put while the heading turns, so a point on the arc is the centre
    // minus the new right vector times the radius. Halfway round a corner that starts at (0, 0,
    // 20), the heading is 45 and the point about (0.73, 0, 21.77).
    const glm::vec3 centre = p + right(heading) * kCornerRadius;
    if (left <= s.length) {
      // On the arc: a pose there is only used for the track's own pieces.
      const float turned = 90.f * left / s.length;
      heading += turned;
      p = centre - right(heading) * kCornerRadius;
      left = 0.f;
      break;
    }
    heading += 90.f;
    p = centre - right(heading) * kCornerRadius;
    left -= s.length;
  }
  TrackPose pose;
  // Four corners add up to 360, which comes back as 0.
  pose.heading = std::fmod(heading, 360.f);
  pose.position = p + right(heading) * x;
  return pose;
}

int LevelFile::CornerCount() const {
  int n = 0;
  for (const LevelSegment& s : segments) n += s.kind == LevelSegment::Kind::Corner ? 1 : 0;
  return n;
}

}  // namespace content
