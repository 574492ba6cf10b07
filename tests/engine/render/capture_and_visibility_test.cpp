// Device copies and reads, on both devices; visibility notifications; skinned-pose baking.
#include <random>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/graphics.h"
#include "engine/render/screen_capture.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/render/render_fixture.h"

using engine::Color;
using testing_support::Near;
using testing_support::Show;

namespace {

// The bool parameter goes straight to Start and picks the device, true for OpenGL and false for
// Null, as the suite's instantiation names them. Each TEST_P runs once per device, so an
// expectation added to one has to hold on both.
class CaptureTest : public testing_support::RenderFixture, public ::testing::WithParamInterface<bool> {};

// A 2 x 2 checker of four colours, stretched to 4 x 4 with point sampling, is each colour 2 x 2.
TEST_P(CaptureTest, ResizeOnTheDeviceStretchesWithPointSampling) {
  Start(GetParam());
  auto src = engine::Texture2D::Create(2, 2);
  const Color colors[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  // Index i maps to column i % 2 and row i / 2, so colors[2] lands at (0, 1). The expected colour
  // in the loop below undoes this same order.
  for (int i = 0; i < 4; ++i) src->SetPixel(i % 2, i / 2, colors[i]);
  src->Apply();
  // Set before the resize, because a blending filter would mix neighbouring texels and the flat
  // blocks of colour checked below would not come out.
  src->SetFilterMode(engine::FilterMode::Point);
  auto big = engine::ScreenCapture::Resize(*src, 4, 6);
  ASSERT_EQ(big->Width(), 4);
  ASSERT_EQ(big->Height(), 6);
  EXPECT_EQ(big->Format(), engine::kDefaultTextureFormat);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x) {
      // Six rows over two texels give three rows each, and four columns give two each. Pixel (3,
      // 4) takes colors[(4 / 3) * 2 + 3 / 2] = colors[3], white.
      Color want = colors[(y / 3) * 2 + x / 2];
      EXPECT_TRUE(Near(big->GetPixel(x, y), want)) << x << "," << y << " " << Show(big->GetPixel(x, y));
    }
}

TEST_P(CaptureTest, ScreenAndCameraCapturesHaveTheirSizes) {
  Start(GetParam());
  auto* cam = AddCamera({0, 0, 1, 1});
  RunFrame();
  auto screen = engine::ScreenCapture::CaptureScreen();
  EXPECT_EQ(screen->Width(), kWidth);
  EXPECT_EQ(screen->Height(), kHeight);
  EXPECT_TRUE(Near(screen->GetPixel(3, 3), {0, 0, 1, 1})) << Show(screen->GetPixel(3, 3));
  auto view = engine::ScreenCapture::CaptureCamera(*cam, 17, 9);
  EXPECT_EQ(view->Width(), 17);
  EXPECT_EQ(view->Height(), 9);
  // (16, 8) is the last pixel of a 17 x 9 picture, so the view has to fill the capture to its far
  // corner.
  EXPECT_TRUE(Near(view->GetPixel(16, 8), {0, 0, 1, 1})) << Show(view->GetPixel(16, 8));
  // Reading a rectangle that hangs over the edge copies only the overlap.
  auto part = engine::Texture2D::Create(4, 4);
  // With no active target the read below takes its pixels from the screen, which is why its
  // rectangle is given in kWidth and kHeight.
  engine::Graphics::SetActive(nullptr);
  // The rectangle starts two pixels short of both edges, so only 2 x 2 of its 4 x 4 pixels exist.
  // They land at (0, 0) to (1, 1) of the texture, which makes (1, 1) the last pixel copied.
  engine::Graphics::ReadPixels(*part, {kWidth - 2, kHeight - 2, 4, 4}, 0, 0);
  EXPECT_TRUE(Near(part->GetPixel(1, 1), {0, 0, 1, 1}));
  EXPECT_EQ(part->GetPixel(3, 3).a, 0.f);  // left as it was
}

INSTANTIATE_TEST_SUITE_P(Devices, CaptureTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "OpenGL" : "Null"; });

