#include "app/startup.h"

#include "content/content.h"
#include "core/boot/vexa_game_core.h"
#include "engine/engine.h"
#include "services/services.h"

namespace app {

void RegisterStartup(engine::Engine& engine) {
  // Start-up hooks run in registration order within each point. The framework's boot comes first:
  // at the earliest point it starts the framework afresh, and the services register after it.
  VexaGameCore::RegisterStartupHooks(engine);
  services::RegisterStartupHooks(engine);
  content::RegisterContent(engine);
}

}  // namespace app
