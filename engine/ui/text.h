#pragma once
// A text drawn inside its element's rectangle: UTF-8 (Cyrillic included), size, colour,
// alignment and word wrapping. Labels are not pointer targets by default, so a button's label
// never hides the button from the pointer.
#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

class FontFace;

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;                      // UTF-8
  TextStyle style;                       // size in canvas units (36 by default), alignment, wrapping
  std::shared_ptr<const FontFace> font;  // null: the default font

  // The layout inside `rect` (canvas units), remembered until the text, style or width changes.
  const TextLayout& Layout(const UiRect& rect) const;
  const FontFace* UsedFont() const;

  void AppendTo(UiDrawList& list, const UiDrawItem& base, const UiRect& rect, float scale,
                glm::vec4 tint) const override;

 private:
  struct Cache {
    std::string text;
    TextStyle style;
    UiRect rect;
    const FontFace* font = nullptr;
    TextLayout layout;
    bool valid = false;
  };
  mutable Cache cache_;
};

}  // namespace engine
