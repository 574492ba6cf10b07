#pragma once
// Stretches a panel over the rectangle of its anchors when it starts, so a panel that is laid out
// off to the side (or smaller) for editing fills its place in play. Optionally hides the panel's
// own image, which is often only an editing backdrop.
#include "engine/scene/component.h"

namespace KO::Scripts::Ui {

class UiPanelCenterOnStart : public engine::Component {
 public:
  bool disableImageOnStart = true;  // disable the image component on the same object

 protected:
  void OnStart() override;  // acts once; nothing happens per frame
};

}  // namespace KO::Scripts::Ui
