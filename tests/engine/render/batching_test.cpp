// Batching on the OpenGL device: what stands still is drawn by static batches, small moving parts
// of one look by a batch baked per frame, and the picture is the one drawn without batches.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/batching.h"
#include "engine/render/light.h"
#include "engine/render/screen_capture.h"
#include "tests/engine/render/render_fixture.h"

namespace {

class BatchingTest : public testing_support::RenderFixture {
 protected:
  static int DrawCalls() { return engine::RenderSystem::Current()->LastFrameStats().drawCalls; }
  // Pixels of this frame's picture that differ from the same frame drawn without batching.
  int DifferingFromUnbatched() {
    auto batched = engine::ScreenCapture::CaptureScreen();
    engine::RenderSystem::Current()->SetBatching(false);
    RunFrame();
    auto plain = engine::ScreenCapture::CaptureScreen();
    engine::RenderSystem::Current()->SetBatching(true);
    int n = 0;
    for (int y = 0; y < plain->Height(); ++y)
      for (int x = 0; x < plain->Width(); ++x)
        n += testing_support::Near(plain->GetPixel(x, y), batched->GetPixel(x, y)) ? 0 : 1;
    return n;
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) RunFrame();
  }
  // Lit boxes of one colour, each with its own copy of the material, turned, one of them mirrored.
  std::vector<engine::MeshRenderer*> AddRow() {
    std::vector<engine::MeshRenderer*> row;
    for (int i = 0; i < 4; ++i) {
      auto* box = AddBox(6, Colored({0.8f, 0.3f, 0.2f, 1}, false), glm::vec3(0.6f));
      box->GetTransform().SetPosition({0.1f + 0.4f * i, -1.f + 0.6f * i, 6.f + i});
      box->GetTransform().SetEulerAngles({10.f * i, 25.f * i, 0});
      row.push_back(box);
    }
    row[2]->GetTransform().SetLocalScale({-1, 1, 1.3f});
    return row;
  }
  void AddLights() {
    auto* sun = engine::SceneObject::Create("Sun");
    sun->GetTransform().SetEulerAngles({40, 30, 0});
    sun->AddComponent<engine::Light>()->intensity = 1.f;
  }
};

TEST_F(BatchingTest, StillRenderersAreDrawnByBatchesThatTheirChangesLeaveAtOnce) {
  Start();
  AddCamera({0, 0, 0, 1});
  AddLights();
  auto row = AddRow();
  RunFrames(engine::Batcher::kStillFrames + 1);
  EXPECT_EQ(DrawCalls(), 1);
  for (auto* r : row) EXPECT_TRUE(engine::Batcher::Batched(*r));
  EXPECT_EQ(DifferingFromUnbatched(), 0);

  // A member that moves is drawn where it is now, in the same frame, on its own.
  row[0]->GetTransform().SetPosition({0.5f, 1.5f, 6.f});
  RunFrame();
  EXPECT_FALSE(engine::Batcher::Batched(*row[0]));
  EXPECT_EQ(DrawCalls(), 2);
  EXPECT_EQ(DifferingFromUnbatched(), 0);
  // Back in once it has been still again.
  RunFrames(engine::Batcher::kStillFrames + 1);
  EXPECT_EQ(DrawCalls(), 1);

  // A member tinted through its own material, one switched off, one destroyed.
  row[1]->GetMaterial()->SetBaseColor({0.1f, 0.9f, 0.1f, 1});
  row[3]->SetEnabled(false);
  RunFrame();
  EXPECT_FALSE(engine::Batcher::Batched(*row[1]));
  EXPECT_EQ(DifferingFromUnbatched(), 0);
  engine::Destroy(&row[2]->GetSceneObject());
  RunFrame();  // gone at the end of this frame
  RunFrame();
  EXPECT_EQ(DifferingFromUnbatched(), 0);
  EXPECT_TRUE(engine::Batcher::Batched(*row[0]));
  // A transparent material is never batched.
  row[0]->GetMaterial()->SetBaseColor({0.8f, 0.3f, 0.2f, 0.5f});
  RunFrames(engine::Batcher::kStillFrames + 1);
  EXPECT_FALSE(engine::Batcher::Batched(*row[0]));
  EXPECT_EQ(DifferingFromUnbatched(), 0);
}

