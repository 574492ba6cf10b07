// The gesture classifier: taps, swipes and the drags that are neither, the events' records, the
// tuning text, and the delayed start fed by the engine's pointer input.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/input/helpers.h"
#include "core/input/vexa_gesture_controller.h"
#include "core/input/vexa_input_delay_starter.h"
#include "core/input/vexa_pointer_input_manager.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "support/core_fixture.h"

namespace {

using testing_support::CoreFixture;

// Each test calls OnPressed, OnDragged and OnReleased with its own positions and times, so results
// follow from those numbers and not from the frame clock. The controller's four events are copied
// into vectors, which the tests then count and inspect. The delayed-start test at the end is the
// exception: there the samples travel through the engine's input and need frames to arrive.
class GestureTest : public CoreFixture {
 protected:
  GestureTest() {
    auto* o = engine::SceneObject::Create("Input");
    controller = o->AddComponent<VexaGestureController>();
    controller->Pressed.Subscribe([this](const SwipeInput& s) { pressed.push_back(s); });
    controller->PotentiallySwiped.Subscribe([this](const SwipeInput& s) { potential.push_back(s); });
    controller->Swiped.Subscribe([this](const SwipeInput& s) { swiped.push_back(s); });
    controller->Tapped.Subscribe([this](const TapInput& t) { tapped.push_back(t); });
  }

  // Contact defaults to true for presses and drags; releases pass false explicitly.
  static VexaPointer At(glm::vec2 position, int id = 0, bool contact = true) {
    VexaPointer p;
    p.Contact = contact;
    p.InputId = id;
    p.Position = position;
    return p;
  }

  // A press at `from`, one drag sample per step (position, time), and a release at the last one.
  void Gesture(glm::vec2 from, double start, const std::vector<std::pair<glm::vec2, double>>& steps) {
    controller->OnPressed(At(from), start);
    for (const auto& [p, t] : steps) controller->OnDragged(At(p), t);
    // At least one step is required, because the release is taken from the last one. It repeats
    // that sample's position and time, so it adds neither travel nor duration to the gesture.
    const auto& [end, at] = steps.back();
    controller->OnReleased(At(end, 0, false), at);
  }

