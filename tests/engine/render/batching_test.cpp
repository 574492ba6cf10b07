// Batching on the OpenGL device: what stands still is drawn by static batches, small moving parts
// of one look by a batch baked per frame, and the picture is the one drawn without batches.
#include <gtest/gtest.h>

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

// What a batch would draw otherwise stays out of it: a pattern laid out in the mesh's own space
// (tiles), a renderer that receives no shadows; and copies that differ only in their rim light or
// pattern strength are not merged.
TEST_F(BatchingTest, WhatABatchWouldDrawOtherwiseIsNotBatched) {
  Start();
  AddCamera({0, 0, 0, 1});
  AddLights();
  auto row = AddRow();
  row[0]->GetMaterial()->SetPattern(engine::SurfacePattern::Tiles, 0.2f);
  row[1]->receiveShadows = false;
  row[2]->GetMaterial()->SetFloat(engine::Material::kRimLight, 0.5f);
  RunFrames(engine::Batcher::kStillFrames + 1);
  EXPECT_FALSE(engine::Batcher::Batched(*row[0]));
  EXPECT_FALSE(engine::Batcher::Batched(*row[1]));
  EXPECT_EQ(DrawCalls(), 4) << "the rim-lit copy in a batch of its own, beside the plain one";
  EXPECT_EQ(DifferingFromUnbatched(), 0);
  // Moving, the same holds for the batches baked each frame.
  for (int frame = 0; frame < 2; ++frame) {
    for (auto* r : row) r->GetTransform().Rotate({0, 7, 0});
    RunFrame();
  }
  EXPECT_EQ(DrawCalls(), 4);
  EXPECT_EQ(DifferingFromUnbatched(), 0);
}

}  // namespace