// The view test against its definition: a box is outside when all eight of its corners lie beyond
// one clip plane. Named boxes first, then random ones (leaving out those a rounding could tip).
TEST(BoxInViewTest, AgreesWithTheEightCornerDefinition) {
  // The camera stands at (1, 2, -3) looking along +z, so the near plane lies at z = -2.7 and the
  // far one at z = 97. With aspect 0.5 the view is about 3.75 wide to each side at z = 10, so the
  // box spanning x 3 to 5 there, 2 to 4 off the axis, crosses the edge.
  const glm::mat4 vp = glm::perspective(glm::radians(60.f), 0.5f, 0.3f, 100.f) *
                       glm::lookAt(glm::vec3(1, 2, -3), glm::vec3(1, 2, 10), glm::vec3(0, 1, 0));
  struct Case {
    const char* what;
    glm::vec3 center, extents;
    bool seen;
  };
  const Case cases[] = {
      {"ahead", {1, 2, 10}, {1, 1, 1}, true},
      {"behind", {1, 2, -10}, {1, 1, 1}, false},
      {"far off to one side", {40, 2, 10}, {1, 1, 1}, false},
      {"across the side edge", {4, 2, 10}, {1, 1, 1}, true},
      {"around the camera", {1, 2, -3}, {5, 5, 5}, true},
      {"beyond the far plane", {1, 2, 110}, {1, 1, 1}, false},
      {"between the camera and the near plane", {1, 2, -2.8f}, {0.05f, 0.05f, 0.05f}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::Camera::BoxInView(vp, {c.center, c.extents}), c.seen) << c.what;

  // A fixed seed repeats the same boxes on each run with the same standard library, so the box
  // number in a failure message can be found again.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> place(-60.f, 60.f), size(0.f, 8.f);
  int checked = 0;
  for (int i = 0; i < 5000; ++i) {
    const engine::Bounds box{{place(rng), place(rng), place(rng)}, {size(rng), size(rng), size(rng)}};
    bool outside = false, close = false;
    // Three axes times two sides give the six clip planes.
    for (int axis = 0; axis < 3; ++axis)
      for (float side : {-1.f, 1.f}) {
        bool allBeyond = true;
        for (int k = 0; k < 8; ++k) {
          // Each bit of k picks the minimum or maximum on one axis: k = 5 (binary 101) is maximum
          // x, minimum y, maximum z.
          const glm::vec3 p{(k & 1) ? box.Max().x : box.Min().x, (k & 2) ? box.Max().y : box.Min().y,
                            (k & 4) ? box.Max().z : box.Min().z};
          const glm::vec4 clip = vp * glm::vec4(p, 1.f);
          // Positive when the corner is beyond this plane: clip.x = 3 with w = 2 gives 1 on the +
          // side. Comparing with w instead of dividing by it keeps the test right for corners
          // behind the camera, where w is negative.
          const float margin = side * clip[axis] - clip.w;
          // One corner this near to any plane drops the whole box, even when that plane would not
          // have decided the result.
          close = close || std::abs(margin) < 1e-3f;
          allBeyond = allBeyond && margin > 0.f;
        }
        outside = outside || allBeyond;
      }
    if (close) continue;
    ++checked;
    EXPECT_EQ(engine::Camera::BoxInView(vp, box), !outside) << "box " << i;
  }
  // Keeps the skip above from hollowing out the test: more than 4000 of the 5000 boxes must really
  // have been compared.
  EXPECT_GT(checked, 4000);
}

// Counts the notifications its object receives.
class VisibilityProbe : public engine::Component {
 public:
  // Running totals that are not reset between steps, so a notification sent twice shows as a count
  // one too high.
  int visible = 0, invisible = 0;

 protected:
  void OnBecameVisible() override { ++visible; }
  void OnBecameInvisible() override { ++invisible; }
};

class VisibilityTest : public testing_support::RenderFixture {};

TEST_F(VisibilityTest, ObjectsHearWhenTheyEnterAndLeaveEveryCamerasView) {
  Start(false);  // visibility is the renderer's, with or without drawing
  AddCamera({0, 0, 0, 1});
  auto* box = AddBox(5, Colored({1, 1, 1, 1}));
  auto* probe = box->GetSceneObject().AddComponent<VisibilityProbe>();
  RunFrame();
  // Nothing changes in this second frame, so a count still at 1 shows that the notification comes
  // on entering view and not once per frame.
  RunFrame();
  EXPECT_EQ(probe->visible, 1);
  EXPECT_TRUE(box->IsVisible());
  box->GetTransform().SetPosition({0, 0, -5});  // behind the camera
  RunFrame();
  EXPECT_EQ(probe->invisible, 1);
  // A second camera that looks backwards sees it again.
  auto* back = engine::SceneObject::Create("Back");
  // Half a turn about y points this camera down -z, where the box now is. The first camera still
  // misses it, so being seen by one camera is enough.
  back->GetTransform().SetEulerAngles({0, 180, 0});
  back->AddComponent<engine::Camera>();
  RunFrame();
  EXPECT_EQ(probe->visible, 2);
  // A layer the cameras leave out is not seen.
  box->GetSceneObject().SetLayer(5);
  // Clears bit 5 and keeps the other layers. Both cameras must drop the layer, since either one
  // alone would keep the box visible.
  for (auto* c : engine::FindObjectsOfType<engine::Camera>()) c->cullingMask = ~(1 << 5);
  RunFrame();
  EXPECT_EQ(probe->invisible, 2);
}

TEST(SkinnedMeshRendererTest, BakingFollowsTheBonesByTheirWeights) {
  testing_support::EngineHarness harness;
  auto* root = engine::SceneObject::Create("Figure");
  auto* boneA = engine::SceneObject::Create("A");
  auto* boneB = engine::SceneObject::Create("B");
  boneA->GetTransform().SetParent(&root->GetTransform(), false);
  boneB->GetTransform().SetParent(&root->GetTransform(), false);
  auto mesh = std::make_shared<engine::Mesh>("Limb");
  mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh->SetTriangles({0, 1, 2}, 0);
  engine::BoneWeight onA, onB, half;
  // Only the bone index is set here. The default weights put everything on the first slot, which
  // is why vertex 1 follows bone B by its full 2 units below.
  onB.bone = {1, 0, 0, 0};
  half.bone = {0, 1, 0, 0};
  half.weight = {0.5f, 0.5f, 0, 0};
  mesh->SetBoneWeights({onA, onB, half});
  // Identity bind poses mean the bones were bound at the mesh's origin, so a bone's offset from
  // the root moves its vertices by exactly that offset.
  mesh->SetBindPoses({glm::mat4(1.f), glm::mat4(1.f)});
  auto* skinned = root->AddComponent<engine::SkinnedMeshRenderer>();
  skinned->sharedMesh = mesh;
  skinned->bones = {&boneA->GetTransform(), &boneB->GetTransform()};
  root->GetTransform().SetPosition({10, 0, 0});  // the bake is in the renderer's own space
  boneB->GetTransform().SetLocalPosition({0, 0, 2});

  engine::Mesh baked;
  skinned->BakeMesh(baked);
  ASSERT_EQ(baked.VertexCount(), 3);
  auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-5f; };
  // If the root's own position leaked into the bake, x would be 10 here.
  EXPECT_TRUE(near(baked.Vertices()[0], {0, 0, 0}));
  EXPECT_TRUE(near(baked.Vertices()[1], {0, 1, 2}));
  // Half of (1, 0, 0) from bone A plus half of (1, 0, 2) from bone B.
  EXPECT_TRUE(near(baked.Vertices()[2], {1, 0, 1}));
  EXPECT_EQ(baked.GetTriangles(0), mesh->GetTriangles(0));
  EXPECT_EQ(mesh->Vertices()[1], glm::vec3(0, 1, 0));  // the shared mesh is untouched
}

