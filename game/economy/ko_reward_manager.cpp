/*
 * Runs the reward show as a routine that can be stopped halfway. PlayShow stores the view to hide
 * before it starts Show. EndShow and the last steps of Show both restore that view and drop the
 * reference, so a show cut short and one that finishes leave the cameras in the same state.
 */
#include "game/economy/ko_reward_manager.h"

#include <utility>

#include "engine/task/waits.h"

namespace KO::Scripts::Shop {

void KoRewardManager::PlayShow(engine::Ref<engine::VirtualCamera> hidden) {
  // Must come before _hidden is overwritten: the view that the earlier show disabled would
  // otherwise be forgotten while still off.
  EndShow();
  if (!GetSceneObject().ActiveInHierarchy()) return;  // an inactive stage cannot run a show
  _hidden = std::move(hidden);
  _show = StartRoutine(Show());
}

void KoRewardManager::EndShow() {
  if (!_show.IsRunning()) return;
  StopRoutine(_show);
  _show = {};
  if (rewardCameraStep1) rewardCameraStep1->SetEnabled(false);
  if (rewardCameraStep2) rewardCameraStep2->SetEnabled(false);
  if (_hidden) _hidden->SetEnabled(true);
  _hidden.Reset();
}

engine::Routine KoRewardManager::Show() {
  if (_hidden) _hidden->SetEnabled(false);
  if (rewardCameraStep1) rewardCameraStep1->SetEnabled(true);
  if (audioSource) audioSource->Play();
  co_await engine::WaitForSeconds(kStep1Seconds);
  if (rewardCameraStep1) rewardCameraStep1->SetEnabled(false);
  if (rewardCameraStep2) rewardCameraStep2->SetEnabled(true);
  co_await engine::WaitForSeconds(kStep2Seconds);
  if (_hidden) _hidden->SetEnabled(true);
  if (rewardCameraStep1) rewardCameraStep1->SetEnabled(false);
  if (rewardCameraStep2) rewardCameraStep2->SetEnabled(false);
  _hidden.Reset();
}

}  // namespace KO::Scripts::Shop
