/*
 * Stores a material's properties by name and flattens them into a look that can be compared and
 * sorted cheaply. Every setter raises version_, and Look() rebuilds its cached copy when that
 * number or the public unlit flag no longer matches. The comparison operators go through the same
 * fields, so two materials with equal values count as one look.
 */
#include "engine/render/material.h"

#include <functional>
#include <tuple>

namespace engine {

namespace {
auto Tie(const Color& c) {
  return std::tie(c.r, c.g, c.b, c.a);
}
}  // namespace

const MaterialLook& MaterialLook::Of(const Material* m) {
  static const MaterialLook white = [] {
    MaterialLook look;
    look.base = look.patternColor = {1, 1, 1, 1};
    return look;
  }();
  return m == nullptr ? white : m->Look();
}

// The reference points at the cached look, so a caller that holds on to it sees the contents
// replaced by the next call after a change.
const MaterialLook& Material::Look() const {
  // unlit does not raise version_, so it is compared on its own. version_ starts at 1 and
  // lookVersion_ at 0, which makes the first call build the look.
  if (lookVersion_ == version_ && look_.unlit == unlit) return look_;
  MaterialLook& look = look_;
  look = MaterialLook{};
  look.base = BaseColor();
  if (HasColor(kEmission)) look.emission = GetColor(kEmission);
  look.texture = texture_.get();
  look.unlit = unlit;
  look.transparent = IsTransparent();
  look.pattern = GetFloat(kPattern);
  look.patternScale = GetFloat(kPatternScale, 1.f);
  look.patternStrength = GetFloat(kPatternStrength, 1.f);
  look.patternColor = HasColor(kPatternColor) ? GetColor(kPatternColor) : look.base;  // kerbs' second colour
  look.rim = GetFloat(kRimLight);
  lookVersion_ = version_;
  return look;
}

bool MaterialLook::operator==(const MaterialLook& o) const {
  return Tie(base) == Tie(o.base) && Tie(emission) == Tie(o.emission) && texture == o.texture &&
         unlit == o.unlit && transparent == o.transparent &&
         std::tie(pattern, patternScale, patternStrength, rim) ==
             std::tie(o.pattern, o.patternScale, o.patternStrength, o.rim) &&
         Tie(patternColor) == Tie(o.patternColor);
}

bool MaterialLook::operator<(const MaterialLook& o) const {
  if (Tie(base) != Tie(o.base)) return Tie(base) < Tie(o.base);
  if (Tie(emission) != Tie(o.emission)) return Tie(emission) < Tie(o.emission);
  // std::less orders pointers to unrelated objects consistently, which a plain < does not promise
  // and a sort depends on.
  if (texture != o.texture) return std::less<const Texture2D*>()(texture, o.texture);
  if (std::tie(unlit, transparent) != std::tie(o.unlit, o.transparent))
    return std::tie(unlit, transparent) < std::tie(o.unlit, o.transparent);
  if (std::tie(pattern, patternScale, patternStrength, rim) !=
      std::tie(o.pattern, o.patternScale, o.patternStrength, o.rim))
    return std::tie(pattern, patternScale, patternStrength, rim) <
           std::tie(o.pattern, o.patternScale, o.patternStrength, o.rim);
  return Tie(patternColor) < Tie(o.patternColor);
}

Material::Material(std::string name) : Asset(std::move(name)) {
  // GetColor falls back to opaque black, so without this entry a new material would come out black
  // instead of white.
  colors_.emplace(kBaseColor, Color{1, 1, 1, 1});
}

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(Name() + " (Instance)");
  copy->colors_ = colors_;
  copy->floats_ = floats_;
  copy->texture_ = texture_;
  copy->forceTransparent_ = forceTransparent_;
  // These direct writes do not raise the copy's version_, which is fine here: its lookVersion_ is
  // still 0, so its first Look() reads them.
  copy->unlit = unlit;
  return copy;
}

bool Material::HasColor(std::string_view name) const {
  return colors_.find(Canonical(name)) != colors_.end();
}

Color Material::GetColor(std::string_view name) const {
  auto it = colors_.find(Canonical(name));
  return it == colors_.end() ? Color{0, 0, 0, 1} : it->second;
}

void Material::SetColor(std::string_view name, const Color& color) {
  ++version_;
  // "_Color" becomes "_BaseColor" before the lookup, so both names share one entry and cannot
  // drift apart.
  auto key = Canonical(name);
  auto it = colors_.find(key);
  if (it == colors_.end())
    colors_.emplace(std::string(key), color);
  else
    it->second = color;
}

float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
  ++version_;
  auto it = floats_.find(name);
  if (it == floats_.end())
    floats_.emplace(std::string(name), value);
  else
    it->second = value;
}

}  // namespace engine
