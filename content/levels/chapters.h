#pragma once
// The chapters of the game (content/data/chapters.json): a run of levels with its own look, the
// ground, track and sky colours, the light (sky and ground ambient, the sun's colour) and the
// props that stand beside the track. A level names its
// chapter by id; the look is plain data, applied by the level builder. See docs/level-format.md.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/color.h"

namespace content {

struct Chapter {
  enum class Prop { Pillar, Pine, Crystal, Grave, Fence };
  std::string id;                     // what a level file's "chapter" names
  std::string name;                   // shown to the player
  engine::Color ground, track, curb;  // the ground plane, the track's surface, its curbs
  engine::Color skyTop, skyHorizon;   // the sky gradient (the horizon colour is also the fog's)
  // The ambient light from above and from below, and the sun's colour, while a level is open.
  engine::Color ambientSky{0.55f, 0.6f, 0.7f, 1.f};
  engine::Color ambientGround{0.42f, 0.38f, 0.34f, 1.f};
  engine::Color sunColor{1.f, 0.96f, 0.9f, 1.f};
  std::vector<Prop> props{Prop::Pillar};  // what stands beside the track, in turn (never empty)
  engine::Color propMain, propSecond;     // the props' two colours
};

// The chapters in `data` in file order, or nothing with `error` set to "<field>: <reason>".
std::optional<std::vector<Chapter>> ParseChapters(const nlohmann::json& data, std::string* error);

// The look of a level with no chapter file: the first chapter of the shipped file.
const Chapter& DefaultChapter();

}  // namespace content
