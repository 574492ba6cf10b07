#include "engine/engine_system.h"

namespace engine {

// Out of line, so that the interface's virtual table has one home.
EngineSystem::~EngineSystem() = default;

}  // namespace engine
