#pragma once
// The game's short sounds, made by code and registered in the clip library under their names:
// "Strike" (the hero strikes an enemy), "Break" (a skeleton falls apart), "Pickup" (a boost),
// "BarrierHit" (the hero runs into a barrier, or shatters it under a shield) and "Win" (the
// finish), and the older general ones: "hit", "break", "pickup" and "chest" (a chest opening).
namespace content {

void RegisterSoundClips();

}  // namespace content
