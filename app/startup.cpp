#include "app/startup.h"

#include "content/content.h"
#include "engine/engine.h"

namespace app {

void RegisterStartup(engine::Engine& engine) {
  // Start-up hooks of the framework and the services are registered here, in run order.
  content::RegisterContent(engine);
}

}  // namespace app
