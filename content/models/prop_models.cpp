// What stands on the track besides the skeletons: barriers, the boost pickup, the finish gate, the
// tutorial mage, and the shield bubble shown around a shielded hero.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/models/model_kit.h"
#include "content/models/models.h"
#include "content/player/box_figure.h"
#include "engine/anim/animator.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace content {

using models::Box;
using models::Empty;
using models::GlowPaint;
using models::PaintRef;

namespace {

constexpr float kBarrierHeight = 1.2f;  // the hero's capsule is 2 tall: a wall to run into, not over
constexpr float kBarrierDepth = 0.5f;
constexpr float kPieceKilograms = 0.5f;

}  // namespace

// Two grey posts and two planks of alternating red and white blocks (about 0.5 each), the classic
// road barrier. The blocks are the pieces the shattered version flings.
void BuildBarrier(engine::SceneObject& root, float width, bool shattered) {
  width = std::max(width, 1.f);
  PaintRef red = Paint("BarrierRed", {0.92f, 0.16f, 0.14f, 1});
  PaintRef white = Paint("BarrierWhite", {0.98f, 0.97f, 0.95f, 1});
  PaintRef post = Paint("BarrierPost", {0.45f, 0.46f, 0.5f, 1});
  engine::Transform& r = root.GetTransform();
  engine::Transform& wall = shattered ? r : Empty("BarrierMain", r, {0, 0, 0})->GetTransform();

  const float postWidth = 0.22f, inner = width - 2.f * postWidth;
  for (float side : {-1.f, 1.f})
    Box("Post", wall, {side * (width - postWidth) * 0.5f, kBarrierHeight * 0.5f, 0},
        {postWidth, kBarrierHeight, kBarrierDepth}, post);
  const int blocks = std::max(2, static_cast<int>(std::lround(inner / 0.5f)));
  const float blockWidth = inner / static_cast<float>(blocks);
  const float plankHeight = 0.36f, plankDepth = 0.3f;
  for (int row = 0; row < 2; ++row) {
    float y = row == 0 ? 0.9f : 0.42f;
    for (int i = 0; i < blocks; ++i) {
      float x = -inner * 0.5f + blockWidth * (static_cast<float>(i) + 0.5f);
      bool isRed = (i + row) % 2 == 0;
      Box(isRed ? "RedBlock" : "WhiteBlock", wall, {x, y, 0}, {blockWidth, plankHeight, plankDepth},
          isRed ? red : white);
    }
  }
  if (!shattered) return;
  for (engine::Transform* piece : r.Children())
    models::MakeLoosePiece(piece->GetSceneObject(), kPieceKilograms);
  root.SetActive(false);
}

// Two glowing chevrons lying just above the track, pointing the way (+z), over a soft blue pool.
void BuildSpeedBoost(engine::SceneObject& root) {
  PaintRef glow = GlowPaint("BoostBlue", {0.2f, 0.62f, 1.f, 1}, 0.7f);
  auto pool = Paint("BoostPool", {0.35f, 0.75f, 1.f, 0.35f});
  pool->unlit = true;
  engine::Transform& r = root.GetTransform();
  auto* floor = Empty("BoostPool", r, {0, 0.03f, 0});
  floor->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Quad({1.9f, 1.9f});
  floor->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(pool);
  for (int i = 0; i < 2; ++i) {
    engine::Transform& chevron =
        Empty(i == 0 ? "Chevron" : "ChevronBack", r, {0, 0.35f, 0.35f - 0.6f * i})->GetTransform();
    Box("LeftArm", chevron, {-0.3f, 0, 0}, {0.24f, 0.14f, 0.9f}, glow, {0.f, 45.f, 0.f});
    Box("RightArm", chevron, {0.3f, 0, 0}, {0.24f, 0.14f, 0.9f}, glow, {0.f, -45.f, 0.f});
  }
}

