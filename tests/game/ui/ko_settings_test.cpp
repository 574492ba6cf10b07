/*
 * Checks the sound, music, vibration and language settings at three levels. The first tests call
 * KoSettings directly and look at the stored preferences, the mixer's output, the haptics history
 * and the language announcements. A table then maps system locale names to a language without any
 * engine. The last test presses the real buttons in the lobby, starts the game again and expects
 * the choices to come back from storage. Mutes and the haptics switch outlive a single test, so
 * both fixtures open them again on the way out.
 */
#include "game/ui/ko_settings.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "core/settings/vexa_game_settings.h"
#include "core/settings/vexa_strings.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/application/application.h"
#include "engine/platform/application/haptics.h"
#include "engine/save/prefs_store.h"
#include "engine/save/save_store.h"
#include "engine/ui/text.h"
#include "support/core_fixture.h"
#include "tests/game/flow/game_flow_fixture.h"

namespace {

using KO::Scripts::Ui::KoSettings;
using Switch = KoSettings::Switch;

// The gates are process-wide, as on a phone; every test leaves them open.
void OpenGates() {
  engine::AudioSystem::SetBusMuted(engine::AudioBus::Effects, false);
  engine::AudioSystem::SetBusMuted(engine::AudioBus::Music, false);
  engine::Haptics::SetEnabled(true);
}

// A prefs store of the test's own: test programs run side by side.
class KoSettingsTest : public testing_support::CoreFixture {
 protected:
  void TearDown() override {
    OpenGates();
    CoreFixture::TearDown();
  }
  testing_support::TestDataFolder data_{"vorrin-settings"};
};

// All three defaults are turned off, so a switch that ignored the asset and simply answered "on"
// would fail. Storing 1 must then win over the asset's false.
TEST_F(KoSettingsTest, SwitchesFollowTheSettingsAssetUntilThePlayerSetsThem) {
  auto so = std::make_shared<VexaGameSettingsSo>();
  so->defaultSoundOn = false;
  so->defaultMusicOn = false;
  so->defaultVibroOn = false;
  VexaGameSettings::Instance()->vexaGameSettingsSo = so;
  for (Switch s : {Switch::Sound, Switch::Music, Switch::Vibration}) {
    SCOPED_TRACE(KoSettings::PrefsKey(s));
    EXPECT_FALSE(KoSettings::IsOn(s));
    EXPECT_FALSE(engine::PrefsStore::HasKey(KoSettings::PrefsKey(s))) << "reading must not store";
    KoSettings::Set(s, true);
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(engine::PrefsStore::GetInt(KoSettings::PrefsKey(s), -1), 1);
    EXPECT_TRUE(KoSettings::IsOn(s));
  }
  VexaGameSettings::Instance()->vexaGameSettingsSo = nullptr;  // before the asset is loaded: its file
  // Drops the 1 the loop stored for music; otherwise the next check would pass on the player's
  // choice and say nothing about the default.
  engine::PrefsStore::DeleteAll();
  EXPECT_TRUE(KoSettings::IsOn(Switch::Music));
}

TEST_F(KoSettingsTest, EachSwitchOffSilencesOnlyWhatItNames) {
  auto owned = std::make_unique<engine::AudioSystem>(false);
  // The reference stays good after the move below: only the pointer changes hands, and the engine
  // then owns the same audio system.
  engine::AudioMixer& mixer = owned->Mixer();
  Engine().AddSystem(std::move(owned));
  // Every sample is 1, so the mixed output equals the sum of the volumes heard: 0.5 for the
  // effect, 0.25 for the music, 0.75 if neither were silenced. The 64 samples outlast the two
  // single-sample mixes.
  auto tone = std::make_shared<engine::AudioClip>("tone", std::vector<float>(64, 1.f));
  engine::AudioClip::Register(tone);

  KoSettings::Set(Switch::Sound, false);
  engine::AudioSystem::PlayEffect("tone", 0.5f);
  mixer.Play(tone, 0.25f, true, engine::AudioBus::Music);
  float out = 0;
  mixer.Mix(&out, 1);
  EXPECT_FLOAT_EQ(out, 0.25f) << "sound off: no effect is heard, the music is";

  KoSettings::Set(Switch::Sound, true);
  KoSettings::Set(Switch::Music, false);
  out = 0;
  mixer.Mix(&out, 1);
  // The effect was started while sound was off and is not played again, so this also shows that
  // muting silences a voice without dropping it.
  EXPECT_FLOAT_EQ(out, 0.5f) << "music off: the effect is heard, the music is not";

  engine::Haptics::ClearHistory();
  KoSettings::Set(Switch::Vibration, false);
  engine::Haptics::Impact(engine::HapticImpact::Heavy);
  engine::Haptics::Vibrate();
  EXPECT_TRUE(engine::Haptics::History().empty()) << "vibration off: requests are dropped";
  KoSettings::Set(Switch::Vibration, true);
  engine::Haptics::Impact(engine::HapticImpact::Light);
  // Exactly one entry: the two requests refused while vibration was off are not replayed, and
  // turning the switch on adds none itself.
  EXPECT_EQ(engine::Haptics::History().size(), 1u);
}

TEST_F(KoSettingsTest, TheLanguageIsStoredAndAnnouncedOnlyWhenItChanges) {
  std::vector<std::string> heard;
  auto id = KoSettings::LanguageChanged().Subscribe([&](const std::string& code) { heard.push_back(code); });
  KoSettings::SetLanguage("en");
  KoSettings::SetLanguage("ru");
  KoSettings::SetLanguage("ru");
  EXPECT_EQ(engine::PrefsStore::GetString("Settings_Language"), "ru");
  EXPECT_EQ(KoSettings::Language(), "ru");
  EXPECT_EQ(KoSettings::NextLanguage(), "en");
  // An unknown code is refused: the language stays "ru", an error names the known ones, and the
  // list checked at the end has no "de".
  KoSettings::SetLanguage("de");
  EXPECT_EQ(KoSettings::Language(), "ru");
  EXPECT_TRUE(Log().Contains("settings: no language 'de' (known: en, ru)"));
  // The handler writes into the local list by reference, so it must be removed before the test
  // returns.
  KoSettings::LanguageChanged().Unsubscribe(id);
  // The starting language comes from the system. From "ru", the calls en, ru, ru make two changes;
  // from "en", the first call changes nothing and only "ru" is announced.
  if (KoSettings::SystemLanguage() == "ru")
    EXPECT_EQ(heard, (std::vector<std::string>{"en", "ru"}));
  else
    EXPECT_EQ(heard, std::vector<std::string>{"ru"});
}

// Only a Russian locale, with or without region and encoding, gives "ru"; German, "C" and an empty
// name all fall back to English.
TEST(KoSettingsLocaleTest, TheSystemLocaleChoosesRussianOrEnglish) {
  struct Case {
    const char* locale;
    const char* language;
  };
  for (Case c : {Case{"ru_RU.UTF-8", "ru"}, Case{"ru", "ru"}, Case{"en_GB.UTF-8", "en"}, Case{"C", "en"},
                 Case{"de_DE", "en"}, Case{"", "en"}}) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(KoSettings::LanguageOfLocale(c.locale), c.language);
  }
}