  VexaGestureController* controller = nullptr;
  std::vector<SwipeInput> pressed, potential, swiped;
  std::vector<TapInput> tapped;
};

TEST_F(GestureTest, AShortSmallTouchIsATap) {
  // The second sample only lets time pass: the drift stays at 3 pixels while the duration grows to
  // 1.1 - 1.0 = 0.1 s.
  Gesture({100.f, 100.f}, 1.0, {{{103.f, 100.f}, 1.05}, {{103.f, 100.f}, 1.1}});
  ASSERT_EQ(tapped.size(), 1u);
  EXPECT_FLOAT_EQ(tapped[0].TapDrift, 3.f);
  // Compared with a tolerance because 1.1 - 1.0 is not exactly 0.1 in binary floating point.
  EXPECT_NEAR(tapped[0].TapDuration, 0.1, 1e-9);
  EXPECT_EQ(tapped[0].PressPosition, glm::vec2(100.f, 100.f));
  EXPECT_EQ(tapped[0].ReleasePosition, glm::vec2(103.f, 100.f));
  EXPECT_DOUBLE_EQ(tapped[0].TimeStamp, 1.1);
  EXPECT_TRUE(potential.empty());
  EXPECT_TRUE(swiped.empty());
  EXPECT_TRUE(controller->ActiveGestures().empty());
}

TEST_F(GestureTest, AStraightQuickDragIsASwipe) {
  std::vector<std::pair<glm::vec2, double>> steps;
  // Ten samples, 10 pixels and 0.03 s apart, make 100 pixels in 0.3 s, hence the 333.33 pixels per
  // second expected below.
  for (int i = 1; i <= 10; ++i) steps.push_back({{10.f * static_cast<float>(i), 0.f}, 0.03 * i});
  Gesture({0.f, 0.f}, 0.0, steps);

  EXPECT_EQ(potential.size(), 10u);  // from the first sample, which already travels 10 pixels
  ASSERT_EQ(swiped.size(), 1u);
  const SwipeInput& s = swiped[0];
  EXPECT_FLOAT_EQ(s.SwipeSameness, 1.f);
  EXPECT_NEAR(s.SwipeVelocity, 333.33f, 0.1f);
  EXPECT_FLOAT_EQ(s.TravelDistance, 100.f);
  EXPECT_EQ(s.SwipeDirection, glm::vec2(1.f, 0.f));
  EXPECT_EQ(s.SwipeDirectionRightTop, glm::vec2(1.f, 0.f));
  // The release comes at (100, 0) again, yet the previous position is still 90: a sample without
  // movement must not shift the pair of positions.
  EXPECT_EQ(s.PreviousPosition, glm::vec2(90.f, 0.f));
  EXPECT_EQ(s.EndPosition, glm::vec2(100.f, 0.f));
  EXPECT_TRUE(tapped.empty());
}

TEST_F(GestureTest, ADragThatComesBackIsNoSwipe) {
  std::vector<std::pair<glm::vec2, double>> steps;
  for (int i = 1; i <= 5; ++i) steps.push_back({{10.f * static_cast<float>(i), 0.f}, 0.02 * i});
  // Continues at the same 0.02 s spacing, from (40, 0) at 0.12 s back to the origin at 0.2 s. The
  // whole drag covers the same 100 pixels as the accepted swipe and takes less time, so neither
  // travel nor duration is what rules it out.
  for (int i = 4; i >= 0; --i) steps.push_back({{10.f * static_cast<float>(i), 0.f}, 0.2 - 0.02 * i});
  Gesture({0.f, 0.f}, 0.0, steps);
  EXPECT_GE(potential.size(), 5u);  // while it moves right
  EXPECT_TRUE(swiped.empty());
  EXPECT_TRUE(tapped.empty());  // 100 pixels of travel
}

TEST_F(GestureTest, TooLongIsNeitherSwipeNorTap) {
  // The same straight 100 pixels as the accepted swipe, but over 0.7 s instead of 0.3 s.
  Gesture({0.f, 0.f}, 0.0, {{{50.f, 0.f}, 0.35}, {{100.f, 0.f}, 0.7}});
  EXPECT_FALSE(potential.empty());  // a swipe until the time ran out
  EXPECT_TRUE(swiped.empty());
  // Id 0 can be pressed again because the release ended the first gesture. With no drift at all,
  // only the 0.3 s duration can stop this from being a tap.
  Gesture({0.f, 0.f}, 1.0, {{{0.f, 0.f}, 1.3}});  // held still
  EXPECT_TRUE(tapped.empty());
}

TEST_F(GestureTest, TheBackAndForthDragEndsWithSamenessZero) {
  // No release follows in this test, since a released gesture leaves ActiveGestures and could no
  // longer be inspected.
  controller->OnPressed(At({0.f, 0.f}), 0.0);
  controller->OnDragged(At({50.f, 0.f}), 0.1);
  controller->OnDragged(At({0.f, 0.f}), 0.2);
  const ActiveGesture& g = controller->ActiveGestures().at(0);
  // One step to the right and an equal one to the left cancel out, giving 0, while travel adds up
  // both lengths: 50 + 50 = 100. The press counts as the first sample, so two moves make three.
  EXPECT_FLOAT_EQ(g.SwipeDirectionSameness, 0.f);
  EXPECT_EQ(g.Samples, 3);
  EXPECT_FLOAT_EQ(g.TravelDistance, 100.f);
  controller->OnDragged(At({0.f, 0.f}), 0.25);  // no movement: only the end time moves
  EXPECT_EQ(controller->ActiveGestures().at(0).Samples, 3);
  EXPECT_DOUBLE_EQ(controller->ActiveGestures().at(0).EndTime, 0.25);
}

TEST_F(GestureTest, PressedReportsANewGestureAndADuplicatePressIsIgnored) {
  controller->OnPressed(At({10.f, 20.f}), 2.0);
  ASSERT_EQ(pressed.size(), 1u);
  // No time has passed at the press, so velocity and direction have to come out as plain zeros and
  // not as the result of a division by zero.
  EXPECT_EQ(pressed[0].SwipeDuration, 0.0);
  EXPECT_EQ(pressed[0].SwipeVelocity, 0.f);
  EXPECT_EQ(pressed[0].SwipeDirection, glm::vec2(0.f));
  EXPECT_EQ(pressed[0].StartPosition, glm::vec2(10.f, 20.f));

  controller->OnPressed(At({300.f, 300.f}), 2.05);  // the same id again
  EXPECT_EQ(pressed.size(), 1u);
  EXPECT_EQ(controller->ActiveGestures().at(0).StartPosition, glm::vec2(10.f, 20.f));
  controller->OnReleased(At({12.f, 20.f}, 0, false), 2.1);  // ends the first gesture: a tap from its start
  ASSERT_EQ(tapped.size(), 1u);
  EXPECT_EQ(tapped[0].PressPosition, glm::vec2(10.f, 20.f));
  // Measured from the first press at 2.0; counting from the ignored one at 2.05 would give 0.05.
  EXPECT_NEAR(tapped[0].TapDuration, 0.1, 1e-9);

  // Drags and releases of pointers without a gesture change nothing.
  controller->OnDragged(At({50.f, 0.f}, 7), 3.0);
  controller->OnReleased(At({50.f, 0.f}, 7, false), 3.1);
  EXPECT_TRUE(controller->ActiveGestures().empty());
  EXPECT_EQ(tapped.size(), 1u);
}

TEST_F(GestureTest, TheLabelShowsTheCurrentGesture) {
  auto* text = engine::SceneObject::Create("Debug")->AddComponent<engine::Text>();
  controller->label = text;
  controller->OnPressed(At({10.f, 20.f}, Helpers::LeftMouseInputId), 1.5);
  // A move of (3, 4) gives a travel distance of 5, and 1.75 - 1.5 is exactly 0.25, so the text can
  // be compared literally.
  controller->OnDragged(At({13.f, 24.f}, Helpers::LeftMouseInputId), 1.75);
  const std::string& t = text->text;
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 10);
  // rfind with position 0 can match only at the very start, which makes this a prefix check.
  EXPECT_EQ(t.rfind("ID: -1\nStart Position: (10.00, 20.00)\nPosition: (13.00, 24.00)\nDuration: 0.25\n", 0),
            0u)
      << t;
  // The match stops before the realtime value, which differs from run to run.
  EXPECT_NE(t.find("Travel distance: 5\nSamples: 2\nRealtime since startup: "), std::string::npos) << t;
  EXPECT_NE(t.find("Starting Timestamp: 1.5\nEnding Timestamp: 1.75\n"), std::string::npos) << t;
}

