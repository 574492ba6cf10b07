#include "core/ui/vexa_show_hide_canvas_group.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/tween/tween_runner.h"
#include "engine/ui/canvas_group.h"
#include "support/core_fixture.h"

namespace {

using Vexa::VexaCore::Scripts::VexaUi::VexaShowHideCanvasGroup;

constexpr int kShowMs = 200;
constexpr int kHideMs = 400;

// A panel whose fades differ in length, so a returned time tells which fade started.
class ShowHideTest : public testing_support::CoreFixture {
 protected:
  ShowHideTest() {
    panel = engine::SceneObject::Create("Panel");
    panel->SetActive(false);  // the fade times are read at creation
    group = panel->AddComponent<engine::CanvasGroup>();
    fader = panel->AddComponent<VexaShowHideCanvasGroup>();
    fader->showSpeed = kShowMs;
    fader->hideSpeed = kHideMs;
    panel->SetActive(true);
  }
  // Frames covering `ms` at 60 frames a second (multiples of 50 ms are exact).
  void RunMs(int ms) { RunFrames(ms * 60 / 1000); }

  engine::SceneObject* panel = nullptr;
  engine::CanvasGroup* group = nullptr;
  VexaShowHideCanvasGroup* fader = nullptr;
};

TEST_F(ShowHideTest, StartsHidden) {
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(engine::TweenRunner::Get().PlayingCount(), 0u);
}

// One step of a case: a call and what it returns, or a wait; then, optionally, the opacity.
struct Step {
  enum Kind { Show, Hide, Wait } kind;
  bool force = false;
  int ms = 0;  // the call's expected return, or the wait
  std::optional<float> alphaAfter = std::nullopt;
};

struct SequenceCase {
  friend void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::vector<Step> steps;
  bool timeFrozen = false;
  // Once every fade has ended (a second later).
  float endAlpha;
  bool endShown;  // interactable and blocking the pointer
};

class ShowHideSequences : public ShowHideTest, public testing::WithParamInterface<SequenceCase> {};

TEST_P(ShowHideSequences, FadeAsOrdered) {
  const SequenceCase& c = GetParam();
  if (c.timeFrozen) engine::Time::SetTimeScale(0.f);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    if (step.kind == Step::Wait) {
      RunMs(step.ms);
    } else if (step.kind == Step::Show) {
      EXPECT_EQ(fader->Show(step.force), step.ms);
    } else {
      EXPECT_EQ(fader->Hide(step.force), step.ms);
    }
    if (step.alphaAfter) {
      EXPECT_NEAR(group->alpha, *step.alphaAfter, 0.03f);
    }
  }
  RunMs(1000);
  EXPECT_EQ(group->alpha, c.endAlpha);
  EXPECT_EQ(group->interactable, c.endShown);
  EXPECT_EQ(group->blocksRaycasts, c.endShown);
}

using S = Step;
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowHideSequences,
    testing::Values(
        // A second show while the first fades in starts nothing and does not restart it.
        SequenceCase{"ShowTwice",
                     {S{S::Show, false, kShowMs, 0.f}, S{S::Wait, false, 100, 0.5f},
                      S{S::Show, false, 0, 0.5f}, S{S::Wait, false, 50, 0.75f}},
                     false,
                     1.f,
                     true},
        SequenceCase{
            "HideWhenHidden", {S{S::Hide, false, 0, 0.f}, S{S::Wait, false, 100, 0.f}}, false, 0.f, false},
        // The fade-in stops where it is; the fade-out starts from opaque, not from there.
        SequenceCase{"HideDuringFadeIn",
                     {S{S::Show, false, kShowMs}, S{S::Wait, false, 100, 0.5f},
                      S{S::Hide, false, kHideMs, 1.f}, S{S::Wait, false, 200, 0.5f}},
                     false,
                     0.f,
                     false},
        SequenceCase{"ShowDuringFadeOut",
                     {S{S::Show, true, 0, 1.f}, S{S::Hide, false, kHideMs, 1.f}, S{S::Wait, false, 200, 0.5f},
                      S{S::Show, false, kShowMs, 0.f}, S{S::Wait, false, 100, 0.5f}},
                     false,
                     1.f,
                     true},
        SequenceCase{"ShowForcedIsAtOnce", {S{S::Show, true, 0, 1.f}}, false, 1.f, true},
        SequenceCase{"ShowForcedTwiceThenFadeOut",
                     {S{S::Show, true, 0, 1.f}, S{S::Show, true, 0, 1.f}, S{S::Hide, false, kHideMs, 1.f}},
                     false,
                     0.f,
                     false},
        // A forced order also stops the opposite fade, which would otherwise undo it.
        SequenceCase{"ShowForcedDuringFadeOut",
                     {S{S::Show, true, 0}, S{S::Hide, false, kHideMs}, S{S::Wait, false, 200, 0.5f},
                      S{S::Show, true, 0, 1.f}},
                     false,
                     1.f,
                     true},
        SequenceCase{"HideForcedDuringFadeIn",
                     {S{S::Show, false, kShowMs}, S{S::Wait, false, 100, 0.5f}, S{S::Hide, true, 0, 0.f}},
                     false,
                     0.f,
                     false},
        // The fades run on the host clock, so a paused game still sees them through.
        SequenceCase{
            "FadeInWhileTimeIsFrozen",
            {S{S::Show, false, kShowMs, 0.f}, S{S::Wait, false, 100, 0.5f}, S{S::Wait, false, 150, 1.f}},
            true,
            1.f,
            true},
        SequenceCase{"FadeOutWhileTimeIsFrozen",
                     {S{S::Show, true, 0}, S{S::Hide, false, kHideMs, 1.f}, S{S::Wait, false, 200, 0.5f}},
                     true,
                     0.f,
                     false}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

TEST_F(ShowHideTest, InputFollowsTheFadeThatStarted) {
  fader->Show(false);
  EXPECT_TRUE(group->interactable) << "a fade-in takes the pointer from its first frame";
  EXPECT_TRUE(group->blocksRaycasts);
  RunMs(300);
  fader->Hide(false);
  EXPECT_FALSE(group->interactable) << "a fade-out lets the pointer through from its first frame";
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(group->alpha, 1.f);
}

TEST_F(ShowHideTest, AddsAGroupWhenTheObjectHasNone) {
  auto* bare = engine::SceneObject::Create("Bare");
  auto* added = bare->AddComponent<VexaShowHideCanvasGroup>();
  auto* made = bare->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->alpha, 0.f);
  EXPECT_EQ(added->Show(false), 250) << "the default fade time";
  RunMs(300);
  EXPECT_EQ(made->alpha, 1.f);
}

TEST_F(ShowHideTest, DestroyingStopsTheFades) {
  fader->Show(false);
  RunMs(100);
  EXPECT_EQ(engine::TweenRunner::Get().PlayingCount(), 1u);
  engine::Destroy(panel);
  RunFrame();
  EXPECT_EQ(engine::TweenRunner::Get().PlayingCount(), 0u);
  RunMs(300);  // nothing left to step, nothing touches the gone group
  EXPECT_TRUE(Log().Texts(engine::LogChannel::Error).empty());
}

}  // namespace
