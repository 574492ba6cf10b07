// The six heroes: one body plan (feet at the origin, facing +z, about 1 wide and 2 tall) dressed six
// ways, so each reads at phone size by its colour and by what it wears on its head.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/models/model_kit.h"
#include "content/models/models.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/render/blob_shadow.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/gameplay/ko_character.h"

namespace content {

using models::Box;
using models::Empty;
using models::PaintRef;
using models::TintablePaint;

namespace {

constexpr engine::Color kSkin{0.98f, 0.8f, 0.64f, 1};
constexpr engine::Color kEye{0.1f, 0.08f, 0.1f, 1};
constexpr engine::Color kSteel{0.8f, 0.84f, 0.9f, 1};
constexpr engine::Color kDarkSteel{0.42f, 0.45f, 0.52f, 1};
constexpr engine::Color kGold{1.f, 0.78f, 0.2f, 1};
constexpr engine::Color kLeather{0.42f, 0.26f, 0.14f, 1};
constexpr engine::Color kDarkLeather{0.25f, 0.16f, 0.1f, 1};

// The tunic colour of each hero: knight blue, ranger green, monk saffron, viking red, rogue violet,
// paladin white (its gold trim carries the colour).
constexpr std::array<engine::Color, kHeroModelCount> kTunic{{
    {0.2f, 0.42f, 0.92f, 1},
    {0.22f, 0.66f, 0.26f, 1},
    {1.f, 0.58f, 0.12f, 1},
    {0.88f, 0.2f, 0.16f, 1},
    {0.55f, 0.26f, 0.78f, 1},
    {0.96f, 0.95f, 0.9f, 1},
}};

// The figure's parts, for the dressing to hang things on.
struct Figure {
  engine::Transform* root;
  engine::Transform* body;
  engine::Transform* head;
  engine::Transform* leftArm;
  engine::Transform* rightArm;
  engine::Transform* leftLeg;
  engine::Transform* rightLeg;
};

struct Look {
  engine::Color sleeves, trousers, boots;
  bool eyes = true;
};

// Body 0.8 x 0.9 x 0.5 at hip height 0.7; head 0.45 cube; arms hang from the shoulders; the right
// hand holds "RightHand", tilted a little forward, so a weapon held along +y stands up and forward.
Figure BuildBody(engine::Transform& root, int key, const Look& look) {
  PaintRef tunic = TintablePaint("Tunic", kTunic[static_cast<std::size_t>(key)]);
  PaintRef sleeves = TintablePaint("Sleeves", look.sleeves);
  PaintRef trousers = TintablePaint("Trousers", look.trousers);
  PaintRef boots = TintablePaint("Boots", look.boots);
  PaintRef skin = TintablePaint("Skin", kSkin);
  PaintRef eye = TintablePaint("Eye", kEye);
  PaintRef belt = TintablePaint("Belt", kDarkLeather);

  Figure f{&root, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  f.leftLeg = &Box("LeftLeg", root, {-0.2f, 0.35f, 0}, {0.3f, 0.7f, 0.32f}, trousers)->GetTransform();
  f.rightLeg = &Box("RightLeg", root, {0.2f, 0.35f, 0}, {0.3f, 0.7f, 0.32f}, trousers)->GetTransform();
  for (engine::Transform* leg : {f.leftLeg, f.rightLeg})
    Box("Boot", *leg, {0, -0.27f, 0.04f}, {0.33f, 0.18f, 0.42f}, boots);

  f.body = &Box("Body", root, {0, 1.15f, 0}, {0.8f, 0.9f, 0.5f}, tunic)->GetTransform();
  Box("Belt", *f.body, {0, -0.33f, 0}, {0.82f, 0.1f, 0.52f}, belt);
  Box("Buckle", *f.body, {0, -0.33f, 0.265f}, {0.14f, 0.1f, 0.02f}, TintablePaint("Buckle", kGold));

  f.head = &Box("Head", root, {0, 1.85f, 0}, {0.45f, 0.45f, 0.45f}, skin)->GetTransform();
  if (look.eyes) {
    Box("LeftEye", *f.head, {-0.1f, 0.03f, 0.226f}, {0.07f, 0.08f, 0.02f}, eye);
    Box("RightEye", *f.head, {0.1f, 0.03f, 0.226f}, {0.07f, 0.08f, 0.02f}, eye);
  }

  f.leftArm = &Box("LeftArm", root, {-0.52f, 1.15f, 0}, {0.22f, 0.8f, 0.26f}, sleeves)->GetTransform();
  f.rightArm = &Box("RightArm", root, {0.52f, 1.15f, 0}, {0.22f, 0.8f, 0.26f}, sleeves)->GetTransform();
  for (engine::Transform* arm : {f.leftArm, f.rightArm})
    Box("Hand", *arm, {0, -0.46f, 0}, {0.2f, 0.16f, 0.22f}, skin);
  Empty("RightHand", *f.rightArm, {0, -0.46f, 0.04f}, {25.f, 0.f, 0.f});
  return f;
}

void ShoulderPads(const Figure& f, const PaintRef& paint) {
  Box("LeftPad", *f.leftArm, {-0.02f, 0.36f, 0}, {0.32f, 0.16f, 0.36f}, paint);
  Box("RightPad", *f.rightArm, {0.02f, 0.36f, 0}, {0.32f, 0.16f, 0.36f}, paint);
}

void BackHair(const Figure& f, engine::Color color) {
  PaintRef hair = TintablePaint("Hair", color);
  Box("Hair", *f.head, {0, 0.25f, -0.02f}, {0.49f, 0.08f, 0.5f}, hair);
  Box("HairBack", *f.head, {0, 0.04f, -0.24f}, {0.49f, 0.42f, 0.05f}, hair);
}

// Knight: a closed steel helm with a slit visor and a blue crest, breastplate and pauldrons.
void DressKnight(const Figure& f) {
  PaintRef steel = TintablePaint("Steel", kSteel);
  PaintRef dark = TintablePaint("Visor", kEye);
  Box("Breastplate", *f.body, {0, 0.08f, 0.26f}, {0.66f, 0.56f, 0.05f}, steel);
  ShoulderPads(f, steel);
  Box("Helmet", *f.head, {0, 0.02f, 0}, {0.53f, 0.53f, 0.53f}, steel);
  Box("Visor", *f.head, {0, 0.04f, 0.268f}, {0.42f, 0.07f, 0.02f}, dark);
  Box("VisorBar", *f.head, {0, -0.08f, 0.268f}, {0.06f, 0.18f, 0.02f}, dark);
  Box("Crest", *f.head, {0, 0.33f, -0.02f}, {0.08f, 0.16f, 0.5f}, TintablePaint("Crest", kTunic[0]));
}

// Ranger: a deep green hood over the head and a short cloak, a quiver on the back.
void DressRanger(const Figure& f) {
  PaintRef hood = TintablePaint("Hood", {0.1f, 0.42f, 0.16f, 1});
  Box("HoodTop", *f.head, {0, 0.26f, -0.02f}, {0.55f, 0.08f, 0.55f}, hood);
  Box("HoodBack", *f.head, {0, 0.f, -0.26f}, {0.55f, 0.56f, 0.06f}, hood);
  Box("HoodLeft", *f.head, {-0.26f, 0.f, -0.02f}, {0.06f, 0.56f, 0.52f}, hood);
  Box("HoodRight", *f.head, {0.26f, 0.f, -0.02f}, {0.06f, 0.56f, 0.52f}, hood);
  Box("HoodPeak", *f.head, {0, 0.24f, 0.25f}, {0.36f, 0.07f, 0.08f}, hood);
  Box("HoodTip", *f.head, {0, 0.2f, -0.33f}, {0.22f, 0.22f, 0.16f}, hood, {-30.f, 0.f, 0.f});
  Box("Cloak", *f.body, {0, -0.04f, -0.28f}, {0.76f, 0.98f, 0.05f}, hood);
  engine::Transform& quiver = Box("Quiver", *f.body, {0.18f, 0.12f, -0.34f}, {0.18f, 0.7f, 0.16f},
                                  TintablePaint("Quiver", kLeather), {0.f, 0.f, -20.f})
                                  ->GetTransform();
  PaintRef fletch = TintablePaint("Fletching", {0.95f, 0.95f, 0.9f, 1});
  Box("Arrows", quiver, {0, 0.42f, 0}, {0.14f, 0.16f, 0.12f}, fletch);
}

// Monk: bald, a long saffron robe with a maroon sash and prayer beads.
void DressMonk(const Figure& f) {
  PaintRef robe = TintablePaint("Robe", kTunic[2]);
  PaintRef sash = TintablePaint("Sash", {0.62f, 0.12f, 0.16f, 1});
  Box("RobeSkirt", *f.body, {0, -0.62f, 0}, {0.86f, 0.5f, 0.56f}, robe);
  Box("Sash", *f.body, {0.02f, 0.05f, 0.257f}, {0.14f, 1.f, 0.03f}, sash, {0.f, 0.f, 35.f});
  Box("Scalp", *f.head, {0, 0.226f, 0}, {0.3f, 0.01f, 0.3f}, TintablePaint("Scalp", {1.f, 0.88f, 0.74f, 1}));
  Box("Brows", *f.head, {0, 0.1f, 0.226f}, {0.32f, 0.03f, 0.02f}, TintablePaint("Brows", kDarkLeather));
  PaintRef beads = TintablePaint("Beads", {0.36f, 0.18f, 0.1f, 1});
  for (int i = 0; i < 5; ++i) {
    float x = -0.2f + 0.1f * static_cast<float>(i);
    float y = 0.36f - 0.06f * (2.f - std::abs(static_cast<float>(i) - 2.f));
    Box("Bead", *f.body, {x, y, 0.265f}, {0.07f, 0.07f, 0.04f}, beads);
  }
}

// Viking: a steel cap with two curved horns, a big orange beard and braids, a fur collar.
void DressViking(const Figure& f) {
  PaintRef steel = TintablePaint("Steel", kSteel);
  PaintRef horn = TintablePaint("Horn", {0.98f, 0.94f, 0.8f, 1});
  PaintRef beard = TintablePaint("Beard", {0.98f, 0.5f, 0.08f, 1});
  Box("Fur", *f.body, {0, 0.44f, 0}, {0.9f, 0.16f, 0.58f}, TintablePaint("Fur", {0.5f, 0.34f, 0.2f, 1}));
  Box("Cap", *f.head, {0, 0.2f, 0}, {0.5f, 0.16f, 0.5f}, steel);
  Box("CapBand", *f.head, {0, 0.11f, 0}, {0.53f, 0.06f, 0.53f}, TintablePaint("Band", kGold));
  Box("Nasal", *f.head, {0, 0.02f, 0.235f}, {0.06f, 0.16f, 0.03f}, steel);
  for (float side : {-1.f, 1.f}) {
    Box(side < 0 ? "LeftHornBase" : "RightHornBase", *f.head, {side * 0.3f, 0.2f, 0}, {0.16f, 0.11f, 0.11f},
        horn);
    Box(side < 0 ? "LeftHorn" : "RightHorn", *f.head, {side * 0.4f, 0.34f, 0}, {0.09f, 0.24f, 0.09f}, horn,
        {0.f, 0.f, -side * 25.f});
  }
  Box("Beard", *f.head, {0, -0.15f, 0.22f}, {0.44f, 0.24f, 0.08f}, beard);
  Box("BeardPoint", *f.head, {0, -0.33f, 0.2f}, {0.28f, 0.2f, 0.09f}, beard);
  Box("Moustache", *f.head, {0, -0.04f, 0.24f}, {0.3f, 0.05f, 0.04f}, beard);
  Box("HairBack", *f.head, {0, -0.02f, -0.24f}, {0.46f, 0.38f, 0.05f}, beard);
  Box("Braid", *f.head, {0, -0.3f, -0.24f}, {0.1f, 0.26f, 0.07f}, beard);
}

// Rogue: black hair under a red headband with trailing tails, a dark mask over the eyes and the
// lower face, daggers' worth of pouches on the belt.
void DressRogue(const Figure& f) {
  BackHair(f, {0.12f, 0.1f, 0.12f, 1});
  PaintRef band = TintablePaint("Headband", {0.9f, 0.12f, 0.16f, 1});
  PaintRef mask = TintablePaint("Mask", {0.14f, 0.1f, 0.18f, 1});
  Box("Headband", *f.head, {0, 0.13f, 0}, {0.48f, 0.07f, 0.48f}, band);
  Box("BandTail", *f.head, {0.06f, 0.08f, -0.33f}, {0.06f, 0.05f, 0.24f}, band, {-30.f, 15.f, 0.f});
  Box("BandTail", *f.head, {-0.06f, 0.06f, -0.33f}, {0.06f, 0.05f, 0.22f}, band, {-40.f, -15.f, 0.f});
  Box("EyeMask", *f.head, {0, 0.03f, 0.229f}, {0.48f, 0.12f, 0.02f}, mask);
  Box("FaceMask", *f.head, {0, -0.13f, 0.229f}, {0.48f, 0.2f, 0.02f}, mask);
  PaintRef glint = TintablePaint("EyeGlint", {1.f, 1.f, 0.9f, 1});
  Box("LeftGlint", *f.head, {-0.1f, 0.03f, 0.242f}, {0.07f, 0.04f, 0.01f}, glint);
  Box("RightGlint", *f.head, {0.1f, 0.03f, 0.242f}, {0.07f, 0.04f, 0.01f}, glint);
  Box("Scarf", *f.body, {0, 0.4f, 0}, {0.84f, 0.12f, 0.54f}, mask);
  PaintRef pouch = TintablePaint("Pouch", kLeather);
  Box("Pouch", *f.body, {-0.24f, -0.43f, 0.23f}, {0.16f, 0.14f, 0.1f}, pouch);
  Box("Pouch", *f.body, {0.24f, -0.43f, 0.23f}, {0.16f, 0.14f, 0.1f}, pouch);
}

// Paladin: white and gold, a golden great helm with a T visor and a tall red plume, a cross on the
// tabard and a red cape.
void DressPaladin(const Figure& f) {
  PaintRef gold = TintablePaint("Gold", kGold);
  PaintRef red = TintablePaint("Plume", {0.9f, 0.14f, 0.18f, 1});
  PaintRef dark = TintablePaint("Visor", kEye);
  Box("CrossUpright", *f.body, {0, 0.02f, 0.258f}, {0.12f, 0.62f, 0.02f}, gold);
  Box("CrossBar", *f.body, {0, 0.12f, 0.258f}, {0.44f, 0.12f, 0.02f}, gold);
  ShoulderPads(f, gold);
  Box("Cape", *f.body, {0, -0.1f, -0.28f}, {0.78f, 1.1f, 0.05f}, red);
  Box("Helmet", *f.head, {0, 0.02f, 0}, {0.53f, 0.53f, 0.53f}, gold);
  Box("VisorSlit", *f.head, {0, 0.05f, 0.268f}, {0.4f, 0.07f, 0.02f}, dark);
  Box("VisorBreath", *f.head, {0, -0.07f, 0.268f}, {0.07f, 0.18f, 0.02f}, dark);
  Box("Plume", *f.head, {0, 0.42f, -0.04f}, {0.1f, 0.32f, 0.36f}, red);
  Box("PlumeTail", *f.head, {0, 0.34f, -0.26f}, {0.1f, 0.26f, 0.14f}, red, {-25.f, 0.f, 0.f});
}

Look LookOf(int key) {
  switch (key) {
    case 0:
      return {kTunic[0], kDarkSteel, kDarkSteel};  // knight
    case 1:
      return {{0.16f, 0.5f, 0.2f, 1}, {0.5f, 0.36f, 0.22f, 1}, kDarkLeather};  // ranger
    case 2:
      return {kTunic[2], {0.95f, 0.72f, 0.55f, 1}, kLeather};  // monk
    case 3:
      return {{0.7f, 0.16f, 0.12f, 1}, {0.42f, 0.32f, 0.25f, 1}, {0.5f, 0.34f, 0.2f, 1}};  // viking
    case 4:
      return {{0.2f, 0.14f, 0.26f, 1}, {0.2f, 0.14f, 0.26f, 1}, kDarkLeather};  // rogue
    default:
      return {kTunic[5], {0.85f, 0.84f, 0.8f, 1}, kGold};  // paladin
  }
}

void BuildHeroParts(engine::Transform& root, int key) {
  Look look = LookOf(key);
  look.eyes = key == 1 || key == 2 || key == 3;  // helms and the rogue's mask cover the eyes
  Figure f = BuildBody(root, key, look);
  switch (key) {
    case 0:
      DressKnight(f);
      break;
    case 1:
      DressRanger(f);
      break;
    case 2:
      DressMonk(f);
      break;
    case 3:
      DressViking(f);
      break;
    case 4:
      DressRogue(f);
      break;
    default:
      DressPaladin(f);
      break;
  }
}

int ValidKey(int key) {
  return key < 0 || key >= kHeroModelCount ? 0 : key;
}

}  // namespace

engine::Color HeroMainColor(int heroKey) {
  return kTunic[static_cast<std::size_t>(ValidKey(heroKey))];
}

void BuildHero(engine::SceneObject& root, int heroKey) {
  int key = ValidKey(heroKey);
  BuildHeroParts(root.GetTransform(), key);
  // Every hero starts with the sword (weapon 0, owned from the start); EquipRightHand swaps it.
  engine::Transform* hand = root.GetTransform().Find("RightArm")->Find("RightHand");
  auto* sword = engine::SceneObject::Create(std::string(kWeaponTemplates[0]));
  sword->GetTransform().SetParent(hand, false);
  BuildWeapon(*sword, 0);

  root.AddComponent<engine::Animator>();
  root.AddComponent<engine::BlobShadow>();
  auto* character = root.AddComponent<KoCharacter>();
  character->rightHandEquipAnchor = hand;
  character->currentPlayerWeapon = sword;
}

void RebuildHeroParts(engine::SceneObject& root, int heroKey) {
  // The old parts go at once from view and at the end of the frame from the scene.
  std::vector<engine::Transform*> old(root.GetTransform().Children().begin(),
                                      root.GetTransform().Children().end());
  for (engine::Transform* part : old) {
    part->SetParent(nullptr, false);
    part->GetSceneObject().SetActive(false);
    engine::Destroy(&part->GetSceneObject());
  }
  int key = ValidKey(heroKey);
  BuildHeroParts(root.GetTransform(), key);
  engine::Transform* hand = root.GetTransform().Find("RightArm")->Find("RightHand");
  auto* sword = engine::SceneObject::Create(std::string(kWeaponTemplates[0]));
  sword->GetTransform().SetParent(hand, false);
  BuildWeapon(*sword, 0);
  if (auto* animator = root.GetComponent<engine::Animator>()) animator->Rebind();
  if (auto* character = root.GetComponent<KoCharacter>()) {
    character->rightHandEquipAnchor = hand;
    character->currentPlayerWeapon = sword;
  }
}

}  // namespace content
