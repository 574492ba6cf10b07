/*
 * Connects an inventory counter to a text through a subscription tied to the owning component.
 */
#include "game/ui/ko_counter_texts.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"

namespace KO::Scripts::Ui::detail {

void MirrorCounter(engine::Component& owner, engine::Text* text,
                   KO::Scripts::ObservableValue<std::int32_t>& value) {
  if (text == nullptr) {
    engine::Log::Errorf("{} on '{}': there is no text on the object to show \"{}\"", owner.TypeName(),
                        owner.GetSceneObject().Name(), value.Name());
    return;
  }
  engine::Ref<engine::Text> shown(text);
  // The callback holds a Ref and tests it on each change, because the text can be destroyed before
  // the owner that keeps the subscription.
  value.Subscribe(engine::Ref<engine::Component>(&owner), [shown](const std::int32_t& count) {
    if (shown) shown->text = std::to_string(count);
  });
}

}  // namespace KO::Scripts::Ui::detail
