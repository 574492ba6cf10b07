// The level files: a good file becomes a scene with its objects tagged and placed where the file
// says; a bad one is reported (file, field, reason) and left out while the rest still register.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content/levels/chapters.h"
#include "content/levels/level_file.h"
#include "content/levels/level_scenes.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/text.h"
#include "game/flow/ko_timer.h"
#include "game/gameplay/ko_barrier.h"
#include "game/gameplay/ko_buff.h"
#include "game/gameplay/ko_start_level_spawn_point.h"
#include "game/gameplay/qo_explosive_item.h"
#include "game/ui/ko_on_boarding.h"
#include "support/engine_fixture.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EngineHarness;

// The straights add up to 100 + 50 = 150 units, so the finish at 150 stands exactly at the end of
// the track. The onboarding marker, the boost and the finish show which fields may be left out:
// the marker and the finish have no "x", and no chapter or countdown is named. Other tests write
// this same text wherever they need one level that registers.
constexpr const char* kGoodLevel = R"({
  "name": "Level 1",
  "segments": [{"straight": 100}, {"straight": 50}],
  "items": [
    {"at": 12, "type": "onboarding", "text": "Drag to steer"},
    {"at": 40, "x": 2, "type": "barrier", "width": 3},
    {"at": 60, "x": -1.5, "type": "enemy", "loot": [3, 7]},
    {"at": 80, "x": 1, "type": "boost", "buffTime": 3},
    {"at": 150, "type": "finish"}
  ]
})";

// A content folder of its own for one test, made the content root while the test runs.
class LevelFolder {
 public:
  // The old content root is remembered before it is replaced, and "levels" is created here because
  // an ofstream does not create missing folders: a later Write would silently produce nothing. The
  // folder must be built before the harness boots, or the engine would read the levels of the
  // previous root.
  LevelFolder() : previous_(engine::Resources::ContentRoot()) {
    fs::create_directories(root_ / "levels");
    engine::Resources::SetContentRoot(root_);
  }
  // The root goes back in the destructor body, which runs before the members are destroyed, so the
  // engine is not left pointing at this test's folder while that folder goes away.
  ~LevelFolder() { engine::Resources::SetContentRoot(previous_); }
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // file is complete when Write returns. Writing the same name again replaces the old text.
  void Write(const std::string& fileName, const std::string& text) const {
    std::ofstream(root_ / "levels" / fileName) << text;
  }
  // The chapter file lies beside the "levels" folder, not in it, so it is not taken for a level
  // file.
  void WriteChapters(const std::string& text) const { std::ofstream(root_ / "chapters.json") << text; }
  void Clear() const {
    fs::remove_all(root_ / "levels");
    fs::create_directories(root_ / "levels");
  }

 private:
  // Members are initialised in the order they are declared, and root_ is read from folder_, so
  // folder_ has to stay first.
  testing_support::TestFolder folder_{"vorrin-levels"};
  fs::path previous_, root_ = folder_.Path();
};

// Boots an engine with one empty scene of its own and then registers the level scenes from the
// current content root. Registration happens during the boot, so a test writes its files first and
// can read the scene names and the error log as soon as this returns.
std::unique_ptr<EngineHarness> BootWithLevels() {
  return std::make_unique<EngineHarness>([](engine::Engine& e) {
    e.RegisterScene("Test", 0, [](engine::Scene) {});
    content::RegisterLevelScenes(e);
  });
}

// Uses EXPECT rather than ASSERT because a gtest ASSERT can only stand in a function returning
// void. With no match the result is null, so callers assert on it before use; with several matches
// the test is marked failed but goes on with the first one.
engine::SceneObject* OnlyWithTag(const char* tag) {
  auto found = engine::FindObjectsWithTag(tag);
  EXPECT_EQ(found.size(), 1u) << tag;
  return found.empty() ? nullptr : found.front();
}

