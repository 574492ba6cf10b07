#pragma once
// The full-screen overlay in the splash colour that covers the screen while the game starts and
// while the lobby loads. The screen root shows and hides it on the game controller's orders.
// Show and Hide start their work and return at once; a hide that arrives before the first show
// has finished waits for that show's fade to end, so the overlay is never cut off half-way in.
#include "core/ui/vexa_show_hide_canvas_group.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/task/task.h"
#include "engine/ui/image.h"

class KOSplashScreenShowHide : public engine::Component {
 public:
  // The full-screen image; it takes the splash colour of the framework settings on every show.
  engine::Ref<engine::Image> Image;

  void Show(bool force);
  void Hide(bool force);

 protected:
  void OnCreate() override;  // takes the fading group on the same object

 private:
  engine::Task<void> ShowTask(bool force);
  engine::Task<void> HideTask(bool force);

  engine::Ref<Vexa::VexaCore::Scripts::VexaUi::VexaShowHideCanvasGroup> _VexaShowHideCanvasGroup;
  bool _shown = false;  // true once a show has finished; never cleared
};
