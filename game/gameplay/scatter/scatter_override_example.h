#pragma once
// Breaks its object with its own settings instead of the job's: one command for the object with
// all four overrides set from these fields.
#include "engine/scene/component.h"
#include "game/gameplay/scatter/i_scatter_instruction.h"

namespace KrellScatter {

class ScatterOverrideExample : public engine::Component, public IScatterInstruction {
 public:
  int TargetPartCount = 50;   // fragments the mesh should give
  float TargetArea = 0.4f;    // square units a fragment grows to
  float ThicknessMin = 0.3f;  // units
  float ThicknessMax = 0.35f;

  void PrepareScatter(ScatterCommands& commands) override;
};

}  // namespace KrellScatter
