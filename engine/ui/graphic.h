#pragma once
// Something the UI draws inside its element's rectangle: the base of images and texts. Disabling
// the component hides it and takes it out of hit testing.
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class Graphic : public Component {
 public:
  glm::vec4 color{1.f};       // straight RGBA, 0..1
  bool raycastTarget = true;  // whether the pointer can land on it

  // Appends what it draws inside `rect` (the list's units, see UiDrawList) with the branch's alpha
  // and the pressed or disabled tint of a button on the same object.
  virtual void AppendTo(UiDrawList& list, const UiDrawItem& base, const UiRect& rect, float scale,
                        glm::vec4 tint) const = 0;
};

}  // namespace engine
