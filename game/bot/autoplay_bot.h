#pragma once
// The bot: plays the game as a player would, through the same input path (pointer presses on the
// screens' controls, one finger dragging to steer). In the lobby, with gold for it, it first buys a
// normal chest in the shop and opens it. It presses Play, taps to start, presses each
// hint's Continue, steers toward the enemies and boosts ahead and away from barriers (it reads the
// level's tagged objects): it strikes a whole row before it moves over for the wall behind it, so
// its combo and its speed hold, and while a boost's shield lasts it runs through walls. It
// continues with gems or an advertisement after a loss, and presses Next after a win. After each level it
// prints one line on standard output:
//
//   autoplay: Level03 won gold=41 strikes=9 best-combo=6 seconds=22.4
//   autoplay: Level04 lost cause=barrier gold=12 strikes=3 best-combo=3 seconds=8.1
//
// With continues (--autoplay-continues N) it also loses on purpose, so that soak runs go through
// every continue path: in each level it steers into the barrier ahead N times, and after each of
// those losses it continues, by advertisement on the first and every other one, by gems on the
// second and every other one when it holds enough (by advertisement when it does not). Once the
// level's continues are used up it plays to win as before. Its own losses (the countdown, a barrier
// it meant to avoid) are handled as without the option.
//
// The host calls BeforeFrame before every frame, as it does for a script. The bot draws no random
// numbers, so a run with one seed plays the same way every time.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"

#include "game/flow/game_controller_state.h"

namespace bot {

class AutoplayBot {
 public:
  // `levelsToWin`: the run ends (the engine is asked to quit) once that many levels are won; 0
  // plays on for ever.
  // `continuesPerLevel`: losses on purpose in each level, each followed by a continue (0: none).
  explicit AutoplayBot(int levelsToWin, int continuesPerLevel = 0);

  void BeforeFrame();

  int LevelsWon() const { return levelsWon_; }
  int LevelsLost() const { return levelsLost_; }
  // Where the per-level lines go (standard output unless replaced, for tests).
  std::function<void(const std::string& line)> report;

  // The finger the bot plays with (a touch id other than the scripts' finger 0).
  static constexpr int kFinger = 7;
  // Seconds a control must have been on screen before the bot presses it, as a player would.
  static constexpr double kReactionSeconds = 0.35;

 private:
  struct LevelRun {
    std::string scene;
    int killsAtStart = 0;
    int bestCombo = 0;
    double seconds = 0;
  };

  void Observe(GameControllerState state);
  // The lose panel: a continue after a loss on purpose, else what a player who wants to win does.
  void Lost();
  // Presses the named control once it has been on screen for kReactionSeconds; true when pressed.
  bool PressWhenReady(const std::string& name);
  void Steer();
  // The lobby: a chest bought and opened when the gold allows, then Play.
  void Lobby();
  // The level's barriers and what is worth running into, found once when play (re)starts: walking
  // every object for its tag each frame would cost more than the game's own frame.
  void FindLevelObjects();
  void Release();
  void Pointer(int phase, glm::vec2 at);
  std::string Line(const char* outcome, const std::string& extra) const;

  int levelsToWin_;
  int continuesPerLevel_;
  int levelsWon_ = 0;
  int levelsLost_ = 0;
  int crashesThisLevel_ = 0;      // losses on purpose since the level was loaded
  bool crashed_ = false;          // the loss on the lose panel was on purpose
  bool continuePressed_ = false;  // and its continue was pressed
  std::optional<GameControllerState> lastState_;
  std::optional<LevelRun> run_;
  std::string waitingFor_;       // the control being waited for
  double waitingSince_ = 0;      // host seconds it was first seen
  bool releasePending_ = false;  // a press this frame is released in the next
  bool fingerDown_ = false;      // the steering finger is on the screen
  glm::vec2 finger_{0.f};
  double lostAt_ = 0;
  bool shopped_ = false;  // a chest was bought in this visit to the lobby
  bool opened_ = false;   // and opened
  std::vector<engine::Ref<engine::SceneObject>> barriers_, targets_;
  std::vector<std::pair<float, std::pair<float, float>>> barrierSpans_;  // distance ahead, lateral span
  std::vector<std::pair<float, float>> targetPlaces_;                    // distance ahead, lateral
};

}  // namespace bot
