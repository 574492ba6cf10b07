#pragma once
// The parent object "[Vexa] Singletons" of the services the framework creates itself. It is not
// persistent: it belongs to the scene that is active when the boot creates it (the first scene).
#include "engine/core/ref.h"
#include "engine/scene/transform.h"

class VexaRootForSingletons {
 public:
  VexaRootForSingletons() = delete;

  static constexpr const char* kRootName = "[Vexa] Singletons";

  // The root's transform; null (or destroyed) until Initialize runs.
  static engine::Ref<engine::Transform> Instance;

  // Creates the root unless a live one exists.
  static void Initialize();
};
