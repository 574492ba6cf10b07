#pragma once
// On a button whose press asks for an advertisement (the lose panel's advertisement continue, the
// win panel's Next): while the game controller waits for that advertisement's answer, the button
// cannot be pressed and its label says "Loading advertisement…"; when the answer comes the label
// it had comes back. Checked each frame while the button is shown.
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace KO::Scripts::Ui {

class KoAdWaitingButton : public engine::Component {
 public:
  static constexpr const char* kWaitingKey = "ads.loading";  // "Loading advertisement…"

  engine::Ref<engine::Button> button;                   // the button on this object by default
  engine::Ref<engine::Text> label;                      // its label, the first text under it by default
  engine::Ref<engine::SceneObject> hiddenWhileWaiting;  // an icon beside the label, or null
  float waitingTextScale = 0.7f;  // the waiting text is longer than a button label: drawn smaller

  bool ShowsWaiting() const { return _showsWaiting; }

 protected:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;  // gives the label back

 private:
  void Show(bool waiting);

  bool _showsWaiting = false;
  std::string _labelBefore;  // the label's text when the wait began
  float _sizeBefore = 0.f;   // and its size
};

}  // namespace KO::Scripts::Ui
