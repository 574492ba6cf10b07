/*
 * Checks how the game settings reach their singleton and how a settings asset is read field by
 * field. The first two tests create the singleton, run one frame and then look at its settings,
 * which are still null right after creation. Two later tests skip the loading and hand JSON data
 * straight to the reader. The error log is part of the result there: the tests check which lines
 * appear, and for bad data how many.
 */
#include "core/settings/vexa_game_settings.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/loading/vexa_loader.h"
#include "engine/resources/resources.h"
#include "support/core_fixture.h"
#include "support/test_folder.h"

namespace {

class GameSettingsTest : public testing_support::CoreFixture {};

TEST_F(GameSettingsTest, TheAssetArrivesBeforeTheFirstUpdateNotAtCreation) {
  VexaGameSettings::Instantiate(false);
  EXPECT_EQ(VexaGameSettings::Instance()->vexaGameSettingsSo, nullptr);
  RunFrame();
  const auto& so = VexaGameSettings::Instance()->vexaGameSettingsSo;
  ASSERT_NE(so, nullptr) << "the shipped asset content/data/VexaGameSettings.json";
  EXPECT_EQ(so->sceneAfterSplashName, "Game");
  EXPECT_EQ(VexaGameSettingsSo::SplashScreenSceneName, std::string("[Vexa]SplashScreen"));
  // Having the settings does not count as having loaded the splash screen.
  EXPECT_FALSE(VexaGameSettings::Instance()->splashScreenLoaded());
}

TEST_F(GameSettingsTest, ASettingsFileThatDoesNotParseGivesTheBuiltInSettingsAndSaysWhy) {
  const testing_support::TestFolder content("vorrin-settings");
  const std::filesystem::path& folder = content.Path();
  // The text ends after a comma, so the parse fails as a whole and the one complete field is lost
  // with it.
  std::ofstream(folder / "VexaGameSettings.json") << "{ \"sceneAfterSplashName\": \"Game\", ";  // cut short
  const auto before = engine::Resources::ContentRoot();
  engine::Resources::SetContentRoot(folder);
  VexaGameSettings::Instantiate(false);
  RunFrame();
  // The root stays switched through the frame in which the settings arrive. It goes back before
  // the first ASSERT, which on failure would leave the test body and skip this line.
  engine::Resources::SetContentRoot(before);
  const auto& so = VexaGameSettings::Instance()->vexaGameSettingsSo;
  ASSERT_NE(so, nullptr) << "the game goes on";
  // The cut-off text holds the same name, so it is the second error line below that shows the
  // built-in settings were used.
  EXPECT_EQ(so->sceneAfterSplashName, "Game");
  const auto errors = Log().Texts(engine::LogChannel::Error);
  // The loader's line and the settings' own; this bare engine has none of the templates the
  // built-in settings name, which the game registers.
  ASSERT_GE(errors.size(), 2u);
  EXPECT_NE(errors[0].find("is not valid JSON"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("cannot be read; the game starts with the built-in settings"), std::string::npos)
      << errors[1];
  for (std::size_t i = 2; i < errors.size(); ++i)
    EXPECT_NE(errors[i].find("no template named"), std::string::npos) << errors[i];
}

TEST_F(GameSettingsTest, BadFieldsAreNamedAndKeepTheirDefaults) {
  // The first four fields are bad: two wrong types, an unreadable colour and an unknown template.
  // The last two are valid and must still be read.
  engine::DataAsset data("VexaGameSettings",
                         nlohmann::json{{"sceneAfterSplashName", 3},
                                        {"splashScreenColor", "not a colour"},
                                        {"debugConsoleInDebug", "yes"},
                                        {"fpsConsolePrefab", "NoSuchTemplate"},
                                        {"fpsConsoleInRelease", true},
                                        {"analyticsServiceEnabled", true}},
                         "content/data/VexaGameSettings.json");
  auto so = VexaGameSettingsSo::FromData(data);
  EXPECT_EQ(so->sceneAfterSplashName, "");
  // The default is true as well, so the error line for this field is what shows that "yes" was
  // refused rather than converted.
  EXPECT_TRUE(so->debugConsoleInDebug);
  EXPECT_EQ(so->fpsConsolePrefab, nullptr);
  EXPECT_TRUE(so->fpsConsoleInRelease);
  EXPECT_TRUE(so->analyticsServiceEnabled);
  const auto errors = Log().Texts(engine::LogChannel::Error);
  ASSERT_EQ(errors.size(), 4u);
  for (const char* field :
       {"sceneAfterSplashName", "splashScreenColor", "debugConsoleInDebug", "fpsConsolePrefab"})
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      // The order of the lines does not matter.
      return e.rfind(std::string("content/data/VexaGameSettings.json: field '") + field, 0) == 0;
    })) << field;
}

TEST_F(GameSettingsTest, ColoursReadAsHtmlTextOrFourFloats) {
  engine::DataAsset hex("s", nlohmann::json{{"splashScreenColor", "#FF000080"}}, "s.json");
  // Eight digits read as red, green, blue and alpha: 80 in hexadecimal is 128, so alpha is 128 /
  // 255, about 0.5.
  EXPECT_EQ(VexaGameSettingsSo::FromData(hex)->splashScreenColor,
            (engine::Color{1.f, 0.f, 0.f, 128 / 255.f}));
  engine::DataAsset floats("s", nlohmann::json{{"splashScreenColor", {0.1, 0.2, 0.3, 1.0}}}, "s.json");
  EXPECT_EQ(VexaGameSettingsSo::FromData(floats)->splashScreenColor, (engine::Color{0.1f, 0.2f, 0.3f, 1.f}));
}

TEST_F(GameSettingsTest, ALoaderStageOutsideTheEnumerationIsAProgrammingError) {
  auto* loader = engine::SceneObject::Create("loader")->AddComponent<VexaLoader>();
  try {
    // The cast compiles for a number without an enumerator, so the setter has to check at run
    // time. The state read afterwards shows that 7 was not stored.
    loader->State(static_cast<VexaLoaderState>(7));
    FAIL() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("value"), std::string::npos) << e.what();
  }
  EXPECT_EQ(loader->State(), VexaLoaderState::Unknown);
}

}  // namespace
