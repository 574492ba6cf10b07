/*
 * Sets two scene objects to opposite active states from one flag.
 */
#include "core/ui/vexa_on_off_ui.h"

namespace Vexa::VexaCore::Scripts::VexaUi {

void VexaOnOffUi::OnOff(bool isOn) {
  if (on) on->SetActive(isOn);
  if (off) off->SetActive(!isOn);
}

}  // namespace Vexa::VexaCore::Scripts::VexaUi
