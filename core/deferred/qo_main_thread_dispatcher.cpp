#include "core/deferred/qo_main_thread_dispatcher.h"

#include <utility>

#include "core/deferred/vexa_main_thread_dispatcher_play_mode.h"

void QoMainThreadDispatcher::Initialize() {}

void QoMainThreadDispatcher::Enqueue(std::function<void()> action) {
  // Straight to the static queue rather than through Instance(): this runs on any thread, and
  // reading the instance (which may search the scenes or create the component) is main-thread only.
  VexaMainThreadDispatcherPlayMode::Enqueue(std::move(action));
}