// Follows one file from registration to the loaded scene. The checks on names and errors come
// first, so a level that was left out shows up there and not as a row of missing objects further
// down.
TEST(LevelBuilderTest, AGoodFileBuildsItsObjectsTaggedAndPlaced) {
  LevelFolder folder;
  folder.Write("01.json", kGoodLevel);
  auto harness = BootWithLevels();
  ASSERT_EQ(content::LevelSceneNames(), std::vector<std::string>{"Level01"});
  EXPECT_EQ(harness->Log().Count(engine::LogChannel::Error), 0);

  // The load is asynchronous, so frames have to run before the scene's objects can be looked up.
  engine::Scenes::LoadAsync("Level01");
  harness->RunFrames(2);

  auto* spawn = engine::FindFirstObjectOfType<KoStartLevelSpawnPoint>();
  ASSERT_NE(spawn, nullptr);
  EXPECT_EQ(spawn->GetTransform().Position(), glm::vec3(0.f));

  engine::SceneObject* barrier = OnlyWithTag("Barriere");
  ASSERT_NE(barrier, nullptr);
  // On a first straight "at" runs along +z and "x" along +x, so x 2 at 40 becomes (2, 0, 40). The
  // enemy and the boost below follow the same rule.
  EXPECT_EQ(barrier->GetTransform().Position(), glm::vec3(2.f, 0.f, 40.f));
  auto* box = barrier->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->IsTrigger());
  EXPECT_FLOAT_EQ(box->GetBounds().Size().x, 3.f);  // the file's width, across the track
  EXPECT_FLOAT_EQ(box->GetBounds().Size().y, 1.2f);

  engine::SceneObject* enemy = OnlyWithTag("Enemy");
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->GetTransform().Position(), glm::vec3(-1.5f, 0.f, 60.f));
  auto* loot = enemy->GetComponent<QoExplosiveItem>();
  ASSERT_NE(loot, nullptr);
  EXPECT_EQ(loot->lootNumberMin, 3);
  EXPECT_EQ(loot->lootNumberMax, 7);

  engine::SceneObject* finish = OnlyWithTag("Win");
  ASSERT_NE(finish, nullptr);
  EXPECT_FLOAT_EQ(finish->GetTransform().Position().z, 150.f);
  ASSERT_NE(finish->GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_TRUE(finish->GetComponent<engine::BoxCollider>()->IsTrigger());
  // The finish carries no width in the file, yet its trigger spans 7 units, from -3.5 to 3.5
  // around the centre line, so a hero cannot pass beside it.
  EXPECT_FLOAT_EQ(finish->GetComponent<engine::BoxCollider>()->GetBounds().Size().x, 7.f);  // the whole track

  engine::SceneObject* marker = OnlyWithTag("onboarding");
  ASSERT_NE(marker, nullptr);
  EXPECT_FLOAT_EQ(marker->GetTransform().Position().z, 12.f);
  auto* onboarding = marker->GetComponent<KoOnBoarding>();
  ASSERT_NE(onboarding, nullptr);
  ASSERT_TRUE(onboarding->textUI && onboarding->continueCanvas && onboarding->mage &&
              onboarding->onboardingObject);
  // Hidden until the hero touches the marker: neither the hint nor the button can be found yet.
  EXPECT_FALSE(onboarding->textUI->ActiveSelf());
  EXPECT_FALSE(onboarding->continueCanvas->ActiveSelf());
  EXPECT_FALSE(onboarding->mage->ActiveSelf());
  // Lookup by name skips inactive objects. The same lookup succeeds after the SetActive calls
  // below, which shows that the button exists and was only hidden.
  EXPECT_EQ(engine::FindObjectByName("OnboardingContinueButton"), nullptr);
  // Switches both parts on by hand, so the text and the button can be checked without a hero
  // running into the marker.
  onboarding->textUI->SetActive(true);
  onboarding->continueCanvas->SetActive(true);
  engine::SceneObject* hint = engine::FindObjectByName("OnboardingHintText");
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(hint->GetComponent<engine::Text>(), nullptr);
  EXPECT_EQ(hint->GetComponent<engine::Text>()->text, "Drag to steer");
  // Compares addresses: the object found by name has to be the very one the component refers to,
  // not another object with the same name.
  EXPECT_EQ(engine::FindObjectByName("OnboardingContinueButton"), &*onboarding->continueCanvas);

  engine::SceneObject* boost = OnlyWithTag("SpeedUp");
  ASSERT_NE(boost, nullptr);
  EXPECT_EQ(boost->GetTransform().Position(), glm::vec3(1.f, 0.f, 80.f));
  ASSERT_NE(boost->GetComponent<KoBuff>(), nullptr);
  EXPECT_FLOAT_EQ(boost->GetComponent<KoBuff>()->buffTime, 3.f);

  // The barrier has its intact and shattered versions; the enemy its intact and broken figures.
  auto* parts = barrier->GetComponent<KoBarrier>();
  ASSERT_NE(parts, nullptr);
  ASSERT_TRUE(parts->mainObject && parts->shatterObject);
  EXPECT_TRUE(parts->mainObject->ActiveSelf());
  EXPECT_FALSE(parts->shatterObject->ActiveSelf());
  // A loop over no children would pass without checking anything, so the shattered version must
  // first be shown to have pieces.
  EXPECT_FALSE(parts->shatterObject->GetTransform().Children().empty());
  for (engine::Transform* piece : parts->shatterObject->GetTransform().Children())
    EXPECT_NE(piece->GetSceneObject().GetComponent<engine::RigidBody>(), nullptr);
  EXPECT_TRUE(loot->intialModelReference);
  // The item must refer to the collider on its own enemy; a reference to some other object's box
  // would be non-null and still wrong.
  EXPECT_EQ(loot->collider.Get(), enemy->GetComponent<engine::BoxCollider>());
}

