#pragma once
// The stage of the gold chest's reward show, set in the game scene: two virtual cameras that take
// over in turn (a wide shot for 0.5 s, then a close one for 5 s), the spot where a granted hero's
// model stands, and the sound played as the show starts.
#include "core/vexa_singleton.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"

namespace KO::Scripts::Shop {

class KoRewardManager : public VexaSingleton<KoRewardManager> {
 public:
  engine::Ref<engine::VirtualCamera> rewardCameraStep1;  // the first shot, disabled until the show
  engine::Ref<engine::VirtualCamera> rewardCameraStep2;  // the second shot, likewise
  engine::Ref<engine::SceneObject> playerModelPosition;  // where a granted hero's model stands
  engine::Ref<engine::AudioSource> audioSource;          // played as the show starts

  // The manager of the game scene, or null; never creates one.
  static KoRewardManager* Existing() {
    if (HasInstance()) return Instance();
    return engine::FindFirstObjectOfType<KoRewardManager>();
  }
};

}  // namespace KO::Scripts::Shop
