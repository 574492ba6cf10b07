#pragma once
// A level as its designer wrote it (content/data/levels/NN.json): the track's segments and what
// stands on it, in track coordinates (distance along the track from the spawn point, sideways
// offset from the centre line). See docs/level-format.md.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace content {

inline constexpr float kTrackHalfWidth = 3.5f;  // units; the track is 7 wide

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
  std::string name;            // shown to the player, e.g. "Level 3"
  float length = 0.f;          // units of track: the sum of the straight segments
  std::vector<LevelItem> items;  // in file order
};

// The level in `data`, or nothing with `error` set to "<field>: <reason>" (for example
// "items[3].width: 6 is outside 2 to 5") for the first rule the file breaks.
std::optional<LevelFile> ParseLevelFile(const nlohmann::json& data, std::string* error);

}  // namespace content
