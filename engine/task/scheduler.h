#pragma once
// The time-ordered queues of waiting work, resumed by the engine's frame in a named phase.
// Idle waits cost nothing: frame and delay waits sit in heaps and only the earliest is looked at.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "engine/task/cancellation.h"

namespace engine {

// Where in the frame a wait resumes. Fixed resumes inside a fixed step, before the physics step.
enum class Phase { Early, Fixed, Update, Late, EndOfFrame };
inline constexpr int kPhaseCount = 5;

// Routines resume before tasks within a phase.
enum class Lane { Routine, Task };

// Which clock a delay counts.
enum class DelayKind {
  Scaled,  // game time: stops while the time scale is 0
  Real,    // the host clock: runs during pause
};

// One suspended coroutine. Shared between the queue entry and the awaiter, so either side can drop
// it: a stopped routine marks its wait dead, a cancelled wait marks it fired.
struct WaitNode {
  std::coroutine_handle<> handle;
  bool done = false;       // resumed, cancelled or dead: the queue entry is skipped
  bool cancelled = false;  // resumed by its token: co_await throws OperationCanceled
  bool abandoned = false;  // resumed by shutdown: co_await throws OperationCanceled
  CancellationToken token;
  std::uint64_t tokenRegistration = 0;
};
using WaitNodePtr = std::shared_ptr<WaitNode>;

// Wait nodes are made for every co_await of a wait; a routine that waits each physics step would
// otherwise allocate every step. Freed nodes (with their shared_ptr control blocks) are kept in a
// per-thread free list and reused, so a steady frame allocates nothing.
template <class T>
struct WaitNodeAllocator {
  using value_type = T;
  WaitNodeAllocator() = default;
  template <class U>
  WaitNodeAllocator(const WaitNodeAllocator<U>&) noexcept {}  // NOLINT: rebinding
  T* allocate(std::size_t n) {
    if (n == 1 && FreeList() != nullptr) {
      Block* block = FreeList();
      FreeList() = block->next;
      return reinterpret_cast<T*>(block);
    }
    return static_cast<T*>(::operator new(n * sizeof(Slot)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n != 1) {
      ::operator delete(p);
      return;
    }
    Block* block = reinterpret_cast<Block*>(p);
    block->next = FreeList();
    FreeList() = block;
  }
  template <class U>
  bool operator==(const WaitNodeAllocator<U>&) const noexcept {
    return true;
  }

 private:
  struct Block {
    Block* next;
  };
  // Big enough for a T or a free-list link, aligned for either.
  union Slot {
    alignas(T) unsigned char object[sizeof(T)];
    Block* next;
  };
  // The list gives its blocks back when its thread ends.
  struct FreeListHolder {
    Block* head = nullptr;
    ~FreeListHolder() {
      while (head != nullptr) {
        Block* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
  };
  static Block*& FreeList() {
    thread_local FreeListHolder holder;
    return holder.head;
  }
};

inline WaitNodePtr MakeWaitNode() {
  return std::allocate_shared<WaitNode>(WaitNodeAllocator<WaitNode>{});
}

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Registration; `node->handle` is set. Cancellation is wired here once for every kind of wait.
  void AddFrameWait(Phase phase, Lane lane, std::int64_t targetFrame, WaitNodePtr node);
  void AddDelay(Phase phase, Lane lane, DelayKind kind, double due, WaitNodePtr node);
  void AddCondition(Phase phase, Lane lane, std::function<bool()> predicate, WaitNodePtr node);
  void AddYield(Phase phase, Lane lane, WaitNodePtr node);
  void AddAfterPhysics(Lane lane, WaitNodePtr node);

  // Resumes what is due in `phase` for `lane`. `frame`, `scaledNow` and `realNow` are the clocks.
  void Run(Phase phase, Lane lane, std::int64_t frame, double scaledNow, double realNow);
  // Resumes what waits for the physics step that just ran.
  void RunAfterPhysics(Lane lane);

  // Resumes every waiting coroutine with OperationCanceled, so it unwinds (engine shutdown).
  // Returns how many were resumed.
  int AbandonAll();

  // Waits not yet resumed (dead and cancelled ones may still be counted until their turn).
  std::size_t PendingCount() const;

  // Resumes one node (shared by the queues and by cancellation).
  static void Resume(const WaitNodePtr& node);

 private:
  struct FrameEntry {
    std::int64_t frame;
    std::uint64_t seq;
    WaitNodePtr node;
  };
  struct DelayEntry {
    double due;
    std::uint64_t seq;
    WaitNodePtr node;
  };
  struct Later {
    template <class E>
    bool operator()(const E& a, const E& b) const {
      if (a.frame != b.frame) return a.frame > b.frame;
      return a.seq > b.seq;
    }
  };
  struct LaterDue {
    bool operator()(const DelayEntry& a, const DelayEntry& b) const {
      if (a.due != b.due) return a.due > b.due;
      return a.seq > b.seq;
    }
  };
  struct Condition {
    std::function<bool()> predicate;
    WaitNodePtr node;
  };
  struct Queues {
    std::priority_queue<FrameEntry, std::vector<FrameEntry>, Later> frames;
    std::priority_queue<DelayEntry, std::vector<DelayEntry>, LaterDue> delays[2];
    std::vector<Condition> conditions;
    std::vector<WaitNodePtr> yields;
  };

  Queues& QueuesFor(Phase phase, Lane lane) {
    return queues_[static_cast<int>(phase)][static_cast<int>(lane)];
  }
  void WireCancellation(const WaitNodePtr& node);
  void ResumeReady();

  Queues queues_[kPhaseCount][2];
  std::vector<WaitNodePtr> afterPhysics_[2];
  std::vector<WaitNodePtr> ready_;  // reused each run: no allocation on idle frames
  std::vector<Condition> conditionScratch_;
  std::uint64_t seq_ = 0;
};

}  // namespace engine
