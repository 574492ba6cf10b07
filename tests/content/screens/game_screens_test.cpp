#include "content/screens/game_screens.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include "core/boot/static_state.h"
#include "core/settings/vexa_strings.h"
#include "engine/input/input.h"
#include "engine/platform/application/application.h"
#include "engine/save/prefs_store.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_system.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/ui/ko_ui.h"
#include "support/engine_fixture.h"
#include "support/test_folder.h"

namespace {

using KO::Scripts::Ui::KoUi;

// The game's screens built in a scene of their own, with the inventory their counters mirror.
class GameScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa_detail::ResetAllStatics();
    harness_ = std::make_unique<testing_support::EngineHarness>([this](engine::Engine& e) {
      e.RegisterScene("Screens", 0, [this](engine::Scene) {
        engine::SceneObject::Create("Inventory")->AddComponent<KO::Scripts::KoInventoryAndStatsManager>();
        screens_ = content::BuildGameScreens();
      });
    });
    harness_->RunFrame();  // the screen root starts
    // Passing true takes in inactive objects, so panels that are still closed can be found too. A
    // list per name keeps duplicates countable.
    for (engine::Transform* t : screens_.root->GetComponentsInChildren<engine::Transform>(true))
      byName_[t->GetSceneObject().Name()].push_back(&t->GetSceneObject());
  }
  // Shuts the engine down while the other members are still alive; left to the destructor,
  // harness_ would go last, being declared first.
  void TearDown() override { harness_.reset(); }

  engine::SceneObject* Named(const std::string& name) {
    auto it = byName_.find(name);
    return it == byName_.end() || it->second.empty() ? nullptr : it->second.front();
  }
  // Calls the button directly, so it need not be visible: PauseSettingsButton is clicked below
  // without the pause panel being opened. For an unknown name the assertion leaves only this
  // helper, and the test goes on.
  void Click(const std::string& name) {
    engine::SceneObject* o = Named(name);
    ASSERT_NE(o, nullptr) << name;
    o->GetComponent<engine::Button>()->Click();
  }

  // A data folder of the test's own: the switches and the language are kept in its prefs.
  testing_support::TestDataFolder data_{"vorrin-screens"};
  std::unique_ptr<testing_support::EngineHarness> harness_;
  content::GameScreens screens_;
  std::map<std::string, std::vector<engine::SceneObject*>> byName_;
};