// White posts with red bands, a black and white chequered banner above and a chequered line on the
// ground: the finish reads from far down the track.
void BuildFinishGate(engine::SceneObject& root, float width) {
  PaintRef white = Paint("FinishWhite", {0.98f, 0.98f, 0.98f, 1});
  PaintRef black = Paint("FinishBlack", {0.12f, 0.12f, 0.14f, 1});
  PaintRef band = Paint("FinishBand", {0.92f, 0.16f, 0.14f, 1});
  PaintRef green = Paint("FinishGreen", {0.2f, 0.8f, 0.35f, 1});
  engine::Transform& r = root.GetTransform();
  const float postX = width * 0.5f + 0.35f, postHeight = 4.2f;
  for (float side : {-1.f, 1.f}) {
    engine::Transform& post = Box(side < 0 ? "LeftPost" : "RightPost", r,
                                  {side * postX, postHeight * 0.5f, 0}, {0.5f, postHeight, 0.5f}, white)
                                  ->GetTransform();
    for (float y : {-1.2f, 0.f, 1.2f}) Box("Band", post, {0, y, 0}, {0.52f, 0.3f, 0.52f}, band);
    Box("Flag", post, {side * 0.25f, postHeight * 0.5f + 0.35f, 0}, {0.5f, 0.3f, 0.04f}, green);
  }
  // Banner: two rows of squares between the posts' tops.
  const float bannerWidth = 2.f * postX + 0.5f, square = 0.4f;
  const int columns = std::max(2, static_cast<int>(std::lround(bannerWidth / square)));
  const float step = bannerWidth / static_cast<float>(columns);
  engine::Transform& banner = Empty("Banner", r, {0, postHeight - 0.45f, 0})->GetTransform();
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < columns; ++i)
      Box("Square", banner,
          {-bannerWidth * 0.5f + step * (static_cast<float>(i) + 0.5f), row == 0 ? 0.2f : -0.2f, 0},
          {step, square, 0.16f}, (i + row) % 2 == 0 ? black : white);
  // Ground line: two rows of squares across the track.
  const int lineColumns = std::max(2, static_cast<int>(std::lround(width / 0.5f)));
  const float lineStep = width / static_cast<float>(lineColumns);
  engine::Transform& line = Empty("FinishLine", r, {0, 0.01f, 0})->GetTransform();
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < lineColumns; ++i)
      Box("Square", line,
          {-width * 0.5f + lineStep * (static_cast<float>(i) + 0.5f), 0, row == 0 ? 0.25f : -0.25f},
          {lineStep, 0.02f, 0.5f}, (i + row) % 2 == 0 ? black : white);
}

// The tutorial guide: a blue robe with gold trim, a long white beard, a tall pointed hat and a staff
// with a glowing orb. It waves at the hero (idle 7).
void BuildMage(engine::SceneObject& root) {
  PaintRef robe = models::CharacterPaint("MageRobe", {0.3f, 0.32f, 0.85f, 1});
  PaintRef trim = models::CharacterPaint("MageTrim", {1.f, 0.8f, 0.25f, 1});
  PaintRef skin = models::CharacterPaint("Skin", {0.98f, 0.8f, 0.64f, 1});
  PaintRef beard = models::CharacterPaint("Beard", {0.96f, 0.96f, 0.98f, 1});
  PaintRef wood = models::CharacterPaint("Staff", {0.55f, 0.34f, 0.18f, 1});
  PaintRef eye = models::CharacterPaint("Eye", {0.1f, 0.08f, 0.1f, 1});
  engine::Transform& r = root.GetTransform();

  engine::Transform& body = Box("Body", r, {0, 1.22f, 0}, {0.72f, 0.8f, 0.5f}, robe)->GetTransform();
  Box("Skirt", body, {0, -0.66f, 0}, {0.92f, 0.82f, 0.66f}, robe);
  Box("Hem", body, {0, -1.04f, 0}, {0.94f, 0.08f, 0.68f}, trim);
  Box("Belt", body, {0, -0.26f, 0}, {0.74f, 0.08f, 0.52f}, trim);

  engine::Transform& head = Box("Head", r, {0, 1.85f, 0}, {0.42f, 0.42f, 0.42f}, skin)->GetTransform();
  Box("LeftEye", head, {-0.09f, 0.04f, 0.211f}, {0.07f, 0.07f, 0.02f}, eye);
  Box("RightEye", head, {0.09f, 0.04f, 0.211f}, {0.07f, 0.07f, 0.02f}, eye);
  Box("Beard", head, {0, -0.2f, 0.2f}, {0.38f, 0.34f, 0.1f}, beard);
  Box("BeardPoint", head, {0, -0.45f, 0.19f}, {0.22f, 0.22f, 0.09f}, beard);
  Box("HatBrim", head, {0, 0.24f, 0}, {0.78f, 0.06f, 0.78f}, robe);
  Box("HatBand", head, {0, 0.3f, 0}, {0.43f, 0.06f, 0.43f}, trim);
  Box("Hat", head, {0, 0.4f, 0}, {0.4f, 0.22f, 0.4f}, robe);
  Box("HatMiddle", head, {0, 0.58f, -0.03f}, {0.27f, 0.18f, 0.27f}, robe, {-8.f, 0.f, 0.f});
  Box("HatTip", head, {0, 0.73f, -0.09f}, {0.14f, 0.16f, 0.14f}, robe, {-16.f, 0.f, 0.f});

  engine::Transform& leftArm =
      Box("LeftArm", r, {-0.47f, 1.2f, 0}, {0.22f, 0.78f, 0.26f}, robe)->GetTransform();
  engine::Transform& rightArm =
      Box("RightArm", r, {0.47f, 1.2f, 0}, {0.22f, 0.78f, 0.26f}, robe)->GetTransform();
  Box("Hand", leftArm, {0, -0.45f, 0}, {0.18f, 0.15f, 0.2f}, skin);
  Box("Hand", rightArm, {0, -0.45f, 0}, {0.18f, 0.15f, 0.2f}, skin);
  engine::Transform& hand = Empty("RightHand", rightArm, {0, -0.45f, 0.05f})->GetTransform();
  Box("Staff", hand, {0, 0.45f, 0}, {0.08f, 2.1f, 0.08f}, wood);
  auto* orb = Empty("Orb", hand, {0, 1.58f, 0});
  orb->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Sphere(0.16f, 5, 8);
  orb->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(GlowPaint("Orb", {0.45f, 0.9f, 1.f, 1}, 0.8f));

  root.AddComponent<engine::Animator>()->SetInteger("Animation_int", 7);
  root.AddComponent<engine::BlobShadow>()->radius = 0.7f;
}

