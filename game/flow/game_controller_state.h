/*
 * Numbers the stages of the flow, from loading the lobby through a run to its loss or win, and
 * names each one for the state trace, so a new stage needs an enumerator, a higher count and a
 * case in the switch together.
 */
#pragma once
// The game controller's states. Every change of flow is a write of KoGameController::CurrentState.
#include <cstdint>
#include <string_view>

enum class GameControllerState : std::int32_t {
  None = 0,
  LobbyLoading = 1,
  Lobby = 2,
  UnLoadingLevel = 3,
  LoadingLevel = 4,
  PlayLevelWaitUserStart = 5,
  PlayLevelWaitUserStartAfterRespawn = 6,
  PlayLevelWaitStartingAfterUserStart = 7,
  PlayLevel = 8,
  PlayLevelPause = 9,
  PlayLevelLose = 10,
  PlayLevelWinStarting = 11,
  PlayLevelWin = 12,
  PlayerLevelOnBoard = 13,
  PlayerOffBoard = 14,
};

// One more than the highest value (14 + 1). SetCurrentState accepts raw values from 0 up to but
// not including this, which is right only while the values run from 0 without gaps.
inline constexpr int kGameControllerStateCount = 15;

constexpr std::string_view ToString(GameControllerState state) {
  switch (state) {
    case GameControllerState::None:
      return "None";
    case GameControllerState::LobbyLoading:
      return "LobbyLoading";
    case GameControllerState::Lobby:
      return "Lobby";
    case GameControllerState::UnLoadingLevel:
      return "UnLoadingLevel";
    case GameControllerState::LoadingLevel:
      return "LoadingLevel";
    case GameControllerState::PlayLevelWaitUserStart:
      return "PlayLevelWaitUserStart";
    case GameControllerState::PlayLevelWaitUserStartAfterRespawn:
      return "PlayLevelWaitUserStartAfterRespawn";
    case GameControllerState::PlayLevelWaitStartingAfterUserStart:
      return "PlayLevelWaitStartingAfterUserStart";
    case GameControllerState::PlayLevel:
      return "PlayLevel";
    case GameControllerState::PlayLevelPause:
      return "PlayLevelPause";
    case GameControllerState::PlayLevelLose:
      return "PlayLevelLose";
    case GameControllerState::PlayLevelWinStarting:
      return "PlayLevelWinStarting";
    case GameControllerState::PlayLevelWin:
      return "PlayLevelWin";
    case GameControllerState::PlayerLevelOnBoard:
      return "PlayerLevelOnBoard";
    case GameControllerState::PlayerOffBoard:
      return "PlayerOffBoard";
  }
  // Reached when a number that no enumerator has, such as 15, was cast to the type.
  return "?";
}
