#pragma once
// A label that shows the text of one strings key (VexaStrings) on the text component of its
// object, and rewrites it whenever the language changes. It listens only while enabled and
// refreshes when enabled again, so a screen hidden during a switch comes back in the new
// language; it has no per-frame work.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace Vexa::VexaCore::Scripts::VexaUi {

// Calls `onChanged` on every language change while it lives; movable, not copyable.
class VexaLanguageListener {
 public:
  VexaLanguageListener() = default;
  explicit VexaLanguageListener(std::function<void()> onChanged);
  VexaLanguageListener(VexaLanguageListener&& other) noexcept;
  VexaLanguageListener& operator=(VexaLanguageListener&& other) noexcept;
  VexaLanguageListener(const VexaLanguageListener&) = delete;
  VexaLanguageListener& operator=(const VexaLanguageListener&) = delete;
  ~VexaLanguageListener();
  void Reset();

 private:
  std::uint64_t id_ = 0;
};

class VexaLocalizedText : public engine::Component {
 public:
  std::string key;  // the strings key, e.g. "lobby.play"

  // Writes the current language's text now (the screen builders call it once built).
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  VexaLanguageListener listener_;
};

}  // namespace Vexa::VexaCore::Scripts::VexaUi
