// The six weapons. Each root is the grip, held by the hero's right hand; the blade or head points
// along +y. Sizes suit a hero 2 units tall: a sword about 1.1 long, the spear about 2.
#include "content/models/model_kit.h"
#include "content/models/models.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace content {

using models::Box;
using models::Empty;
using models::PaintRef;
using models::TintablePaint;

namespace {

// The member initialisers request all seven paints whenever one is constructed, whichever weapon
// is then built.
struct WeaponPaints {
  PaintRef steel = TintablePaint("Steel", {0.84f, 0.87f, 0.93f, 1});
  PaintRef edge = TintablePaint("Edge", {0.96f, 0.97f, 1.f, 1});
  PaintRef dark = TintablePaint("DarkSteel", {0.42f, 0.45f, 0.52f, 1});
  PaintRef wood = TintablePaint("Wood", {0.62f, 0.4f, 0.2f, 1});
  PaintRef grip = TintablePaint("Grip", {0.36f, 0.22f, 0.12f, 1});
  PaintRef gold = TintablePaint("Gold", {1.f, 0.78f, 0.2f, 1});
  PaintRef red = TintablePaint("Ribbon", {0.9f, 0.14f, 0.18f, 1});
};

// Positions are box centres, so a part spans its centre plus and minus half its size: the blade
// runs from 0.17, just inside the guard, to 1.03.
void Sword(engine::Transform& r, const WeaponPaints& p) {
  Box("Grip", r, {0, 0, 0}, {0.07f, 0.22f, 0.07f}, p.grip);
  Box("Pommel", r, {0, -0.14f, 0}, {0.11f, 0.07f, 0.11f}, p.gold);
  Box("Guard", r, {0, 0.14f, 0}, {0.36f, 0.07f, 0.1f}, p.gold);
  Box("Blade", r, {0, 0.6f, 0}, {0.11f, 0.86f, 0.035f}, p.steel);
  // Deeper than the blade (0.045 against 0.035), so it stands 0.005 proud of both faces; at equal
  // or smaller depth it would not show cleanly.
  Box("Fuller", r, {0, 0.55f, 0}, {0.03f, 0.66f, 0.045f}, p.edge);
  // A square turned 45 degrees is as wide as its diagonal: 0.078 x 1.414 is about 0.11, the
  // blade's width. Centred on the blade's end, its upper half forms the tip, so the side must
  // change with the blade's width.
  Box("Point", r, {0, 1.03f, 0}, {0.078f, 0.078f, 0.035f}, p.steel, {0.f, 0.f, 45.f});
}

// The cutting edge faces +z and the spike -z. The handle ends at 0.28 + 0.46 = 0.74, where the cap
// begins.
void Axe(engine::Transform& r, const WeaponPaints& p) {
  Box("Handle", r, {0, 0.28f, 0}, {0.08f, 0.92f, 0.08f}, p.wood);
  Box("Head", r, {0, 0.62f, 0.13f}, {0.06f, 0.28f, 0.2f}, p.dark);
  Box("Bit", r, {0, 0.62f, 0.27f}, {0.05f, 0.46f, 0.09f}, p.edge);
  Box("Spike", r, {0, 0.62f, -0.06f}, {0.05f, 0.1f, 0.1f}, p.dark);
  Box("Cap", r, {0, 0.76f, 0}, {0.1f, 0.04f, 0.1f}, p.dark);
}

void Hammer(engine::Transform& r, const WeaponPaints& p) {
  Box("Handle", r, {0, 0.28f, 0}, {0.08f, 0.92f, 0.08f}, p.wood);
  // The head spans 0.63 to 0.89 in height, so the handle's end at 0.74 is buried in it. The
  // striking faces and the band are slightly larger than the head in cross-section and so stay
  // visible around it.
  Box("Head", r, {0, 0.76f, 0}, {0.26f, 0.26f, 0.5f}, p.dark);
  Box("FrontFace", r, {0, 0.76f, 0.26f}, {0.3f, 0.3f, 0.04f}, p.steel);
  Box("BackFace", r, {0, 0.76f, -0.26f}, {0.3f, 0.3f, 0.04f}, p.steel);
  Box("Band", r, {0, 0.76f, 0}, {0.28f, 0.28f, 0.08f}, p.gold);
}

// The shaft runs from -0.45 to 1.35, putting the grip a quarter of the way up. Socket, tip and
// point each overlap the part below, so moving one can open a gap.
void Spear(engine::Transform& r, const WeaponPaints& p) {
  Box("Shaft", r, {0, 0.45f, 0}, {0.06f, 1.8f, 0.06f}, p.wood);
  Box("Butt", r, {0, -0.46f, 0}, {0.08f, 0.06f, 0.08f}, p.dark);
  Box("Ribbon", r, {0, 1.28f, 0}, {0.1f, 0.1f, 0.1f}, p.red);
  Box("Socket", r, {0, 1.38f, 0}, {0.08f, 0.1f, 0.08f}, p.dark);
  Box("Tip", r, {0, 1.52f, 0}, {0.15f, 0.15f, 0.03f}, p.steel, {0.f, 0.f, 45.f});
  Box("Point", r, {0, 1.66f, 0}, {0.05f, 0.18f, 0.03f}, p.edge);
}

void Mace(engine::Transform& r, const WeaponPaints& p) {
  Box("Handle", r, {0, 0.22f, 0}, {0.07f, 0.66f, 0.07f}, p.grip);
  Box("Collar", r, {0, 0.53f, 0}, {0.1f, 0.05f, 0.1f}, p.gold);
  auto* head = Empty("Head", r, {0, 0.68f, 0});
  head->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Sphere(0.17f, 5, 8);
  head->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(p.dark);
  // Five directions only: the handle enters from -y. Centres at 0.19 lie just outside the 0.17
  // radius, so each spike is partly sunk into the ball; change the two numbers together.
  const glm::vec3 spikes[] = {{0.19f, 0, 0}, {-0.19f, 0, 0}, {0, 0.19f, 0}, {0, 0, 0.19f}, {0, 0, -0.19f}};
  for (glm::vec3 at : spikes)
    Box("Spike", head->GetTransform(), at, {0.07f, 0.07f, 0.07f}, p.steel, {45.f, 45.f, 0.f});
}

void Dagger(engine::Transform& r, const WeaponPaints& p) {
  Box("Grip", r, {0, 0, 0}, {0.06f, 0.17f, 0.06f}, p.grip);
  Box("Guard", r, {0, 0.1f, 0}, {0.22f, 0.05f, 0.08f}, p.gold);
  Box("Blade", r, {0, 0.33f, 0}, {0.08f, 0.42f, 0.03f}, p.steel);
  Box("Point", r, {0, 0.54f, 0}, {0.056f, 0.056f, 0.03f}, p.steel, {0.f, 0.f, 45.f});
}

// Two daggers fanned out from one fist, read as a pair at a glance.
void TwinDaggers(engine::Transform& r, const WeaponPaints& p) {
  // The opposite 18-degree leans leave 36 degrees between the blades. The second dagger's 0.02
  // shift in z keeps the front faces of the crossing parts from lying in one plane, where they
  // would flicker.
  Dagger(Empty("LeftDagger", r, {-0.03f, 0, 0}, {0.f, 0.f, 18.f})->GetTransform(), p);
  Dagger(Empty("RightDagger", r, {0.03f, 0, 0.02f}, {0.f, 0.f, -18.f})->GetTransform(), p);
}

}  // namespace

void BuildWeapon(engine::SceneObject& root, int weaponKey) {
  WeaponPaints p;
  engine::Transform& r = root.GetTransform();
  switch (weaponKey) {
    case 1:
      Axe(r, p);
      break;
    case 2:
      Hammer(r, p);
      break;
    case 3:
      Spear(r, p);
      break;
    case 4:
      Mace(r, p);
      break;
    case 5:
      TwinDaggers(r, p);
      break;
    // Key 0 has no case of its own and lands here along with negative keys and those above 5, so a
    // new weapon without a case would appear as a sword.
    default:
      Sword(r, p);
      break;
  }
}

}  // namespace content
