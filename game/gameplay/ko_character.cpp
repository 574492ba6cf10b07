#include "game/gameplay/ko_character.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"

namespace {
// A hero the player does not own is drawn almost black. The alpha of 5 is what the look was tuned
// with; it is above 1, so the figure stays opaque.
constexpr engine::Color kAvailableColor{1.f, 1.f, 1.f, 1.f};
constexpr engine::Color kUnavailableColor{0.05f, 0.05f, 0.05f, 5.f};
}  // namespace

int KoCharacter::AnimationINT() {
  static const int id = engine::Animator::StringToHash("Animation_int");
  return id;
}

void KoCharacter::EquipRightHand(const engine::Template& weapon) {
  if (!rightHandEquipAnchor) {
    engine::Log::Errorf("KoCharacter on '{}' has no right hand to equip '{}' in", GetSceneObject().Name(),
                        weapon.Name());
    return;
  }
  if (currentPlayerWeapon) {
    // Out of view now; gone at the end of the frame.
    currentPlayerWeapon->SetActive(false);
    engine::Destroy(currentPlayerWeapon.Get());
  }
  currentPlayerWeapon = engine::Instantiate(weapon, rightHandEquipAnchor.Get(), false);
}

void KoCharacter::SetColor(bool available) {
  heroAvailable = available;
  UpdateColor();
}

void KoCharacter::UpdateColor() {
  const engine::Color& color = heroAvailable ? kAvailableColor : kUnavailableColor;
  for (const engine::Ref<engine::Renderer>& renderer : renderers) {
    if (!renderer) continue;
    for (const auto& material : renderer->GetMaterials())
      material->SetColor(engine::Material::kBaseColor, color);
  }
}

void KoCharacter::OnStart() {
  renderers.clear();
  for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>(false)) renderers.emplace_back(r);
  UpdateColor();
  if (customAnimationOnStart)
    if (auto* animator = GetComponent<engine::Animator>())
      animator->SetInteger(AnimationINT(), customAnimationInt);
}