TEST_F(GestureTest, TheDelayedStartRunsTheSourceThenTheControllerFedByTheEnginesPointers) {
  auto* o = engine::SceneObject::Create("Gestures");
  auto* source = o->AddComponent<VexaPointerInputManager>();
  // Source and controller both begin disabled, so that whatever enables them below is the starter:
  // the source in the first frame, the controller in the second, after which the starter is itself
  // disabled.
  source->SetEnabled(false);
  controller->inputManager = source;
  controller->SetEnabled(false);
  auto* starter = o->AddComponent<VexaInputDelayStarter>();
  starter->pointerInput = source;
  starter->controller = controller;

  EXPECT_FALSE(source->Enabled());
  RunFrame();
  EXPECT_TRUE(source->Enabled());
  EXPECT_FALSE(controller->Enabled());
  RunFrame();
  EXPECT_TRUE(controller->Enabled());
  EXPECT_FALSE(starter->Enabled());
  RunFrame();  // the controller's start: it subscribes to the source

  const double t = engine::Time::realtimeSinceStartup();
  // Press and release of all three pointers are injected before a single frame runs. The taps are
  // still told apart by id, and their 0.05 s duration comes from the event times, not from frames.
  for (int id : {Helpers::LeftMouseInputId, 3, Helpers::PenInputId}) {
    engine::PointerEvent e;
    e.pointer.inputId = id;
    e.pointer.contact = true;
    e.pointer.position = {200.f, 300.f};
    e.time = t;
    engine::Input::InjectPointer(e);
    // The same event object is reused, so each field that differs from the press has to be set
    // again.
    e.phase = engine::PointerPhase::Released;
    e.pointer.contact = false;
    e.pointer.position = {202.f, 300.f};
    e.time = t + 0.05;
    engine::Input::InjectPointer(e);
  }
  RunFrame();
  ASSERT_EQ(tapped.size(), 3u);
  EXPECT_FLOAT_EQ(tapped[0].TapDrift, 2.f);
  EXPECT_EQ(pressed.size(), 3u);
}

}  // namespace
