#include "game/gameplay/ko_speed_lines.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/gameplay/ko_player_move.h"

namespace {

constexpr float kNear = 1.5f;  // units ahead of the camera where a streak starts again far ahead
constexpr float kFar = 7.5f;
constexpr int kStreaks = 14;

}  // namespace

float KoSpeedLines::Strength(float speed) const {
  if (speed <= onSpeed) return 0.f;
  if (fullSpeed <= onSpeed) return 1.f;
  return std::min((speed - onSpeed) / (fullSpeed - onSpeed), 1.f);
}

bool KoSpeedLines::Showing() const {
  return holder_ != nullptr && holder_->ActiveSelf();
}

void KoSpeedLines::OnCreate() {
  holder_ = engine::SceneObject::Create("SpeedLines");
  holder_->GetTransform().SetParent(&GetSceneObject().GetTransform(), false);
  paint_ = std::make_shared<engine::Material>("SpeedLines");
  paint_->unlit = true;
  paint_->SetTransparent(true);
  paint_->SetBaseColor({1.f, 1.f, 1.f, 0.f});
  auto mesh = engine::Primitives::Box({0.025f, 0.025f, 1.8f});
  // Round the edge of the view, clear of the middle and of the hero below it; spread in depth so
  // they do not pass in step.
  for (int i = 0; i < kStreaks; ++i) {
    // From the right (0 degrees) round over the top to the lower left, skipping the bottom middle.
    const float angle = glm::radians(-40.f + 260.f * static_cast<float>(i) / (kStreaks - 1));
    const float radius = 1.7f + 0.3f * static_cast<float>(i % 4);
    const float depth = kNear + (kFar - kNear) * static_cast<float>((i * 5) % kStreaks) / kStreaks;
    auto* streak = engine::SceneObject::Create("SpeedLine");
    streak->GetTransform().SetParent(&holder_->GetTransform(), false);
    streak->GetTransform().SetLocalPosition(
        {radius * std::cos(angle) * 0.75f, 0.5f + radius * std::sin(angle), depth});
    streak->AddComponent<engine::MeshFilter>()->mesh = mesh;
    auto* renderer = streak->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(paint_);
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    streaks_.push_back(streak);
  }
  holder_->SetActive(false);
}

void KoSpeedLines::OnUpdate() {
  if (holder_ == nullptr) return;
  const float strength = mover ? Strength(mover->speed) : 0.f;
  if (strength <= 0.f) {
    if (holder_->ActiveSelf()) holder_->SetActive(false);
    return;
  }
  if (!holder_->ActiveSelf()) holder_->SetActive(true);
  paint_->SetBaseColor({1.f, 1.f, 1.f, opacity * strength});
  const float step = rush * strength * engine::Time::deltaTime();
  for (engine::SceneObject* streak : streaks_) {
    glm::vec3 at = streak->GetTransform().LocalPosition();
    at.z -= step;
    if (at.z < kNear) at.z += kFar - kNear;
    streak->GetTransform().SetLocalPosition(at);
  }
}