TEST_F(GameScreensTest, EveryNamedControlExistsOnce) {
  std::vector<std::string> names = {"TopGoldText",
                                    "TopGemsText",
                                    "LobbyPlayButton",
                                    "LobbyToShopButton",
                                    "LobbyHeroLeftButton",
                                    "LobbyHeroRightButton",
                                    "LobbyHeroesButton",
                                    "LobbyShopButton",
                                    "LobbyInventoryButton",
                                    "LobbySettingsButton",
                                    "StartTapArea",
                                    "LevelPauseButton",
                                    "LevelTimerBar",
                                    "LevelAlertText",
                                    "LevelLevelText",
                                    "PauseResumeButton",
                                    "PauseLobbyButton",
                                    "PauseSettingsButton",
                                    "LoseAdContinueButton",
                                    "LoseGemsContinueButton",
                                    "LoseRestartButton",
                                    "LoseEndButton",
                                    "WinGoldText",
                                    "WinNextButton",
                                    "ShopNormalChestButton",
                                    "ShopNormalChest3Button",
                                    "ShopGoldChestButton",
                                    "ShopSpecialOfferButton",
                                    "ShopCloseButton",
                                    "NewChestOpenButton",
                                    "NewChestCloseButton",
                                    "NewChestCountText",
                                    "ChestRewardGemsText",
                                    "ChestRewardCloseButton",
                                    "HeroSelectCloseButton",
                                    "InventoryOpenNormalChestButton",
                                    "InventoryOpenGoldChestButton",
                                    "InventoryCloseButton",
                                    "UnavailableOkButton",
                                    "SettingsSoundToggle",
                                    "SettingsMusicToggle",
                                    "SettingsVibrationToggle",
                                    "SettingsLanguageButton",
                                    "SettingsCloseButton"};
  for (const std::string& name : names) EXPECT_EQ(byName_[name].size(), 1u) << name;
  // The hero list holds one cell per owned hero (a new player owns hero 0, the current one, so its
  // cell has no select button); it is built when the list first shows.
  screens_.ui->OpenSelectHero();
  harness_->RunFrame();
  std::vector<engine::SceneObject*> cells, buttons;
  for (engine::Transform* t : screens_.root->GetComponentsInChildren<engine::Transform>(true)) {
    if (!t->GetSceneObject().ActiveInHierarchy() && t->GetSceneObject().Name().rfind("HeroCell", 0) == 0)
      continue;
    if (t->GetSceneObject().Name().rfind("HeroCell", 0) == 0 && t->GetSceneObject().Name().size() == 9)
      cells.push_back(&t->GetSceneObject());
    if (t->GetSceneObject().Name().rfind("HeroSelectButton", 0) == 0 &&
        t->GetSceneObject().Name().size() == 17)
      buttons.push_back(&t->GetSceneObject());
  }
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0]->Name(), "HeroCell0");
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]->Name(), "HeroSelectButton0");
  EXPECT_FALSE(buttons[0]->ActiveSelf()) << "hero 0 is the current hero";
  for (const auto& [name, objects] : byName_) {
    if (name.find("Button") == std::string::npos || name.find("Label") != std::string::npos) continue;
    for (auto* o : objects) EXPECT_NE(o->GetComponent<engine::Button>(), nullptr) << name;
  }
  EXPECT_EQ(screens_.timerBar, Named("LevelTimerBar")->GetComponent<engine::Slider>());
}

TEST_F(GameScreensTest, AfterStartOnlyTheSplashIsDrawn) {
  engine::SceneObject* splash = Named("StartSplashCover");
  ASSERT_NE(splash, nullptr);
  for (engine::Graphic* g : screens_.root->GetComponentsInChildren<engine::Graphic>(false)) {
    if (!g->Enabled() || engine::EffectiveGroup(g->GetSceneObject()).alpha <= 0.f) continue;
    bool underSplash = false;
    for (auto* t = &g->GetTransform(); t != nullptr; t = t->Parent())
      underSplash |= &t->GetSceneObject() == splash;
    EXPECT_TRUE(underSplash) << g->GetSceneObject().Name() << " is visible";
  }
}

TEST_F(GameScreensTest, ScreenRootButtonsAndTheSettingsPanelAreBound) {
  KoUi* ui = screens_.ui;
  ui->OpenShowNewChest(false, 1);
  Click("NewChestCloseButton");
  EXPECT_FALSE(ui->showNewChest->ActiveSelf());
  ui->OpenChestUINormal();
  Click("ChestRewardCloseButton");
  EXPECT_FALSE(ui->showChestRewards->ActiveSelf());
  ui->OpenFunctionalUnavailable();
  Click("UnavailableOkButton");
  EXPECT_FALSE(ui->functionalUnavailableUi->ActiveSelf());

  engine::SceneObject* settings = Named("SettingsUi");
  Click("LobbySettingsButton");
  EXPECT_TRUE(settings->ActiveSelf());
  auto* sound = Named("SettingsSoundToggleLabel")->GetComponent<engine::Text>();
  EXPECT_EQ(sound->text, "Sound: On");
  Click("SettingsSoundToggle");
  EXPECT_EQ(sound->text, "Sound: Off");
  // The default is the opposite of what is expected, here and after the second click, so a setting
  // that was not written fails the check.
  EXPECT_EQ(engine::PrefsStore::GetInt("Settings_Sound", 1), 0);
  Click("SettingsSoundToggle");
  EXPECT_EQ(engine::PrefsStore::GetInt("Settings_Sound", 0), 1);
  Click("SettingsCloseButton");
  EXPECT_FALSE(settings->ActiveSelf());
  Click("PauseSettingsButton");
  EXPECT_TRUE(settings->ActiveSelf());
}