// A corner turns the track right: the corner trigger stands 2.5 right of the centre line where
// the turn begins, and what follows stands along the new heading.
TEST(LevelBuilderTest, ACornerTurnsTheTrackRightAroundItsTrigger) {
  // The track is 50 + 3.93 + 60 = 113.93 units long, since a corner counts with the length of its
  // arc. The finish at 113.9 is thus a little short of the exact end and is still accepted as
  // standing there. The loot [2, 2] shows that equal bounds are allowed.
  LevelFolder folder;
  folder.Write("01.json",
               R"({"name": "Turn", "segments": [{"straight": 50}, {"corner": "right"}, {"straight": 60}],
      "items": [{"at": 70, "x": 1, "type": "enemy", "loot": [2, 2]}, {"at": 113.9, "type": "finish"}]})");
  auto harness = BootWithLevels();
  ASSERT_EQ(content::LevelSceneNames(), std::vector<std::string>{"Level01"});
  engine::Scenes::LoadAsync("Level01");
  harness->RunFrames(2);

  engine::SceneObject* corner = OnlyWithTag("Road_Rotator");
  ASSERT_NE(corner, nullptr);
  // The turn is a quarter circle from (0, 0, 50) to (2.5, 0, 52.5), and its trigger stands at the
  // centre of that circle. Positions are compared by distance with a small tolerance, because the
  // turn brings rounding into the coordinates.
  EXPECT_NEAR(glm::distance(corner->GetTransform().Position(), glm::vec3(2.5f, 0.f, 50.f)), 0.f, 1e-3f);
  ASSERT_NE(corner->GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_TRUE(corner->GetComponent<engine::BoxCollider>()->IsTrigger());

  // 70 is 20 - 3.93 units past the turn, which ends at (2.5, 0, 52.5) heading +x; x 1 is 1 to
  // the right of the new centre line, which is -z.
  const float along = 70.f - 50.f - content::kCornerLength;
  engine::SceneObject* enemy = OnlyWithTag("Enemy");
  ASSERT_NE(enemy, nullptr);
  EXPECT_NEAR(glm::distance(enemy->GetTransform().Position(), glm::vec3(2.5f + along, 0.f, 51.5f)), 0.f,
              1e-3f);
  // The enemy turns with the track: a right corner adds 90 degrees to the heading, so it stands
  // across +x and not across +z.
  EXPECT_NEAR(enemy->GetTransform().EulerAngles().y, 90.f, 1e-3f);
  engine::SceneObject* finish = OnlyWithTag("Win");
  ASSERT_NE(finish, nullptr);
  // Worked through: 113.9 - 50 - 3.93 leaves about 59.97 units after the turn, and the turn ends
  // at x 2.5, so the finish stands near x 62.47.
  EXPECT_NEAR(finish->GetTransform().Position().x, 2.5f + 113.9f - 50.f - content::kCornerLength, 1e-2f);
}

// One bad file and what its report must hold. The field is the path as the report prints it,
// directly before a colon, and the reason is only a part of the message, so the wording around it
// can change.
struct BadFile {
  const char* fileName;
  std::string text;
  const char* field;
  const char* reason;
};

// Repeats the text as it stands, trailing comma included, so the caller appends one last element
// to keep the JSON valid. That last one counts too: 200 repeats and one more make 201 segments,
// and 2001 enemies and a finish make 2002 items.
std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Wraps items in a level with a single straight of 100, so a finish has to be at 100 and an item
// at 130 is past the end. The text goes in unchanged, and the caller supplies the commas between
// items.
std::string WithItems(const std::string& items) {
  return R"({"name": "Bad", "segments": [{"straight": 100}], "items": [)" + items + "]}";
}

