/*
 * Replaces the global allocation operators so that tests can count heap allocations and see where
 * they come from. Each operator new goes through one of two helpers, which add to a running
 * counter and, while watching is on, keep the call stack in a fixed table. The reporting function
 * prints the table and empties it. The bookkeeping uses static storage, because allocating through
 * operator new inside these operators would re-enter them.
 */
#include "support/allocation_count.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

// The replaced operators below pair malloc with free; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace testing_support {
namespace {

// Never reset or lowered by a delete, so the cost of a stretch of code is the difference between
// two readings.
std::atomic<long> g_allocations{0};
std::atomic<bool> g_watching{false};

// The kept call stacks (written by the watched thread only).
struct Stack {
  std::size_t size;
  int depth;
  void* frames[32];
};
// Once the table is full, further allocations are still counted but their stacks are not kept.
constexpr int kMostStacks = 64;
Stack g_stacks[kMostStacks];
int g_stackCount = 0;

void Counted(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (!g_watching.load(std::memory_order_relaxed) || g_stackCount >= kMostStacks) return;
  // Without this, an allocation made by backtrace() through operator new would come back into this
  // function and record itself.
  g_watching = false;  // backtrace() itself may allocate
  Stack& s = g_stacks[g_stackCount++];
  s.size = size;
  s.depth = backtrace(s.frames, 32);
  g_watching = true;
}

void* Allocate(std::size_t size) {
  Counted(size);
  // malloc(0) may return null, which operator new would take for a failure and throw.
  return std::malloc(size == 0 ? 1 : size);
}

// The size is rounded up to a multiple of the alignment: 40 bytes at alignment 32 become (40 + 31)
// / 32 * 32 = 64. The counter and the kept stack use the requested size.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  Counted(size);
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment.
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}

}  // namespace

long AllocationsSoFar() {
  return g_allocations.load(std::memory_order_relaxed);
}

void WatchAllocations(bool on) {
  if (on) backtrace(g_stacks[0].frames, 1);  // loads what backtrace() needs before it is watched
  g_watching = on;
}

int WriteAllocationStacks(int most) {
  // Watching pauses during the output, so that printing adds no stacks to the table being printed;
  // the earlier state is restored at the end.
  const bool watching = g_watching.exchange(false);
  int written = 0;
  for (; written < g_stackCount && written < most; ++written) {
    std::fprintf(stderr, "-- allocation of %zu bytes:\n", g_stacks[written].size);
    backtrace_symbols_fd(g_stacks[written].frames, g_stacks[written].depth, STDERR_FILENO);
  }
  // Stacks beyond the requested number are dropped too, not kept for the next call.
  g_stackCount = 0;
  g_watching = watching;
  return written;
}

void DropAllocationStacks() {
  g_stackCount = 0;
}

}  // namespace testing_support

using testing_support::Allocate;
using testing_support::AllocateAligned;

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
// The nothrow forms hand a null result to the caller instead of throwing bad_alloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
  if (void* p = AllocateAligned(size, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) {
  if (void* p = AllocateAligned(size, a)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}

// Every form of delete ends in free, which accepts memory from both malloc and aligned_alloc; size
// and alignment are not needed.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
