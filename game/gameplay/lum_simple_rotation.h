#pragma once
// A marker component some scenes carry on decorative props; it has no fields and does nothing.
#include "engine/scene/component.h"

namespace VX {

class Lum_SimpleRotation : public engine::Component {};

}  // namespace VX