TEST(MeshTest, IndicesMustNameVerticesAndBoundsFollowThePositions) {
  engine::Mesh mesh("M");
  mesh.SetVertices({{-1, 0, 2}, {3, 1, 0}, {0, -2, 0}});
  // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
  EXPECT_THROW(mesh.SetTriangles({0, 1, 3}, 0), std::out_of_range);
  // Naming submesh 2 on a mesh that has none yet also brings 0 and 1 into being, both empty.
  mesh.SetTriangles({0, 1, 2}, 2);
  EXPECT_EQ(mesh.SubMeshCount(), 3);
  EXPECT_TRUE(mesh.GetTriangles(0).empty());
  // Each component is taken on its own, so the corner need not be a vertex: x comes from the
  // first, y from the third.
  EXPECT_EQ(mesh.GetBounds().Min(), glm::vec3(-1, -2, 0));
  EXPECT_EQ(mesh.GetBounds().Max(), glm::vec3(3, 1, 2));
}

TEST(MaterialTest, RendererMaterialIsItsOwnCopy) {
  testing_support::EngineHarness harness;
  auto shared = std::make_shared<engine::Material>("Shared");
  auto* a = engine::SceneObject::Create("A")->AddComponent<engine::MeshRenderer>();
  auto* b = engine::SceneObject::Create("B")->AddComponent<engine::MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // GetMaterial gives this renderer its own copy on first use, so the write does not reach the
  // shared material or the other renderer.
  a->GetMaterial()->SetColor("_BaseColor", {0.5f, 0.5f, 0.5f, 0.25f});
  EXPECT_EQ(shared->BaseColor(), (Color{1, 1, 1, 1}));
  // Written as _BaseColor and read as _Color: both names reach the same colour.
  EXPECT_EQ(a->GetMaterial()->GetColor("_Color").a, 0.25f);
  EXPECT_TRUE(a->GetMaterial()->IsTransparent());
  EXPECT_EQ(b->SharedMaterial(), shared);
  EXPECT_EQ(a->GetMaterial(), a->GetMaterial());  // copied once
}

}  // namespace

