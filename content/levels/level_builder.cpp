#include "content/levels/level_builder.h"

#include "content/player/box_figure.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_builder.h"
#include "game/gameplay/ko_start_level_spawn_point.h"
#include "game/gameplay/qo_explosive_item.h"
#include "game/ui/ko_on_boarding.h"

namespace content {

namespace {

constexpr float kBarrierHeight = 1.2f;   // units; the hero's capsule is 2 tall
constexpr float kBarrierDepth = 0.5f;
constexpr float kTrackBefore = 40.f;     // units of track behind the spawn point (seen in the idle view)
constexpr float kTrackAfter = 30.f;      // units of track beyond the finish line's distance
constexpr float kPillarSpacing = 18.f;   // units between pillars on one side
constexpr int kOnboardingSortingOrder = 50;  // above the level screens

// Shared by every object of one level, so a level has a handful of materials.
struct Palette {
  std::shared_ptr<engine::Material> ground = Paint("Ground", {0.42f, 0.36f, 0.3f, 1});
  std::shared_ptr<engine::Material> sand = Paint("Sand", {0.92f, 0.79f, 0.56f, 1});
  std::shared_ptr<engine::Material> curb = Paint("Curb", {0.66f, 0.6f, 0.52f, 1});
  std::shared_ptr<engine::Material> stone = Paint("Stone", {0.72f, 0.69f, 0.64f, 1});
  std::shared_ptr<engine::Material> darkStone = Paint("DarkStone", {0.55f, 0.52f, 0.5f, 1});
  std::shared_ptr<engine::Material> barrier = Paint("Barrier", {0.85f, 0.22f, 0.18f, 1});
  std::shared_ptr<engine::Material> finishPost = Paint("FinishPost", {0.95f, 0.95f, 0.95f, 1});
  std::shared_ptr<engine::Material> finishBanner = Paint("FinishBanner", {0.2f, 0.75f, 0.35f, 1});
};

engine::SceneObject* Placed(const char* name, const char* tag, glm::vec3 position) {
  auto* o = engine::SceneObject::Create(name);
  o->SetTag(tag);
  o->GetTransform().SetPosition(position);
  return o;
}

void BuildTrack(const LevelFile& level, const Palette& p) {
  const float start = -kTrackBefore, end = level.length + kTrackAfter;
  const float middle = (start + end) * 0.5f, span = end - start;
  Block("Ground", {0, -0.55f, middle}, {80.f, 1.f, span + 100.f}, p.ground, nullptr);
  Block("Track", {0, -0.05f, middle}, {2.f * kTrackHalfWidth, 0.1f, span}, p.sand, nullptr);
  Block("LeftCurb", {-kTrackHalfWidth - 0.15f, 0.f, middle}, {0.3f, 0.2f, span}, p.curb, nullptr);
  Block("RightCurb", {kTrackHalfWidth + 0.15f, 0.f, middle}, {0.3f, 0.2f, span}, p.curb, nullptr);
  // Pillars beside the track give the eye something to pass: the speed shows.
  int n = 0;
  for (float z = start; z <= end; z += kPillarSpacing, ++n) {
    float height = n % 3 == 2 ? 3.5f : 2.4f;
    const auto& paint = n % 2 == 0 ? p.stone : p.darkStone;
    Block("Pillar", {-5.4f, height * 0.5f, z}, {1.2f, height, 1.2f}, paint, nullptr);
    Block("Pillar", {5.4f, height * 0.5f, z + kPillarSpacing * 0.5f}, {1.2f, height, 1.2f}, paint, nullptr);
  }
}

void BuildBarrier(const LevelItem& item, const Palette& p) {
  auto* o = Placed("Barrier", "Barriere", {item.x, 0.f, item.at});
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize({item.width, kBarrierHeight, kBarrierDepth});
  box->SetCenter({0.f, kBarrierHeight * 0.5f, 0.f});
  Block("BarrierMain", {0.f, kBarrierHeight * 0.5f, 0.f}, {item.width, kBarrierHeight, kBarrierDepth}, p.barrier,
        &o->GetTransform());
}

void BuildFinish(const LevelItem& item, const Palette& p) {
  auto* o = Placed("Finish", "Win", {0.f, 0.f, item.at});
  auto* gate = o->AddComponent<engine::BoxCollider>();
  gate->SetTrigger(true);
  gate->SetSize({2.f * kTrackHalfWidth, 3.f, 1.f});
  gate->SetCenter({0.f, 1.5f, 0.f});
  engine::Transform* t = &o->GetTransform();
  Block("FinishLeftPost", {-4.1f, 2.f, 0.f}, {0.5f, 4.f, 0.5f}, p.finishPost, t);
  Block("FinishRightPost", {4.1f, 2.f, 0.f}, {0.5f, 4.f, 0.5f}, p.finishPost, t);
  Block("FinishBanner", {0.f, 3.8f, 0.f}, {8.7f, 0.8f, 0.2f}, p.finishBanner, t);
  Block("FinishLine", {0.f, 0.01f, 0.f}, {2.f * kTrackHalfWidth, 0.02f, 0.6f}, p.finishPost, t);
}

// The marker is a trigger across the track; its hint, continue button and mage show when the hero
// touches it. Each marker has its own canvas, so the names stay unique among active objects.
void BuildOnboarding(const LevelItem& item) {
  auto* o = Placed("OnboardingMarker", "onboarding", {0.f, 0.f, item.at});
  auto* trigger = o->AddComponent<engine::BoxCollider>();
  trigger->SetTrigger(true);
  trigger->SetSize({2.f * kTrackHalfWidth, 3.f, 0.5f});
  trigger->SetCenter({0.f, 1.5f, 0.f});
  auto* marker = o->AddComponent<KoOnBoarding>();

  engine::SceneObject* mage = BuildMageFigure(o->GetTransform());
  mage->GetTransform().SetLocalPosition({2.4f, 0.f, 4.f});
  mage->GetTransform().SetLocalEulerAngles({0.f, 200.f, 0.f});  // faces the oncoming hero
  mage->SetActive(false);

  engine::UiNode canvas = engine::UiNode::Canvas("OnboardingCanvas", kOnboardingSortingOrder);
  engine::UiNode hint = canvas.Panel("OnboardingHint", {0.1f, 0.1f, 0.2f, 0.7f})
                            .Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(-80, 200).At(0, -300);
  hint.Label("OnboardingHintText", item.text, 56).Stretch(16).Align(engine::TextAlign::MiddleCenter);
  engine::Ref<KoOnBoarding> ref = marker;
  engine::UiNode button = canvas.Button("OnboardingContinueButton", "Continue", [ref] {
                               if (ref) ref->ContinueGame();
                             })
                              .Anchors({0.5f, 0}, {0.5f, 0}).Size(360, 120).At(0, 320);
  hint.Active(false);
  button.Active(false);

  marker->onboardingObject = &canvas.Object();
  marker->textUI = &hint.Object();
  marker->continueCanvas = &button.Object();
  marker->mage = mage;
}

void BuildEnemy(const LevelItem& item) {
  auto* o = Placed("Enemy", "Enemy", {item.x, 0.f, item.at});
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize({0.9f, 1.9f, 0.6f});
  box->SetCenter({0.f, 0.95f, 0.f});
  auto* loot = o->AddComponent<QoExplosiveItem>();
  loot->lootNumberMin = item.lootMin;
  loot->lootNumberMax = item.lootMax;
  BuildSkeletonFigure(o->GetTransform());
}

}  // namespace

void BuildLevel(const LevelFile& level) {
  Palette palette;
  BuildTrack(level, palette);
  engine::SceneObject::Create("StartLevelSpawnPoint")->AddComponent<KoStartLevelSpawnPoint>();
  for (const LevelItem& item : level.items) {
    switch (item.type) {
      case LevelItem::Type::Barrier: BuildBarrier(item, palette); break;
      case LevelItem::Type::Finish: BuildFinish(item, palette); break;
      case LevelItem::Type::Onboarding: BuildOnboarding(item); break;
      case LevelItem::Type::Enemy: BuildEnemy(item); break;
      case LevelItem::Type::Boost: break;  // boosts are not built yet
    }
  }
}

}  // namespace content
