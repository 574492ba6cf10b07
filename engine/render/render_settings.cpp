/*
 * Keeps the single shared settings object, built on first use, and converts shadow qualities to
 * and from text.
 */
#include "engine/render/render_settings.h"

#include <cstring>

namespace engine {

RenderSettings& RenderSettings::Current() {
  static RenderSettings settings;
  return settings;
}

// Matches against ShadowQualityName, so the names live in one place. Case counts, and on false
// `out` keeps its value.
bool ParseShadowQuality(const char* text, ShadowQuality& out) {
  if (text == nullptr) return false;
  for (ShadowQuality q : {ShadowQuality::Off, ShadowQuality::Blob, ShadowQuality::Map}) {
    if (std::strcmp(text, ShadowQualityName(q)) == 0) {
      out = q;
      return true;
    }
  }
  return false;
}

const char* ShadowQualityName(ShadowQuality quality) {
  switch (quality) {
    case ShadowQuality::Off:
      return "off";
    case ShadowQuality::Blob:
      return "blob";
    case ShadowQuality::Map:
      return "map";
  }
  return "map";
}

}  // namespace engine
