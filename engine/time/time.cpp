#include "engine/time/time.h"

#include <algorithm>

#include "engine/core/trace.h"
#include "engine/engine.h"

namespace engine {

namespace {
const TimeState& T() {
  return Engine::Current().GetTime();
}
}  // namespace

float Time::time() {
  return static_cast<float>(TimeD());
}
double Time::TimeD() {
  return T().inFixedStep ? T().fixedTime : T().time;
}
float Time::deltaTime() {
  return static_cast<float>(T().inFixedStep ? FrameTimer::kFixedStep : T().deltaTime);
}
float Time::unscaledTime() {
  return static_cast<float>(T().unscaledTime);
}
double Time::UnscaledTimeD() {
  return T().unscaledTime;
}
float Time::unscaledDeltaTime() {
  return static_cast<float>(T().unscaledDeltaTime);
}
float Time::smoothDeltaTime() {
  return static_cast<float>(T().smoothDeltaTime);
}
float Time::fixedDeltaTime() {
  return static_cast<float>(FrameTimer::kFixedStep);
}
float Time::fixedTime() {
  return static_cast<float>(T().fixedTime);
}
float Time::timeScale() {
  return static_cast<float>(T().timeScale);
}

void Time::SetTimeScale(float scale) {
  float applied = std::max(0.f, scale);
  Engine::Current().GetTime().timeScale = applied;
  // Every order is recorded, also one that repeats the current scale: pause, tutorial hints and
  // the flow set 0 or 1 deliberately, and a reader of the trace wants to see each of them.
  if (Trace::Enabled()) Trace::Write("timescale", {{"value", applied}});
}

std::int64_t Time::frameCount() {
  return T().frameCount;
}
bool Time::inFixedTimeStep() {
  return T().inFixedStep;
}
double Time::realtimeSinceStartup() {
  Engine& e = Engine::Current();
  return e.Clock().Now() - e.StartClock();
}

}  // namespace engine
