// Resources: data files, templates, missing names, asynchronous loads and the replaceable access.
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/texture2d.h"
#include "engine/resources/resources.h"
#include "engine/scene/template.h"
#include "support/engine_fixture.h"
#include "support/test_folder.h"

namespace {

using engine::DataAsset;
using engine::Resources;
using testing_support::EngineFixture;

class ResourcesTest : public EngineFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_ / "levels");
    std::ofstream(root_ / "Settings.json") << R"({"speed": 20})";
    std::ofstream(root_ / "levels" / "01.json") << R"({"name": "one"})";
    std::ofstream(root_ / "levels" / "02.json") << R"({"name": "two"})";
    // The text stops before the value, so the file exists but cannot be parsed.
    std::ofstream(root_ / "Broken.json") << R"({"name": )";
    previous_ = Resources::ContentRoot();
    Resources::SetContentRoot(root_);
  }
  void TearDown() override {
    // The engine is shut down while the content root still points at this test's folder; only then
    // does the previous root return for other tests.
    EngineFixture::TearDown();
    Resources::SetContentRoot(previous_);
  }
  testing_support::TestFolder folder_{"vorrin-resources"};
  // Members are initialised in the order they are declared, so folder_ has to stay above root_,
  // which takes its path from it.
  std::filesystem::path root_ = folder_.Path(), previous_;
};

TEST_F(ResourcesTest, LoadsDataFilesByNameAndCachesThem) {
  auto settings = Resources::Load<DataAsset>("Settings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->Data()["speed"], 20);
  // Comparing shared pointers compares addresses, so this holds only if the second load returns
  // the same object and not an equal copy.
  EXPECT_EQ(Resources::Load<DataAsset>("Settings"), settings);
  auto levels = Resources::LoadAll<DataAsset>("levels");
  ASSERT_EQ(levels.size(), 2u);
  // The name keeps the folder and drops the extension. The checks by index also rely on LoadAll
  // returning the files in name order.
  EXPECT_EQ(levels[0]->Name(), "levels/01");
  EXPECT_EQ(levels[1]->Data()["name"], "two");
}

TEST_F(ResourcesTest, LoadsPngTexturesByName) {
  auto png = engine::Texture2D::Create(3, 2);
  png->SetPixel(2, 1, engine::Color{1, 0, 0, 1});
  ASSERT_TRUE(png->SavePng((root_ / "icon.png").string()));
  auto icon = Resources::Load<engine::Texture2D>("icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Width(), 3);
  EXPECT_EQ(icon->GetPixel(2, 1).r, 1.f);
  std::ofstream(root_ / "bad.png") << "not a png";
  EXPECT_EQ(Resources::Load<engine::Texture2D>("bad"), nullptr);
  // ElementsAre with one matcher asks for exactly one error, and it has to name the file.
  EXPECT_THAT(Log().Texts(engine::LogChannel::Error), testing::ElementsAre(testing::HasSubstr("bad.png")));
}

TEST_F(ResourcesTest, MissingNamesYieldNothingAndBrokenFilesSayWhy) {
  EXPECT_EQ(Resources::Load<DataAsset>("Nothing"), nullptr);
  EXPECT_EQ(Resources::Load<engine::Template>("Nothing"), nullptr);
  // A missing name is an ordinary answer and logs nothing. This has to be checked before the
  // broken file is loaded, since that adds an error.
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);
  EXPECT_EQ(Resources::Load<DataAsset>("Broken"), nullptr);
  EXPECT_THAT(Log().Texts(engine::LogChannel::Error),
              testing::ElementsAre(testing::HasSubstr("Broken.json")));
}

TEST_F(ResourcesTest, NamesThatLeaveTheContentFolderAreRefused) {
  // The file really exists, so the null below comes from the refusal and not from a missing file.
  std::ofstream(root_.parent_path() / "outside.json") << "{}";
  EXPECT_EQ(Resources::Load<DataAsset>("../outside"), nullptr);
  // An absolute path is refused even when it points to a valid file inside the content folder.
  // Unlike a missing name, each refusal logs an error, hence the 2.
  EXPECT_EQ(Resources::Load<DataAsset>((root_ / "Settings").string()), nullptr);
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 2);
  // The file was written beside the content folder, not in it, so it is removed by hand.
  std::filesystem::remove(root_.parent_path() / "outside.json");
}