// The kept world bounds follow every change they depend on: the transform or one above it, the
// mesh's content, another mesh in the filter, the filter going away.
TEST(RendererBoundsTest, KeptBoundsFollowTransformParentMeshAndFilter) {
  testing_support::EngineHarness harness;
  auto* parent = engine::SceneObject::Create("Parent");
  auto* o = engine::SceneObject::Create("Box");
  o->GetTransform().SetParent(&parent->GetTransform(), false);
  auto* filter = o->AddComponent<engine::MeshFilter>();
  filter->mesh = engine::Primitives::Box(glm::vec3(2.f));
  auto* r = o->AddComponent<engine::MeshRenderer>();
  // Recomputes the bounds from the mesh and matrix at each call, as the reference for the kept
  // ones. The comparison has no tolerance, so the renderer must arrive at exactly these values.
  auto fresh = [&] { return filter->mesh->GetBounds().Transformed(o->GetTransform().LocalToWorldMatrix()); };
  auto same = [](const engine::Bounds& a, const engine::Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
  };

  EXPECT_TRUE(same(r->WorldBounds(), fresh()));
  // The bounds were read just above, so there is a kept value that could go stale. Each later
  // change likewise follows a read.
  o->GetTransform().SetLocalPosition({1, 2, 3});
  EXPECT_TRUE(same(r->WorldBounds(), fresh())) << "own move";
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->GetTransform().SetLocalScale({1, 3, 1});
  EXPECT_TRUE(same(r->WorldBounds(), fresh())) << "parent move";
  // The parent scales the local (1, 2, 3) to (1, 6, 3) and then shifts it by 10 in x.
  EXPECT_EQ(r->WorldBounds().center, glm::vec3(11, 6, 3));
  // The filter still holds the same mesh object, so noticing a different pointer would not be
  // enough to catch this change.
  filter->mesh->SetVertices({{0, 0, 0}, {4, 0, 0}, {0, 0, 8}});
  EXPECT_TRUE(same(r->WorldBounds(), fresh())) << "mesh content";
  filter->mesh = engine::Primitives::Box(glm::vec3(6.f));
  EXPECT_TRUE(same(r->WorldBounds(), fresh())) << "another mesh";
  // Half of 6 is 3 on each axis, and the parent's scale of 3 makes it 9 in y.
  EXPECT_EQ(r->WorldBounds().extents, glm::vec3(3, 9, 3));
  engine::Destroy(filter);
  // Destroy takes effect with the frame, so one has to run before the filter is really gone.
  harness.RunFrame();
  EXPECT_EQ(r->DrawMesh(), nullptr);
  EXPECT_TRUE(same(r->WorldBounds(), {o->GetTransform().Position(), glm::vec3(0.f)})) << "no filter";
  auto* again = o->AddComponent<engine::MeshFilter>();
  again->mesh = engine::Primitives::Box(glm::vec3(1.f));
  EXPECT_EQ(r->DrawMesh(), again->mesh.get()) << "a new filter";
}

// Visibility is worked out only for objects with a listener: one added later hears the renderer
// come into view in its first frame, and once the last listener is gone nothing is kept.
TEST_F(VisibilityTest, OnlyObjectsWithAListenerHaveTheirVisibilityWorkedOut) {
  Start(false);
  AddCamera({0, 0, 0, 1});
  auto* box = AddBox(5, Colored({1, 1, 1, 1}));
  EXPECT_FALSE(box->GetSceneObject().HasVisibilityListeners());
  RunFrame();
  EXPECT_FALSE(box->IsVisible());  // in view, but nobody asked
  auto* probe = box->GetSceneObject().AddComponent<VisibilityProbe>();
  EXPECT_TRUE(box->GetSceneObject().HasVisibilityListeners());
  RunFrame();
  EXPECT_EQ(probe->visible, 1);
  EXPECT_TRUE(box->IsVisible());
  engine::Destroy(probe);
  RunFrame();
  // The probe goes with the first frame; the second is the first to run with no listener.
  RunFrame();
  EXPECT_FALSE(box->GetSceneObject().HasVisibilityListeners());
  EXPECT_FALSE(box->IsVisible());
  auto* second = box->GetSceneObject().AddComponent<VisibilityProbe>();
  RunFrame();
  // The new probe hears this only because visibility fell back to false without a listener. Had it
  // stayed true, there would be no change to report.
  EXPECT_EQ(second->visible, 1);
}
