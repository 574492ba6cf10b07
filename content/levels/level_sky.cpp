#include "content/levels/level_sky.h"

#include "engine/render/render_settings.h"

namespace content {

void LevelSky::OnEnable() {
  engine::RenderSettings& look = engine::RenderSettings::Current();
  top_ = look.skyTop;
  horizon_ = look.skyHorizon;
  fog_ = look.fogColor;
  look.skyTop = skyTop;
  look.skyHorizon = skyHorizon;
  look.fogColor = skyHorizon;
}

void LevelSky::OnDisable() {
  engine::RenderSettings& look = engine::RenderSettings::Current();
  look.skyTop = top_;
  look.skyHorizon = horizon_;
  look.fogColor = fog_;
}

}  // namespace content