class KoSettingsGameTest : public testing_support::GameFlowFixture {
 protected:
  void TearDown() override {
    OpenGates();
    GameFlowFixture::TearDown();
  }
  // The named object must exist and have a Text on it or below it, since both results are used
  // unchecked.
  static std::string Label(const std::string& name) {
    return engine::FindObjectByName(name)->GetComponentInChildren<engine::Text>(true)->text;
  }
};

TEST_F(KoSettingsGameTest, SwitchesPressedInThePanelHoldAfterARestart) {
  StartToLobby();
  Press("LobbySettingsButton");
  harness->RunFrames(2);
  EXPECT_EQ(Label("SettingsMusicToggle"), "Music: On");
  Press("SettingsMusicToggle");
  Press("SettingsVibrationToggle");
  EXPECT_EQ(Label("SettingsMusicToggle"), "Music: Off");
  Press("SettingsLanguageButton");
  EXPECT_TRUE(engine::AudioSystem::IsBusMuted(engine::AudioBus::Music)) << "at once, not after a restart";
  EXPECT_FALSE(engine::Haptics::IsEnabled());
  // Remembered instead of spelled out, so that the check after the restart compares with what the
  // button really chose.
  const std::string language = KoSettings::Language();

  // Without this the mutes of the first run would still be in force, and the checks below would
  // pass even if nothing had been stored.
  OpenGates();  // a new process starts with nothing muted
  Start();
  ASSERT_TRUE(harness->RunUntil(
      [] { return KoGameController::HasInstance() && Active("LobbySettingsButton"); }, 3000));
  EXPECT_TRUE(engine::AudioSystem::IsBusMuted(engine::AudioBus::Music));
  // The sound switch was never pressed, so it must come back open; restoring must not mute
  // everything.
  EXPECT_FALSE(engine::AudioSystem::IsBusMuted(engine::AudioBus::Effects));
  EXPECT_FALSE(engine::Haptics::IsEnabled());
  EXPECT_EQ(KoSettings::Language(), language);
  Press("LobbySettingsButton");
  harness->RunFrames(2);
  // The language button was pressed before the restart, so the expected labels are built from the
  // string table, not from the English words used above.
  EXPECT_EQ(Label("SettingsMusicToggle"),
            VexaStrings::Format("settings.off", VexaStrings::Get("settings.music")));
  EXPECT_EQ(Label("SettingsSoundToggle"),
            VexaStrings::Format("settings.on", VexaStrings::Get("settings.sound")));
  EXPECT_EQ(Label("SettingsLanguageButton"), language == "ru" ? "Язык: русский" : "Language: English");
}

}  // namespace
