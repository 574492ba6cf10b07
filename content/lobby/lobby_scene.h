#pragma once
// The lobby scene ("Lobby"), loaded beside the game scene while the player is in the lobby: a
// backdrop, a plinth with the selected hero on it ("LobbyPlinth", "LobbyHeroCentre"), the two
// neighbouring heroes left and right ("LobbyHeroLeft", "LobbyHeroRight") and the lobby camera,
// which outranks the hero rig's cameras while the lobby is open.
namespace engine {
class Engine;
}

namespace content {

inline constexpr const char* kLobbySceneName = "Lobby";

void RegisterLobbyScene(engine::Engine& engine);

}  // namespace content
