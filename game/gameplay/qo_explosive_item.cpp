#include "game/gameplay/qo_explosive_item.h"
