#pragma once
// A headless engine on a simulated 60 Hz clock, with the log captured, for tests.
//
//   class MyTest : public EngineFixture {};
//   TEST_F(MyTest, Something) { auto* o = engine::SceneObject::Create("o"); RunFrames(3); ... }
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace testing_support {

class EngineHarness {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // `scenes` registers scenes before boot; by default one empty scene "Test" at build index 0.
  explicit EngineHarness(std::function<void(engine::Engine&)> scenes = {});
  ~EngineHarness();

  engine::Engine& Engine() { return *engine_; }
  engine::SimulatedClock& Clock() { return clock_; }
  engine::CaptureLogSink& Log() { return log_; }

  // Advances the clock by `seconds` and runs one frame.
  void RunFrame(double seconds = kFrameSeconds);
  void RunFrames(int count, double seconds = kFrameSeconds);
  // Runs frames until `done` holds or `maxFrames` ran; returns whether it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 10000);
  // Runs frames covering `seconds` of host clock.
  void RunSeconds(double seconds);

 private:
  engine::CaptureLogSink log_;
  engine::SimulatedClock clock_;
  std::unique_ptr<engine::Engine> engine_;
};

// GoogleTest fixture around an EngineHarness booted with one empty scene.
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() : harness_(std::make_unique<EngineHarness>()) {}
  // The engine goes before the derived fixture's members, which its handlers may still use.
  void TearDown() override { harness_.reset(); }
  engine::Engine& Engine() { return harness_->Engine(); }
  engine::CaptureLogSink& Log() { return harness_->Log(); }
  void RunFrame(double seconds = EngineHarness::kFrameSeconds) { harness_->RunFrame(seconds); }
  void RunFrames(int count) { harness_->RunFrames(count); }
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 10000) {
    return harness_->RunUntil(done, maxFrames);
  }
  void RunSeconds(double seconds) { harness_->RunSeconds(seconds); }
  std::unique_ptr<EngineHarness> harness_;
};

}  // namespace testing_support
