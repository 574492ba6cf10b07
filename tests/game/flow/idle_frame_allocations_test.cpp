// A frame in which nothing is made or destroyed allocates nothing: the menus idling and a level
// waiting for its start tap, counted over many frames after they have settled (first frames may
// size their buffers). Counting only; no timing.
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "game_flow_fixture.h"
#include "support/allocation_count.h"

namespace {

class IdleFrameAllocations : public testing_support::GameFlowFixture {
 protected:
  // Allocations in `frames` frames after `settle` frames of settling.
  long AllocationsWhileIdling(int frames = 600, int settle = 120) {
    {  // the counter is linked in and counts (else every figure below would be 0)
      testing_support::AllocationCount probe;
      static void* volatile sink;
      sink = ::operator new(16);
      ::operator delete(sink);
      EXPECT_EQ(probe.Made(), 1);
    }
    harness->RunFrames(settle);
    const std::size_t objects = Engine().ObjectCount();
    testing_support::AllocationCount count;
    harness->RunFrames(frames);
    const long made = count.Made();
    EXPECT_EQ(Engine().ObjectCount(), objects) << "objects came or went: not an idle stretch";
    return made;
  }
  static engine::Engine& Engine() { return engine::Engine::Current(); }
};

TEST_F(IdleFrameAllocations, MenusAndAWaitingLevelAllocateNothing) {
  for (const std::string where : {"lobby", "shop", "level waiting for the start tap"}) {
    SCOPED_TRACE(where);
    StartToLobby();
    if (where == "shop") KoGameController::Existing()->OpenShopUi();
    if (where == "level waiting for the start tap") {
      Press("LobbyPlayButton");
      ASSERT_TRUE(RunUntilState(State::PlayLevelWaitUserStart));
      ASSERT_TRUE(harness->RunUntil([] { return Active("StartTapArea"); }, 600));
    }
    EXPECT_EQ(AllocationsWhileIdling(), 0);
  }
}

}  // namespace
