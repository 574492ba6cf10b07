#include "game/gameplay/ko_start_level_spawn_point.h"
