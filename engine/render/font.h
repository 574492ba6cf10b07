#pragma once
// The text face of the overlay: DejaVu Sans baked once into an atlas texture (white, coverage
// in alpha) for Latin and Cyrillic letters and the punctuation, arrows and signs game texts use
// (dashes, quotes, bullet, ellipsis, play triangles, stars, heart, check mark). Other characters
// show as "?". Text is laid out in screen pixels.
#include <functional>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/texture2d.h"

namespace engine {

class Font {
 public:
  struct GlyphQuad {
    glm::vec2 min, max;      // pixels
    glm::vec2 uvMin, uvMax;  // in the atlas
  };

  // The shared face, loaded on first use; null (with one error line) when the font file is missing.
  static Font* Default();

  // Lays out UTF-8 `text` with its baseline starting at `origin`, letters `pixelSize` tall;
  // calls `emit` for each visible glyph. Returns the pen's advance in pixels.
  float Layout(std::string_view text, glm::vec2 origin, float pixelSize,
               const std::function<void(const GlyphQuad&)>& emit) const;
  // Width of the laid-out text and the line height, in pixels.
  glm::vec2 Measure(std::string_view text, float pixelSize) const;
  const std::shared_ptr<Texture2D>& Atlas() const { return atlas_; }

  Font();
  ~Font();

 private:
  struct Data;
  std::unique_ptr<Data> data_;
  std::shared_ptr<Texture2D> atlas_;
};

}  // namespace engine
