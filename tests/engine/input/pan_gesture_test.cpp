#include "engine/input/pan_gesture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/device_units.h"
#include "engine/input/gesture_manager.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "support/engine_fixture.h"

namespace {

using engine::PointerIds;
using engine::PointerPhase;

class PanGestureTest : public testing_support::EngineFixture {
 protected:
  // Delta and state are copied on each notification, because the gesture itself shows just its
  // latest values.
  void SetUp() override {
    pan_ = std::make_shared<engine::PanGesture>();
    pan_->StateUpdated.Subscribe([this](engine::PanGesture& g) {
      deltas_.push_back(g.DeltaX());
      states_.push_back(g.CurrentState());
    });
    engine::GestureManager::Instance()->Add(pan_);
  }
  // The DPI is set through a static call, so the 320 used by the threshold test is put back to
  // 160, one pixel a unit.
  void TearDown() override { engine::Input::SetDpi(160); }
  void Pointer(PointerPhase phase, int id, float x, float y = 500) {
    engine::PointerEvent e;
    e.phase = phase;
    e.pointer.contact = phase != PointerPhase::Released;
    e.pointer.inputId = id;
    e.pointer.position = {x, y};
    engine::Input::InjectPointer(e);
  }
  std::shared_ptr<engine::PanGesture> pan_;
  std::vector<float> deltas_;
  std::vector<engine::PanGesture::State> states_;
};

TEST_F(PanGestureTest, ReportsHorizontalMovementSinceThePreviousUpdate) {
  using S = engine::PanGesture::State;
  Pointer(PointerPhase::Pressed, 0, 100);
  RunFrame();
  EXPECT_TRUE(deltas_.empty());  // a touch alone is no drag
  // Both drags fall in one frame yet give an update each: 110 - 100 = 10, then 105 - 110 = -5. The
  // release at 125 adds the last 20 along with Ended.
  Pointer(PointerPhase::Dragged, 0, 110);
  Pointer(PointerPhase::Dragged, 0, 105, 530);  // vertical movement is no horizontal delta
  RunFrame();
  Pointer(PointerPhase::Released, 0, 125);
  RunFrame();
  EXPECT_EQ(deltas_, (std::vector<float>{10, -5, 20}));
  EXPECT_EQ(states_, (std::vector<S>{S::Began, S::Executing, S::Ended}));
  EXPECT_FALSE(pan_->IsTracking());
}

TEST_F(PanGestureTest, FollowsOneFingerAndIgnoresOtherPointersAndButtons) {
  Pointer(PointerPhase::Pressed, PointerIds::kRightMouse, 0);
  Pointer(PointerPhase::Dragged, PointerIds::kRightMouse, 50);
  Pointer(PointerPhase::Pressed, 3, 200);
  Pointer(PointerPhase::Pressed, 4, 300);  // a second finger while the first is down
  Pointer(PointerPhase::Dragged, 4, 340);
  Pointer(PointerPhase::Dragged, 3, 207);
  RunFrame();
  // Finger 3 alone counts: 207 - 200 = 7. The mouse's 50 and finger 4's 40 leave no trace.
  EXPECT_EQ(deltas_, (std::vector<float>{7}));
  // After removal from the manager nothing more arrives.
  engine::GestureManager::Instance()->Remove(pan_);
  Pointer(PointerPhase::Dragged, 3, 250);
  RunFrame();
  EXPECT_EQ(deltas_.size(), 1u);
}

TEST_F(PanGestureTest, ThresholdIsInDeviceUnitsAndUnitsFollowTheDisplaysDpi) {
  engine::Input::SetDpi(320);  // two pixels a unit
  EXPECT_FLOAT_EQ(engine::DeviceUnits::FromPixels(10), 5);
  engine::Input::SetDpi(160);
  EXPECT_FLOAT_EQ(engine::DeviceUnits::FromPixels(10), 10);
  engine::Input::SetDpi(320);
  pan_->thresholdUnits = 10;
  Pointer(PointerPhase::Pressed, 0, 100);
  Pointer(PointerPhase::Dragged, 0, 115);  // 7.5 units: not yet
  Pointer(PointerPhase::Dragged, 0, 121);  // 10.5 units: begins with the movement so far
  RunFrame();
  // The threshold is measured in units but the delta is in pixels, counted from the press: 121 -
  // 100 = 21, not 10.5.
  EXPECT_EQ(deltas_, (std::vector<float>{21}));
}

// A recogniser added while a finger is already down (steering switched on mid-press, as when the
// finger that tapped "start" goes straight on to drag) takes that finger up at its first move
// instead of ignoring it until it lifts.
TEST_F(PanGestureTest, TakesUpAFingerThatWasDownBeforeItWasAdded) {
  engine::GestureManager::Instance()->Remove(pan_);
  Pointer(PointerPhase::Pressed, 0, 100);
  RunFrame();
  engine::GestureManager::Instance()->Add(pan_);
  Pointer(PointerPhase::Dragged, 0, 110);  // taken up here: the movement counts from this point
  Pointer(PointerPhase::Dragged, 0, 130);
  Pointer(PointerPhase::Dragged, PointerIds::kRightMouse, 300);  // not a finger: never taken up
  RunFrame();
  Pointer(PointerPhase::Released, 0, 135);
  RunFrame();
  EXPECT_EQ(deltas_, (std::vector<float>{20, 5}));
  EXPECT_FALSE(pan_->IsTracking());
}

TEST(GestureManagerTest, GoesWithItsEngine) {
  {
    testing_support::EngineHarness harness;
    EXPECT_TRUE(engine::GestureManager::HasInstance());  // made with the engine
    harness.Engine().Shutdown();
    EXPECT_FALSE(engine::GestureManager::HasInstance());
  }
  EXPECT_FALSE(engine::GestureManager::HasInstance());
}

// SDL events as the window delivers them, through to the engine's pointer and key events.
class SdlInputTest : public testing_support::EngineFixture {
 protected:
  SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y) {
    // SDL_Event is a union, so only the member that matches the type is filled in.
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // A 360x640 window on a 720x1280 drawable gives two pixels per window point. Mouse (10, 40)
  // becomes (20, 1280 - 80) = (20, 1200).
  void Feed(const SDL_Event& e) { input_.Handle(e, {360, 640}, {720, 1280}, 1.5); }
  engine::SdlInput input_;
};

TEST_F(SdlInputTest, MouseButtonsArePointersInDrawablePixelsFromTheBottomLeft) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 40));
  Feed(Mouse(SDL_MOUSEMOTION, 0, 20, 40));
  Feed(Mouse(SDL_MOUSEMOTION, 0, 20, 40));  // no movement, no drag
  Feed(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 40));
  Feed(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 40));  // a stray release
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0));
  SDL_Event fromTouch = Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0);
  // SDL also makes mouse events out of touches and marks them with this id. Taking them as well
  // would count one finger twice.
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  Feed(fromTouch);
  RunFrame();
  const auto& events = engine::Input::PointerEventsThisFrame();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].phase, PointerPhase::Pressed);
  EXPECT_EQ(events[0].pointer.inputId, PointerIds::kLeftMouse);
  EXPECT_EQ(events[0].pointer.position, glm::vec2(20, 1200));  // doubled, y turned over
  EXPECT_DOUBLE_EQ(events[0].time, 1.5);
  EXPECT_EQ(events[1].phase, PointerPhase::Dragged);
  EXPECT_EQ(events[1].pointer.position, glm::vec2(40, 1200));
  EXPECT_EQ(events[2].phase, PointerPhase::Released);
  EXPECT_FALSE(events[2].pointer.contact);
  EXPECT_EQ(events[3].pointer.inputId, PointerIds::kRightMouse);
  // The right button was never let go, so it is the one pointer left until ReleaseAll.
  EXPECT_EQ(engine::Input::ActivePointers().size(), 1u);
  input_.ReleaseAll(2.0);
  RunFrame();
  EXPECT_TRUE(engine::Input::ActivePointers().empty());
}

TEST_F(SdlInputTest, TouchesGetSmallFingerIdsAndKeysTheirNames) {
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  };
  Feed(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
  Feed(finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f));
  Feed(finger(SDL_FINGERUP, 9001, 0.5f, 0.25f));
  Feed(finger(SDL_FINGERDOWN, 5, 0.2f, 0.2f));  // takes the freed id 0
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  Feed(key);
  RunFrame();
  const auto& events = engine::Input::PointerEventsThisFrame();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].pointer.inputId, 0);
  // SDL finger positions run from 0 to 1 with y downwards: 0.5 * 720 = 360 and (1 - 0.25) * 1280 =
  // 960.
  EXPECT_EQ(events[0].pointer.position, glm::vec2(360, 960));
  EXPECT_EQ(events[1].pointer.inputId, 1);
  EXPECT_EQ(events[3].pointer.inputId, 0);
  EXPECT_TRUE(engine::Input::GetKeyDown("space"));
  key.type = SDL_KEYUP;
  Feed(key);
  RunFrame();
  EXPECT_TRUE(engine::Input::GetKeyUp("space"));
}

}  // namespace
