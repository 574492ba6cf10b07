#include "engine/render/material.h"

namespace engine {

Material::Material(std::string name) : Asset(std::move(name)) { colors_.emplace(kBaseColor, Color{1, 1, 1, 1}); }

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(Name() + " (Instance)");
  copy->colors_ = colors_;
  copy->floats_ = floats_;
  copy->texture_ = texture_;
  copy->forceTransparent_ = forceTransparent_;
  copy->unlit = unlit;
  return copy;
}

bool Material::HasColor(std::string_view name) const { return colors_.find(Canonical(name)) != colors_.end(); }

Color Material::GetColor(std::string_view name) const {
  auto it = colors_.find(Canonical(name));
  return it == colors_.end() ? Color{0, 0, 0, 1} : it->second;
}

void Material::SetColor(std::string_view name, const Color& color) {
  ++version_;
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