TEST(LevelBuilderTest, EachBadFileIsReportedWithFileFieldAndReasonAndLeftOut) {
  const std::string finish = R"({"at": 100, "type": "finish"})";
  // Several files have a second fault, such as an empty item list without a finish, so the
  // expected report also fixes the order of the checks: name and segments before items, and an
  // item's fields before the missing finish. Some numbers: a barrier at x 3 with width 2 reaches 3
  // + 1 = 4, past the track's edge at 3.5; 4294967297 is 2^32 + 1 and would wrap to 1; 6000 + 3.93
  // + 6000 passes 10000 at segments[2], so that segment is named and not the first.
  const std::vector<BadFile> bad = {
      {"02.json", "{ \"name\": ", "(file)", "not valid JSON"},
      {"03.json", R"({"segments": [{"straight": 100}], "items": []})", "name", "is missing"},
      {"04.json", R"({"name": "Bad", "segments": [], "items": []})", "segments", "at least one segment"},
      {"05.json",
       R"({"name": "Bad", "segments": [{"straight": 50}, {"corner": "left"}, {"straight": 50}], "items": []})",
       "segments[1].corner", "must be \"right\""},
      {"06.json", WithItems(R"({"at": 10, "x": 0, "type": "barrier", "width": 6}, )" + finish),
       "items[0].width", "outside the barrier widths"},
      {"07.json", WithItems(R"({"at": 10, "x": 3, "type": "barrier", "width": 2}, )" + finish),
       "items[0].width", "reaches off the track"},
      {"08.json", WithItems(R"({"at": 10, "x": 4, "type": "enemy", "loot": [1, 2]}, )" + finish),
       "items[0].x", "outside the track"},
      {"09.json", WithItems(R"({"at": 130, "type": "enemy", "loot": [1, 2]}, )" + finish), "items[0].at",
       "outside the track"},
      {"10.json", WithItems(R"({"at": 10, "type": "enemy", "loot": [5, 2]}, )" + finish), "items[0].loot",
       "min <= max"},
      {"11.json", WithItems(R"({"at": 10, "type": "dragon"}, )" + finish), "items[0].type",
       "not an item type"},
      {"12.json", WithItems(R"({"at": 10, "type": "onboarding"})"), "items[0].text", "is missing"},
      {"13.json", WithItems(R"({"at": 10, "x": 1, "type": "barrier", "width": 2})"), "items", "no finish"},
      {"14.json", WithItems(R"({"at": 50, "type": "finish"}, {"at": 60, "type": "enemy", "loot": [1, 2]})"),
       "items[0].at", "not at the end"},
      {"15.json", WithItems(finish + ", " + finish), "items[1].type", "a second finish"},
      {"extra.json", WithItems(finish), "(file name)", "level's number"},
      {"17.json", R"({"name": "Bad", "segments": [{"corner": "right"}, {"straight": 50}], "items": []})",
       "segments[0].corner", "start with a straight"},
      {"18.json",
       R"({"name": "Bad", "segments": [{"straight": 50}, {"corner": "right"}, {"corner": "right"}, {"straight": 50}], "items": []})",
       "segments[2].corner", "two corners in a row"},
      {"19.json", R"({"name": "Bad", "segments": [{"straight": 50}, {"corner": "right"}], "items": []})",
       "segments[1].corner", "end with a straight"},
      {"20.json", R"({"name": "Bad", "segments": [{"straight": 50}, {"corner": "right"}, {"straight": 50}],
          "items": [{"at": 52, "type": "enemy", "loot": [1, 2]}, {"at": 100, "type": "finish"}]})",
       "items[0].at", "stands on the corner"},
      {"21.json", WithItems(R"({"at": 10, "type": "boost", "buffTime": 0}, )" + finish), "items[0].buffTime",
       "greater than 0"},
      // Loot is checked as written: a value past 32 bits must not wrap into a small one.
      {"22.json", WithItems(R"({"at": 10, "type": "enemy", "loot": [1, 4294967297]}, )" + finish),
       "items[0].loot[1]", "4294967297 is outside 0 to 100000"},
      {"23.json", WithItems(R"({"at": 10, "type": "enemy", "loot": [-3, 2]}, )" + finish), "items[0].loot[0]",
       "-3 is outside"},
      {"24.json", WithItems(R"({"at": 10, "type": "enemy", "loot": [1.5, 2]}, )" + finish),
       "items[0].loot[0]", "1.5 must be a whole number"},
      {"25.json",
       R"({"name": "Bad", "timeBudget": 2, "segments": [{"straight": 100}], "items": [{"at": 100, "type": "finish"}]})",
       "timeBudget", "outside the countdowns"},
      // A straight so long that float positions along it stop growing, and a track summed past the limit.
      {"26.json", R"({"name": "Bad", "segments": [{"straight": 1e9}], "items": []})", "segments[0]",
       "beyond 10000 units"},
      {"27.json",
       R"({"name": "Bad", "segments": [{"straight": 6000}, {"corner": "right"}, {"straight": 6000}], "items": []})",
       "segments[2]", "beyond 10000 units"},
      {"28.json", WithItems(Repeated(R"({"at": 10, "type": "enemy", "loot": [1, 2]}, )", 2001) + finish),
       "items", "2002 items; a level has at most 2000"},
      {"29.json",
       R"({"name": "Bad", "segments": [)" + Repeated(R"({"straight": 1}, )", 200) +
           R"({"straight": 1}], "items": []})",
       "segments", "201 segments; a level has at most 200"},
      {"31.json", WithItems(R"({"at": 123456789, "type": "enemy", "loot": [1, 2]}, )" + finish),
       "items[0].at", "123456789 is outside the track"},
      // A track laid over itself: a square loop run twice, and a last straight across the first.
      {"32.json",
       R"({"name": "Bad", "segments": [{"straight": 20}, )" +
           Repeated(R"({"corner": "right"}, {"straight": 6}, )", 5) + R"({"straight": 50}], "items": []})",
       "segments[6]", "runs over itself here (over segments[0])"},
      {"33.json", R"({"name": "Bad", "segments": [{"straight": 30}, {"corner": "right"}, {"straight": 6},
          {"corner": "right"}, {"straight": 6}, {"corner": "right"}, {"straight": 100}], "items": []})",
       "segments[6]", "runs over itself here (over segments[0])"},
      {"30.json",
       R"({"name": "Bad", "chapter": "moon", "segments": [{"straight": 100}], "items": [{"at": 100, "type": "finish"}]})",
       "chapter", "chapters.json' cannot be read"},
  };
  LevelFolder folder;
  folder.Write("01.json", kGoodLevel);
  for (const BadFile& b : bad) folder.Write(b.fileName, b.text);
  // A good file after many bad ones, and one before them: both must register, which shows that a
  // failure does not stop the reading of the folder.
  folder.Write("16.json", kGoodLevel);
  auto harness = BootWithLevels();

  EXPECT_EQ(content::LevelSceneNames(), (std::vector<std::string>{"Level01", "Level16"}));
  // The engine itself must not know the scene either; being absent from the list of names is not
  // enough.
  EXPECT_FALSE(harness->Engine().HasScene("Level06"));
  std::vector<std::string> errors = harness->Log().Texts(engine::LogChannel::Error);
  for (const BadFile& b : bad) {
    SCOPED_TRACE(b.fileName);
    int lines = 0;
    for (const std::string& line : errors) {
      // The slash in front and the quote behind make this match a whole file name, so a line about
      // one file is not counted for another whose name merely contains the same text.
      const std::string file = "/levels/" + std::string(b.fileName) + "'";
      if (line.find("level file '") == std::string::npos || line.find(file) == std::string::npos) continue;
      ++lines;
      EXPECT_NE(line.find(std::string(b.field) + ": "), std::string::npos) << line;
      EXPECT_NE(line.find(b.reason), std::string::npos) << line;
      EXPECT_NE(line.find("left out"), std::string::npos) << line;
    }
    // Without this count a file with no report at all would pass, because the checks in the loop
    // would not run. More than one line fails as well: a file is reported once, for the first
    // fault found.
    EXPECT_EQ(lines, 1);
  }
}

