/*
 * Routes failures of unawaited tasks to one shared, replaceable handler, or to the error log while
 * none is set.
 */
#include "engine/task/task.h"

#include "engine/core/log.h"

namespace engine {

namespace {
UnobservedFailureHandler& Handler() {
  static UnobservedFailureHandler handler;
  return handler;
}
}  // namespace

void SetUnobservedFailureHandler(UnobservedFailureHandler handler) {
  Handler() = std::move(handler);
}

void ReportUnobservedFailure(std::exception_ptr error) {
  if (auto& handler = Handler()) {
    // The handler must not throw: callers include destructors and noexcept coroutine code, where
    // an escaping exception terminates.
    handler(error);
    return;
  }
  try {
    // An exception_ptr exposes its message only by being rethrown and caught.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Errorf("a task failed and nobody awaited it: {}", e.what());
  } catch (...) {
    Log::Error("a task failed with an unknown error and nobody awaited it");
  }
}

}  // namespace engine
