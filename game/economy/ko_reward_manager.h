#pragma once
// The stage of the gold chest's reward show, set in the game scene: two virtual cameras that take
// over in turn (a wide shot for 0.5 s, then a close one for 5 s), the spot where a granted hero's
// model stands, and the sound played as the show starts.
//
// The show belongs to the lobby: leaving the lobby ends it at once (EndShow), so its cameras,
// which outrank the hero's, never show the level.
#include "core/singletons/vexa_singleton.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_object.h"

namespace KO::Scripts::Shop {

class KoRewardManager : public VexaSingleton<KoRewardManager> {
 public:
  static constexpr double kStep1Seconds = 0.5;  // game time of the wide shot
  static constexpr double kStep2Seconds = 5.0;  // game time of the close shot

  engine::Ref<engine::VirtualCamera> rewardCameraStep1;  // the first shot, disabled until the show
  engine::Ref<engine::VirtualCamera> rewardCameraStep2;  // the second shot, likewise
  engine::Ref<engine::SceneObject> playerModelPosition;  // where a granted hero's model stands
  engine::Ref<engine::AudioSource> audioSource;          // played as the show starts

  // The manager of the game scene, or null; never creates one.
  static KoRewardManager* Existing() {
    if (HasInstance()) return Instance();
    return engine::FindFirstObjectOfType<KoRewardManager>();
  }

  // Plays the show: the sound, the first camera, then the second, then the view the show took
  // over comes back (`hidden`, disabled for the show: the lobby's idle camera, may be null). A
  // show already running ends first.
  void PlayShow(engine::Ref<engine::VirtualCamera> hidden);
  // Ends a running show at once: both reward cameras off, the hidden view back. Does nothing
  // when no show runs.
  void EndShow();
  bool ShowRunning() const { return _show.IsRunning(); }

 private:
  engine::Routine Show();

  engine::RoutineHandle _show;
  engine::Ref<engine::VirtualCamera> _hidden;
};

}  // namespace KO::Scripts::Shop
