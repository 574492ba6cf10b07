#pragma once
// The scene-wide look: ambient light, the sky gradient behind cameras that clear to the sky, and
// distance fog. Defaults give the game's look: a pale blue sky over a warm haze.
#include "engine/render/color.h"

namespace engine {

struct RenderSettings {
  Color ambient{0.52f, 0.55f, 0.62f, 1.f};     // added to every lit surface, times its colour
  Color skyTop{0.47f, 0.69f, 0.92f, 1.f};      // at the top of the screen
  Color skyHorizon{0.86f, 0.92f, 0.97f, 1.f};  // at the bottom of the screen
  bool fog = true;
  Color fogColor{0.86f, 0.92f, 0.97f, 1.f};
  float fogStart = 60.f;   // units from the camera where fog begins
  float fogEnd = 220.f;    // units where only fog is left

  static RenderSettings& Current();
  static void Reset() { Current() = RenderSettings{}; }
};

}  // namespace engine
