#pragma once
// The new-chest panel: shows the chest just bought (a normal or a gold one) and how many, and
// opens one of them on the player's word; the others wait in the inventory.
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace KO::Scripts::Shop {

class KoShowNewChest : public engine::Component {
 public:
  engine::Ref<engine::Image> imageNormal;  // picture of a normal chest
  engine::Ref<engine::Image> imageGold;    // picture of a gold chest
  engine::Ref<engine::Text> text;          // the count: "1", "x3"

  // The picture of the kind, the count ("x" before a count of 2 or more); remembers both.
  void Setup(bool gold, int count);
  // Opens one chest of the kind shown, then closes the panel. The panel's open action.
  void Open();
  void Close();

  bool Gold() const { return _gold; }
  std::int32_t Count() const { return _count; }

 private:
  std::int32_t _count = 1;  // how many chests were just added
  bool _gold = false;       // whether they are gold chests
};

}  // namespace KO::Scripts::Shop
