#include "engine/task/scheduler.h"

#include <utility>

#include "engine/core/log.h"

namespace engine {

Scheduler::Scheduler() {
  ready_.reserve(64);
}

Scheduler::~Scheduler() {
  // Coroutines still waiting when the scheduler goes are unwound by the engine's shutdown
  // (AbandonAll) before this runs; what is left is dropped with the queues.
}

void Scheduler::WireCancellation(const WaitNodePtr& node) {
  if (!node->token.CanBeCancelled()) return;
  std::weak_ptr<WaitNode> weak = node;
  node->tokenRegistration = node->token.Register([weak] {
    auto n = weak.lock();
    if (!n || n->done) return;
    n->cancelled = true;
    Resume(n);
  });
}

void Scheduler::Resume(const WaitNodePtr& node) {
  if (node->done) return;
  node->done = true;
  if (node->tokenRegistration != 0) {
    node->token.Unregister(node->tokenRegistration);
    node->tokenRegistration = 0;
  }
  auto handle = std::exchange(node->handle, nullptr);
  if (handle) handle.resume();
}

void Scheduler::AddFrameWait(Phase phase, Lane lane, std::int64_t targetFrame, WaitNodePtr node) {
  WireCancellation(node);
  if (node->done) return;  // the token was already cancelled
  QueuesFor(phase, lane).frames.push({targetFrame, seq_++, std::move(node)});
}

void Scheduler::AddDelay(Phase phase, Lane lane, DelayKind kind, double due, WaitNodePtr node) {
  WireCancellation(node);
  if (node->done) return;
  QueuesFor(phase, lane).delays[static_cast<int>(kind)].push({due, seq_++, std::move(node)});
}

void Scheduler::AddCondition(Phase phase, Lane lane, std::function<bool()> predicate, WaitNodePtr node) {
  WireCancellation(node);
  if (node->done) return;
  QueuesFor(phase, lane).conditions.push_back({std::move(predicate), std::move(node)});
}

void Scheduler::AddYield(Phase phase, Lane lane, WaitNodePtr node) {
  WireCancellation(node);
  if (node->done) return;
  QueuesFor(phase, lane).yields.push_back(std::move(node));
}

void Scheduler::AddAfterPhysics(Lane lane, WaitNodePtr node) {
  WireCancellation(node);
  if (node->done) return;
  afterPhysics_[static_cast<int>(lane)].push_back(std::move(node));
}

void Scheduler::ResumeReady() {
  // Resuming may register new waits (and even run this scheduler's queues re-entrantly through a
  // nested frame in tests), so walk a private copy of the batch.
  if (ready_.empty()) return;
  std::vector<WaitNodePtr> batch;
  batch.swap(ready_);
  for (auto& node : batch) Resume(node);
  batch.clear();
  if (ready_.empty()) ready_.swap(batch);  // keep the capacity for the next run
}

void Scheduler::Run(Phase phase, Lane lane, std::int64_t frame, double scaledNow, double realNow) {
  Queues& q = QueuesFor(phase, lane);
  // Everything due is collected before anything is resumed, so work registered while resuming
  // (a zero delay, a next-frame wait) waits for the next run.
  while (!q.frames.empty() && q.frames.top().frame <= frame) {
    ready_.push_back(q.frames.top().node);
    q.frames.pop();
  }
  const double now[2] = {scaledNow, realNow};
  for (int kind = 0; kind < 2; ++kind) {
    auto& heap = q.delays[kind];
    while (!heap.empty() && heap.top().due <= now[kind]) {
      ready_.push_back(heap.top().node);
      heap.pop();
    }
  }
  if (!q.yields.empty()) {
    for (auto& node : q.yields) ready_.push_back(std::move(node));
    q.yields.clear();
  }
  if (!q.conditions.empty()) {
    conditionScratch_.clear();
    conditionScratch_.swap(q.conditions);
    for (auto& condition : conditionScratch_) {
      if (condition.node->done) continue;
      bool holds = false;
      try {
        holds = condition.predicate();
      } catch (const std::exception& e) {
        Log::Errorf("a wait-until condition threw: {}", e.what());
        holds = true;  // resume the waiter rather than poll a broken condition forever
      }
      if (holds)
        ready_.push_back(std::move(condition.node));
      else
        q.conditions.push_back(std::move(condition));
    }
    conditionScratch_.clear();
  }
  ResumeReady();
}

void Scheduler::RunAfterPhysics(Lane lane) {
  auto& waiting = afterPhysics_[static_cast<int>(lane)];
  if (waiting.empty()) return;
  for (auto& node : waiting) ready_.push_back(std::move(node));
  waiting.clear();
  ResumeReady();
}

int Scheduler::AbandonAll() {
  std::vector<WaitNodePtr> all;
  for (auto& byPhase : queues_) {
    for (auto& q : byPhase) {
      while (!q.frames.empty()) {
        all.push_back(q.frames.top().node);
        q.frames.pop();
      }
      for (auto& heap : q.delays) {
        while (!heap.empty()) {
          all.push_back(heap.top().node);
          heap.pop();
        }
      }
      for (auto& c : q.conditions) all.push_back(std::move(c.node));
      q.conditions.clear();
      for (auto& n : q.yields) all.push_back(std::move(n));
      q.yields.clear();
    }
  }
  for (auto& lane : afterPhysics_) {
    for (auto& n : lane) all.push_back(std::move(n));
    lane.clear();
  }
  int resumed = 0;
  for (auto& node : all) {
    if (node->done) continue;
    node->abandoned = true;
    Resume(node);
    ++resumed;
  }
  return resumed;
}

std::size_t Scheduler::PendingCount() const {
  std::size_t n = 0;
  for (const auto& byPhase : queues_) {
    for (const auto& q : byPhase) {
      n += q.frames.size() + q.delays[0].size() + q.delays[1].size() + q.conditions.size() + q.yields.size();
    }
  }
  return n + afterPhysics_[0].size() + afterPhysics_[1].size();
}

}  // namespace engine
