/*
 * Ties the template names to the functions that build the models, so that other code can ask
 * Resources for a model by name, as the lobby does for its heroes. Registering builds nothing
 * here: each entry holds a callback that fills the root object it is handed. It has to run before
 * the first load of one of these names.
 */
#include <string>

#include "content/models/models.h"
#include "engine/resources/resources.h"

namespace content {

namespace {
constexpr float kDefaultBarrierWidth = 4.f;  // units; the levels use 2 to 5
}

void RegisterModelTemplates() {
  using engine::Resources;
  // The key picks both the name and the model, so the two must keep the same order: entry 1 of the
  // name table builds the ranger. It is captured by value because the callback outlives the loop
  // variable.
  for (int key = 0; key < kHeroModelCount; ++key)
    Resources::RegisterTemplate(std::string(kHeroTemplates[static_cast<std::size_t>(key)]),
                                [key](engine::SceneObject& root) { BuildHero(root, key); });
  for (int key = 0; key < kWeaponModelCount; ++key)
    Resources::RegisterTemplate(std::string(kWeaponTemplates[static_cast<std::size_t>(key)]),
                                [key](engine::SceneObject& root) { BuildWeapon(root, key); });
  Resources::RegisterTemplate(std::string(kSkeletonEnemyTemplate), BuildSkeletonEnemy);
  // This builder leaves its root inactive, so whoever uses the broken skeleton must activate it to
  // show the pieces.
  Resources::RegisterTemplate(std::string(kSkeletonEnemyBrokenTemplate), BuildSkeletonEnemyBroken);
  Resources::RegisterTemplate(std::string(kBarrierIntactTemplate), [](engine::SceneObject& root) {
    BuildBarrier(root, kDefaultBarrierWidth, false);
  });
  // Same width as the intact barrier, so the two match when one replaces the other; only the last
  // argument differs.
  Resources::RegisterTemplate(std::string(kBarrierShatteredTemplate), [](engine::SceneObject& root) {
    BuildBarrier(root, kDefaultBarrierWidth, true);
  });
  Resources::RegisterTemplate(std::string(kSpeedBoostTemplate), BuildSpeedBoost);
  Resources::RegisterTemplate(std::string(kFinishGateTemplate),
                              [](engine::SceneObject& root) { BuildFinishGate(root); });
  Resources::RegisterTemplate(std::string(kMageTemplate), BuildMage);
  Resources::RegisterTemplate(std::string(kShieldBubbleTemplate), BuildShieldBubble);
  // The lambda gives the callback its single-parameter form; the lobby calls this builder with a
  // second argument, which is left to its default here.
  Resources::RegisterTemplate(std::string(kPillarPropTemplate),
                              [](engine::SceneObject& root) { BuildPillarProp(root); });
  Resources::RegisterTemplate(std::string(kGravePropTemplate),
                              [](engine::SceneObject& root) { BuildGraveProp(root); });
  Resources::RegisterTemplate(std::string(kFencePropTemplate),
                              [](engine::SceneObject& root) { BuildFenceProp(root); });
  Resources::RegisterTemplate(std::string(kPinePropTemplate),
                              [](engine::SceneObject& root) { BuildPineProp(root); });
  Resources::RegisterTemplate(std::string(kCrystalPropTemplate),
                              [](engine::SceneObject& root) { BuildCrystalProp(root); });
}

}  // namespace content
