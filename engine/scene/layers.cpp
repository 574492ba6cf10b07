/*
 * Keeps one process-wide table of 32 layer names that the lookups read and SetName changes; an
 * empty string marks a layer without a name.
 */
#include "engine/scene/layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "Particle";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  auto& names = Names();
  // The lowest layer wins when two share a name; the empty check keeps "" from matching an unnamed
  // layer such as 3.
  for (int i = 0; i < kCount; ++i)
    if (!names[i].empty() && names[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Names()[layer];
}

bool Layers::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return false;
  Names()[layer] = std::move(name);
  return true;
}

unsigned Layers::Mask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (auto name : names) {
    int layer = NameToLayer(name);
    // An unknown name adds no bit: "Water" and "UI" give 16 | 32 = 48, with or without one beside
    // them.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace engine
