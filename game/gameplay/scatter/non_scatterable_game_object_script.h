#pragma once
// Keeps its object whole: a scatter asks it for commands and it gives none (the ground, a plinth).
#include "engine/scene/component.h"
#include "game/gameplay/scatter/i_scatter_instruction.h"

namespace KrellScatter {

class NonScatterableGameObjectScript : public engine::Component, public IScatterInstruction {
 public:
  void PrepareScatter(ScatterCommands& /*commands*/) override {}
};

}  // namespace KrellScatter
