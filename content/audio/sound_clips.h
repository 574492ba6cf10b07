#pragma once
// The game's short sounds, made by code and registered in the clip library under their names:
// "hit" (a strike), "break" (a barrier or figure shattering), "pickup" (a boost) and "chest"
// (a chest opening).
namespace content {

void RegisterSoundClips();

}  // namespace content