// Whether `text` is `pattern` with each of its places ("{0}", "{0:.1f}") filled by something.
bool FillsPlaces(std::string_view text, std::string_view pattern) {
  std::vector<std::string_view> pieces;  // the literal parts between places
  std::size_t from = 0;
  for (std::size_t open = pattern.find('{'); open != std::string_view::npos; open = pattern.find('{', from)) {
    pieces.push_back(pattern.substr(from, open - from));
    from = pattern.find('}', open) + 1;
  }
  pieces.push_back(pattern.substr(from));
  if (pieces.size() == 1) return text == pattern;
  if (!text.starts_with(pieces.front()) || !text.ends_with(pieces.back())) return false;
  std::size_t at = pieces.front().size();
  const std::size_t last = text.size() - pieces.back().size();
  for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
    const std::size_t found = text.find(pieces[i], at + 1);  // a place holds at least one character
    if (found == std::string_view::npos || found + pieces[i].size() > last) return false;
    at = found + pieces[i].size();
  }
  return at < last;
}

// A text a player reads (two letters or more: "x3" and "+5" are numbers) that is not a text of
// the language in use, with its places filled by anything; empty when every text is. Only texts
// shown are read: a hidden one is written again when it shows.
std::vector<std::string> TextsNotFromStrings(engine::SceneObject& root) {
  const auto entries = VexaStrings::Entries(VexaStrings::Language());
  std::vector<std::string> strays;
  for (engine::Text* label : root.GetComponentsInChildren<engine::Text>(false)) {
    int letters = 0;
    // ASCII letters and Cyrillic ones (their UTF-8 first byte is 0xD0 or 0xD1); signs are not letters.
    for (unsigned char c : label->text) letters += std::isalpha(c) != 0 || c == 0xD0 || c == 0xD1;
    if (letters < 2) continue;
    const bool found = std::any_of(entries.begin(), entries.end(),
                                   [&](const auto& entry) { return FillsPlaces(label->text, entry.second); });
    if (!found) strays.push_back(label->GetSceneObject().Name() + ": \"" + label->text + "\"");
  }
  return strays;
}

TEST_F(GameScreensTest, EveryTextComesFromTheStringsOfTheLanguageInUseAndFollowsTheSwitch) {
  // Every screen shown at once, so every label is written as a player would see it; the hero list
  // is built and a run's alert written.
  for (engine::Transform* t : screens_.root->GetComponentsInChildren<engine::Transform>(true))
    t->GetSceneObject().SetActive(true);
  harness_->RunFrame();
  screens_.ui->levelAlertText->text = "Combo X3";
  harness_->RunFrame();
  ASSERT_EQ(VexaStrings::Language(), "en");
  EXPECT_THAT(TextsNotFromStrings(*screens_.root), testing::IsEmpty());
  EXPECT_EQ(Named("LoseAdContinueButtonLabel")->GetComponent<engine::Text>()->text, "Watch an ad");

  Click("SettingsLanguageButton");
  harness_->RunFrame();
  EXPECT_EQ(VexaStrings::Language(), "ru");
  EXPECT_EQ(engine::PrefsStore::GetString("Settings_Language"), "ru") << "the choice is kept";
  EXPECT_THAT(TextsNotFromStrings(*screens_.root), testing::IsEmpty()) << "in Russian";
  EXPECT_EQ(Named("LobbyPlayButtonLabel")->GetComponent<engine::Text>()->text, "Играть");
  EXPECT_EQ(Named("SettingsSoundToggleLabel")->GetComponent<engine::Text>()->text, "Звук: вкл.");
  EXPECT_EQ(Named("LoseAdContinueButtonLabel")->GetComponent<engine::Text>()->text, "Смотреть рекламу");
  EXPECT_EQ(engine::FindObjectByName("HeroCellName")->GetComponent<engine::Text>()->text, "Рыцарь");
  EXPECT_EQ(screens_.ui->levelAlertText->text, "Комбо X3");

  Click("SettingsLanguageButton");
  EXPECT_EQ(VexaStrings::Language(), "en");
  EXPECT_EQ(Named("LobbyPlayButtonLabel")->GetComponent<engine::Text>()->text, "Play");
}

