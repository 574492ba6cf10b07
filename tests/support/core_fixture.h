#pragma once
// An engine fixture for framework code: the framework's per-process statics (singleton instances,
// the boot state, the scene manager's tables) are reset before the engine boots, so every test
// starts as a fresh process would.
#include "core/boot/static_state.h"
#include "support/engine_fixture.h"

namespace testing_support {

struct FrameworkStaticsReset {
  FrameworkStaticsReset() { vexa_detail::ResetAllStatics(); }
};

class CoreFixture : private FrameworkStaticsReset, public EngineFixture {};

}  // namespace testing_support
