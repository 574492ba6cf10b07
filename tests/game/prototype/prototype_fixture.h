#pragma once
// A headless engine with the framework's statics reset and a save folder of its own, for the
// prototype's components: a small hero rig, a level manager with its panels, and the pieces a
// prototype level places (finish, walls), built in code.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/boot/static_state.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/application/application.h"
#include "engine/save/save_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/gameplay/qo_explosive_item.h"
#include "game/gameplay/qo_win.h"
#include "game/prototype/cam_controller.h"
#include "game/prototype/charactere_controller.h"
#include "game/prototype/game_manager.h"
#include "game/prototype/proto_anim_states.h"
#include "support/core_fixture.h"
#include "support/engine_fixture.h"
#include "support/test_folder.h"

namespace prototype_testing {

// The save folder must be set before the engine boots, and the statics reset before that.
struct PrototypeSetUp : private testing_support::FrameworkStaticsReset {
  testing_support::TestDataFolder data{"vorrin-proto"};
};

class PrototypeFixture : public ::testing::Test {
 protected:
  explicit PrototypeFixture(std::function<void(engine::Engine&)> scenes = {})
      : harness_(std::make_unique<testing_support::EngineHarness>(std::move(scenes))) {}
  void TearDown() override { harness_.reset(); }

  void RunFrame() { harness_->RunFrame(); }
  void RunFrames(int n) { harness_->RunFrames(n); }
  void RunSeconds(double s) { harness_->RunSeconds(s); }
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    return harness_->RunUntil(done, maxFrames);
  }
  engine::CaptureLogSink& Log() { return harness_->Log(); }

  // The older hero on a kinematic body at the origin facing +x, with an animator and the prototype's
  // animation states, its two bags (the thrown one with a rigid body, hidden), an inactive win and
  // loss panel, and a blast template that notes the game time of every copy in `blasts`.
  CharactereController& MakeHero() {
    auto* root = engine::SceneObject::Create("Hero");
    root->SetTag("Player");
    root->GetTransform().SetEulerAngles({0.f, 90.f, 0.f});
    root->AddComponent<engine::RigidBody>()->SetKinematic(true);
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->SetSize({1.f, 2.f, 1.f});
    box->SetCenter({0.f, 1.f, 0.f});
    auto* hero = root->AddComponent<CharactereController>();
    hero->speed = 12.f;
    auto* anim = root->AddComponent<engine::Animator>();
    anim->SetRig(engine::Animator::Rig::None);
    root->AddComponent<ProtoAnimStates>()->animator = anim;
    hero->anim = anim;
    auto times = blasts;
    hero->Explosion = std::make_shared<engine::Template>(
        "Blast", [times](engine::SceneObject&) { times->push_back(engine::Time::time()); });
    auto* bagRun = engine::SceneObject::Create("BagRun");
    bagRun->GetTransform().SetParent(&root->GetTransform(), false);
    auto* bagThrow = engine::SceneObject::Create("BagThrow");
    bagThrow->GetTransform().SetParent(&root->GetTransform(), false);
    bagThrow->GetTransform().SetLocalPosition({0.f, 2.f, 0.f});
    bagThrow->AddComponent<engine::RigidBody>()->SetUseGravity(false);
    bagThrow->SetActive(false);
    hero->bagRun = bagRun;
    hero->bagThrow = bagThrow;
    auto* win = engine::SceneObject::Create("WinUI");
    win->SetActive(false);
    auto* loss = engine::SceneObject::Create("LossUI");
    loss->SetActive(false);
    hero->WinUI = win;
    hero->LossUI = loss;
    return *hero;
  }

  // The level manager with its panels (idle and in-game shown, the others hidden), and the
  // camera holder the hero controllers write to.
  GameManager& MakeManager() {
    if (!engine::FindFirstObjectOfType<CamController>())
      engine::SceneObject::Create("CamHolder")->AddComponent<CamController>();
    auto* manager = engine::SceneObject::Create("Manager")->AddComponent<GameManager>();
    auto panel = [](const char* name, bool active) {
      auto* o = engine::SceneObject::Create(name);
      o->SetActive(active);
      return o;
    };
    manager->idlePanel = panel("Idle", true);
    manager->ingame = panel("InGame", true);
    manager->winPanel = panel("Win", false);
    manager->loosePanel = panel("Lose", false);
    manager->shopMessage = panel("Shop", false);
    return *manager;
  }

  // A "Win" gate with QoWin across the track at `x`; its objectToDestroy is returned in `vault`.
  engine::SceneObject& MakeFinish(float x, int winCondition, engine::SceneObject** vault = nullptr) {
    auto* gate = engine::SceneObject::Create("Finish");
    gate->SetTag("Win");
    gate->GetTransform().SetPosition({x, 0.f, 0.f});
    auto* box = gate->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({1.f, 3.f, 7.f});
    box->SetCenter({0.f, 1.5f, 0.f});
    auto* win = gate->AddComponent<QoWin>();
    win->winCondition = winCondition;
    auto* target = engine::SceneObject::Create("Vault");
    win->objectToDestroy = target;
    if (vault) *vault = target;
    return *gate;
  }

  // A solid "Barriere" wall at `x` costing `cost` explosives.
  engine::SceneObject& MakeWall(float x, int cost) {
    auto* wall = engine::SceneObject::Create("Wall");
    wall->SetTag("Barriere");
    wall->GetTransform().SetPosition({x, 0.f, 0.f});
    auto* box = wall->AddComponent<engine::BoxCollider>();
    box->SetSize({0.6f, 1.8f, 7.f});
    box->SetCenter({0.f, 0.9f, 0.f});
    wall->AddComponent<QoExplosiveItem>()->numberOfExplsoivesToBombard = cost;
    return *wall;
  }

  static void PlaceHero(CharactereController& hero, float x) {
    hero.GetTransform().SetPosition({x, 0.f, 0.f});
  }

  std::shared_ptr<std::vector<float>> blasts = std::make_shared<std::vector<float>>();

 private:
  PrototypeSetUp setUp_;
  std::unique_ptr<testing_support::EngineHarness> harness_;
};

}  // namespace prototype_testing
