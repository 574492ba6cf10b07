#pragma once
// The game's short sounds, made by code and registered in the clip library under their names.
// Registering is cheap: each clip's samples are made the first time it sounds (see AudioClip).
//
// Gameplay: "Strike" (the hero strikes an enemy), "Break" (a skeleton falls apart), "Pickup" (a
// boost), "BarrierHit" (the hero runs into a barrier, or shatters it under a shield), "Win" (the
// finish). What the player does and earns: "ButtonPress", "CoinTick" (a strike's gold; played
// higher as the combo grows), "ComboStep" (the combo reaches a new step), "ComboLost",
// "Continue" (a run continued), "LoseStinger" and "WinStinger" (the lose and win panels),
// "ChestOpen". The older general ones: "hit", "break", "pickup" and "chest".
namespace content {

void RegisterSoundClips();

}  // namespace content