// The shipped levels, as a designer would check them on paper: sixteen or more in three chapters
// or more (each chapter one run of levels), a track that never crosses itself, every boost
// followed by a row of enemies before the next corner (the row's first strike ends the boost's
// speed, so corners are taken at combo speed), and countdowns that the later levels cannot be
// beaten in without combos. Whether a player must steer is the hands-off scenario's to show.
TEST(LevelBuilderTest, TheShippedLevelsRegisterInChaptersAndAskForCombos) {
  // No LevelFolder is made here, so the boot reads the content root as it stands, with the shipped
  // files.
  auto harness = BootWithLevels();
  EXPECT_EQ(harness->Log().Count(engine::LogChannel::Error), 0);
  const std::vector<std::string> names = content::LevelSceneNames();
  ASSERT_GE(names.size(), 16u);
  std::vector<content::LevelFile> levels;
  // The names have to run Level01, Level02 and so on without a gap, because the number is also
  // used to find the file. The scene list holds only names, so each file is parsed again to get at
  // its segments and items.
  for (std::size_t n = 1; n <= names.size(); ++n) {
    ASSERT_EQ(names[n - 1], fmt::format("Level{:02}", n));
    auto asset = engine::Resources::Load<engine::DataAsset>(fmt::format("levels/{:02}", n));
    ASSERT_TRUE(asset);
    std::string error;
    auto level = content::ParseLevelFile(asset->Data(), &error);
    ASSERT_TRUE(level) << error;
    levels.push_back(std::move(*level));
  }
  // Gets one entry for each run of levels with the same chapter. Levels in chapters A, A, B, A
  // give three entries but only two different names, so the comparison with the set below fails
  // when a chapter is split.
  std::vector<std::string> chapters;
  for (const auto& level : levels)
    if (chapters.empty() || chapters.back() != level.chapter) chapters.push_back(level.chapter);
  EXPECT_GE(chapters.size(), 3u);
  EXPECT_EQ(std::set<std::string>(chapters.begin(), chapters.end()).size(), chapters.size())
      << "a chapter is one run of levels";

  constexpr float kBaseSpeed = 20.f;  // units a second, the hero's speed without a combo
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const content::LevelFile& level = levels[i];
    SCOPED_TRACE(level.name);
    // Two stretches of track far apart along it stay apart on the ground (the ends included).
    std::vector<glm::vec3> samples;
    // Samples the centre line each 5 units, from 40 before the start to 30 past the end, so PoseAt
    // must also answer outside the track. Sample a lies at a * 5 - 40, which the failure message
    // uses to name the place: sample 8 is the start.
    for (float at = -40.f; at <= level.length + 30.f; at += 5.f) samples.push_back(level.PoseAt(at).position);
    // Only samples at least 16 steps apart, or 80 units along the track, are compared. Nearer ones
    // may well be close on the ground, as neighbours on a straight or the two sides of a corner.
    for (std::size_t a = 0; a < samples.size(); ++a)
      for (std::size_t b = a + 16; b < samples.size(); ++b)
        ASSERT_GT(glm::distance(samples[a], samples[b]), 14.f)
            << "the track crosses itself near " << a * 5 - 40.f;

    for (const auto& boost : level.items) {
      if (boost.type != content::LevelItem::Type::Boost) continue;
      // Starts from the track's end, for a boost with no corner after it, and is then lowered to
      // the nearest corner ahead. With a boost at 80 and corners starting at 50, 130 and 200 the
      // result is 130; the one at 50 is already behind.
      float corner = level.length;
      for (const auto& s : level.segments)
        if (s.kind == content::LevelSegment::Kind::Corner && s.start > boost.at)
          corner = std::min(corner, s.start);
      // One enemy strictly between the boost and that corner is enough. An enemy level with the
      // boost does not count, since it would not be ahead of the hero.
      bool row = false;
      for (const auto& e : level.items)
        row |= e.type == content::LevelItem::Type::Enemy && e.at > boost.at && e.at < corner;
      EXPECT_TRUE(row) << "the boost at " << boost.at << " runs into the corner at " << corner;
    }
    // The first third of the levels is exempt, rounded down. With 16 levels 16 / 3 is 5, so the
    // rule starts at the sixth. A 600-unit track takes 30 seconds at base speed, so its countdown
    // has to be under 30.
    if (i + 1 > levels.size() / 3) {
      EXPECT_LT(level.timeBudget, level.length / kBaseSpeed)
          << "a run without combos is too slow for the countdown";
    }
  }
}

// The check takes the content root as an argument and runs without a booted engine. Its result is
// a status and not a count: with two bad files it is still 1.
TEST(LevelBuilderTest, TheCheckNamesEveryBadFileAndFailsOnlyThen) {
  LevelFolder folder;
  EXPECT_EQ(content::CheckLevelFiles(engine::Resources::ContentRoot()), 1) << "a folder without levels";
  folder.Write("01.json", kGoodLevel);
  EXPECT_EQ(content::CheckLevelFiles(engine::Resources::ContentRoot()), 0);
  folder.Write(
      "02.json",
      WithItems(R"({"at": 10, "x": 0, "type": "barrier", "width": 9}, {"at": 100, "type": "finish"})"));
  folder.Write("03.json", "[");
  EXPECT_EQ(content::CheckLevelFiles(engine::Resources::ContentRoot()), 1);
  // A root that does not exist gives the same status as a bad file, and must not throw or pass as
  // a folder with nothing wrong in it.
  EXPECT_EQ(content::CheckLevelFiles("/nonexistent/vorrin"), 1);
}

