#include "content/levels/level_builder.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "content/levels/level_sky.h"
#include "content/models/model_kit.h"
#include "content/models/models.h"
#include "content/player/box_figure.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_builder.h"
#include "game/flow/ko_level_settings.h"
#include "game/gameplay/ko_barrier.h"
#include "game/gameplay/ko_buff.h"
#include "game/gameplay/ko_mesh_optimization.h"
#include "game/gameplay/ko_start_level_spawn_point.h"
#include "game/gameplay/qo_explosive_item.h"
#include "game/ui/ko_on_boarding.h"

namespace content {

namespace {

constexpr float kBarrierHeight = 1.2f;  // units; the hero's capsule is 2 tall
constexpr float kBarrierDepth = 0.5f;
constexpr float kTrackBefore = 40.f;     // units of track behind the spawn point (seen in the idle view)
constexpr float kTrackAfter = 30.f;      // units of track beyond the track's end
constexpr float kPillarSpacing = 18.f;   // units between pillars on one side
constexpr float kPillarOffset = 5.4f;    // units from the centre line
constexpr float kPillarCornerGap = 9.f;  // no pillar this close to a corner (it would stand on the new track)
constexpr int kOnboardingSortingOrder = 50;  // above the level screens
// Pieces of a struck skeleton weigh this much, so a push of 100-240 N·s sends them 2-8 units a
// second: they tumble across the track rather than vanish.
constexpr float kEnemyPieceMass = 30.f;   // kilograms
constexpr float kBarrierPieceMass = 4.f;  // kilograms: a push of up to 20 N·s, 5 units a second

// Shared by every object of one level, so a level has a handful of materials (and its props draw as
// a few batches); the colours are its chapter's.
struct Palette {
  explicit Palette(const Chapter& chapter)
      : look(chapter),
        ground(Paint("Ground", chapter.ground)),
        sand(Paint("Sand", chapter.track)),
        curb(Paint("Curb", chapter.curb)),
        propMain(Paint("PropMain", chapter.propMain)),
        propSecond(Paint("PropSecond", chapter.propSecond)),
        propStone(Paint("PropStone", chapter.propMain)),
        propGlow(models::GlowPaint("PropGlow", chapter.propMain, 0.35f)),
        propGlowSecond(models::GlowPaint("PropGlowSecond", chapter.propSecond, 0.35f)),
        propRock(Paint("PropRock", {chapter.ground.r * 0.5f + 0.15f, chapter.ground.g * 0.5f + 0.15f,
                                    chapter.ground.b * 0.5f + 0.17f, 1.f})) {
    propStone->SetPattern(engine::SurfacePattern::Stones, 0.55f, 0.75f);
  }
  const Chapter& look;
  std::shared_ptr<engine::Material> ground, sand, curb;
  std::shared_ptr<engine::Material> propMain, propSecond;      // the props' two colours
  std::shared_ptr<engine::Material> propStone;                 // the main colour as weathered stone
  std::shared_ptr<engine::Material> propGlow, propGlowSecond;  // both glowing (crystals)
  std::shared_ptr<engine::Material> propRock;                  // the crystals' foot, darker than the ground
  std::shared_ptr<engine::Material> finishPost = Paint("FinishPost", {0.95f, 0.95f, 0.95f, 1});
  std::shared_ptr<engine::Material> finishBanner = Paint("FinishBanner", {0.2f, 0.75f, 0.35f, 1});
};

// One prop beside the track, its foot at `at` in the straight's frame: the chapter's kinds in turn
// along the track, `n` picking the kind and varying its size. Each is a multi-part model under one
// object named for its kind.
void Prop(const Palette& p, glm::vec3 at, int n, engine::Transform* t) {
  const auto& kinds = p.look.props;
  const auto kind = kinds[static_cast<std::size_t>(n) % kinds.size()];
  const bool tall = n % 3 == 2;
  const auto place = [&](const char* name) {
    auto* o = engine::SceneObject::Create(name);
    o->GetTransform().SetParent(t, false);
    o->GetTransform().SetLocalPosition(at);
    // A little turn of its own, so a row of the same prop does not look stamped.
    o->GetTransform().SetLocalEulerAngles({0.f, static_cast<float>((n * 37) % 90), 0.f});
    return o;
  };
  switch (kind) {
    case Chapter::Prop::Pillar:
      BuildPillarProp(*place("Pillar"), tall ? 3.6f : 2.6f, {p.propStone, p.propSecond, nullptr});
      break;
    case Chapter::Prop::Pine:
      BuildPineProp(*place("Pine"), tall ? 5.1f : 3.8f, {p.propMain, p.propSecond, nullptr});
      break;
    case Chapter::Prop::Crystal:
      BuildCrystalProp(*place("Crystals"), tall ? 4.2f : 2.8f,
                       n % 2 == 0 ? PropPaints{p.propGlow, p.propGlowSecond, p.propRock}
                                  : PropPaints{p.propGlowSecond, p.propGlow, p.propRock});
      break;
    case Chapter::Prop::Grave: {
      auto* grave = place("Grave");
      grave->GetTransform().SetLocalEulerAngles({0.f, at.x < 0.f ? 90.f : -90.f, 0.f});  // faces the track
      BuildGraveProp(*grave, {p.propStone, p.propSecond, nullptr});
      break;
    }
    case Chapter::Prop::Fence: {
      auto* fence = place("Fence");
      fence->GetTransform().SetLocalEulerAngles({0.f, 90.f, 0.f});  // runs along the track
      BuildFenceProp(*fence, 4.f, {p.propSecond, p.propSecond, nullptr});
      break;
    }
  }
}

std::shared_ptr<engine::AudioClip> Clip(const char* name, const char* fallback) {
  if (auto clip = engine::AudioClip::Find(name)) return clip;
  return engine::AudioClip::Find(fallback);
}

engine::SceneObject* Posed(const char* name, const char* tag, const TrackPose& pose) {
  auto* o = engine::SceneObject::Create(name);
  o->SetTag(tag);
  o->GetTransform().SetPosition(pose.position);
  o->GetTransform().SetEulerAngles({0.f, pose.heading, 0.f});
  return o;
}

// A copy of the named model template under `parent`, or null when it is not registered.
engine::SceneObject* Model(std::string_view name, engine::Transform& parent) {
  auto t = engine::Resources::Load<engine::Template>(std::string(name));
  return t ? engine::Instantiate(*t, &parent, false) : nullptr;
}

// ---- the track

void BuildStraight(const LevelFile& level, std::size_t index, const Palette& p) {
  const LevelSegment& s = level.segments[index];
  const bool first = index == 0, last = index + 1 == level.segments.size();
  const float from = s.start - (first ? kTrackBefore : 0.f);
  const float to = s.start + s.length + (last ? kTrackAfter : 0.f);
  auto* o = Posed("TrackStraight", "Untagged", level.PoseAt(from));
  engine::Transform* t = &o->GetTransform();
  const float span = to - from, middle = span * 0.5f;
  Block("Track", {0, -0.05f, middle}, {2.f * kTrackHalfWidth, 0.1f, span}, p.sand, t);
  Block("LeftCurb", {-kTrackHalfWidth - 0.15f, 0.f, middle}, {0.3f, 0.2f, span}, p.curb, t);
  Block("RightCurb", {kTrackHalfWidth + 0.15f, 0.f, middle}, {0.3f, 0.2f, span}, p.curb, t);
  // Props beside the track give the eye something to pass: the speed shows.
  const float clearFrom = first ? -std::numeric_limits<float>::infinity() : kPillarCornerGap;
  const float clearTo = last ? std::numeric_limits<float>::infinity() : span - kPillarCornerGap;
  // Counted, not summed: a float sum stops growing on a long enough straight.
  for (int n = 0; static_cast<float>(n) * kPillarSpacing <= span; ++n) {
    const float z = static_cast<float>(n) * kPillarSpacing;
    if (z >= clearFrom && z <= clearTo) Prop(p, {-kPillarOffset, 0.f, z}, n, t);
    const float zr = z + kPillarSpacing * 0.5f;
    if (zr >= clearFrom && zr <= clearTo && zr <= span) Prop(p, {kPillarOffset, 0.f, zr}, n + 1, t);
  }
}

// A right-angle turn: a square of track joins the two straights, and the corner trigger stands
// at the turn's centre, 2.5 units right of the centre line where the turn begins. Its box spans
// the track just beyond that point, so the hero's centre enters it as the arc begins.
void BuildCorner(const LevelFile& level, const LevelSegment& s, const Palette& p) {
  const TrackPose start = level.PoseAt(s.start);
  TrackPose centre = level.PoseAt(s.start, kCornerRadius);
  auto* o = Posed("Road_Rotator", "Road_Rotator", centre);
  engine::Transform* t = &o->GetTransform();
  const float w = 2.f * kTrackHalfWidth;
  // In the corner's frame the turn begins at (-2.5, 0, 0) and the square spans x -6..1, z -1..6.
  Block("CornerTrack", {-kCornerRadius, -0.05f, kTrackHalfWidth - 1.f}, {w, 0.1f, w}, p.sand, t);
  Block("CornerCurb", {-kCornerRadius - kTrackHalfWidth - 0.15f, 0.f, kTrackHalfWidth - 1.f},
        {0.3f, 0.2f, w + 0.3f}, p.curb, t);
  Block("CornerCurb", {-kCornerRadius, 0.f, 2.f * kTrackHalfWidth - 1.f + 0.15f}, {w + 0.3f, 0.2f, 0.3f},
        p.curb, t);
  Prop(p, {-kCornerRadius - kPillarOffset, 0.f, 2.f * kTrackHalfWidth + 0.5f}, 2, t);
  auto* trigger = o->AddComponent<engine::BoxCollider>();
  trigger->SetTrigger(true);
  trigger->SetSize({w, 3.f, 1.f});
  trigger->SetCenter({-kCornerRadius, 1.5f, 0.6f});
  (void)start;
}

void BuildGround(const LevelFile& level, const Palette& p) {
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int n = 0; static_cast<float>(n) * 5.f <= level.length + kTrackBefore + kTrackAfter; ++n) {
    glm::vec3 q = level.PoseAt(static_cast<float>(n) * 5.f - kTrackBefore).position;
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  const float margin = 60.f;
  const glm::vec3 middle = (lo + hi) * 0.5f, size = hi - lo + glm::vec3(2.f * margin);
  Block("Ground", {middle.x, -0.55f, middle.z}, {size.x, 1.f, size.z}, p.ground, nullptr);
  // The floor the broken pieces land on: its top is the track's surface.
  auto* floor = engine::SceneObject::Create("GroundCollider");
  floor->GetTransform().SetPosition({middle.x, -0.5f, middle.z});
  floor->AddComponent<engine::BoxCollider>()->SetSize({size.x, 1.f, size.z});
}

void BuildTrack(const LevelFile& level, const Palette& p) {
  BuildGround(level, p);
  for (std::size_t i = 0; i < level.segments.size(); ++i) {
    if (level.segments[i].kind == LevelSegment::Kind::Straight)
      BuildStraight(level, i, p);
    else
      BuildCorner(level, level.segments[i], p);
  }
}

// ---- items

void Heavier(engine::SceneObject& root, float kilograms) {
  for (engine::RigidBody* body : root.GetComponentsInChildren<engine::RigidBody>(true))
    body->SetMass(kilograms);
}

void BuildBarrierItem(const LevelFile& level, const LevelItem& item) {
  auto* o = Posed("Barrier", "Barriere", level.PoseAt(item.at, item.x));
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize({item.width, kBarrierHeight, kBarrierDepth});
  box->SetCenter({0.f, kBarrierHeight * 0.5f, 0.f});
  auto* barrier = o->AddComponent<KoBarrier>();
  auto* intact = engine::SceneObject::Create("BarrierIntact");
  intact->GetTransform().SetParent(&o->GetTransform(), false);
  BuildBarrier(*intact, item.width, false);
  auto* shattered = engine::SceneObject::Create("BarrierShattered");
  shattered->GetTransform().SetParent(&o->GetTransform(), false);
  BuildBarrier(*shattered, item.width, true);
  shattered->SetActive(false);
  Heavier(*shattered, kBarrierPieceMass);
  barrier->mainObject = intact;
  barrier->shatterObject = shattered;
  o->AddComponent<engine::AudioSource>()->clip = Clip("Break", "break");
}

void BuildBoost(const LevelFile& level, const LevelItem& item) {
  auto* o = Posed("SpeedBoost", "SpeedUp", level.PoseAt(item.at, item.x));
  auto* trigger = o->AddComponent<engine::BoxCollider>();
  trigger->SetTrigger(true);
  trigger->SetSize({1.6f, 2.f, 1.2f});
  trigger->SetCenter({0.f, 1.f, 0.f});
  o->AddComponent<KoBuff>()->buffTime = item.buffTime;
  Model(kSpeedBoostTemplate, o->GetTransform());
}

void BuildFinish(const LevelFile& level, const LevelItem& item, const Palette& p) {
  auto* o = Posed("Finish", "Win", level.PoseAt(item.at));
  auto* gate = o->AddComponent<engine::BoxCollider>();
  gate->SetTrigger(true);
  gate->SetSize({2.f * kTrackHalfWidth, 3.f, 1.f});
  gate->SetCenter({0.f, 1.5f, 0.f});
  engine::Transform* t = &o->GetTransform();
  if (Model(kFinishGateTemplate, *t) == nullptr) {
    Block("FinishLeftPost", {-4.1f, 2.f, 0.f}, {0.5f, 4.f, 0.5f}, p.finishPost, t);
    Block("FinishRightPost", {4.1f, 2.f, 0.f}, {0.5f, 4.f, 0.5f}, p.finishPost, t);
    Block("FinishBanner", {0.f, 3.8f, 0.f}, {8.7f, 0.8f, 0.2f}, p.finishBanner, t);
  }
  Block("FinishLine", {0.f, 0.01f, 0.f}, {2.f * kTrackHalfWidth, 0.02f, 0.6f}, p.finishPost, t);
}

// The marker is a trigger across the track; its hint, continue button and mage show when the hero
// touches it. Each marker has its own canvas, so the names stay unique among active objects.
void BuildOnboarding(const LevelFile& level, const LevelItem& item) {
  auto* o = Posed("OnboardingMarker", "onboarding", level.PoseAt(item.at));
  auto* trigger = o->AddComponent<engine::BoxCollider>();
  trigger->SetTrigger(true);
  trigger->SetSize({2.f * kTrackHalfWidth, 3.f, 0.5f});
  trigger->SetCenter({0.f, 1.5f, 0.f});
  auto* marker = o->AddComponent<KoOnBoarding>();

  engine::SceneObject* mage = Model(kMageTemplate, o->GetTransform());
  if (mage == nullptr) mage = BuildMageFigure(o->GetTransform());
  // Beside the track, just past the right curb: a hero steered to the right edge still sees past it.
  mage->GetTransform().SetLocalPosition({kTrackHalfWidth + 0.9f, 0.f, 5.f});
  mage->GetTransform().SetLocalEulerAngles({0.f, 200.f, 0.f});  // faces the oncoming hero
  mage->SetActive(false);

  engine::UiNode canvas = engine::UiNode::Canvas("OnboardingCanvas", kOnboardingSortingOrder);
  engine::UiNode hint = canvas.Panel("OnboardingHint", {0.1f, 0.1f, 0.2f, 0.7f})
                            .Anchors({0, 1}, {1, 1})
                            .Pivot({0.5f, 1})
                            .Size(-80, 200)
                            .At(0, -300);
  hint.Label("OnboardingHintText", item.text, 56).Stretch(16).Align(engine::TextAlign::MiddleCenter);
  engine::Ref<KoOnBoarding> ref = marker;
  engine::UiNode button = canvas
                              .Button("OnboardingContinueButton", "Continue",
                                      [ref] {
                                        if (ref) ref->ContinueGame();
                                      })
                              .Anchors({0.5f, 0}, {0.5f, 0})
                              .Size(360, 120)
                              .At(0, 320);
  hint.Active(false);
  button.Active(false);

  marker->onboardingObject = &canvas.Object();
  marker->textUI = &hint.Object();
  marker->continueCanvas = &button.Object();
  marker->mage = mage;
}

engine::SceneObject* FindNamed(engine::SceneObject& root, std::string_view name) {
  if (root.Name() == name) return &root;
  for (engine::Transform* child : root.GetTransform().Children())
    if (engine::SceneObject* found = FindNamed(child->GetSceneObject(), name)) return found;
  return nullptr;
}

// A puff of bone dust where the skeleton stood.
engine::ParticleSystem* BuildDeathDust(engine::Transform& parent) {
  auto* o = engine::SceneObject::Create("DeathDust");
  o->GetTransform().SetParent(&parent, false);
  o->GetTransform().SetLocalPosition({0.f, 1.f, 0.f});
  o->GetTransform().SetLocalEulerAngles({-90.f, 0.f, 0.f});  // upwards
  auto* ps = o->AddComponent<engine::ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = false;
  ps->duration = 0.15f;
  ps->rateOverTime = 160.f;
  ps->startLifetime = 0.6f;
  ps->startSpeed = 3.5f;
  ps->startSize = 0.35f;
  ps->endSize = 2.f;
  ps->coneAngle = 80.f;
  ps->gravity = 3.f;
  ps->startColor = {0.96f, 0.94f, 0.86f, 0.9f};
  ps->endColor = {0.9f, 0.88f, 0.8f, 0.f};
  return ps;
}

void BuildEnemy(const LevelFile& level, const LevelItem& item) {
  auto* o = Posed("Enemy", "Enemy", level.PoseAt(item.at, item.x));
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize({0.9f, 1.9f, 0.6f});
  box->SetCenter({0.f, 0.95f, 0.f});
  auto* enemy = o->AddComponent<QoExplosiveItem>();
  enemy->lootNumberMin = item.lootMin;
  enemy->lootNumberMax = item.lootMax;
  enemy->collider = box;

  engine::SceneObject* intact = Model(kSkeletonEnemyTemplate, o->GetTransform());
  if (intact == nullptr) intact = BuildSkeletonFigure(o->GetTransform());
  enemy->intialModelReference = intact;
  enemy->weapon = FindNamed(*intact, "Weapon");
  // Far ahead it neither moves nor collides; the first sight switches both on.
  if (auto* sight = intact->GetComponentInChildren<KoMeshOptimization>(true)) sight->boxCollider = box;
  if (engine::SceneObject* broken = Model(kSkeletonEnemyBrokenTemplate, o->GetTransform())) {
    broken->SetActive(false);
    Heavier(*broken, kEnemyPieceMass);
    enemy->destructionReference = broken;
  }
  enemy->deathParticle = BuildDeathDust(o->GetTransform());
  auto* sound = o->AddComponent<engine::AudioSource>();
  sound->clip = Clip("Break", "break");
  enemy->deathSound = sound;
}

}  // namespace

void BuildLevel(const LevelFile& level, const Chapter& chapter) {
  Palette palette(chapter);
  // The chapter's sky and light, and the level's countdown, for as long as the level is open.
  auto* settings = engine::SceneObject::Create("LevelSettings");
  auto* sky = settings->AddComponent<LevelSky>();
  sky->skyTop = chapter.skyTop;
  sky->skyHorizon = chapter.skyHorizon;
  sky->ambientSky = chapter.ambientSky;
  sky->ambientGround = chapter.ambientGround;
  sky->sunColor = chapter.sunColor;
  auto* run = settings->AddComponent<KoLevelSettings>();
  run->maxTime = level.timeBudget;
  run->chapterName = chapter.name;
  BuildTrack(level, palette);
  engine::SceneObject::Create("StartLevelSpawnPoint")->AddComponent<KoStartLevelSpawnPoint>();
  for (const LevelItem& item : level.items) {
    switch (item.type) {
      case LevelItem::Type::Barrier:
        BuildBarrierItem(level, item);
        break;
      case LevelItem::Type::Finish:
        BuildFinish(level, item, palette);
        break;
      case LevelItem::Type::Onboarding:
        BuildOnboarding(level, item);
        break;
      case LevelItem::Type::Enemy:
        BuildEnemy(level, item);
        break;
      case LevelItem::Type::Boost:
        BuildBoost(level, item);
        break;
    }
  }
}

}  // namespace content
