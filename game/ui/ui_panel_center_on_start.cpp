#include "game/ui/ui_panel_center_on_start.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace KO::Scripts::Ui {

void UiPanelCenterOnStart::OnStart() {
  if (disableImageOnStart) {
    if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(false);
  }
  // Zero offsets from both anchor corners: the panel is exactly its anchors' rectangle.
  if (auto* rect = GetComponent<engine::RectTransform>()) {
    rect->offsetMin = {0.f, 0.f};
    rect->offsetMax = {0.f, 0.f};
  }
}

}  // namespace KO::Scripts::Ui
