#pragma once
// The lobby's singleton: holds the lobby's virtual camera for whoever needs to frame the lobby.
#include "core/singletons/vexa_singleton.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"

namespace KO::Scripts::Shop {

class KoLobbyManager : public VexaSingleton<KoLobbyManager> {
 public:
  engine::Ref<engine::VirtualCamera> lobbyCamera;  // set by the lobby scene; nothing reads it yet
};

}  // namespace KO::Scripts::Shop