// A glyph that stands in for a button's label (the lobby's narrow settings button, the pause
// button) stays alone on it when the button shows and through a language switch: no label is
// written back underneath it.
TEST_F(GameScreensTest, AGlyphInPlaceOfALabelStaysAloneOnItsButton) {
  for (const char* name : {"LobbySettingsButton", "LevelPauseButton"}) {
    SCOPED_TRACE(name);
    for (engine::Transform* t = &Named(name)->GetTransform(); t != nullptr; t = t->Parent())
      t->GetSceneObject().SetActive(true);
    harness_->RunFrame();
    auto shownLabels = [&] {
      int n = 0;
      for (engine::Text* text : Named(name)->GetComponentsInChildren<engine::Text>(false))
        n += !text->text.empty();
      return n;
    };
    EXPECT_EQ(shownLabels(), 0) << "when it shows";
    Click("SettingsLanguageButton");
    harness_->RunFrame();
    EXPECT_EQ(shownLabels(), 0) << "in Russian";
    Click("SettingsLanguageButton");
    harness_->RunFrame();
  }
}

// The start panel's big "Tap to start" fits across the screen in both languages (the Russian
// text is more than twice as long as the English).
TEST_F(GameScreensTest, TheStartPanelsTapTextFitsTheScreenInEveryLanguage) {
  for (engine::Transform* t = &Named("StartTapArea")->GetTransform(); t != nullptr; t = t->Parent())
    t->GetSceneObject().SetActive(true);
  for (const char* language : {"en", "ru"}) {
    SCOPED_TRACE(language);
    if (VexaStrings::Language() != language) Click("SettingsLanguageButton");
    harness_->RunFrame();
    auto* label = Named("StartTapAreaLabel")->GetComponent<engine::Text>();
    const engine::UiRect rect = label->GetComponent<engine::RectTransform>()->CanvasRect();
    const engine::TextLayout& layout = label->Layout(rect);
    ASSERT_FALSE(layout.lines.empty()) << label->text;
    for (const engine::TextLine& line : layout.lines) EXPECT_LE(line.width, rect.Size().x) << line.text;
  }
}

TEST_F(GameScreensTest, TheLosePanelOffersTheGemsContinueWithItsPrice) {
  screens_.ui->OpenLevelLoseUi();
  EXPECT_TRUE(Named("LoseAdContinueButton")->ActiveInHierarchy());
  EXPECT_FALSE(Named("LoseGemsContinueButton")->ActiveSelf());
  EXPECT_EQ(Named("LoseGemsContinueButtonLabel")->GetComponent<engine::Text>()->text, "3");
  // The gems and restart buttons must both be there after 5.2 seconds. ActiveInHierarchy also
  // demands that the objects above them are active.
  harness_->RunSeconds(5.2);
  EXPECT_TRUE(Named("LoseGemsContinueButton")->ActiveInHierarchy());
  EXPECT_TRUE(Named("LoseRestartButton")->ActiveInHierarchy());
}

