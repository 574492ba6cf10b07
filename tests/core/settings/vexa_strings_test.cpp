// The string table: which language it picks, what it does with gaps and damaged files, and who it
// tells when the language changes.
#include "core/settings/vexa_strings.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/application/application.h"
#include "engine/resources/resources.h"
#include "engine/save/prefs_store.h"
#include "engine/save/save_store.h"
#include "support/core_fixture.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable (or clears it, for nullopt) for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class Strings : public testing_support::CoreFixture {
 protected:
  // A data folder of the test's own, so the prefs start without a chosen language.
  // A content folder of our own with the given strings files (name -> text).
  void UseFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    content_.emplace("vorrin-strings");
    fs::create_directories(*content_ / "strings");
    for (const auto& [name, text] : files) std::ofstream(*content_ / "strings" / name) << text;
    before_ = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(content_->Path());
    VexaStrings::Reload();
  }
  void TearDown() override {
    if (content_) engine::Resources::SetContentRoot(before_);
    VexaStrings::ResetStatics();
    CoreFixture::TearDown();
  }
  // True when an error line holds `text`.
  bool Says(const std::string& text) {
    for (const std::string& line : Log().Texts(engine::LogChannel::Error))
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  testing_support::TestDataFolder data_{"vorrin-strings-data"};
  std::optional<testing_support::TestFolder> content_;
  fs::path before_;
};

TEST_F(Strings, TheChosenLanguageWinsThenTheLocaleAsksForOne) {
  struct Case {
    const char* chosen;  // "Settings_Language", or null when the player never chose
    std::optional<std::string> lcAll, lcMessages, lang;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, std::nullopt, std::nullopt, std::nullopt, "en"},
      {nullptr, std::nullopt, std::nullopt, "ru_RU.UTF-8", "ru"},
      {nullptr, std::nullopt, "ru_RU.UTF-8", "en_GB.UTF-8", "ru"},
      {nullptr, "en_US.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", "en"},  // LC_ALL overrides the rest
      {nullptr, "", std::nullopt, "ru_UA.UTF-8", "ru"},              // an empty variable is not set
      {nullptr, "de_DE.UTF-8", std::nullopt, std::nullopt, "en"},    // a language the game lacks
      {"ru", "en_US.UTF-8", std::nullopt, std::nullopt, "ru"},
      {"en", std::nullopt, std::nullopt, "ru_RU.UTF-8", "en"},
      {"fr", std::nullopt, std::nullopt, "ru_RU.UTF-8", "ru"},  // not a language of the game: the locale
  };
  for (const Case& c : cases) {
    ScopedEnv all("LC_ALL", c.lcAll), messages("LC_MESSAGES", c.lcMessages), lang("LANG", c.lang);
    if (c.chosen)
      engine::PrefsStore::SetString(VexaStrings::kPrefsKey, c.chosen);
    else
      engine::PrefsStore::DeleteKey(VexaStrings::kPrefsKey);
    VexaStrings::Reload();
    EXPECT_EQ(VexaStrings::Language(), c.expected)
        << "chosen " << (c.chosen ? c.chosen : "-") << ", LC_ALL " << c.lcAll.value_or("-") << ", LANG "
        << c.lang.value_or("-");
  }
  EXPECT_TRUE(Says("holds 'fr', not a language of the game")) << "a bad choice is named";
}

TEST_F(Strings, AGapFallsBackToEnglishThenToTheKeyAndIsNamedOnce) {
  UseFiles({{"en.json", R"({"a": "Apple", "b": "Bread", "level": "Level {0}"})"},
            {"ru.json", R"({"a": "Яблоко", "level": "Уровень {0}", "bad": "{1}"})"}});
  VexaStrings::SetLanguage("ru");
  EXPECT_EQ(VexaStrings::Get("a"), "Яблоко");
  EXPECT_EQ(VexaStrings::Get("b"), "Bread") << "missing in Russian: the English text";
  EXPECT_EQ(VexaStrings::Get("b"), "Bread");
  EXPECT_EQ(VexaStrings::Get("nowhere"), "nowhere") << "missing everywhere: the key itself";
  EXPECT_EQ(VexaStrings::Format("level", 4), "Уровень 4");
  EXPECT_EQ(VexaStrings::Format("bad", 4), "{1}") << "places that do not fit are shown unfilled";
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 3) << "one line per missing key and one for the bad text";
  EXPECT_TRUE(Says("no text for key 'b' in language 'ru'"));
  EXPECT_TRUE(Says("text of key 'bad' in language 'ru' does not fit its values"));
  EXPECT_EQ(VexaStrings::Translate("Apple"), "Яблоко") << "an English text of designer data";
  EXPECT_EQ(VexaStrings::Translate("Pear"), "Pear");
}

TEST_F(Strings, ADamagedFileIsNamedAndItsLanguageShowsEnglish) {
  UseFiles({{"en.json", R"({"play": "Play", "count": 3})"}, {"ru.json", R"({"play": "Игр)"}});
  VexaStrings::SetLanguage("ru");
  EXPECT_EQ(VexaStrings::Get("play"), "Play");
  const std::string file = (*content_ / "strings" / "ru.json").string();
  EXPECT_TRUE(Says("strings file '" + file + "' is not a JSON object of key to text")) << "names the file";
  EXPECT_TRUE(Says("key 'count' is a JSON number, not a text; it is left out"));
  VexaStrings::SetLanguage("de");
  EXPECT_EQ(VexaStrings::Language(), "ru") << "an unknown language is refused";
}

TEST_F(Strings, EveryListenerHearsASwitchUntilItLetsGo) {
  int first = 0, second = 0;
  const auto a = VexaStrings::Subscribe([&] { ++first; });
  const auto b = VexaStrings::Subscribe([&] {
    ++second;
    VexaStrings::Unsubscribe(a);  // letting go of another listener while being told
  });
  VexaStrings::SetLanguage("ru");
  EXPECT_EQ(second, 1);
  VexaStrings::SetLanguage("en");
  EXPECT_EQ(second, 2);
  EXPECT_LE(first, 1) << "not told after it was let go";
  VexaStrings::Unsubscribe(b);
  VexaStrings::SetLanguage("ru");
  EXPECT_EQ(second, 2);
}

}  // namespace