// Without a level the game has nothing to play: it says so, for an empty folder, one whose every
// file is bad, and a missing one.
TEST(LevelBuilderTest, AFolderWithoutAGoodLevelSaysThereAreNoLevels) {
  LevelFolder folder;
  // The order of the cases matters because they share one folder: it starts empty, then gets a bad
  // file, and then loses "levels" altogether. Each case boots a new harness, so it has a log of
  // its own.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", "holds no level files"}, {"bad", "no level file is good"}, {"missing", "cannot be read"}};
  for (const auto& [kind, reason] : cases) {
    SCOPED_TRACE(kind);
    if (kind == "bad") folder.Write("01.json", "[");
    if (kind == "missing") fs::remove_all(engine::Resources::ContentRoot() / "levels");
    auto harness = BootWithLevels();
    EXPECT_TRUE(content::LevelSceneNames().empty());
    const auto errors = harness->Log().Texts(engine::LogChannel::Error);
    // Calling back() on an empty vector is undefined, so this has to stop the test first. The last
    // line is the one examined because the report on a single bad file may come before the
    // summary.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("there are no levels to play"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find(reason), std::string::npos) << errors.back();
  }
}

// The chapter file is read whole through the size and regular-file checks: a pipe in its place
// is refused at once instead of holding the start for ever.
TEST(LevelBuilderTest, APipeInPlaceOfTheChapterFileIsRefusedNotWaitedFor) {
  LevelFolder folder;
  folder.Write(
      "01.json",
      R"({"name": "One", "chapter": "sand", "segments": [{"straight": 100}], "items": [{"at": 90, "type": "finish"}]})");
  const fs::path pipe = engine::Resources::ContentRoot() / "chapters.json";
  // Opening a pipe for reading blocks until something opens it for writing, and nothing does here.
  // A reader that opened the path without looking at its type would therefore hang.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Reads on a thread of its own so that the test can give up after ten seconds. The launch policy
  // is explicit because a deferred task would not start until someone waited for it.
  auto read = std::async(std::launch::async, [] {
    return content::ReadLevelFolder(engine::Resources::ContentRoot() / "levels");
  });
  if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Let the blocked reader go (a writer that opens and closes the pipe ends its wait) and fail.
    const int fd = ::open(pipe.c_str(), O_WRONLY);
    if (fd >= 0) ::close(fd);
    read.wait();
    FAIL() << "reading the levels waited on the pipe";
  }
  const auto results = read.get();
  // A chapter file that cannot be read is charged to the level that needs it: the level file still
  // has its result, with an error in place of a level.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].level);
  EXPECT_NE(results[0].error.find("is not a regular file"), std::string::npos) << results[0].error;
}

// The two chapters differ on purpose. "sand" comes first, leaves out its light and names its props
// as a single string; "woods" sets its light and lists two kinds of props. That lets one test
// cover the defaults, the overrides and the first-chapter rule.
constexpr const char* kTwoChapters = R"({"chapters": [
  {"id": "sand", "name": "Sand", "ground": [0.4, 0.3, 0.2], "track": [0.9, 0.8, 0.5], "curb": [0.6, 0.6, 0.5],
   "skyTop": [0.5, 0.7, 0.9], "skyHorizon": [0.8, 0.9, 1], "props": "pillars", "propColors": [[0.7, 0.7, 0.6], [0.5, 0.5, 0.5]]},
  {"id": "woods", "name": "Woods", "ground": [0.1, 0.4, 0.1], "track": [0.6, 0.5, 0.3], "curb": [0.4, 0.3, 0.2],
   "skyTop": [0.2, 0.5, 0.6], "skyHorizon": [0.7, 0.8, 0.7], "ambientSky": [0.3, 0.6, 0.4], "ambientGround": [0.2, 0.3, 0.1],
   "sunColor": [0.9, 0.8, 0.5], "props": ["pines", "fences"], "propColors": [[0.1, 0.5, 0.2], [0.4, 0.2, 0.1]]}]})";

