/*
 * Adds one command carrying this component's four settings; with no mesh or renderer given, the
 * constructor finds both, and the null parent leaves the fragments at the scene's top.
 */
#include "game/gameplay/scatter/scatter_override_example.h"

#include "game/gameplay/scatter/scatter_command.h"

namespace KrellScatter {

void ScatterOverrideExample::PrepareScatter(ScatterCommands& commands) {
  ScatterCommand command(&GetSceneObject(), nullptr, nullptr, nullptr, true);
  command.TargetPartCount = TargetPartCount;
  command.TargetArea = TargetArea;
  command.NewThicknessMin = ThicknessMin;
  command.NewThicknessMax = ThicknessMax;
  commands.Add(std::move(command));
}

}  // namespace KrellScatter
