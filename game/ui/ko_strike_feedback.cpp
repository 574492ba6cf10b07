/*
 * Animates the gold of a strike in three linked stages: a rising label, coins in flight and a
 * bounce of the counter. Show claims a label and free coins, adds their gold to pending_ and
 * enables the component. OnUpdate then moves them and calls Land for a coin that arrives, which
 * lowers pending_, starts the bounce and rewrites the counter. Once Busy reports nothing left, the
 * component disables itself until the next Show.
 */
#include "game/ui/ko_strike_feedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <fmt/format.h>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "game/economy/ko_inventory_and_stats_manager.h"

namespace KO::Scripts::Ui {

namespace {

// Both anchors go to the parent's lower-left corner, so the point is an offset from that corner
// whatever anchors the object had.
void Place(engine::SceneObject& object, glm::vec2 canvasPoint) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) {
    rect->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    rect->SetAnchoredPosition(canvasPoint);
  }
}

float EaseOut(float t) {
  return 1.f - (1.f - t) * (1.f - t);
}
float EaseIn(float t) {
  return t * t;
}

}  // namespace

// Gives a point measured from the canvas rectangle's minimum corner, the same origin TargetPoint
// uses, so coins can be blended between the two.
glm::vec2 KoStrikeFeedback::ToCanvas(glm::vec3 worldPosition) const {
  auto* rect = GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
  const engine::UiRect area = rect != nullptr ? rect->CanvasRect() : engine::UiRect{{0, 0}, {720, 1280}};
  const glm::vec2 centre = area.Center() - area.min;
  engine::Camera* camera = engine::Camera::Main();
  if (camera == nullptr || canvas == nullptr) return centre;
  // Aims 1.5 units above the given position, not at the position itself.
  const glm::vec3 screen = camera->WorldToScreenPoint(worldPosition + glm::vec3(0.f, 1.5f, 0.f));
  if (screen.z <= 0.f) return centre;
  const float scale = canvas->ScaleFactor() > 0.f ? canvas->ScaleFactor() : 1.f;
  // Pixels become canvas units before the origin is taken off: at scale 2, pixel x 800 with
  // area.min.x 0 gives 400.
  const glm::vec2 point = glm::vec2(screen) / scale - area.min;
  // Kept on the screen: an enemy at the edge still shows its gold.
  return glm::clamp(point, glm::vec2(60.f), area.Size() - glm::vec2(60.f));
}

glm::vec2 KoStrikeFeedback::TargetPoint() const {
  auto* rect = GetComponent<engine::RectTransform>();
  const glm::vec2 origin = rect != nullptr ? rect->CanvasRect().min : glm::vec2(0.f);
  if (goldTarget) return goldTarget->CanvasRect().Center() - origin;
  return glm::vec2(120.f, 1220.f) - origin;
}

bool KoStrikeFeedback::Busy() const {
  return bounce_ > 0.f ||
         std::any_of(popupState_.begin(), popupState_.end(), [](const Popup& p) { return p.age >= 0.f; }) ||
         std::any_of(coinState_.begin(), coinState_.end(), [](const Coin& c) { return c.live; });
}

void KoStrikeFeedback::Show(glm::vec3 worldPosition, int gold) {
  popupState_.resize(popups.size());
  coinState_.resize(coins.size());
  // The resting size is read once; reading it again during a bounce would take the enlarged size
  // as normal.
  if (goldCounter && counterSize_ <= 0.f) counterSize_ = goldCounter->style.size;
  const glm::vec2 at = ToCanvas(worldPosition);

  if (!popups.empty()) {
    // Labels are taken in turn even if still rising, so with 3 labels a fourth quick strike
    // restarts the first.
    const std::size_t i = nextPopup_++ % popups.size();
    popupState_[i] = {0.f, at};
    if (engine::Text* label = popups[i].Get()) {
      label->text = fmt::format("+{}", gold);
      label->color.a = 1.f;
      Place(label->GetSceneObject(), at);
      label->GetSceneObject().SetActive(true);
    }
  }

  // The gold is split over the coins; gold no free coin can carry is counted at once.
  const int count = std::clamp(gold, 0, coinsPerStrike);
  // Dividing what is left by the coins still to launch loses no remainder: 10 gold over 4 coins
  // gives 2, 2, 3, 3. With only two coins free, 4 gold flies and the other 6 is counted at once.
  int left = gold;
  int launched = 0;
  for (std::size_t i = 0; i < coinState_.size() && launched < count; ++i) {
    Coin& coin = coinState_[i];
    if (coin.live || !coins[i]) continue;
    const int share = left / (count - launched);
    // A negative age is the waiting time: at a stagger of 0.08 the third coin starts at -0.16.
    coin = {-coinStagger * static_cast<float>(launched), true, at, share};
    left -= share;
    pending_ += share;
    ++launched;
    engine::Image* image = coins[i].Get();
    image->color.a = 0.f;
    Place(image->GetSceneObject(), at);
    image->GetSceneObject().SetActive(true);
  }
  ShowCounter();
  SetEnabled(true);
}

