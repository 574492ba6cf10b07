// Named materials take their procedural pattern from the surfaces file; a damaged entry is
// reported with the file, the surface and the field, and leaves only that material flat.
#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "content/player/box_figure.h"
#include "engine/resources/resources.h"
#include "support/engine_fixture.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::Material;
using engine::SurfacePattern;

// Tests that need their own surfaces file call UseSurfaces before painting; the others read the
// shipped one. The content root is shared by the whole process, so TearDown puts it back, or later
// tests would go on looking in this test's folder.
class SurfaceStylesTest : public testing_support::EngineFixture {
 protected:
  void UseSurfaces(const std::string& text) {
    root_.emplace("vorrin-surfaces");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // content root points at it.
    std::ofstream(*root_ / "surfaces.json") << text;
    // Call this once per test: a second call would save the test's own folder as the root to
    // restore.
    previous_ = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(root_->Path());
  }
  void TearDown() override {
    // Without a UseSurfaces call previous_ is still an empty path and must not become the root.
    if (root_) engine::Resources::SetContentRoot(previous_);
    EngineFixture::TearDown();
  }
  bool Logged(const std::string& part) {
    for (const auto& line : Log().lines)
      if (line.channel == engine::LogChannel::Error && line.text.find(part) != std::string::npos) return true;
    return false;
  }
  std::optional<testing_support::TestFolder> root_;  // a content folder of the test's own
  fs::path previous_;
};

float PatternOf(const std::shared_ptr<Material>& m) {
  // The -1 is the fallback for a material that holds no pattern value, which is how the tests
  // recognise a flat one.
  return m->GetFloat(Material::kPattern, -1.f);
}

TEST_F(SurfaceStylesTest, TheShippedFileStylesTheTrackKerbsAndGround) {
  EXPECT_EQ(PatternOf(content::Paint("Sand", {0.9f, 0.8f, 0.6f, 1})),
            static_cast<float>(SurfacePattern::Tiles));
  EXPECT_EQ(PatternOf(content::Paint("Ground", {0.4f, 0.4f, 0.3f, 1})),
            static_cast<float>(SurfacePattern::Ground));
  // Kerb stripes alternate the chapter's kerb colour with a darker shade of it.
  auto curb = content::Paint("Curb", {0.5f, 0.6f, 1.f, 1});
  EXPECT_EQ(PatternOf(curb), static_cast<float>(SurfacePattern::Stripes));
  engine::Color second = curb->GetColor(Material::kPatternColor);
  EXPECT_LT(second.b, 1.f);
  // Darkening scales the channels alike, so red to blue stays 0.5 / 1: at a factor of 0.7, for
  // instance, 0.35 / 0.7 is still 0.5.
  EXPECT_NEAR(second.r / second.b, 0.5f, 1e-4f);
  // A name the file does not list is no error: the material stays flat and the count below remains
  // zero.
  EXPECT_EQ(PatternOf(content::Paint("NotInTheFile", {1, 1, 1, 1})), -1.f);
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);
}

TEST_F(SurfaceStylesTest, ABadEntryIsReportedAndOnlyThatMaterialStaysFlat) {
  // The JSON itself parses, so each fault belongs to one entry; Sand is the sound one that must
  // survive its neighbours.
  UseSurfaces(R"({"surfaces": {
    "Sand": {"pattern": "ripples", "size": 2, "strength": 0.5, "second": [1, 0, 0]},
    "Curb": {"pattern": "zigzag"},
    "Ground": {"pattern": "ground", "size": -1},
    "Snow": {"pattern": "tiles", "strength": 3},
    "Ice": {"pattern": "stripes", "second": [1, 0]},
    "Mud": "flat"
  }})");
  auto sand = content::Paint("Sand", {1, 1, 1, 1});
  EXPECT_EQ(PatternOf(sand), static_cast<float>(SurfacePattern::Ripples));
  EXPECT_EQ(sand->GetFloat(Material::kPatternScale), 2.f);
  EXPECT_EQ(sand->GetFloat(Material::kPatternStrength), 0.5f);
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"Curb", "surfaces.Curb: pattern: 'zigzag' is not one of"},
      {"Ground", "surfaces.Ground: size: must be a number above 0"},
      {"Snow", "surfaces.Snow: strength: must be a number from 0 to 1"},
      {"Ice", "surfaces.Ice: second: must be three numbers"},
      {"Mud", "surfaces.Mud: not an object"},
  };
  for (const Case& c : cases) {
    // One bad field drops the whole entry: Snow names a valid pattern, yet its strength of 3
    // leaves it flat.
    EXPECT_EQ(PatternOf(content::Paint(c.name, {1, 1, 1, 1})), -1.f) << c.name;
    EXPECT_TRUE(Logged(c.message)) << c.message;
  }
  EXPECT_TRUE(Logged((*root_ / "surfaces.json").string()));
  // Each problem once, however many materials are painted.
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 5);
}

TEST_F(SurfaceStylesTest, AFileWithoutItsSurfacesLeavesEveryMaterialFlat) {
  // Valid JSON with the key misspelt, so the fault is in the file as a whole and not in one entry.
  UseSurfaces(R"({"surface": {}})");
  EXPECT_EQ(PatternOf(content::Paint("Sand", {1, 1, 1, 1})), -1.f);
  EXPECT_TRUE(Logged("surfaces: missing or not an object"));
}

}  // namespace
