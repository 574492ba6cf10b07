#pragma once
// Marks where a level's hero is spawned: the game controller finds it by type and instantiates the
// hero rig under it, so the rig starts at this transform's position and heading. A level has one,
// at distance 0 of its track.
#include "engine/scene/component.h"

class KoStartLevelSpawnPoint : public engine::Component {};