// The layout at the reference size, a landscape window and two very tall phones: on every screen
// a player can open, each button lies inside the screen and clear of every other, and each text
// (its ink, not its box) stays on the screen, inside its own button or clear of every button.
class ScreenLayoutTest : public GameScreensTest, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  struct Seen {
    std::string name;
    engine::UiRect rect;
  };
  struct Drawn {
    engine::UiRect screen;
    std::vector<Seen> buttons;
    std::vector<Seen> texts;        // ink boxes of texts not on a button
    std::vector<Seen> buttonTexts;  // ink boxes of button labels, named after their button
    std::map<std::string, engine::UiRect> byName;
  };

  static bool Overlap(const engine::UiRect& a, const engine::UiRect& b) { return !a.Intersect(b).Empty(); }
  static bool Inside(const engine::UiRect& inner, const engine::UiRect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
  }

  // What is drawn now, in canvas units: visible buttons, and texts with ink.
  Drawn Collect() {
    Drawn d;
    engine::UiSystem::Get().Walk([&](const engine::UiVisit& v) {
      if (v.group.alpha <= 0.f) return;
      d.screen = v.canvas->Rect();
      d.byName[v.object->Name()] = v.rect;
      // A full-screen surface that takes the pointer (a panel's dim backdrop) hides what is
      // behind it from the player's hands: only what is drawn after it counts.
      if (v.group.blocksRaycasts && Inside(d.screen, v.rect))
        for (auto* g : v.object->GetComponents<engine::Graphic>())
          if (g->Enabled() && g->raycastTarget && v.object->Name() != "StartTapArea") {
            d.buttons.clear();
            d.texts.clear();
            d.buttonTexts.clear();
            break;
          }
      if (auto* b = v.object->GetComponent<engine::Button>(); b != nullptr && b->Enabled()) {
        // The start panel's tap area is the whole screen by design: a tap anywhere starts.
        if (v.object->Name() != "StartTapArea") d.buttons.push_back({v.object->Name(), v.rect});
      }
      auto* text = v.object->GetComponent<engine::Text>();
      if (text == nullptr || !text->Enabled() || text->text.empty()) return;
      const engine::TextLayout& layout = text->Layout(v.rect);
      if (layout.glyphs.empty()) return;
      engine::UiRect ink = layout.glyphs.front().box;
      for (const auto& g : layout.glyphs) ink = {glm::min(ink.min, g.box.min), glm::max(ink.max, g.box.max)};
      for (const engine::Transform* t = &v.object->GetTransform(); t != nullptr; t = t->Parent())
        if (t->GetSceneObject().GetComponent<engine::Button>() != nullptr &&
            t->GetSceneObject().Name() != "StartTapArea") {
          d.buttonTexts.push_back({t->GetSceneObject().Name(), ink});
          return;
        }
      d.texts.push_back({v.object->Name(), ink});
    });
    return d;
  }

  void Check(const std::string& screen) {
    Drawn d = Collect();
    const std::string where = screen + fmt::format(" at {}x{}", GetParam().x, GetParam().y);
    for (std::size_t i = 0; i < d.buttons.size(); ++i) {
      EXPECT_TRUE(Inside(d.buttons[i].rect, d.screen))
          << d.buttons[i].name << " leaves the screen, " << where;
      for (std::size_t j = i + 1; j < d.buttons.size(); ++j)
        EXPECT_FALSE(Overlap(d.buttons[i].rect, d.buttons[j].rect))
            << d.buttons[i].name << " overlaps " << d.buttons[j].name << ", " << where;
    }
    for (const Seen& label : d.buttonTexts) {
      auto own = std::find_if(d.buttons.begin(), d.buttons.end(),
                              [&](const Seen& b) { return b.name == label.name; });
      if (own != d.buttons.end()) {
        EXPECT_TRUE(Inside(label.rect, own->rect))
            << "the label of " << label.name << " spills out, " << where;
      }
    }
    for (const Seen& text : d.texts) {
      EXPECT_TRUE(Inside(text.rect, d.screen)) << text.name << " leaves the screen, " << where;
      for (const Seen& button : d.buttons)
        EXPECT_FALSE(Overlap(text.rect, button.rect))
            << text.name << " is under " << button.name << ", " << where;
    }
    last_ = std::move(d);
  }

  void TearDown() override {
    engine::Input::SetScreenSize({720, 1280});
    GameScreensTest::TearDown();
  }
  void Settle() {
    for (int i = 0; i < 30; ++i) harness_->RunFrame();
  }

  Drawn last_;
};

