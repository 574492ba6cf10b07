// The prototype's first level as built: its camera switch follows the view the run wants, space
// shows the other view until the run wants a new one, and the explosives labels read the level
// manager.
#include "content/prototype/prototype_scenes.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/prototype/charactere_controller.h"
#include "game/prototype/game_manager.h"
#include "game/prototype/ko_player_camera_controller.h"
#include "game/prototype/prototype_fixture.h"

namespace {

class PrototypeLevel : public prototype_testing::PrototypeFixture {
 protected:
  PrototypeLevel()
      : PrototypeFixture([](engine::Engine& e) {
          e.RegisterScene("Boot", 0, [](engine::Scene) {});
          content::RegisterPrototypeScenes(e);
        }) {}

  void SetUp() override {
    engine::Scenes::LoadAsync(content::kPrototypeFirstScene, engine::LoadMode::Single);
    RunFrames(3);
    ASSERT_EQ(engine::Scenes::GetActive().Name(), content::kPrototypeFirstScene);
  }

  template <class T>
  static T& Named(const char* name) {
    engine::SceneObject* o = engine::FindObjectByName(name);
    EXPECT_NE(o, nullptr) << name;
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }
  void TapSpace() {
    engine::Input::InjectKey("space", true);
    RunFrame();
    engine::Input::InjectKey("space", false);
    RunFrames(2);
  }
};

TEST_F(PrototypeLevel, TheCameraSwitchFollowsTheRunAndSpaceShowsTheOtherView) {
  auto& switcher = Named<KoPlayerCameraController>("ProtoCamHolder");
  auto& idle = Named<engine::VirtualCamera>("ProtoIdleView");
  auto& game = Named<engine::VirtualCamera>("ProtoGameView");
  EXPECT_EQ(switcher.vcam1.Get(), &idle);
  EXPECT_EQ(switcher.vcam2.Get(), &game);
  EXPECT_TRUE(idle.IsLive());

  GameManager::Instance()->gameStart();
  RunFrames(2);
  EXPECT_TRUE(game.IsLive());
  TapSpace();
  RunFrames(30);  // the run still wants the game view, every frame: the look from the front stays
  EXPECT_TRUE(idle.IsLive());
  TapSpace();
  EXPECT_TRUE(game.IsLive());
  TapSpace();
  EXPECT_TRUE(idle.IsLive());

  // The run wants a new view (the hero stops, then runs again): the switch goes with it.
  CharactereController::state = gameState::stop;
  RunFrames(2);
  EXPECT_TRUE(idle.IsLive());
  CharactereController::state = gameState::playing;
  RunFrames(2);
  EXPECT_TRUE(game.IsLive());
}

TEST_F(PrototypeLevel, TheCounterShowsWhatIsCarriedAndTheWinPanelWhatTheBagHeld) {
  auto& carried = Named<engine::Text>("ProtoExplosivesText");
  auto& needed = Named<engine::Text>("ProtoExplosivesNeededText");
  EXPECT_EQ(carried.text, "0");
  EXPECT_EQ(needed.text, "/ 3");  // the first level's finish wants more than 2
  GameManager& manager = *GameManager::Instance();
  manager.explosiveAmount = 4;
  manager.winPanel->SetActive(true);
  RunFrames(2);
  EXPECT_EQ(carried.text, "4");
  EXPECT_EQ(Named<engine::Text>("ProtoWinExplosivesText").text, "Explosives: 4");
}

}  // namespace