// A level takes its chapter's look and its own countdown while it is open, and gives both back
// when it goes; a level naming no chapter takes the first, one naming an unknown chapter is left out.
TEST(LevelBuilderTest, ALevelWearsItsChaptersLookAndGivesTheTimerItsBudget) {
  LevelFolder folder;
  folder.WriteChapters(kTwoChapters);
  folder.Write("01.json", R"({"name": "In the woods", "chapter": "woods", "timeBudget": 42,
      "segments": [{"straight": 100}], "items": [{"at": 100, "type": "finish"}]})");
  folder.Write(
      "02.json",
      R"({"name": "Plain", "segments": [{"straight": 100}], "items": [{"at": 100, "type": "finish"}]})");
  folder.Write(
      "03.json",
      R"({"name": "Lost", "chapter": "moon", "segments": [{"straight": 100}], "items": [{"at": 100, "type": "finish"}]})");
  auto harness = BootWithLevels();
  EXPECT_EQ(content::LevelSceneNames(), (std::vector<std::string>{"Level01", "Level02"}));
  const auto errors = harness->Log().Texts(engine::LogChannel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("chapter: 'moon' is not a chapter of chapters.json (sand, woods)"),
            std::string::npos)
      << errors[0];

  // The timer and the sun are made before a level loads and are still used after it unloads, so
  // they show both what a level changes and what it gives back. The colour and the settings are
  // copied, since the live ones are about to change.
  auto* timer = engine::SceneObject::Create("KOTimer")->AddComponent<KOTimer>();
  auto* sun = engine::SceneObject::Create("Sun")->AddComponent<engine::Light>();
  const engine::Color sunBefore = sun->color;
  const engine::RenderSettings before = engine::RenderSettings::Current();
  // Looks the ground up on each call, because each level brings its own. Without one the result is
  // a default colour, so the comparison fails instead of following a null pointer.
  const auto groundColour = [] {
    engine::SceneObject* ground = engine::FindObjectByName("Ground");
    return ground ? ground->GetComponent<engine::MeshRenderer>()->SharedMaterial()->BaseColor()
                  : engine::Color{};
  };

  engine::Scenes::LoadAsync("Level01");
  harness->RunFrames(2);
  EXPECT_EQ(groundColour(), (engine::Color{0.1f, 0.4f, 0.1f, 1.f}));
  EXPECT_NE(engine::FindObjectByName("Pine"), nullptr);
  EXPECT_NE(engine::FindObjectByName("Fence"), nullptr) << "the chapter's second kind of props";
  EXPECT_EQ(engine::FindObjectByName("Pillar"), nullptr);
  EXPECT_EQ(engine::RenderSettings::Current().skyTop, (engine::Color{0.2f, 0.5f, 0.6f, 1.f}));
  EXPECT_EQ(engine::RenderSettings::Current().ambient, (engine::Color{0.3f, 0.6f, 0.4f, 1.f}));
  EXPECT_EQ(engine::RenderSettings::Current().ambientGround, (engine::Color{0.2f, 0.3f, 0.1f, 1.f}));
  EXPECT_EQ(sun->color, (engine::Color{0.9f, 0.8f, 0.5f, 1.f}));
  // The chapter has no fog field; the fog takes the colour of the sky's horizon, here (0.7, 0.8,
  // 0.7), so the far end of the track fades into the sky.
  EXPECT_EQ(engine::RenderSettings::Current().fogColor, (engine::Color{0.7f, 0.8f, 0.7f, 1.f}));
  EXPECT_FLOAT_EQ(timer->maxTime, 42.f);
  EXPECT_FLOAT_EQ(timer->timer, 42.f) << "a full bar for the level";

  // Once the level is gone each borrowed value must be back: the sky, the fog, both ambient
  // colours, the sun, and the timer's limit, from 42 to 30.
  engine::Scenes::UnloadAsync("Level01");
  harness->RunFrames(2);
  EXPECT_EQ(engine::RenderSettings::Current().skyTop, before.skyTop);
  EXPECT_EQ(engine::RenderSettings::Current().fogColor, before.fogColor);
  EXPECT_EQ(engine::RenderSettings::Current().ambient, before.ambient);
  EXPECT_EQ(engine::RenderSettings::Current().ambientGround, before.ambientGround);
  EXPECT_EQ(sun->color, sunBefore);
  EXPECT_FLOAT_EQ(timer->maxTime, 30.f);

  // This level sets neither light nor countdown, so anything the woods had left behind would show
  // up in the checks below.
  engine::Scenes::LoadAsync("Level02");
  harness->RunFrames(2);
  EXPECT_EQ(groundColour(), (engine::Color{0.4f, 0.3f, 0.2f, 1.f})) << "the first chapter";
  EXPECT_NE(engine::FindObjectByName("Pillar"), nullptr);
  EXPECT_FLOAT_EQ(timer->maxTime, 30.f) << "the default budget";
  EXPECT_EQ(engine::RenderSettings::Current().ambient, before.ambient)
      << "a chapter without light keeps the midday light";
  EXPECT_EQ(sun->color, sunBefore);
}

// Each shipped chapter's props are models of several parts, and a level's props share a few
// materials, so the rows beside the track draw as a handful of batches.
TEST(LevelBuilderTest, EachShippedChaptersPropsAreSeveralPartsInAFewLooks) {
  // The shipped chapters must be read before LevelFolder is made, because from then on the content
  // root is the test's own folder, which has no chapter file yet.
  std::ifstream shipped(engine::Resources::ContentRoot() / "chapters.json");
  const nlohmann::json chapters = nlohmann::json::parse(shipped);
  ASSERT_GE(chapters["chapters"].size(), 3u);
  LevelFolder folder;
  folder.WriteChapters(chapters.dump());
  // Writes one plain level for each chapter, so chapter index 0 becomes 01.json and scene Level01.
  // The doubled braces in the format string come out as single ones in the JSON.
  for (std::size_t i = 0; i < chapters["chapters"].size(); ++i)
    folder.Write(fmt::format("{:02}.json", i + 1),
                 fmt::format(R"({{"name": "L", "chapter": "{}", "segments": [{{"straight": 200}}],
                     "items": [{{"at": 200, "type": "finish"}}]}})",
                             chapters["chapters"][i]["id"].get<std::string>()));
  auto harness = BootWithLevels();
  for (std::size_t i = 0; i < chapters["chapters"].size(); ++i) {
    SCOPED_TRACE(chapters["chapters"][i]["id"].get<std::string>());
    const std::string scene = fmt::format("Level{:02}", i + 1);
    engine::Scenes::LoadAsync(scene);
    harness->RunFrames(2);
    engine::SceneObject* straight = engine::FindObjectByName("TrackStraight");
    ASSERT_NE(straight, nullptr);
    int props = 0;
    // Holds addresses, so it counts distinct material objects: two materials that look alike but
    // are separate count as two, and would not be shared between props.
    std::set<const engine::Material*> looks;
    for (engine::Transform* child : straight->GetTransform().Children()) {
      engine::SceneObject& o = child->GetSceneObject();
      // A prop is a holder without a renderer of its own, with its parts below it; a child that
      // draws itself belongs to the track.
      if (o.GetComponent<engine::MeshRenderer>() != nullptr) continue;  // the track and its curbs
      ++props;
      const auto parts = o.GetComponentsInChildren<engine::MeshRenderer>();
      EXPECT_GE(parts.size(), 3u) << o.Name();
      for (const auto* part : parts) looks.insert(part->SharedMaterial().get());
    }
    EXPECT_GE(props, 10) << "both sides of a 200-unit straight";
    EXPECT_LE(looks.size(), 4u) << "materials shared by every prop of the level";
    // The level has to be gone before the next one loads, or the lookup of "TrackStraight" could
    // find the old straight again.
    engine::Scenes::UnloadAsync(scene);
    harness->RunFrames(2);
  }
}

