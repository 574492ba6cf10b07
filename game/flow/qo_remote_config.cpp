/*
 * Reports the running kill count as a single design event on pause; with no analytics service
 * loaded, it logs an error and that report is dropped.
 */
#include "game/flow/qo_remote_config.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/platform/mobile/analytics_service.h"
#include "game/economy/ko_inventory_and_stats_manager.h"

namespace QO::Scripts {

void QoRemoteConfig::OnApplicationPaused() {
  // Looked up at each pause, so no pointer is kept to a service whose scene may have been
  // unloaded.
  auto* service = engine::FindFirstObjectOfType<engine::AnalyticsService>();
  if (service == nullptr) {
    engine::Log::Error(
        "QoRemoteConfig: no analytics service in the loaded scenes; \"Number of skeletons Killed\" is not "
        "sent");
    return;
  }
  // A missing manager counts as 0 kills, and the event is still sent.
  const int killed = KO::Scripts::KoInventoryAndStatsManager::HasInstance()
                         ? KO::Scripts::KoInventoryAndStatsManager::Instance()->numberOfSkeletonsKilled
                         : 0;
  service->DesignEvent(kEventName, static_cast<float>(killed));
}

}  // namespace QO::Scripts
