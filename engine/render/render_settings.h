#pragma once
// The scene-wide look: the sky/ground hemisphere ambient, the rim light on characters, the sun's
// shadows, the sky gradient behind cameras that clear to the sky, and distance fog. Defaults give
// the game's look: a pale blue sky over a warm haze. A level may set any of these when it loads
// (its sky and ground colours are its chapter's look); RenderSettings::Reset() brings the defaults.
#include "engine/render/color.h"

namespace engine {

// How the sun's shadows are drawn, from dearest to cheapest.
enum class ShadowQuality {
  Off,   // no shadows at all
  Blob,  // a soft dark disc under each object with a BlobShadow (characters): one quad each
  Map,   // a shadow map from the sun, fitted to each camera's view and filtered for soft edges
};

struct RenderSettings {
  // Ambient light from above (the sky) and from below (light bounced off the ground); a surface
  // gets a blend by how far its normal points up, so tops read lighter than undersides.
  Color ambient{0.55f, 0.6f, 0.7f, 1.f};          // a face looking straight up
  Color ambientGround{0.42f, 0.38f, 0.34f, 1.f};  // a face looking straight down
  // Light from behind a character's outline (materials with "_RimLight" above 0 only), so the
  // hero and the enemies stand out from the track in any palette.
  Color rimColor{1.f, 0.95f, 0.85f, 1.f};
  float rimPower = 3.f;  // higher: a thinner rim (2 broad .. 5 thin)

  ShadowQuality shadows = ShadowQuality::Map;
  float shadowDistance = 32.f;  // units from the camera the map covers; shadows fade out before it
  int shadowMapSize = 1024;     // texels on a side (2048 on a strong device)
  float shadowStrength = 0.7f;  // share of the sunlight a shadow takes away (0 none, 1 all)

  Color skyTop{0.47f, 0.69f, 0.92f, 1.f};      // at the top of the screen
  Color skyHorizon{0.86f, 0.92f, 0.97f, 1.f};  // at the bottom of the screen
  bool fog = true;
  Color fogColor{0.86f, 0.92f, 0.97f, 1.f};
  float fogStart = 60.f;  // units from the camera where fog begins
  float fogEnd = 220.f;   // units where only fog is left

  static RenderSettings& Current();
  static void Reset() { Current() = RenderSettings{}; }
};

// "off", "blob", "map" (the command line's and the prefs' names); false for anything else.
bool ParseShadowQuality(const char* text, ShadowQuality& out);
const char* ShadowQualityName(ShadowQuality quality);

}  // namespace engine
