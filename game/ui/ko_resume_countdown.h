#pragma once
// The short 3-2-1 between the pause panel and the run: resuming closes the pause panel and counts
// 3, 2, 1 in big digits over the frozen run, kStepSeconds each on real time (the time scale is 0),
// then resumes the run (KoGameController::ResumeGameByUser). The game stays in PlayLevelPause
// until then, so nothing of the run moves during the count.
//
// The application pausing (focus lost, an advertisement) or the back key during the count
// cancels it and brings the pause panel back: coming back never resumes by itself.
//
// Sits on an object that stays active (its digits are a child shown only while counting).
#include <array>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"

namespace KO::Scripts::Ui {

class KoResumeCountdown : public engine::Component {
 public:
  static constexpr float kStepSeconds = 0.6f;
  static constexpr int kSteps = 3;

  engine::Ref<engine::SceneObject> digits;         // shown while counting
  std::array<engine::Ref<engine::Text>, 2> texts;  // the digit and its shadow

  // From the pause panel: starts the count (nothing unless the game is paused, or when counting).
  void Begin();
  // Stops the count and opens the pause panel again.
  void Cancel();
  bool Running() const { return running_; }

 protected:
  void OnUpdate() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Show(int step);
  void Stop();
  bool running_ = false;
  float elapsed_ = 0.f;  // real seconds since Begin
  int shown_ = 0;        // the digit on screen
};

}  // namespace KO::Scripts::Ui
