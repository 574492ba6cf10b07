/*
 * Registers scenes, boots the engine, then drives it frame by frame; the run methods all go
 * through RunFrame, which moves the clock before the frame.
 */
#include "support/engine_fixture.h"

#include <cmath>

namespace testing_support {

EngineHarness::EngineHarness(std::function<void(engine::Engine&)> scenes)
    : engine_(std::make_unique<engine::Engine>(clock_)) {
  if (scenes)
    scenes(*engine_);
  else
    engine_->RegisterScene("Test", 0, [](engine::Scene) {});
  engine_->Boot();
}

EngineHarness::~EngineHarness() {
  engine_.reset();
}

void EngineHarness::RunFrame(double seconds) {
  clock_.Advance(seconds);
  engine_->Frame();
}

void EngineHarness::RunFrames(int count, double seconds) {
  for (int i = 0; i < count; ++i) RunFrame(seconds);
}

bool EngineHarness::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    RunFrame();
  }
  // The last frame allowed may have made `done` hold.
  return done();
}

void EngineHarness::RunSeconds(double seconds) {
  // 1e-9 absorbs rounding: a quotient of 30.000000000000004 gives 30 frames, not 31.
  auto frames = static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-9));
  RunFrames(frames);
}

}  // namespace testing_support
