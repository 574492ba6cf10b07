/*
 * Keeps a label in step with the language through a listener that owns one subscription id:
 * enabling subscribes and writes the text, disabling unsubscribes.
 */
#include "core/ui/vexa_localized_text.h"

#include <utility>

#include "core/settings/vexa_strings.h"
#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"

namespace Vexa::VexaCore::Scripts::VexaUi {

VexaLanguageListener::VexaLanguageListener(std::function<void()> onChanged)
    : id_(VexaStrings::Subscribe(std::move(onChanged))) {}

VexaLanguageListener::VexaLanguageListener(VexaLanguageListener&& other) noexcept
    : id_(std::exchange(other.id_, 0)) {}

VexaLanguageListener& VexaLanguageListener::operator=(VexaLanguageListener&& other) noexcept {
  if (this != &other) {
    // Drops the subscription held so far; overwriting its id would leave that callback registered
    // with nothing to remove it.
    Reset();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

VexaLanguageListener::~VexaLanguageListener() {
  Reset();
}

void VexaLanguageListener::Reset() {
  // Id 0 means no subscription, so a second Reset, such as the destructor's after OnDisable, does
  // nothing.
  if (id_ != 0) VexaStrings::Unsubscribe(std::exchange(id_, 0));
}

void VexaLocalizedText::Refresh() {
  if (auto* text = GetComponent<engine::Text>(); text != nullptr && !key.empty())
    text->text = VexaStrings::Get(key);
}

void VexaLocalizedText::OnEnable() {
  engine::Ref<VexaLocalizedText> self(this);
  // On re-assignment the new subscription exists before the old one is dropped.
  listener_ = VexaLanguageListener([self] {
    if (self) self->Refresh();
  });
  Refresh();
}

void VexaLocalizedText::OnDisable() {
  listener_.Reset();
}

}  // namespace Vexa::VexaCore::Scripts::VexaUi
