#pragma once
// Counts the process's heap allocations (every form of operator new) for the benchmarks and for
// tests that check a frame allocates nothing. Linking this file replaces the global operator new
// and delete of the program with counting ones over malloc and free; nothing is timed.
//
//   testing_support::AllocationCount count;
//   engine.Frame();
//   EXPECT_EQ(count.Made(), 0);
//
// Counts are of the whole process (all threads); read them where no other thread allocates.
namespace testing_support {

// Allocations made by the process since it started.
long AllocationsSoFar();

// Allocations made since this object was made (or since Restart()).
class AllocationCount {
 public:
  AllocationCount() : start_(AllocationsSoFar()) {}
  long Made() const { return AllocationsSoFar() - start_; }
  void Restart() { start_ = AllocationsSoFar(); }

 private:
  long start_;
};

// Where allocations come from: while watching, each allocation's call stack is kept (up to 64,
// without allocating), to be written to standard error or dropped. Off by default.
void WatchAllocations(bool on);
// Writes the kept stacks, at most `most` of them, and forgets them all; returns how many it wrote.
int WriteAllocationStacks(int most);
void DropAllocationStacks();

}  // namespace testing_support