TEST_F(ResourcesTest, TemplatesBuildFreshCopies) {
  Resources::RegisterTemplate("Test/Crate", [](engine::SceneObject& root) {
    root.SetTag("Crate");
    engine::SceneObject::Create("lid")->GetTransform().SetParent(&root.GetTransform());
  });
  auto crate = Resources::Load<engine::Template>("Test/Crate");
  ASSERT_NE(crate, nullptr);
  auto* a = engine::Instantiate(*crate);
  // glm::quat takes w first, so (1, 0, 0, 0) is the identity and only the position differs from
  // the plain call.
  auto* b = engine::Instantiate(*crate, {1, 2, 3}, glm::quat(1, 0, 0, 0));
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Name(), "Test/Crate");
  EXPECT_EQ(b->GetTransform().Position(), glm::vec3(1, 2, 3));
  // The count is one, not two, because each instance gets a lid of its own; a lid added to a
  // shared tree would be counted twice.
  EXPECT_EQ(b->GetTransform().ChildCount(), 1);
  EXPECT_TRUE(b->GetTransform().GetChild(0)->GetSceneObject().ActiveInHierarchy());
}

TEST_F(ResourcesTest, AsynchronousLoadsFinishInTheNextFrame) {
  auto request = Resources::LoadAsync<DataAsset>("Settings");
  auto missing = Resources::LoadAsync<DataAsset>("Nothing");
  // Even a request for a file that is there stays open until a frame has run.
  EXPECT_FALSE(request.operation.IsDone());
  RunFrame();
  ASSERT_TRUE(request.operation.IsDone());
  EXPECT_NE(request.Result(), nullptr);
  // Done does not mean found: a missing name finishes as well, with a null result, so callers have
  // to check both.
  EXPECT_TRUE(missing.operation.IsDone());
  EXPECT_EQ(missing.Result(), nullptr);
}

// A wrapper in front of the access sees every call and forwards it.
class CountingAccess : public engine::ResourceAccess {
 public:
  // Takes ownership of the wrapped access, which lives as long as the wrapper. Each override adds
  // one to calls and returns the inner answer unchanged.
  explicit CountingAccess(std::unique_ptr<engine::ResourceAccess> inner) : inner_(std::move(inner)) {}
  std::vector<engine::Object*> FindObjectsOfTypeAll(const engine::AssetType& t) override {
    ++calls;
    return inner_->FindObjectsOfTypeAll(t);
  }
  std::shared_ptr<engine::Asset> FindShaderByName(const std::string& n) override {
    ++calls;
    return inner_->FindShaderByName(n);
  }
  std::vector<std::shared_ptr<engine::Asset>> LoadAll(const std::string& p,
                                                      const engine::AssetType& t) override {
    ++calls;
    return inner_->LoadAll(p, t);
  }
  std::shared_ptr<engine::Asset> Load(const std::string& p, const engine::AssetType& t) override {
    ++calls;
    return inner_->Load(p, t);
  }
  engine::ResourceRequest LoadAsync(const std::string& p, const engine::AssetType& t) override {
    ++calls;
    return inner_->LoadAsync(p, t);
  }
  void UnloadAsset(engine::Asset* a) override {
    ++calls;
    inner_->UnloadAsset(a);
  }
  int calls = 0;

 private:
  std::unique_ptr<engine::ResourceAccess> inner_;
};

TEST_F(ResourcesTest, TheAccessCanBeReplacedWithoutTouchingCallers) {
  // Take the access in use, wrap it, and put the wrapper in its place.
  auto wrapper = std::make_unique<CountingAccess>(Resources::ReplaceAccess(nullptr));
  // The plain pointer is taken before the move, because wrapper is null afterwards; the count is
  // read through it at the end.
  CountingAccess* counting = wrapper.get();
  Resources::ReplaceAccess(std::move(wrapper));
  auto settings = Resources::Load<DataAsset>("Settings");
  Resources::FindObjectsOfTypeAll<DataAsset>();
  Resources::UnloadAsset(settings.get());
  // The test's own shared pointer keeps the object in memory after the unload, so its destroyed
  // state can still be asked for.
  EXPECT_TRUE(settings->IsDestroyed());
  // Load, FindObjectsOfTypeAll and UnloadAsset each have to reach the access exactly once.
  EXPECT_EQ(counting->calls, 3);
}

}  // namespace
