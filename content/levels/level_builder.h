#pragma once
// Builds a level's scene objects from its file, in the scene being built: the ground and the
// track with its chapter's props beside it, the chapter's sky, the level's countdown, the spawn
// point at distance 0, and every item. The track runs along +z from the origin; an item at
// distance `at` and offset `x` stands at (x, 0, at). The sun and the cameras come from the game
// scene.
#include "content/levels/chapters.h"
#include "content/levels/level_file.h"

namespace content {

void BuildLevel(const LevelFile& level, const Chapter& chapter = DefaultChapter());

}  // namespace content