TEST_F(BatchingTest, SmallMovingPartsOfOneLookShareADrawCall) {
  Start();
  AddCamera({0, 0, 0, 1});
  AddLights();
  auto row = AddRow();
  auto* other = AddBox(6, Colored({0.2f, 0.2f, 0.9f, 1}, false), glm::vec3(0.5f));
  other->GetTransform().SetPosition({0, 1.5f, 6});
  for (int frame = 0; frame < 3; ++frame) {
    for (auto* r : row) r->GetTransform().Rotate({0, 7, 0});
    RunFrame();
    EXPECT_EQ(DrawCalls(), 2);  // the row's look and the other's
  }
  EXPECT_EQ(DifferingFromUnbatched(), 0);
  EXPECT_EQ(DrawCalls(), 5);  // the frame without batching
}

// Copies that differ in what a batch would draw otherwise are not merged: rim light, pattern
// strength, shadow receiving; each is drawn by a batch of its own with the same pixels.
TEST_F(BatchingTest, CopiesThatDrawDifferentlyGoToBatchesOfTheirOwn) {
  Start();
  AddCamera({0, 0, 0, 1});
  AddLights();
  auto row = AddRow();
  row[0]->GetMaterial()->SetPattern(engine::SurfacePattern::Stones, 0.15f, 0.6f);
  row[3]->GetMaterial()->SetPattern(engine::SurfacePattern::Stones, 0.15f, 1.f);
  row[1]->receiveShadows = false;
  row[2]->GetMaterial()->SetFloat(engine::Material::kRimLight, 0.5f);
  RunFrames(engine::Batcher::kStillFrames + 1);
  for (auto* r : row) EXPECT_TRUE(engine::Batcher::Batched(*r));
  EXPECT_EQ(DrawCalls(), 4);
  EXPECT_EQ(DifferingFromUnbatched(), 0);
  // Moving, the same holds for the batches baked each frame.
  for (int frame = 0; frame < 2; ++frame) {
    for (auto* r : row) r->GetTransform().Rotate({0, 7, 0});
    RunFrame();
  }
  EXPECT_EQ(DrawCalls(), 4);
  EXPECT_EQ(DifferingFromUnbatched(), 0);
}

// Patterns laid out in the mesh's own space stay on the mesh when it is baked into a batch with
// others (turned, stretched and mirrored placements), standing still and moving. Kerb stripes,
// whose hard edges a rounding error would move by a pixel, are drawn on their own.
TEST_F(BatchingTest, PatternsInTheMeshsOwnSpaceLookTheSameBatched) {
  Start();
  auto* camera = AddCamera({0, 0, 0, 1});
  camera->GetTransform().SetEulerAngles({12, 0, 0});  // looking down a little: top faces show
  AddLights();
  auto row = AddRow();
  for (int i = 0; i < 4; ++i)
    row[static_cast<std::size_t>(i)]->GetTransform().SetLocalScale({1.2f, 0.7f + 0.2f * i, 1.f});
  row[2]->GetTransform().SetLocalScale({-1, 1, 1.3f});
  struct Case {
    engine::SurfacePattern pattern;
    float scale;
    bool batched;
  };
  const Case cases[] = {{engine::SurfacePattern::Tiles, 0.12f, true},
                        {engine::SurfacePattern::Stones, 0.1f, true},
                        {engine::SurfacePattern::Ripples, 0.08f, true},
                        {engine::SurfacePattern::Stripes, 0.06f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pattern));
    for (auto* r : row) {
      r->GetMaterial()->SetPattern(c.pattern, c.scale);
      r->GetMaterial()->SetColor(engine::Material::kPatternColor, {0.1f, 0.2f, 0.9f, 1});
    }
    RunFrames(engine::Batcher::kStillFrames + 1);
    for (auto* r : row) EXPECT_EQ(engine::Batcher::Batched(*r), c.batched);
    EXPECT_EQ(DrawCalls(), c.batched ? 1 : 4);
    EXPECT_EQ(DifferingFromUnbatched(), 0);
    for (auto* r : row) r->GetTransform().Rotate({0, 9, 0});
    RunFrame();
    EXPECT_EQ(DrawCalls(), c.batched ? 1 : 4);
    EXPECT_EQ(DifferingFromUnbatched(), 0);
  }
}