// A see-through light blue sphere around a standing hero.
void BuildShieldBubble(engine::SceneObject& root) {
  auto paint = Paint("ShieldBubble", {0.45f, 0.82f, 1.f, 0.32f});
  paint->SetColor(engine::Material::kEmission, {0.12f, 0.3f, 0.45f, 1.f});
  auto* bubble = Empty("Bubble", root.GetTransform(), {0, 1.f, 0});
  bubble->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Sphere(1.3f, 8, 12);
  bubble->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(paint);
}

// ---- scenery: props that stand beside a track or in the lobby, several boxes each, no colliders.

namespace {

PaintRef Weathered(const std::string& name, engine::Color color) {
  PaintRef p = Paint(name, color);
  p->SetPattern(engine::SurfacePattern::Stones, 0.55f, 0.75f);
  return p;
}

}  // namespace

// A plinth, a shaft of stone courses and a wider capital; `height` from the ground to the top.
void BuildPillarProp(engine::SceneObject& root, float height, const PropPaints& paints) {
  height = std::max(height, 1.2f);
  PaintRef stone = paints.main ? paints.main : Weathered("PropStone", {0.74f, 0.71f, 0.66f, 1});
  PaintRef trim = paints.second ? paints.second : Paint("PropStoneTrim", {0.62f, 0.59f, 0.56f, 1});
  engine::Transform& r = root.GetTransform();
  Box("Plinth", r, {0, 0.15f, 0}, {1.4f, 0.3f, 1.4f}, trim);
  Box("Shaft", r, {0, 0.3f + (height - 0.65f) * 0.5f, 0}, {1.0f, height - 0.65f, 1.0f}, stone);
  Box("Capital", r, {0, height - 0.2f, 0}, {1.35f, 0.22f, 1.35f}, trim);
  Box("Abacus", r, {0, height - 0.05f, 0}, {1.15f, 0.1f, 1.15f}, stone);
}

// A headstone with a stepped top and a cross, on a base over a grassy mound, facing -z.
void BuildGraveProp(engine::SceneObject& root, const PropPaints& paints) {
  PaintRef stone = paints.main ? paints.main : Weathered("GraveStone", {0.66f, 0.66f, 0.68f, 1});
  PaintRef dark = paints.second ? paints.second : Paint("GraveDark", {0.4f, 0.4f, 0.43f, 1});
  PaintRef mound = paints.second ? paints.second : Paint("GraveMound", {0.42f, 0.5f, 0.3f, 1});
  engine::Transform& r = root.GetTransform();
  Box("Mound", r, {0, 0.08f, 0.7f}, {0.9f, 0.16f, 1.5f}, mound);
  Box("Base", r, {0, 0.1f, 0}, {1.0f, 0.2f, 0.45f}, dark);
  Box("Stone", r, {0, 0.7f, 0}, {0.8f, 1.0f, 0.22f}, stone);
  Box("StoneTop", r, {0, 1.25f, 0}, {0.56f, 0.12f, 0.22f}, stone);
  Box("Plaque", r, {0, 0.75f, -0.115f}, {0.46f, 0.3f, 0.02f}, dark);
  Box("CrossUpright", r, {0, 1.55f, 0}, {0.12f, 0.5f, 0.12f}, dark);
  Box("CrossBar", r, {0, 1.62f, 0}, {0.38f, 0.1f, 0.12f}, dark);
}

