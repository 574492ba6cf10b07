/*
 * Polls the game state each frame, picks the track it calls for, and starts a change only when
 * another track, or none, is current. The duck level follows from the same state.
 */
#include "game/flow/ko_music_director.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "game/flow/ko_game_controller.h"
#include "game/flow/ko_game_sounds.h"
#include "game/ui/ko_settings.h"

void KoMusicDirector::OnCreate() {
  KO::Scripts::Ui::KoSettings::Apply();
}

void KoMusicDirector::OnUpdate() {
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  if (audio == nullptr) return;
  KoGameController* game = KoGameController::Existing();
  // A missing controller counts as None, so the lobby loop also plays before the controller
  // exists.
  const GameControllerState state = game != nullptr ? game->CurrentState() : GameControllerState::None;
  bool lobby = false;
  switch (state) {
    case GameControllerState::None:
    case GameControllerState::LobbyLoading:
    case GameControllerState::Lobby:
      lobby = true;
      break;
    default:
      break;
  }
  const char* track = lobby ? KoGameSounds::kLobbyMusic : KoGameSounds::kRunMusic;
  engine::MusicPlayer& music = audio->Music();
  // Without this test Play would be called again every frame. The first track has nothing to
  // cross-fade with and takes 0.5 s.
  if (!music.Current() || music.Current()->Name() != track)
    music.Play(engine::AudioClip::Find(track), music.Current() ? kCrossFadeSeconds : 0.5f);
  // Set every frame, so leaving the pause state brings back full level with no separate event.
  music.SetDuck(state == GameControllerState::PlayLevelPause ? kPauseDuck : 1.f);
}
