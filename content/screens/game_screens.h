#pragma once
// The screen root of the game scene with every screen under it.
namespace engine {
class SceneObject;
class Slider;
}  // namespace engine
namespace KO::Scripts::Ui {
class KoUi;
}

namespace content {

struct GameScreens {
  engine::SceneObject* root = nullptr;  // the object carrying the screen root
  KO::Scripts::Ui::KoUi* ui = nullptr;  // the screen root, every reference set
  engine::Slider* timerBar = nullptr;   // the level's countdown bar, moved by the inventory
};

// Builds, in the scene being built, the screen root with every screen under it. The screens are
// put into their first state when the screen root starts (only the start splash shows).
GameScreens BuildGameScreens();

}  // namespace content