// A chapter's light and props as data: a bad value is named by its field; the light may be left
// out (the midday light), and the props may be one kind or several in turn.
TEST(LevelBuilderTest, ChapterLightAndPropsAreReadAndBadValuesNamed) {
  // Builds a chapter that is complete except for its props. The extra text is pasted right behind
  // the last field, so it is either empty or begins with a comma; the result must stay valid JSON,
  // as parse throws otherwise.
  const auto chapter = [](const std::string& extra) {
    return nlohmann::json::parse(
        R"({"chapters": [{"id": "a", "name": "A", "ground": [0, 0, 0], "track": [0, 0, 0],
        "curb": [0, 0, 0], "skyTop": [0, 0, 0], "skyHorizon": [0, 0, 0], "propColors": [[0, 0, 0], [1, 1, 1]])" +
        extra + "}]}");
  };
  struct Bad {
    const char* extra;
    const char* message;
  };
  // A fault in a single value is reported at "props", while one inside a list is reported with its
  // index, as in "props[1]". Colours are refused for a component out of range, for too few numbers
  // and for not being a list.
  for (const Bad& b : std::vector<Bad>{
           {R"(, "props": "pines", "ambientSky": [2, 0, 0])",
            "chapters[0].ambientSky: must be three numbers"},
           {R"(, "props": "pines", "ambientGround": [0, 0])",
            "chapters[0].ambientGround: must be three numbers"},
           {R"(, "props": "pines", "sunColor": "white")", "chapters[0].sunColor: must be three numbers"},
           {R"()", "chapters[0].props: is missing"},
           {R"(, "props": [])", "chapters[0].props: must name at least one kind"},
           {R"(, "props": "moons")", "chapters[0].props: 'moons' is not a kind of props"},
           {R"(, "props": ["pines", 3])", "chapters[0].props[1]: must be a kind of props"},
           {R"(, "props": ["pines", "moons"])", "chapters[0].props[1]: 'moons' is not a kind of props"}}) {
    SCOPED_TRACE(b.extra);
    std::string error;
    EXPECT_FALSE(content::ParseChapters(chapter(b.extra), &error));
    // rfind with position 0 only matches at the very start, so the message has to begin with the
    // path of the field.
    EXPECT_EQ(error.rfind(b.message, 0), 0u) << error;
  }

  std::string error;
  auto plain = content::ParseChapters(chapter(R"(, "props": "graves")"), &error);
  ASSERT_TRUE(plain) << error;
  // A single string gives a list with one entry, so code that reads the props has just one form to
  // handle. The two kinds further down must keep the order of the file.
  EXPECT_EQ(plain->front().props, std::vector<content::Chapter::Prop>{content::Chapter::Prop::Grave});
  EXPECT_EQ(plain->front().ambientSky, engine::RenderSettings{}.ambient);
  EXPECT_EQ(plain->front().ambientGround, engine::RenderSettings{}.ambientGround);
  EXPECT_EQ(plain->front().sunColor, (engine::Color{1.f, 0.96f, 0.9f, 1.f})) << "the sun's own white";
  auto lit = content::ParseChapters(
      chapter(R"(, "props": ["fences", "crystals"], "ambientSky": [0.1, 0.2, 0.3], "sunColor": [1, 0.5, 0])"),
      &error);
  ASSERT_TRUE(lit) << error;
  EXPECT_EQ(lit->front().props, (std::vector<content::Chapter::Prop>{content::Chapter::Prop::Fence,
                                                                     content::Chapter::Prop::Crystal}));
  EXPECT_EQ(lit->front().ambientSky, (engine::Color{0.1f, 0.2f, 0.3f, 1.f}));
  EXPECT_EQ(lit->front().sunColor, (engine::Color{1.f, 0.5f, 0.f, 1.f}));

  // Through the game: the line names the chapter file and the field.
  LevelFolder folder;
  folder.WriteChapters(chapter(R"(, "props": "pines", "sunColor": [1, 1, -1])").dump());
  folder.Write(
      "01.json",
      R"({"name": "L", "chapter": "a", "segments": [{"straight": 100}], "items": [{"at": 100, "type": "finish"}]})");
  auto harness = BootWithLevels();
  const auto errors = harness->Log().Texts(engine::LogChannel::Error);
  ASSERT_FALSE(errors.empty());
  // The report names both files: the level that was left out, and the chapter file with the field
  // that caused it.
  EXPECT_NE(errors[0].find("/levels/01.json'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("chapters.json' cannot be read: chapters[0].sunColor: must be three numbers"),
            std::string::npos)
      << errors[0];
}

}  // namespace
