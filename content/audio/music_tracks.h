#pragma once
// The game's music, made by code: the lobby's loop, calm, four bars in C major at 96 beats a
// minute (C, Am, F, G), and the run's loop, driving, four bars in A minor at 128 (Am, F, C, G)
// with a kick on every beat. Both loop without a seam: the last notes ring on into the first bar.
// Registered under KoGameSounds' music names; their samples are made on first use.
namespace content {

void RegisterMusicTracks();

}  // namespace content
