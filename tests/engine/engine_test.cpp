// The frame's steps: each piece of work runs in its named step, in the order the engine reports,
// whatever order the game first touched the engine's systems in.
#include "engine/engine.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/platform/mobile/platform_services.h"
#include "engine/platform/recording/recording_ad_network.h"
#include "engine/task/task.h"
#include "engine/task/waits.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "support/engine_fixture.h"

namespace {

using Log = std::vector<std::string>;

// Writes into the log from the steps a system takes part in.
class RecordingSystem : public engine::EngineSystem {
 public:
  explicit RecordingSystem(Log* log) : log_(log) {}
  void PollInput() override {
    log_->push_back("devices");
    frameSeen = engine::Time::frameCount();
  }
  void PhysicsStep(double) override { log_->push_back("fixed"); }
  void Render() override { log_->push_back("render"); }
  void EndFrame() override { log_->push_back("end-of-frame"); }
  std::int64_t frameSeen = -1;

 private:
  Log* log_;
};

// An ad network whose per-frame tick shows up in the log.
class TickingAds : public engine::RecordingAdNetwork {
 public:
  explicit TickingAds(Log* log) : log_(log) {}
  void Tick(double) override { log_->push_back("platform"); }

 private:
  Log* log_;
};

class Steps : public engine::Component {
 public:
  explicit Steps(Log* log) : log_(log) {}
  bool destroyInUpdate = false;
  void OnFixedUpdate() override { log_->push_back("fixed"); }
  void OnUpdate() override {
    log_->push_back("update");
    if (destroyInUpdate) engine::Destroy(&GetSceneObject());
  }
  void OnLateUpdate() override { log_->push_back("late"); }
  void OnDestroy() override { log_->push_back("destruction"); }

 private:
  Log* log_;
};

engine::Task<void> AtTheStartOfTheNextFrame(Log* log) {
  co_await engine::NextFrame(engine::Phase::Early);
  log->push_back("early");
}

engine::Tween LoggingTween(Log* log) {
  engine::Tween tween = engine::Tween::Float(0.f, 1.f, 10.0, [log](float) { log->push_back("tweens"); });
  tween.Play();
  return tween;
}

void InstallTickingAds(Log* log) {
  engine::PlatformServices::Get().Install(std::make_unique<TickingAds>(log));
}

// Runs of the same entry next to each other count once.
Log Squeezed(const Log& log) {
  Log out;
  for (const auto& entry : log)
    if (out.empty() || out.back() != entry) out.push_back(entry);
  return out;
}

TEST(EngineFrame, EveryStepRunsItsWorkInTheReportedOrder) {
  Log log;
  testing_support::EngineHarness harness([&](engine::Engine& e) {
    e.RegisterScene("Test", 0, {});
    e.RegisterScene("Other", 1, [&](engine::Scene) { log.push_back("scene-loading"); });
  });
  harness.RunFrame();  // the first scene's components have started
  auto owned = std::make_unique<RecordingSystem>(&log);
  RecordingSystem* system = owned.get();
  harness.Engine().AddSystem(std::move(owned));
  InstallTickingAds(&log);
  engine::Tween tween = LoggingTween(&log);
  auto* object = engine::SceneObject::Create("steps");
  auto* steps = object->AddComponent<Steps>(&log);
  harness.RunFrame(0.03);  // its first-frame handler; from the next frame on it takes part in every step
  auto subscription =
      engine::Input::PointerEvents().Subscribe([&](const engine::PointerEvent&) { log.push_back("input"); });
  AtTheStartOfTheNextFrame(&log).Forget();
  engine::Scenes::LoadAsync("Other");
  engine::Input::InjectPointer({engine::PointerPhase::Pressed, {}, 0});
  steps->destroyInUpdate = true;
  log.clear();

  const std::int64_t frame = engine::Time::frameCount() + 1;
  harness.RunFrame(0.03);  // at least one fixed step

  std::vector<std::string_view> names = engine::Engine::FrameSteps();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "time");
  EXPECT_EQ(system->frameSeen, frame) << "the frame's time is taken before anything else runs";
  Log expected(names.begin() + 1, names.end());
  EXPECT_EQ(Squeezed(log), expected);
  engine::Input::PointerEvents().Unsubscribe(subscription);
}

// Which of the engine's systems a game touches first must not change the order they run in.
TEST(EngineFrame, OwnSystemsRunInTheSameOrderWhateverWasTouchedFirst) {
  auto run = [](bool tweenFirst) {
    Log log;
    testing_support::EngineHarness harness;
    engine::Tween tween;
    if (tweenFirst) tween = LoggingTween(&log);
    InstallTickingAds(&log);
    if (!tweenFirst) tween = LoggingTween(&log);
    log.clear();
    harness.RunFrame();
    return log;
  };
  const Log tweenFirst = run(true);
  EXPECT_EQ(tweenFirst, (Log{"tweens", "platform"}));
  EXPECT_EQ(run(false), tweenFirst);
}

// The engine's internal hooks are out of reach: no key can be made here, and what drives the
// lifecycle from the frame is the engine's alone.
template <class L>
concept DrivesTheLifecycle = requires(L& lifecycle) {
  lifecycle.RunPendingStarts();
};
template <class L>
concept HooksWithoutAKey = requires(L& lifecycle, engine::Component& c) {
  lifecycle.ComponentAttached({}, c);
};
template <class R>
concept MovesRootsWithoutAKey = requires(R& registry, engine::SceneObject& o) {
  registry.RemoveRoot({}, o);
};
static_assert(!std::is_default_constructible_v<engine::EngineKey>);
static_assert(!DrivesTheLifecycle<engine::ObjectLifecycle>);
static_assert(!HooksWithoutAKey<engine::ObjectLifecycle>);
static_assert(!MovesRootsWithoutAKey<engine::SceneRegistry>);

}  // namespace
