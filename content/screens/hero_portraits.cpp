/*
 * Renders a hero's model once into a small texture and hands out that same texture on later calls.
 * HeroPortrait checks the key and the drawing device, then looks in a per-hero cache and calls
 * Render on a miss. Render builds a temporary stage of hero, camera and point light, draws it into
 * a render texture, copies the pixels into a plain texture and takes the stage down again.
 */
#include "content/screens/hero_portraits.h"

#include <array>
#include <string>

#include "content/models/models.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"

namespace content::screens {

namespace {

// The little stage stands far below every level and the lobby, on a layer of its own that only its
// camera draws, and is gone by the end of the frame.
constexpr glm::vec3 kStage{0.f, -500.f, 0.f};
constexpr int kPortraitLayer = 30;

void OnLayer(engine::SceneObject& o, int layer) {
  o.SetLayer(layer);
  for (engine::Transform* child : o.GetTransform().Children()) OnLayer(child->GetSceneObject(), layer);
}

std::shared_ptr<engine::Texture2D> Render(int heroKey) {
  auto prefab = engine::Resources::Load<engine::Template>(
      std::string(kHeroTemplates[static_cast<std::size_t>(heroKey)]));
  if (!prefab) return nullptr;
  auto* stage = engine::SceneObject::Create("HeroPortraitStage");
  stage->GetTransform().SetPosition(kStage);
  engine::SceneObject* hero = engine::Instantiate(*prefab, &stage->GetTransform(), false);
  // Three-quarter view of the head and shoulders, the hero facing the camera (+z).
  hero->GetTransform().SetLocalEulerAngles({0.f, 200.f, 0.f});
  auto* eye = engine::SceneObject::Create("HeroPortraitCamera");
  eye->GetTransform().SetParent(&stage->GetTransform(), false);
  eye->GetTransform().SetLocalPosition({0.f, 1.8f, -3.6f});
  // LookAt takes a world point, so kStage is added: the eye at y -498.2 looks at y -498.55,
  // slightly downwards.
  eye->GetTransform().LookAt(kStage + glm::vec3(0.f, 1.45f, 0.f));
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->fieldOfView = 30.f;
  camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
  camera->backgroundColor = {0.f, 0.f, 0.f, 0.f};
  camera->cullingMask = 1 << kPortraitLayer;
  auto* lamp = engine::SceneObject::Create("HeroPortraitLight");
  lamp->GetTransform().SetParent(&stage->GetTransform(), false);
  lamp->GetTransform().SetLocalPosition({-1.2f, 2.4f, -2.4f});
  auto* light = lamp->AddComponent<engine::Light>();
  light->type = engine::Light::Type::Point;
  light->intensity = 0.9f;
  light->range = 6.f;
  // Runs once hero, camera and lamp all hang under the stage; a model part left on another layer
  // would fall outside the camera's culling mask.
  OnLayer(*stage, kPortraitLayer);

  auto target = std::make_shared<engine::RenderTexture>(kPortraitPixels, kPortraitPixels, 24);
  camera->targetTexture = target;
  camera->Render();
  auto portrait =
      engine::Texture2D::Create(kPortraitPixels, kPortraitPixels, engine::TextureFormat::RGBA32, false);
  // ReadPixels copies from the active target, so the render texture is made active first and
  // released afterwards.
  engine::Graphics::SetActive(target.get());
  engine::Graphics::ReadPixels(*portrait, {0, 0, kPortraitPixels, kPortraitPixels}, 0, 0);
  engine::Graphics::SetActive(nullptr);
  portrait->Apply();
  camera->targetTexture = nullptr;
  // Hidden at once, because the destroyed stage can last until the end of the frame.
  stage->SetActive(false);
  engine::Destroy(stage);
  return portrait;
}

}  // namespace

std::shared_ptr<engine::Texture2D> HeroPortrait(int heroKey) {
  // The key indexes both the cache and the template table, so it is checked before either is
  // touched.
  if (heroKey < 0 || heroKey >= kHeroModelCount) return nullptr;
  engine::RenderSystem* system = engine::RenderSystem::Current();
  if (system == nullptr || system->Device().IsNull()) return nullptr;
  static std::array<std::shared_ptr<engine::Texture2D>, kHeroModelCount> made;
  auto& slot = made[static_cast<std::size_t>(heroKey)];
  // A failed load leaves the slot null and the next call tries again; a destroyed texture is
  // rendered anew.
  if (!slot || slot->IsDestroyed()) slot = Render(heroKey);
  return slot;
}

}  // namespace content::screens
