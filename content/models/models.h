#pragma once
// The game's procedural low-poly models: heroes, weapons, skeleton enemies, barriers, the boost
// pickup, the finish gate, the mage and the shield bubble. Every model is built from boxes and a few
// simple solids in flat, bright colours; each body part is its own object with its own mesh, so an
// animator can pose it and a strike can break the figure into its parts.
//
// Conventions shared by every figure: feet (or the base) at the root's origin, facing +z, one unit
// is about half a hero's height. A figure's animator (engine::Animator, humanoid rig) finds the
// parts by name: Body, Head, LeftArm, RightArm, LeftLeg, RightLeg and the weapon holder RightHand.
// A weapon template's root sits at the grip, the blade or head pointing along +y; the hand holds it
// tilted forward.
//
// Every builder fills in a given root object (as a template builder does); RegisterModelTemplates
// registers the templates below under their names, so Resources::Load<Template>(name) and
// Instantiate give a fresh copy.
#include <array>
#include <memory>
#include <string_view>

#include "engine/render/color.h"

namespace engine {
class Material;
class SceneObject;
}  // namespace engine

namespace content {

constexpr int kHeroModelCount = 6;
constexpr int kWeaponModelCount = 6;

// Template names, as content/data/items.json names the heroes' and weapons' prefabs (by key 0-5).
constexpr std::array<std::string_view, kHeroModelCount> kHeroTemplates{
    "Hero_Knight", "Hero_Ranger", "Hero_Monk", "Hero_Viking", "Hero_Rogue", "Hero_Paladin"};
constexpr std::array<std::string_view, kWeaponModelCount> kWeaponTemplates{
    "Weapon_Sword", "Weapon_Axe", "Weapon_Hammer", "Weapon_Spear", "Weapon_Mace", "Weapon_TwinDaggers"};

// A skeleton warrior standing on the track, facing -z (towards the oncoming hero). The root carries
// KoEnemyAnimation; its child "SkeletonModel" (turned 180 degrees) carries the Animator and the parts;
// the part "Body" carries KoMeshOptimization with its animator set (a level sets its boxCollider).
// The rusty blade is the object "Weapon" under RightHand.
constexpr std::string_view kSkeletonEnemyTemplate = "SkeletonEnemy";
// The same skeleton pre-broken: the root is inactive; its direct children are the loose parts, each
// with a rigid body (about 1 kg) and a box collider, placed where the intact parts stand.
constexpr std::string_view kSkeletonEnemyBrokenTemplate = "SkeletonEnemyBroken";
// A red and white striped wall, 4 units wide (BuildBarrier for other widths), base at the origin.
constexpr std::string_view kBarrierIntactTemplate = "Barrier_Intact";
// The same wall as loose blocks, each a direct child with a rigid body and box collider; root inactive.
constexpr std::string_view kBarrierShatteredTemplate = "Barrier_Shattered";
// A glowing blue chevron hovering above the track, pointing +z; no collider.
constexpr std::string_view kSpeedBoostTemplate = "SpeedBoost";
// Two posts and a chequered banner spanning the 7-unit track; no collider.
constexpr std::string_view kFinishGateTemplate = "FinishGate";
// A robed mage with a pointed hat and a staff, about 2.4 tall (the tutorial markers' guide).
constexpr std::string_view kMageTemplate = "Mage";
// A translucent light blue sphere about 2.6 across, centred 1 unit above the origin (a standing hero).
constexpr std::string_view kShieldBubbleTemplate = "ShieldBubble";

// Heroes by key 0-5 (knight, ranger, monk, viking, rogue, paladin), about 1 wide and 2 tall. The root
// carries an Animator and a KoCharacter (rightHandEquipAnchor = RightHand). Every hero holds the sword
// (an object "Weapon_Sword", KoCharacter's currentPlayerWeapon) until EquipRightHand replaces it.
// Keys outside 0-5 give key 0's hero.
void BuildHero(engine::SceneObject& root, int heroKey);
// Swaps the parts of a hero made by BuildHero for another hero's, keeping the root and its
// components (the animator is rebound). The old parts leave the view at once.
void RebuildHeroParts(engine::SceneObject& root, int heroKey);
// The hero's main colour (the tunic), for icons and effects.
engine::Color HeroMainColor(int heroKey);
// Weapons by key 0-5 (sword, axe, hammer, spear, mace, twin daggers); the root is the grip. Keys
// outside 0-5 give the sword.
void BuildWeapon(engine::SceneObject& root, int weaponKey);
void BuildSkeletonEnemy(engine::SceneObject& root);
void BuildSkeletonEnemyBroken(engine::SceneObject& root);
// A barrier `width` units wide (2-5 in the levels), 1.2 tall and 0.5 deep, centred on the root's x,
// base on the ground. Intact: the pieces "BarrierMain" (the striped wall, one object with its
// stripes as children). Shattered: the root is inactive and its direct children are blocks about
// 0.5 wide with rigid bodies and box colliders. Neither adds a collider to the root.
void BuildBarrier(engine::SceneObject& root, float width, bool shattered);
void BuildSpeedBoost(engine::SceneObject& root);
// A gate `width` units between the posts' inner faces (7: the track).
void BuildFinishGate(engine::SceneObject& root, float width = 7.f);
void BuildMage(engine::SceneObject& root);
void BuildShieldBubble(engine::SceneObject& root);
// Scenery of several boxes each, base on the ground at the root, no colliders: a pillar `height`
// units tall (plinth, stone shaft, capital); a grave facing -z (mound, headstone, cross, about 1.7
// tall); a fence `width` units along x (posts and two rails, 1.1 tall); a pine `height` tall (a
// trunk under three stacked crowns, narrowing upwards); a cluster of crystal shards, the tallest
// `height` tall, leaning out from a rocky foot.
//
// `paints` recolours a prop (a level's chapter look): `main` the stone, crowns or shards, `second`
// the trim, trunk or posts, `base` the crystals' rock. Unset paints keep the prop's own. Props built with the
// same paints share their materials, so a row of them draws as a few batches.
struct PropPaints {
  std::shared_ptr<engine::Material> main, second, base;
};
void BuildPillarProp(engine::SceneObject& root, float height = 3.f, const PropPaints& paints = {});
void BuildGraveProp(engine::SceneObject& root, const PropPaints& paints = {});
void BuildFenceProp(engine::SceneObject& root, float width = 4.f, const PropPaints& paints = {});
void BuildPineProp(engine::SceneObject& root, float height = 3.8f, const PropPaints& paints = {});
void BuildCrystalProp(engine::SceneObject& root, float height = 3.f, const PropPaints& paints = {});
// Their templates (default sizes).
constexpr std::string_view kPillarPropTemplate = "Prop_Pillar";
constexpr std::string_view kGravePropTemplate = "Prop_Grave";
constexpr std::string_view kFencePropTemplate = "Prop_Fence";
constexpr std::string_view kPinePropTemplate = "Prop_Pine";
constexpr std::string_view kCrystalPropTemplate = "Prop_Crystals";

// Registers every template above (heroes, weapons, enemies, barriers, boost, gate, mage, bubble,
// scenery).
void RegisterModelTemplates();

}  // namespace content