TEST_P(ScreenLayoutTest, NoButtonLeavesTheScreenOrCoversAnotherOrAText) {
  engine::Input::SetScreenSize(GetParam());
  KoUi* ui = screens_.ui;
  ui->CloseSplashScreen();
  ui->LoadLobbyCanvas();
  ui->OpenLobbyUi();
  ui->OpenTopPanelUI();
  Settle();
  Check("the lobby");
  {
    // The lobby's hero stands in the middle of the screen, on its plinth: the play button stays
    // below the hero's feet, which are at least two fifths of the height up on every shape.
    // The gear stands in for the settings label on its narrow button: no text under it.
    EXPECT_EQ(last_.byName.count("LobbySettingsButtonLabel"), 0u) << "the gear is drawn over its label";
    const engine::UiRect play = last_.byName.at("LobbyPlayButton");
    const engine::UiRect screen = last_.screen;
    const float heroFeet = screen.min.y + screen.Size().y * 0.4f;
    EXPECT_LE(play.max.y, heroFeet) << "the play button covers the hero";
    const float heroLeft = screen.Center().x - screen.Size().y * 0.1f,
                heroRight = screen.Center().x + screen.Size().y * 0.1f;
    for (const Seen& b : last_.buttons)
      if (b.rect.max.y > heroFeet) {
        EXPECT_TRUE(b.rect.max.x <= heroLeft || b.rect.min.x >= heroRight) << b.name << " covers the hero";
      }
  }

  struct Screen {
    const char* name;
    std::function<void()> open, close;
  };
  const Screen screens[] = {
      {"the shop",
       [ui] {
         ui->CloseLobbyUi();
         ui->OpenShopUi();
       },
       [ui] { ui->CloseShopUi(); }},
      {"the hero list",
       [ui] {
         ui->CloseLobbyUi();
         ui->OpenSelectHero();
       },
       [ui] { ui->CloseSelectHero(); }},
      {"the chests",
       [ui] {
         ui->CloseLobbyUi();
         ui->OpenInventory();
       },
       [ui] { ui->CloseInventory(); }},
      {"the settings", [this] { Click("LobbySettingsButton"); }, [this] { Click("SettingsCloseButton"); }},
      {"a new chest", [ui] { ui->OpenShowNewChest(true, 1); }, [ui] { ui->CloseShowNewChest(); }},
      {"the chest rewards", [ui] { ui->OpenChestUINormal(); }, [ui] { ui->CloseChestUINormal(); }},
      {"the unavailable notice", [ui] { ui->OpenFunctionalUnavailable(); },
       [ui] { ui->CloseFunctionalUnavailable(); }},
      {"the start panel",
       [ui] {
         ui->CloseLobbyUi();
         ui->CloseTopPanelUI();
         ui->ShowLevelUi();
         ui->OpenStartLevelUi();
       },
       [ui] { ui->CloseStartLevelUi(); }},
      {"a run",
       [ui] {
         ui->CloseLobbyUi();
         ui->CloseTopPanelUI();
         ui->ShowLevelUi();
       },
       [ui] { ui->HideLevelUi(); }},
      {"the pause panel",
       [ui] {
         ui->CloseLobbyUi();
         ui->CloseTopPanelUI();
         ui->OpenLevelPauseUi();
       },
       [ui] { ui->CloseLevelPauseUi(); }},
      {"the lose panel",
       [ui] {
         ui->CloseLobbyUi();
         ui->CloseTopPanelUI();
         ui->OpenLevelLoseUi();
       },
       [ui] { ui->CloseLevelLoseUi(); }},
      {"the win panel",
       [ui] {
         ui->CloseLobbyUi();
         ui->CloseTopPanelUI();
         ui->OpenLevelWinUi();
       },
       [ui] { ui->CloseLevelWinUi(); }},
  };
  for (const Screen& s : screens) {
    s.open();
    Settle();
    Check(s.name);
    s.close();
    ui->OpenLobbyUi();
    ui->OpenTopPanelUI();
    Settle();
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutTest,
                         ::testing::Values(glm::ivec2(720, 1280), glm::ivec2(1280, 720),
                                           glm::ivec2(720, 1560), glm::ivec2(720, 1600)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

}  // namespace
