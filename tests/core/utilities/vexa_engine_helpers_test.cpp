// The utilities that work on engine objects: icons loaded as resources and clearing children.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/utilities/vexa_icon_manager.h"
#include "core/utilities/vexa_transform_ex.h"
#include "engine/core/ref.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"
#include "support/test_folder.h"

namespace VX {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Texture2D;

// Gives each test an empty icon cache and a content root in a temporary folder. The cache is
// static, so entries would otherwise carry over from one test to the next.
class ResourceIcons : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    previous_ = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(root_);
    fs::create_directories(root_ / "icons");
    VexaIconManager::Icons.clear();
  }
  void TearDown() override {
    VexaIconManager::Icons.clear();
    engine::Resources::SetContentRoot(previous_);
    EngineFixture::TearDown();
  }
  testing_support::TestFolder content_{"vexa-icons"};
  // Initialized from content_, so it must stay declared after it: members are set up in the order
  // of declaration.
  fs::path root_ = content_.Path();
  fs::path previous_;
};

TEST_F(ResourceIcons, LoadsPngsOnceAndCachesPlaceholdersForMissingOnes) {
  Texture2D gold(2, 1);
  // One coloured pixel out of two makes a mirrored image differ, and a width of 2 tells the icon
  // from the 1 by 1 placeholder.
  gold.SetPixel(1, 0, Color{1.0f, 0.8f, 0.0f, 1.0f});
  ASSERT_TRUE(gold.SavePng((root_ / "icons/gold.png").string()));

  // The path is relative to the content root and has no extension; the file found is
  // icons/gold.png.
  const auto icon = VexaIconManager::GetIconAtPath("icons/gold");
  ASSERT_EQ(icon->Width(), 2);
  EXPECT_EQ(icon->GetPixels(), gold.GetPixels());
  // Compares the pointers, not the pixels: the second read must give the same object.
  EXPECT_EQ(VexaIconManager::GetIconAtPath("icons/gold"), icon);

  const auto missing = VexaIconManager::GetIconAtPath("icons/gems");
  EXPECT_EQ(missing->Width(), 1);
  EXPECT_EQ(missing->Height(), 1);
  // The placeholder stays, even once the file exists, and a destroyed entry is still returned.
  ASSERT_TRUE(gold.SavePng((root_ / "icons/gems.png").string()));
  EXPECT_EQ(VexaIconManager::GetIconAtPath("icons/gems"), missing);
  icon->Destroy();
  EXPECT_EQ(VexaIconManager::GetIconAtPath("icons/gold"), icon);
}

class TransformClear : public testing_support::EngineFixture {};

TEST_F(TransformClear, DestroysDirectChildrenAtTheEndOfTheFrame) {
  auto* parent = engine::SceneObject::Create("parent");
  auto* a = engine::SceneObject::Create("a");
  auto* b = engine::SceneObject::Create("b");
  auto* grandchild = engine::SceneObject::Create("grandchild");
  a->GetTransform().SetParent(&parent->GetTransform());
  b->GetTransform().SetParent(&parent->GetTransform());
  grandchild->GetTransform().SetParent(&a->GetTransform());
  // Taken before the clear, because these references turn false once their object is gone, while
  // the raw pointers would dangle.
  const engine::Ref<engine::SceneObject> refs[] = {a, b, grandchild};

  engine::Transform& chained = VexaTransformEx::Clear(parent->GetTransform());
  EXPECT_EQ(&chained, &parent->GetTransform());
  // Two, for a and b: the grandchild belongs to a and is not counted here.
  EXPECT_EQ(parent->GetTransform().ChildCount(), 2);  // still there until the frame ends
  RunFrame();
  EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
  // The grandchild goes too, since its parent a is destroyed.
  for (const auto& ref : refs) EXPECT_FALSE(ref);
  EXPECT_FALSE(parent->IsDestroyed());
}

}  // namespace
}  // namespace VX
