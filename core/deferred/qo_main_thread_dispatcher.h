#pragma once
// The older static entry point to the main-thread dispatcher, kept for code written against it.
#include <functional>

class QoMainThreadDispatcher {
 public:
  QoMainThreadDispatcher() = delete;

  // Nothing to set up: the dispatcher's queue exists from program start.
  static void Initialize();
  // Any thread. The same as VexaMainThreadDispatcherPlayMode::Enqueue(action).
  static void Enqueue(std::function<void()> action);
};
