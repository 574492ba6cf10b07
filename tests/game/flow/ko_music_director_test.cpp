// The music through the real game with a silent audio system: the lobby's loop, the run's loop
// cross-faded in, ducked under the pause panel, and the whole game silent and still under an
// advertisement.
#include "game/flow/ko_music_director.h"

#include <memory>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/application/application.h"
#include "engine/time/time.h"
#include "tests/game/flow/game_flow_fixture.h"

namespace {

using testing_support::GameFlowFixture;
using State = GameControllerState;

// Runs the game on a second harness that includes an audio system, then reads the music player and
// the mixer instead of listening. StartWithAudio has to come first in each test, because Audio()
// dereferences the current audio system. From there the fixture's presses and state waits move the
// game along. Fades take time, so the harness is run past them before volumes are compared.
class MusicDirector : public GameFlowFixture {
 protected:
  void StartWithAudio() {
    engine::SaveStore::Current().SetInt("CurrentLevel", 1);
    // Destroyed before the new harness is built: the assignment below would otherwise construct
    // the second engine while the first still exists.
    harness.reset();
    harness = std::make_unique<testing_support::EngineHarness>([](engine::Engine& e) {
      e.AddSystem(std::make_unique<engine::AudioSystem>(false));
      app::RegisterStartup(e);
    });
    ASSERT_TRUE(
        harness->RunUntil([] { return KoGameController::HasInstance() && Active("LobbyPlayButton"); }, 3000));
  }
  static engine::AudioSystem& Audio() { return *engine::AudioSystem::Current(); }
  // Empty when no track is current, so a comparison with a track name fails cleanly instead of
  // dereferencing null.
  static std::string Track() {
    const auto& current = Audio().Music().Current();
    return current ? current->Name() : "";
  }
};

TEST_F(MusicDirector, TheLobbyLoopGivesWayToTheRunLoopWhichDucksUnderThePausePanel) {
  StartWithAudio();
  EXPECT_EQ(Track(), "MusicLobby");
  EXPECT_EQ(Audio().Mixer().VoiceCount(engine::AudioBus::Music), 1);
  const float full = Audio().Music().volume;
  harness->RunSeconds(0.6);  // the first track fades in from silence
  EXPECT_FLOAT_EQ(Audio().Music().CurrentVolume(), full);

  PlayFromLobby();
  EXPECT_EQ(Track(), "MusicRun");
  // The extra 0.1 s carries the run just past the end of the fade, when only the incoming loop may
  // still hold a voice.
  harness->RunSeconds(KoMusicDirector::kCrossFadeSeconds + 0.1);
  EXPECT_EQ(Audio().Mixer().VoiceCount(engine::AudioBus::Music), 1) << "the lobby's loop has faded out";
  EXPECT_FLOAT_EQ(Audio().Music().CurrentVolume(), full);

  Press("LevelPauseButton");
  harness->RunSeconds(0.5);
  // The duck is a factor on the full volume, not a level of its own, so the check follows either
  // value when it is tuned.
  EXPECT_FLOAT_EQ(Audio().Music().CurrentVolume(), full * KoMusicDirector::kPauseDuck);
  Press("PauseResumeButton");
  // Resuming does not return to play at once, so the state is awaited first and the volume then
  // gets half a second to climb back.
  ASSERT_TRUE(RunUntilState(State::PlayLevel));
  harness->RunSeconds(0.5);
  EXPECT_FLOAT_EQ(Audio().Music().CurrentVolume(), full);

  Press("LevelPauseButton");
  Press("PauseLobbyButton");
  ASSERT_TRUE(harness->RunUntil([] { return Current() == State::Lobby; }, 3000));
  EXPECT_EQ(Track(), "MusicLobby");
}

TEST_F(MusicDirector, AnAdvertisementOnScreenPausesAndSilencesTheGameUnderIt) {
  engine::DesktopAdNetwork::SetRunMode(engine::AdMode::Normal);  // on screen for its whole countdown
  StartWithAudio();
  PlayFromLobby();
  ASSERT_TRUE(Controller()->Lose());
  ASSERT_TRUE(harness->RunUntil([] { return Active("LoseAdContinueButton"); }, 600));
  Press("LoseAdContinueButton");
  ASSERT_TRUE(harness->RunUntil([] { return engine::Application::IsAdvertisementOnScreen(); }, 600));
  harness->RunSeconds(0.5);
  EXPECT_TRUE(engine::Application::IsPaused());
  EXPECT_FLOAT_EQ(Audio().Mixer().MasterGain(), 0.f);
  const float time = engine::Time::time();
  harness->RunSeconds(2.0);
  // Exact equality on purpose: one step of game time during these 2 s of harness time would fail
  // it.
  EXPECT_EQ(engine::Time::time(), time);

  ASSERT_TRUE(harness->RunUntil([] { return !engine::Application::IsAdvertisementOnScreen(); }, 600));
  ASSERT_TRUE(RunUntilState(State::PlayLevelWaitUserStartAfterRespawn, 60))
      << "the watched advertisement pays";
  harness->RunSeconds(0.3);
  EXPECT_FLOAT_EQ(Audio().Mixer().MasterGain(), 1.f);
  // The reading still dates from the frozen stretch, so a larger value shows that the clock runs
  // again.
  EXPECT_GT(engine::Time::time(), time);
}

}  // namespace
