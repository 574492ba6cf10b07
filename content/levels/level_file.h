#pragma once
// A level as its designer wrote it (content/data/levels/NN.json): the track's segments and what
// stands on it, in track coordinates (distance along the track from the spawn point, sideways
// offset from the centre line). See docs/level-format.md.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace content {

inline constexpr float kTrackHalfWidth = 3.5f;  // units; the track is 7 wide
// A corner turns the track right by 90 degrees on a circle of this radius through the centre line.
inline constexpr float kCornerRadius = 2.5f;  // units
// Track length a corner takes: a quarter of that circle.
inline constexpr float kCornerLength = kCornerRadius * 1.5707963f;  // about 3.93 units

// Limits a level file must keep, so that every level builds in bounded time and memory and float
// positions along the track stay exact to a few thousandths of a unit.
inline constexpr float kMaxTrackLength = 10000.f;  // units: over eight minutes at the base speed
inline constexpr std::size_t kMaxSegments = 200;
inline constexpr std::size_t kMaxItems = 2000;
// Gold one strike may pay (max exclusive), so no strike can carry the purse past its 32-bit top.
inline constexpr long long kMaxLoot = 100000;
// The countdown a level gives when its file names no "timeBudget", and the range a file may give.
inline constexpr float kDefaultTimeBudget = 30.f;  // seconds
inline constexpr float kMinTimeBudget = 5.f;
inline constexpr float kMaxTimeBudget = 600.f;

struct LevelSegment {
  enum class Kind { Straight, Corner };
  Kind kind = Kind::Straight;
  float start = 0.f;   // units along the track where it begins
  float length = 0.f;  // units: the straight's length, or kCornerLength
};

// Where a point of the track lies in the world: the track starts at the origin heading +z.
struct TrackPose {
  glm::vec3 position{0.f};  // on the ground (y 0)
  float heading = 0.f;      // degrees of yaw, 0 along +z, 90 along +x
};

struct LevelItem {
  enum class Type { Barrier, Finish, Onboarding, Enemy, Boost };
  Type type = Type::Barrier;
  float at = 0.f;      // units along the track from the spawn point
  float x = 0.f;       // units from the centre line, -3.5 .. 3.5, + to the right
  float width = 0.f;   // barrier: units across, 2 to 5
  std::string text;    // onboarding: the hint
  int lootMin = 0;     // enemy: gold, min inclusive
  int lootMax = 0;     // enemy: gold, max exclusive
  float buffTime = 0;  // boost: seconds of shield
};

struct LevelFile {
  std::string name;                       // shown to the player, e.g. "Level 3"
  std::string chapter;                    // the id of its chapter in chapters.json; empty: the first chapter
  float timeBudget = kDefaultTimeBudget;  // seconds on the countdown of a run
  float length = 0.f;                     // units of track: the straights plus kCornerLength per corner
  std::vector<LevelSegment> segments;     // in track order
  std::vector<LevelItem> items;           // in file order

  // The point `at` units along the track and `x` units to the right of its centre line, with the
  // track's heading there. Beyond either end the first or last segment runs on straight.
  TrackPose PoseAt(float at, float x = 0.f) const;
  int CornerCount() const;
};

// The level in `data`, or nothing with `error` set to "<field>: <reason>" (for example
// "items[3].width: 6 is outside 2 to 5") for the first rule the file breaks.
std::optional<LevelFile> ParseLevelFile(const nlohmann::json& data, std::string* error);

}  // namespace content
