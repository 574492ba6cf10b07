// The prototype's explosives labels, QoExplosiveText ("Explosives: N") and QoDynamiteCounter
// ("N"): they follow the level manager's explosiveAmount, make a manager when the scene has none,
// and keep their text once the manager's type is shutting down.
#include <climits>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/gameplay/qo_dynamite_counter.h"
#include "game/gameplay/qo_explosive_text.h"
#include "game/prototype/game_manager.h"
#include "game/prototype/prototype_fixture.h"

namespace {

using prototype_testing::PrototypeFixture;

struct LabelCase {
  const char* name;
  std::function<void(engine::SceneObject&)> add;  // puts the label component on a text's object
  std::function<std::string(int)> shows;          // what it shows for an amount
};

void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << c.name;
}

class ExplosivesLabel : public PrototypeFixture, public testing::WithParamInterface<LabelCase> {
 protected:
  // A text on a screen canvas with the label component under test.
  engine::Text& MakeLabel(engine::RenderMode mode = engine::RenderMode::ScreenSpaceOverlay) {
    engine::UiNode canvas = engine::UiNode::Canvas("Canvas", 0, mode);
    engine::UiNode label = canvas.Label("Label", "placeholder");
    GetParam().add(label.Object());
    return *label.Get<engine::Text>();
  }
};

TEST_P(ExplosivesLabel, FollowsTheCarriedExplosivesEveryFrame) {
  GameManager& manager = MakeManager();
  engine::Text& text = MakeLabel();
  RunFrame();
  EXPECT_EQ(text.text, GetParam().shows(0));
  for (int amount : {3, -1, INT_MAX}) {
    manager.explosiveAmount = amount;
    RunFrame();
    EXPECT_EQ(text.text, GetParam().shows(amount)) << amount;
  }
}

TEST_P(ExplosivesLabel, MakesTheLevelManagerWhenTheSceneHasNone) {
  engine::Text& text = MakeLabel();
  RunFrames(3);
  EXPECT_EQ(engine::FindObjectsOfType<GameManager>().size(), 1u);
  ASSERT_TRUE(GameManager::HasInstance());
  EXPECT_EQ(GameManager::Instance()->GetSceneObject().Name(), "GameManager");
  EXPECT_EQ(text.text, GetParam().shows(0));
}

TEST_P(ExplosivesLabel, KeepsItsTextOnceTheManagerIsGone) {
  GameManager& manager = MakeManager();
  engine::Text& text = MakeLabel();
  manager.explosiveAmount = 4;
  RunFrame();
  engine::Destroy(&manager.GetSceneObject());
  RunFrame();
  Log().Clear();
  RunFrames(5);
  EXPECT_EQ(text.text, GetParam().shows(4));
  EXPECT_TRUE(engine::FindObjectsOfType<GameManager>().empty());  // nothing brought back
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, ExplosivesLabel,
    testing::Values(LabelCase{"QoExplosiveText",
                              [](engine::SceneObject& o) { o.AddComponent<QoExplosiveText>(); },
                              [](int n) { return "Explosives: " + std::to_string(n); }},
                    LabelCase{"QoDynamiteCounter",
                              [](engine::SceneObject& o) {
                                o.AddComponent<QoDynamiteCounter>()->textCounter =
                                    o.GetComponent<engine::Text>();
                              },
                              [](int n) { return std::to_string(n); }}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

class ExplosiveText : public PrototypeFixture {};

// The text on its own object is taken at start, as the 3D text when its canvas stands in the scene
// and as the UI text otherwise; whatever the fields held before is replaced.
TEST_F(ExplosiveText, TakesItsOwnTextAtStartByWhereItsCanvasIs) {
  MakeManager().explosiveAmount = 2;
  auto* stray = engine::SceneObject::Create("Stray")->AddComponent<engine::Text>();
  stray->text = "stray";
  struct Case {
    engine::RenderMode mode;
    bool inScene;
  };
  for (const Case c :
       {Case{engine::RenderMode::WorldSpace, true}, Case{engine::RenderMode::ScreenSpaceOverlay, false},
        Case{engine::RenderMode::ScreenSpaceCamera, false}}) {
    engine::UiNode canvas = engine::UiNode::Canvas("Canvas", 0, c.mode);
    engine::UiNode label = canvas.Label("Label", "");
    auto* explosives = label.Object().AddComponent<QoExplosiveText>();
    explosives->text = stray;
    explosives->textT = stray;
    RunFrame();
    auto* own = label.Get<engine::Text>();
    EXPECT_EQ(explosives->text.Get(), c.inScene ? own : nullptr) << static_cast<int>(c.mode);
    EXPECT_EQ(explosives->textT.Get(), c.inScene ? nullptr : own) << static_cast<int>(c.mode);
    EXPECT_EQ(own->text, "Explosives: 2");
  }
  EXPECT_EQ(stray->text, "stray");

  // No text on its object: nothing to write, nothing fails.
  auto* bare = engine::SceneObject::Create("Bare")->AddComponent<QoExplosiveText>();
  Log().Clear();
  RunFrames(2);
  EXPECT_FALSE(bare->text);
  EXPECT_FALSE(bare->textT);
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);
}

}  // namespace
