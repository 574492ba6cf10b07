#pragma once
// The services' start-up registrations, added to the engine's earliest start-up hook. Register
// after the framework's boot (which starts the framework's state afresh at that hook).
namespace engine {
class Engine;
}

namespace services {

// The analytics provider's factory, the mobile-services start-up (first-priority start-up action)
// and the ad start-up (second list), in that order.
void RegisterStartupHooks(engine::Engine& engine);

}  // namespace services
