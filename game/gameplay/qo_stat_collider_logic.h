#pragma once
// A trigger just behind the hero that counts what got past unkilled: an enemy ("Enemy") ends the
// combo and counts as missed, a "Kill" object counts as a missed kill; either goes 1 s later.
#include "engine/scene/component.h"

class QoStatColliderLogic : public engine::Component {
 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};
