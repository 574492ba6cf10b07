#pragma once
// The hero rig template "PlayerWithCamera", which the game controller copies under a level's spawn
// point at every spawn.
namespace content {

inline constexpr const char* kPlayerWithCameraTemplate = "PlayerWithCamera";

void RegisterPlayerTemplates();

}  // namespace content