void KoStrikeFeedback::Land(Coin& coin) {
  coin.live = false;
  pending_ = std::max(0, pending_ - coin.gold);
  bounce_ = bounceSeconds;
  ShowCounter();
}

void KoStrikeFeedback::ShowCounter() {
  if (!goldCounter || !KoInventoryAndStatsManager::HasInstance()) return;
  goldCounter->text = std::to_string(KoInventoryAndStatsManager::Instance()->PlayerGold.Value() - pending_);
}

void KoStrikeFeedback::OnUpdate() {
  const float dt = engine::Time::unscaledDeltaTime();
  for (std::size_t i = 0; i < popupState_.size(); ++i) {
    Popup& p = popupState_[i];
    if (p.age < 0.f) continue;
    p.age += dt;
    engine::Text* label = popups[i].Get();
    if (label == nullptr) {
      p.age = -1.f;
      continue;
    }
    const float t = std::min(p.age / popupSeconds, 1.f);
    Place(label->GetSceneObject(), p.at + glm::vec2(0.f, popupRise * EaseOut(t)));
    // Opaque for the first half, then a linear fade: t = 0.75 gives alpha 0.5.
    label->color.a = t < 0.5f ? 1.f : 1.f - (t - 0.5f) * 2.f;
    if (t >= 1.f) {
      p.age = -1.f;
      label->GetSceneObject().SetActive(false);
    }
  }

  const glm::vec2 target = TargetPoint();
  for (std::size_t i = 0; i < coinState_.size(); ++i) {
    Coin& coin = coinState_[i];
    if (!coin.live) continue;
    coin.age += dt;
    engine::Image* image = coins[i].Get();
    // A coin whose image is gone still lands, otherwise its gold would stay in pending_ and the
    // counter would remain short.
    if (image == nullptr) {
      Land(coin);
      continue;
    }
    if (coin.age < 0.f) continue;
    const float t = std::min(coin.age / coinSeconds, 1.f);
    // A small arc: up and out first, then into the counter.
    const glm::vec2 straight = glm::mix(coin.from, target, EaseIn(t));
    // The sine is zero at both ends, so the path still starts and finishes on the straight line;
    // halfway it is 90 units up and 36 to the side.
    const float arc = std::sin(t * std::numbers::pi_v<float>) * 90.f;
    Place(image->GetSceneObject(), straight + glm::vec2(arc * 0.4f, arc));
    image->color.a = std::min(1.f, coin.age * 10.f);
    if (t >= 1.f) {
      image->GetSceneObject().SetActive(false);
      Land(coin);
    }
  }

  if (bounce_ > 0.f) {
    bounce_ = std::max(0.f, bounce_ - dt);
    if (goldCounter && counterSize_ > 0.f) {
      const float t = 1.f - bounce_ / bounceSeconds;
      goldCounter->style.size = counterSize_ * (1.f + bounceGrow * std::sin(t * std::numbers::pi_v<float>));
      // Sets the exact resting size, so no rounding from the sine is left behind.
      if (bounce_ <= 0.f) goldCounter->style.size = counterSize_;
    }
  }
  if (!Busy()) SetEnabled(false);
}

}  // namespace KO::Scripts::Ui
