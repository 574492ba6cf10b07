/*
 * Registers a scene whose builder creates a camera, a video player drawing into a texture, a
 * canvas that shows this texture and a second canvas left inactive, then hands them to the splash
 * controller. One colour from the settings asset goes to the camera, the clip and both
 * backgrounds, so no edge shows between them. The builder only creates and wires objects: nothing
 * here starts the clip or reveals the second canvas.
 */
#include "content/splash/splash_scene.h"

#include "content/splash/splash_clip.h"
#include "core/loading/vexa_splash_screen_controller.h"
#include "core/loading/vexa_start_splash_controller.h"
#include "core/settings/vexa_game_settings.h"
#include "core/settings/vexa_game_settings_so.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/texture2d.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/ui_builder.h"
#include "engine/video/video_player.h"

namespace content {

namespace {

constexpr glm::vec4 kInk{1.f, 1.f, 1.f, 0.9f};

// Gives null when the asset does not load, so the caller must check the result before reading from
// it.
std::shared_ptr<VexaGameSettingsSo> SettingsAsset() {
  auto data = engine::Resources::Load<engine::DataAsset>(VexaGameSettings::kResourceName);
  return data ? VexaGameSettingsSo::FromData(*data) : nullptr;
}

void BuildSplash() {
  auto settings = SettingsAsset();
  // Without settings the splash is opaque black, not kSplashColor: the colour is passed to
  // MakeSplashClip explicitly, so that function's default does not apply here.
  const engine::Color color = settings ? settings->splashScreenColor : engine::Color{0.f, 0.f, 0.f, 1.f};

  auto* cameraObject = engine::SceneObject::Create("SplashCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
  camera->depth = -5.f;
  // Set here too: the layer controller may take the camera's colour before the splash controller
  // has set it from the settings.
  camera->backgroundColor = color;

  auto* player = engine::SceneObject::Create("SplashVideo")->AddComponent<engine::VideoPlayer>();
  player->clip = MakeSplashClip(color);
  // The texture takes the clip's own size, 640 by 360, and the surface below shows it at 720 by
  // 405. Both sides grow by 1.125, so the picture is enlarged without being stretched out of
  // shape.
  player->targetTexture = engine::Texture2D::Create(player->clip->Width(), player->clip->Height());

  engine::UiNode canvas = engine::UiNode::Canvas("SplashCanvas", 1000);
  auto* layers = canvas.Object().AddComponent<VexaStartSplashController>();
  engine::UiNode background =
      canvas.Panel("SplashBackground", {color.r, color.g, color.b, color.a}).Stretch();
  // The clip is 16:9; it sits across the middle of the portrait screen at its own aspect.
  engine::UiNode surface = canvas.RawImage("SplashVideoSurface").Size(720, 405);
  surface.Get<engine::RawImage>()->texture = player->targetTexture;
  layers->backgroud = background.Get<engine::Image>();
  layers->videoTexture = surface.Get<engine::RawImage>();

  engine::UiNode reveal = engine::UiNode::Canvas("SplashReveal", 1000);
  engine::UiNode revealBackground =
      reveal.Panel("SplashRevealBackground", {color.r, color.g, color.b, color.a}).Stretch();
  reveal.Label("SplashRevealText", "Loading…", 44, kInk).At(0, -420).Size(600, 80);
  // Hidden from the start; the controller receives this same object as revealObject.
  reveal.Active(false);
  // The splash only shows: the screens loading under it in its last frames take the touches.
  background.Get<engine::Image>()->raycastTarget = false;
  revealBackground.Get<engine::Image>()->raycastTarget = false;

  auto* controller =
      engine::SceneObject::Create("SplashScreenController")->AddComponent<VexaSplashScreenController>();
  // This may be null when the asset did not load; the black fallback colour covers only the
  // objects built above.
  controller->settingsSo = settings;
  controller->splashScreenCamera = camera;
  controller->revealObject = &reveal.Object();
  controller->videoPlayer = player;
  controller->splashScreen = layers;
}

}  // namespace

void RegisterSplashScene(engine::Engine& engine) {
  // The name must be the one VexaGameCore::CoreLoaded asks for, so both use the same constant.
  engine.RegisterScene(VexaGameSettingsSo::SplashScreenSceneName, -1, [](engine::Scene) { BuildSplash(); });
}

}  // namespace content
