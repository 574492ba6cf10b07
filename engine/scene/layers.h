#pragma once
// Named layers (0..31) of scene objects. A few names are built in; the game adds its own.
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  // The layer of `name`, or -1 when no layer has that name (names compare exactly).
  static int NameToLayer(std::string_view name);
  // The name of `layer`, or "" when it has none.
  static std::string LayerToName(int layer);
  // Names a free or named layer; returns false for a layer out of range.
  static bool SetName(int layer, std::string name);
  // A mask with the bit of each named layer.
  static unsigned Mask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