// A change to a batched member's material is seen whichever way it was made, and only a change
// that alters the look takes the member out.
TEST_F(BatchingTest, AMaterialChangeIsSeenHoweverItWasMade) {
  Start();
  AddCamera({0, 0, 0, 1});
  AddLights();
  auto texture = engine::Texture2D::Create(2, 2);
  texture->SetPixel(0, 0, {0.2f, 0.9f, 0.2f, 1});
  texture->Apply();
  const std::pair<const char*, std::function<void(engine::Material&)>> changes[] = {
      {"colour",
       [](engine::Material& m) {
         m.SetBaseColor({0.2f, 0.3f, 0.9f, 1});
       }},
      {"emission",
       [](engine::Material& m) {
         m.SetColor(engine::Material::kEmission, {0.3f, 0, 0, 1});
       }},
      {"texture", [&](engine::Material& m) { m.SetMainTexture(texture); }},
      {"unlit", [](engine::Material& m) { m.unlit = true; }},
      {"pattern", [](engine::Material& m) { m.SetPattern(engine::SurfacePattern::Stripes, 0.1f); }},
      {"see-through", [](engine::Material& m) { m.SetTransparent(true); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    auto row = AddRow();
    engine::Material& material = *row[1]->GetMaterial();  // its own copy from now on
    RunFrames(engine::Batcher::kStillFrames + 1);
    ASSERT_TRUE(engine::Batcher::Batched(*row[1]));
    // Set again to what it is: the look holds, the member stays.
    material.SetBaseColor(material.BaseColor());
    RunFrame();
    EXPECT_TRUE(engine::Batcher::Batched(*row[1]));
    change(material);
    RunFrame();
    EXPECT_FALSE(engine::Batcher::Batched(*row[1]));
    EXPECT_TRUE(engine::Batcher::Batched(*row[0]));
    EXPECT_EQ(DifferingFromUnbatched(), 0);
    for (auto* r : row) engine::Destroy(&r->GetSceneObject());
    RunFrame();
  }
}

// A batch of moving parts is baked once for what it holds: again only when a part moved, not for
// each camera that sees the same parts.
TEST_F(BatchingTest, MovingPartsAreBakedOnlyWhenTheyMoved) {
  Start();
  auto* first = AddCamera({0, 0, 0, 1});
  auto* second = AddCamera({0, 0, 0, 1});
  second->depth = first->depth + 1;
  AddLights();
  auto row = AddRow();
  const auto bakes = [] { return engine::RenderSystem::Current()->Batching().DynamicBakes(); };
  RunFrame();
  const auto before = bakes();
  for (auto* r : row) r->GetTransform().Rotate({0, 7, 0});
  RunFrame();
  EXPECT_EQ(bakes(), before + 1) << "both cameras draw one bake";
  RunFrame();
  EXPECT_EQ(bakes(), before + 1) << "nothing moved";
  row[3]->GetTransform().Rotate({0, 7, 0});
  RunFrame();
  EXPECT_EQ(bakes(), before + 2);
  EXPECT_EQ(DifferingFromUnbatched(), 0);
}

}  // namespace
