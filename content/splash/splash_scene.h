#pragma once
// The splash scene "[Vexa]SplashScreen": the title clip over a background in the splash colour,
// and a "Loading" line revealed when the clip has ended, until the game scene takes over.

namespace engine {
class Engine;
}

namespace content {

void RegisterSplashScene(engine::Engine& engine);

}  // namespace content
