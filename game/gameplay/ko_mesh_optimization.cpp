/*
 * Switches a figure's animator and collider off at creation and on at first sight; seen_ stops
 * OnStart from undoing an early sighting.
 */
#include "game/gameplay/ko_mesh_optimization.h"

#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"

void KoMeshOptimization::OnCreate() {
  if (animator) animator->SetEnabled(false);
  if (boxCollider) boxCollider->SetEnabled(false);
}

void KoMeshOptimization::OnStart() {
  if (!seen_) OnCreate();
}

void KoMeshOptimization::OnBecameVisible() {
  seen_ = true;
  if (animator) animator->SetEnabled(true);
  if (boxCollider) boxCollider->SetEnabled(true);
}
