/*
 * Picks the bar's colour again on each update; exactly warningSeconds left still gives the normal
 * colour.
 */
#include "game/ui/ko_timer_bar_color.h"

#include "game/flow/ko_timer.h"

namespace KO::Scripts::Ui {

void KoTimerBarColor::OnUpdate() {
  if (!fill || !KOTimer::HasInstance()) return;
  fill->color = KOTimer::Instance()->timer < warningSeconds ? warningColor : normalColor;
}

}  // namespace KO::Scripts::Ui
