/*
 * Builds a demo screen in code and wires its buttons to one UiDemoScreen component on the canvas.
 * BuildScreen creates the widgets, stores the ones that change in the component and then calls
 * Build, which prepares the two fades of the pause panel. From then on Play updates the counter,
 * while Pause and Resume switch the time scale and swap the fades. The loader puts the whole scene
 * over the one it sits in.
 */
#include "content/ui_demo/ui_demo.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace content {

namespace {

using engine::UiNode;

constexpr glm::vec4 kBackdrop{0.55f, 0.78f, 0.95f, 0.f};  // clear: the demo scene shows through
constexpr glm::vec4 kDim{0.f, 0.f, 0.f, 0.6f};
constexpr glm::vec4 kInk{0.12f, 0.12f, 0.16f, 1.f};

// Counts the Play presses, and fades the pause panel in and out on unscaled time, so it works
// while the game's time scale is 0.
class UiDemoScreen : public engine::Component {
 public:
  engine::Ref<engine::Text> countLabel;
  engine::Ref<engine::CanvasGroup> pauseGroup;
  engine::Ref<engine::Slider> timerBar;

  // `pauseGroup` must be set before this call, because the fades keep the raw pointer read here.
  void Build(UiNode& pauseRoot) {
    auto* group = pauseGroup.Get();
    fade_ = engine::Tween::Float(0.f, 1.f, 0.15, [group](float a) { group->alpha = a; });
    // Input is switched when a fade starts, not when it ends: the panel takes touches as soon as
    // it begins to appear and lets them through as soon as it begins to go.
    fade_.OnPlay([group] {
      group->interactable = true;
      group->blocksRaycasts = true;
    });
    fadeOut_ = engine::Tween::Float(1.f, 0.f, 0.15, [group](float a) { group->alpha = a; });
    fadeOut_.OnPlay([group] {
      group->interactable = false;
      group->blocksRaycasts = false;
    });
    // Captures the scene object and not `pauseRoot`, which refers to a local of BuildScreen that
    // is gone when the fade completes.
    fadeOut_.OnComplete([obj = &pauseRoot.Object()] { obj->SetActive(false); });
  }

  void Play() {
    ++presses_;
    countLabel->text = fmt::format("Presses: {}", presses_);
    engine::Log::Infof("ui demo: Play pressed ({})", presses_);
  }
  void Pause() {
    engine::Time::SetTimeScale(0.f);
    pauseGroup->GetSceneObject().SetActive(true);
    // A fade-out still running would write the same alpha and, on completing, deactivate the panel
    // that was just opened.
    fadeOut_.Pause();
    fade_.Restart();
    engine::Log::Info("ui demo: paused");
  }
  void Resume() {
    // Sets the scale to 1 whatever it was before the pause.
    engine::Time::SetTimeScale(1.f);
    fade_.Pause();
    fadeOut_.Restart();
    engine::Log::Info("ui demo: resumed");
  }

 protected:
  // The bar runs down over 30 s of game time and stops while paused.
  void OnUpdate() override {
    // Falls from 1 to 0 and starts again: 0.75 at 7.5 s, 0.5 at 15 s, back to 1 at 30 s.
    if (timerBar) timerBar->SetValue(1.f - static_cast<float>(std::fmod(engine::Time::time(), 30.0) / 30.0));
  }

 private:
  int presses_ = 0;
  engine::Tween fade_, fadeOut_;
};

void BuildScreen() {
  UiNode canvas = UiNode::Canvas("UiDemoCanvas");
  auto* screen = canvas.Object().AddComponent<UiDemoScreen>();
  UiNode back = canvas.Panel("UiDemoBackdrop", kBackdrop).Stretch();

  back.Label("UiDemoTitle", "Vorrin Dash", 84, kInk)
      .Anchors({0, 1}, {1, 1})
      .Pivot({0.5f, 1})
      .Size(0, 110)
      .At(0, -170)
      .Align(engine::TextAlign::UpperCenter);
  back.Label("UiDemoSubtitle", "Нажми «Играть», чтобы начать забег", 36, kInk)
      .Anchors({0, 1}, {1, 1})
      .Pivot({0.5f, 1})
      .Size(-80, 100)
      .At(0, -290)
      .Align(engine::TextAlign::UpperCenter);
  screen->timerBar = back.Slider("UiDemoTimerBar", 1.f)
                         .Anchors({0.5f, 1}, {0.5f, 1})
                         .Pivot({0.5f, 1})
                         .Size(600, 30)
                         .At(0, -24)
                         .Get<engine::Slider>();

  screen->countLabel = back.Label("PressCount", "Presses: 0", 40, kInk)
                           .Size(600, 60)
                           .At(0, 140)
                           .Align(engine::TextAlign::MiddleCenter)
                           .Get<engine::Text>();
  back.Button("PlayButton", "Play", [screen] { screen->Play(); }).Size(360, 120).At(0, 20);
  back.Button("PauseButton", "Pause")
      .Anchors({1, 1}, {1, 1})
      .Pivot({1, 1})
      .Size(160, 90)
      .At(-24, -70)
      .OnClick([screen] { screen->Pause(); });

  UiNode list = back.ScrollList("UiDemoList", engine::ScrollLayout::Vertical).Size(600, 420).At(0, -360);
  // Twelve buttons of 90 add up to 1080 against a list height of 420, so there is something to
  // scroll. Each handler copies `i`, as the loop variable is gone by the time of a press.
  for (int i = 1; i <= 12; ++i)
    list.Content()
        .Button(fmt::format("UiDemoListItem{}", i), fmt::format("Level {}", i))
        .Size(0, 90)
        .OnClick([i] { engine::Log::Infof("ui demo: list item {} pressed", i); });

  // The pause panel: a dimming backdrop and a card, faded as one group; hidden until paused.
  UiNode pause = canvas.Panel("PausePanel", kDim).Stretch().Group(0.f, false, false);
  UiNode card = pause.Panel("PauseCard", {1, 1, 1, 1}).Size(520, 360);
  card.Label("PauseTitle", "Пауза", 64, kInk).Stretch(24).Align(engine::TextAlign::UpperCenter);
  card.Button("ResumeButton", "Resume").Size(320, 110).At(0, -60).OnClick([screen] { screen->Resume(); });
  screen->pauseGroup = pause.Get<engine::CanvasGroup>();
  screen->Build(pause);
  // Hidden last, once the group is stored and the fades are set up; Pause activates it again.
  pause.Active(false);
}

}  // namespace

void RegisterUiDemo(engine::Engine& engine) {
  engine.RegisterScene(kUiDemoScene, -1, [](engine::Scene) { BuildScreen(); });
}

void UiDemoLoader::OnStart() { engine::Scenes::LoadAsync(kUiDemoScene, engine::LoadMode::Additive); }

}  // namespace content
