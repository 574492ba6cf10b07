/*
 * Lends the level's run length to the shared timer while enabled, and returns the earlier length
 * when disabled.
 */
#include "game/flow/ko_level_settings.h"

#include "game/flow/ko_timer.h"

void KoLevelSettings::OnEnable() {
  if (!KOTimer::HasInstance()) return;
  KOTimer* timer = KOTimer::Instance();
  previousMaxTime_ = timer->maxTime;
  applied_ = true;
  timer->maxTime = maxTime;
  timer->Reset();
}

void KoLevelSettings::OnDisable() {
  // If no timer existed at enable time nothing was saved, so there is nothing to put back.
  if (!applied_ || !KOTimer::HasInstance()) return;
  applied_ = false;
  KOTimer* timer = KOTimer::Instance();
  timer->maxTime = previousMaxTime_;
  // Time left above the restored maximum is cut: 45 left against 30 becomes 30.
  if (timer->timer > timer->maxTime) timer->timer = timer->maxTime;
}
