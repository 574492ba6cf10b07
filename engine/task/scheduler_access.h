#pragma once
// What waiting work needs to know of the running engine, without including the engine.
#include <cstdint>
#include <exception>
#include <functional>

#include "engine/task/scheduler.h"

namespace engine::detail {

Scheduler& CurrentScheduler();
std::int64_t CurrentFrame();
double ScaledNow();  // seconds of game time
double RealNow();    // seconds of host clock, read now

}  // namespace engine::detail

namespace engine {

// Where failures of tasks that nobody awaits go. The default writes them to the error channel.
using UnobservedFailureHandler = std::function<void(std::exception_ptr)>;
void SetUnobservedFailureHandler(UnobservedFailureHandler handler);  // empty: the default
void ReportUnobservedFailure(std::exception_ptr error);

}  // namespace engine
