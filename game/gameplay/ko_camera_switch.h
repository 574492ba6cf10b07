#pragma once
// Holds a scene's two views for whoever switches between them (the idle view before a run, the
// run view during it). It has no behaviour of its own.
#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

class KOCameraSwitch : public engine::Component {
 public:
  engine::Ref<engine::VirtualCamera> idleCamera;
  engine::Ref<engine::VirtualCamera> runCamera;
};
