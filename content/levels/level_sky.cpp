/*
 * Swaps the global render settings and the sun's colour for the chapter's when enabled and puts
 * the saved values back when disabled, so each OnDisable relies on the OnEnable before it.
 */
#include "content/levels/level_sky.h"

#include "engine/engine.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"

namespace content {

void LevelSky::OnEnable() {
  engine::RenderSettings& look = engine::RenderSettings::Current();
  top_ = look.skyTop;
  horizon_ = look.skyHorizon;
  fog_ = look.fogColor;
  ambient_ = look.ambient;
  ground_ = look.ambientGround;
  look.skyTop = skyTop;
  look.skyHorizon = skyHorizon;
  look.fogColor = skyHorizon;
  look.ambient = ambientSky;
  look.ambientGround = ambientGround;
  // Of equally bright lights the first one found stays, since only a strictly brighter one
  // replaces it.
  engine::Light* sun = nullptr;
  for (engine::Light* light : engine::FindObjectsOfType<engine::Light>())
    if (light->type == engine::Light::Type::Directional && light->Enabled() &&
        (sun == nullptr || light->intensity > sun->intensity))
      sun = light;
  sun_ = sun;
  if (sun) {
    sunWas_ = sun->color;
    sun->color = sunColor;
  }
}

void LevelSky::OnDisable() {
  engine::RenderSettings& look = engine::RenderSettings::Current();
  look.skyTop = top_;
  look.skyHorizon = horizon_;
  look.fogColor = fog_;
  look.ambient = ambient_;
  look.ambientGround = ground_;
  // `sunWas_` holds a colour only if a sun was found.
  if (sun_) sun_->color = sunWas_;
  sun_ = nullptr;
}

}  // namespace content
