#include "content/services/analytics_service_template.h"

#include "engine/platform/mobile/analytics_service.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_object.h"

namespace content {

void RegisterAnalyticsServiceTemplate() {
  // The desktop service needs no settings of its own: its records go to analytics.jsonl in the
  // persistent data folder.
  engine::Resources::RegisterTemplate(kAnalyticsServiceTemplate, [](engine::SceneObject& root) {
    root.AddComponent<engine::AnalyticsService>();
  });
}

}  // namespace content