// A wooden fence `width` units long along x: posts with pointed caps and two rails.
void BuildFenceProp(engine::SceneObject& root, float width, const PropPaints& paints) {
  width = std::max(width, 1.f);
  PaintRef wood = paints.second ? paints.second : Paint("FenceWood", {0.52f, 0.36f, 0.22f, 1});
  PaintRef rail = paints.main ? paints.main : Paint("FenceRail", {0.62f, 0.45f, 0.28f, 1});
  engine::Transform& r = root.GetTransform();
  const int posts = std::max(2, static_cast<int>(std::lround(width / 1.2f)) + 1);
  for (int i = 0; i < posts; ++i) {
    float x = -width * 0.5f + width * static_cast<float>(i) / static_cast<float>(posts - 1);
    Box("Post", r, {x, 0.5f, 0}, {0.16f, 1.0f, 0.16f}, wood);
    Box("PostCap", r, {x, 1.04f, 0}, {0.11f, 0.11f, 0.11f}, wood, {0.f, 0.f, 45.f});
  }
  Box("RailHigh", r, {0, 0.78f, 0.1f}, {width, 0.12f, 0.05f}, rail);
  Box("RailLow", r, {0, 0.38f, 0.1f}, {width, 0.12f, 0.05f}, rail);
}

// A trunk on a wider foot and three crowns, each narrower and a little turned from the one below,
// so the tree reads as a cone from any side; `height` from the ground to the tip.
void BuildPineProp(engine::SceneObject& root, float height, const PropPaints& paints) {
  const float k = std::max(height, 1.f) / 3.8f;  // the shapes below are for a 3.8-unit tree
  PaintRef crown = paints.main ? paints.main : Paint("PineNeedles", {0.16f, 0.44f, 0.22f, 1});
  PaintRef bark = paints.second ? paints.second : Paint("PineBark", {0.36f, 0.24f, 0.14f, 1});
  engine::Transform& r = root.GetTransform();
  Box("PineRoot", r, glm::vec3(0, 0.1f, 0) * k, glm::vec3(0.7f, 0.2f, 0.7f) * k, bark, {0.f, 45.f, 0.f});
  Box("PineTrunk", r, glm::vec3(0, 0.6f, 0) * k, glm::vec3(0.45f, 1.2f, 0.45f) * k, bark);
  Box("PineCrown", r, glm::vec3(0, 1.7f, 0) * k, glm::vec3(2.2f, 1.1f, 2.2f) * k, crown);
  Box("PineCrown", r, glm::vec3(0, 2.6f, 0) * k, glm::vec3(1.5f, 0.9f, 1.5f) * k, crown, {0.f, 30.f, 0.f});
  Box("PineCrown", r, glm::vec3(0, 3.4f, 0) * k, glm::vec3(0.8f, 0.8f, 0.8f) * k, crown, {0.f, 60.f, 0.f});
}

// Shards of several sizes leaning out from a low rock, the tallest `height` tall: a cluster rather
// than a post.
void BuildCrystalProp(engine::SceneObject& root, float height, const PropPaints& paints) {
  height = std::max(height, 0.8f);
  PaintRef shard = paints.main ? paints.main : GlowPaint("CrystalShard", {0.52f, 0.84f, 0.98f, 1}, 0.35f);
  PaintRef second =
      paints.second ? paints.second : GlowPaint("CrystalShardDeep", {0.66f, 0.56f, 0.94f, 1}, 0.35f);
  PaintRef rock = paints.base ? paints.base : Paint("CrystalRock", {0.42f, 0.44f, 0.5f, 1});
  engine::Transform& r = root.GetTransform();
  Box("CrystalRock", r, {0, 0.15f, 0}, {1.5f, 0.3f, 1.2f}, rock, {0.f, 20.f, 0.f});
  Box("Crystal", r, {0, height * 0.5f, 0}, {0.6f, height, 0.6f}, shard, {0.f, 45.f, 0.f});
  // {x, z, share of the height, lean about z, lean about x}
  constexpr float kShards[4][5] = {{0.45f, 0.15f, 0.6f, -22.f, 6.f},
                                   {-0.42f, 0.2f, 0.5f, 25.f, -8.f},
                                   {0.1f, -0.42f, 0.42f, 4.f, -24.f},
                                   {-0.15f, 0.45f, 0.32f, -6.f, 26.f}};
  for (int i = 0; i < 4; ++i) {
    const auto& s = kShards[i];
    const float h = height * s[2];
    Box("Crystal", r, {s[0], h * 0.45f, s[1]}, {0.34f, h, 0.34f}, i % 2 == 0 ? second : shard,
        {s[4], 45.f, s[3]});
  }
}

}  // namespace content
