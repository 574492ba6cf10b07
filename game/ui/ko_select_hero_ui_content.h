#pragma once
// The hero selection list's content: one cell per owned hero, in key order, rebuilt whenever the
// owned heroes change; the cells' select buttons are refreshed whenever the current hero changes.
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Template;
}

namespace KO::Scripts::Ui {
class KoSelectHeroUiScrollCell;
}

class KoSelectHeroUiContent : public engine::Component {
 public:
  // The template of one cell; its root carries a KoSelectHeroUiScrollCell.
  std::shared_ptr<const engine::Template> cellPrefab;
  std::vector<engine::Ref<KO::Scripts::Ui::KoSelectHeroUiScrollCell>> childs;  // the cells shown, in order

 protected:
  // Subscribes to the owned heroes (building at once) and the current hero, for its lifetime.
  void OnStart() override;

 private:
  void Rebuild();
};
