#include "core/deferred/vexa_coroutine_queue.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/task/waits.h"

void VexaCoroutineQueue::AddCoroutine(engine::Routine routine) {
  _coroutineQueue.push_back(std::move(routine));
}

void VexaCoroutineQueue::OnCreate() {
  VexaSingleton<VexaCoroutineQueue>::OnCreate();
  StartLoop();
}

void VexaCoroutineQueue::OnEnable() {
  VexaSingleton<VexaCoroutineQueue>::OnEnable();
  // The engine stops a component's routines when it is disabled, and a queue created while the
  // type was shutting down saw the quitting flag still set in OnCreate; without this either queue
  // would never run anything again.
  if (!_loop.IsRunning()) StartLoop();
}

void VexaCoroutineQueue::StartLoop() {
  if (_loop.IsRunning()) return;
  _loop = StartRoutine(RunQueue());
}

engine::Routine VexaCoroutineQueue::RunQueue() {
  while (!SApplicationIsQuitting) {
    if (_coroutineQueue.empty()) {
      // Looked at again at the end of every frame. One condition wait, not a new end-of-frame wait
      // each frame, so an idle queue allocates nothing per frame. The predicate is a named local,
      // never a capturing lambda inside the co_await (docs/reliability.md).
      auto work = [this] { return !_coroutineQueue.empty() || SApplicationIsQuitting; };
      co_await engine::WaitUntil(std::move(work), engine::Phase::EndOfFrame);
      continue;
    }
    engine::Routine next = std::move(_coroutineQueue.front());
    _coroutineQueue.pop_front();
    // A failing routine is reported and the queue goes on with the next one; otherwise one fault
    // would silently drop everything queued after it.
    try {
      co_await std::move(next);
    } catch (const engine::OperationCanceled&) {
      co_return;  // shutdown
    } catch (const std::exception& e) {
      engine::Log::Errorf("a queued routine failed: {}", e.what());
    } catch (...) {
      engine::Log::Error("a queued routine failed with an unknown error");
    }
  }
}
