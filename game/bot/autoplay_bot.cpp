#include "game/bot/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/trace.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/ko_balance.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/flow/ko_game_controller.h"
#include "game/flow/ko_timer.h"
#include "game/gameplay/ko_player_collisions_controller.h"
#include "game/gameplay/ko_player_controller.h"
#include "game/gameplay/ko_player_move.h"
#include "game/gameplay/ko_player_touch_move.h"

namespace bot {

namespace {

using State = GameControllerState;
using KO::Scripts::KoInventoryAndStatsManager;

double HostNow() {
  return engine::Engine::Current().GetTime().unscaledTime;
}

engine::SceneObject* ActiveObject(const std::string& name) {
  engine::SceneObject* object = engine::FindObjectByName(name);
  return object != nullptr && object->ActiveInHierarchy() ? object : nullptr;
}

// Track-relative view of the run: the mover runs along the centre line, the steered part sits
// beside it at its local x.
struct Frame {
  glm::vec3 origin{0.f};
  glm::vec3 forward{0.f, 0.f, 1.f};
  glm::vec3 right{1.f, 0.f, 0.f};
  float heroX = 0;
};

// The lateral interval an object's colliders cover, seen from the run.
std::optional<std::pair<float, float>> LateralSpan(engine::SceneObject& object, const Frame& f) {
  // The bounds start crossed, so lo > hi after the loop means that no collider was found.
  float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
  for (engine::Collider* c : object.GetComponentsInChildren<engine::Collider>()) {
    const engine::Bounds b = c->GetBounds();
    // Bit 0 of corner picks the x side and bit 1 the z side, so corner 2 is (-x, +z). The height
    // stays at the centre, as only the place across the track is wanted.
    for (int corner = 0; corner < 4; ++corner) {
      glm::vec3 p = b.center + glm::vec3((corner & 1) ? b.extents.x : -b.extents.x, 0.f,
                                         (corner & 2) ? b.extents.z : -b.extents.z);
      float x = glm::dot(p - f.origin, f.right);
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
  }
  if (lo > hi) return std::nullopt;
  return std::make_pair(lo, hi);
}

}  // namespace

AutoplayBot::AutoplayBot(int levelsToWin, int continuesPerLevel)
    : levelsToWin_(levelsToWin), continuesPerLevel_(continuesPerLevel) {
  report = [](const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
  };
}

void AutoplayBot::Pointer(int phase, glm::vec2 at) {
  engine::PointerEvent event;
  event.phase = static_cast<engine::PointerPhase>(phase);
  event.pointer.contact = event.phase != engine::PointerPhase::Released;
  event.pointer.inputId = kFinger;
  event.pointer.position = at;
  event.time = engine::Time::realtimeSinceStartup();
  engine::Input::InjectPointer(event);
}

void AutoplayBot::Release() {
  if (!fingerDown_) return;
  Pointer(static_cast<int>(engine::PointerPhase::Released), finger_);
  fingerDown_ = false;
}

// Spread over several frames: the first sighting starts the clock and a later call presses. Only
// one name is timed at once, so asking for another visible control starts the wait anew.
bool AutoplayBot::PressWhenReady(const std::string& name) {
  engine::SceneObject* object = ActiveObject(name);
  if (object == nullptr) {
    // A control that vanishes loses its wait, so it must be seen for the whole reaction time
    // without a gap.
    if (waitingFor_ == name) waitingFor_.clear();
    return false;
  }
  if (waitingFor_ != name) {
    waitingFor_ = name;
    waitingSince_ = HostNow();
    return false;
  }
  if (HostNow() - waitingSince_ < kReactionSeconds) return false;
  auto* rect = object->GetComponent<engine::RectTransform>();
  if (rect == nullptr) return false;
  // The press uses the same finger id as steering, so that contact has to end first.
  Release();
  finger_ = rect->ScreenRect().Center();
  Pointer(static_cast<int>(engine::PointerPhase::Pressed), finger_);
  // BeforeFrame lifts the finger in the next frame, so the game sees press and release in separate
  // frames.
  releasePending_ = true;
  waitingFor_.clear();
  return true;
}

std::string AutoplayBot::Line(const char* outcome, const std::string& extra) const {
  const auto* inventory =
      KoInventoryAndStatsManager::HasInstance() ? KoInventoryAndStatsManager::Instance() : nullptr;
  const KoGameController* game = KoGameController::Existing();
  const int strikes = inventory ? inventory->numberOfSkeletonsKilled - run_->killsAtStart : 0;
  return fmt::format("autoplay: {} {}{} gold={} strikes={} best-combo={} seconds={:.1f}", run_->scene,
                     outcome, extra, game ? game->LevelRewards().Gold : 0, strikes, run_->bestCombo,
                     run_->seconds);
}

void AutoplayBot::Observe(State state) {
  KoGameController* game = KoGameController::Existing();
  auto* inventory =
      KoInventoryAndStatsManager::HasInstance() ? KoInventoryAndStatsManager::Instance() : nullptr;
  const bool changed = !lastState_ || *lastState_ != state;
  if (changed && state == State::PlayLevel && !run_) {
    LevelRun fresh;
    fresh.scene = game->Levels.OpenedSceneName();
    fresh.killsAtStart = inventory ? inventory->numberOfSkeletonsKilled : 0;
    run_ = fresh;
  }
  if (run_ && state == State::PlayLevel) {
    run_->seconds += engine::Time::deltaTime();
    if (inventory) run_->bestCombo = std::max(run_->bestCombo, inventory->skeletonsKilledComboSequence);
  }
  if (changed && run_ && state == State::PlayLevelLose) {
    const bool timer = KOTimer::HasInstance() && KOTimer::Instance()->timer <= 0.f;
    report(Line("lost", timer ? " cause=timer" : " cause=barrier"));
    ++levelsLost_;
    lostAt_ = HostNow();
    crashed_ = !timer && crashesThisLevel_ < continuesPerLevel_;
    continuePressed_ = false;
    if (crashed_) ++crashesThisLevel_;
  }
  if (changed && run_ && state == State::PlayLevelWinStarting) {
    report(Line("won", ""));
    run_.reset();
    ++levelsWon_;
    if (levelsToWin_ > 0 && levelsWon_ >= levelsToWin_) engine::Engine::Current().RequestQuit();
  }
  if (changed && (state == State::LoadingLevel || state == State::LobbyLoading)) {
    run_.reset();
    crashesThisLevel_ = 0;
  }
  if (changed && state == State::Lobby) shopped_ = opened_ = false;
  lastState_ = state;
}

void AutoplayBot::Steer() {
  KoGameController* game = KoGameController::Existing();
  KoPlayerController* hero = game ? game->InGamePlayerController() : nullptr;
  if (hero == nullptr || !hero->playerMove || !hero->playerTouch) return;
  Frame f;
  const engine::Transform& mover = hero->playerMove->GetTransform();
  f.origin = mover.Position();
  f.forward = mover.Forward();
  f.right = mover.Right();
  f.heroX = glm::dot(hero->playerTouch->GetTransform().Position() - f.origin, f.right);

  // Score lanes across the track: barriers ahead forbid theirs, enemies and boosts ahead draw the
  // hero in. A barrier counts only once it is about to matter (the time a lane change takes at
  // the present speed, with room to spare), so the hero strikes a whole row before it moves over
  // for the wall behind it and keeps its combo; a shielded hero breaks walls and ignores them.
  constexpr float kHalfHero = 0.5f, kMargin = 0.35f, kLookAhead = 38.f;
  const float speed = std::max(hero->playerMove->speed, 1.f);  // units a second
  const float reach = 4.f + speed * 0.55f;                     // units: 15 at the base speed, 59 boosted
  const bool shielded = hero->collisionsController && hero->collisionsController->shieldActive;
  // A loss on purpose is still due in this level: the nearest barrier ahead draws the hero in.
  const bool crashing = crashesThisLevel_ < continuesPerLevel_;
  float best = f.heroX, bestCost = std::numeric_limits<float>::max();
  auto& barriers = barrierSpans_;
  barriers.clear();
  for (const auto& ref : shielded ? decltype(barriers_){} : barriers_) {
    engine::SceneObject* b = ref.Get();
    if (b == nullptr || b->IsDestroyed() || !b->ActiveInHierarchy() || !b->CompareTag("Barriere")) continue;
    float ahead = glm::dot(b->GetTransform().Position() - f.origin, f.forward);
    if (ahead < -1.f || ahead > reach) continue;
    if (auto span = LateralSpan(*b, f)) barriers.push_back({ahead, *span});
  }
  float nearestBarrier = std::numeric_limits<float>::max();
  for (const auto& [ahead, span] : barriers) nearestBarrier = std::min(nearestBarrier, ahead);
  auto& targets = targetPlaces_;
  targets.clear();
  for (const auto& ref : targets_) {
    engine::SceneObject* e = ref.Get();
    if (e == nullptr || e->IsDestroyed() || !e->ActiveInHierarchy()) continue;
    glm::vec3 rel = e->GetTransform().Position() - f.origin;
    float ahead = glm::dot(rel, f.forward);
    // A boost counts until the hero is on it; an enemy this close is struck already.
    if (ahead < (e->CompareTag("SpeedUp") ? -0.3f : 1.5f) || ahead > kLookAhead) continue;
    targets.push_back({std::max(ahead, 0.f), glm::dot(rel, f.right)});
  }
  for (float lane = -3.2f; lane <= 3.2f + 1e-3f; lane += 0.1f) {
    float cost = 0.08f * std::abs(lane - f.heroX);
    for (const auto& [ahead, span] : barriers) {
      if (crashing) {
        // Square on the nearest wall: its middle, well inside its edges.
        if (ahead <= nearestBarrier + 0.5f && lane - kHalfHero > span.first && lane + kHalfHero < span.second)
          cost -= 20000.f;
        continue;
      }
      if (lane + kHalfHero + kMargin > span.first && lane - kHalfHero - kMargin < span.second)
        cost += 1000.f / (std::max(ahead, 0.f) + 1.f);
    }
    // What stands before the nearest barrier is struck first: the hero moves over for the wall
    // once the row in front of it is down (the levels leave room for that).
    for (const auto& [ahead, x] : targets)
      if (std::abs(lane - x) < 0.6f) cost -= (ahead < nearestBarrier - 2.f ? 5000.f : 12.f) / (ahead + 4.f);
    if (cost < bestCost) {
      bestCost = cost;
      best = lane;
    }
  }

  // One finger on the screen, moved sideways in proportion to the error.
  const glm::vec2 screen = glm::vec2(engine::Input::ScreenSize());
  if (!fingerDown_) {
    finger_ = {screen.x * 0.5f, screen.y * 0.45f};
    Pointer(static_cast<int>(engine::PointerPhase::Pressed), finger_);
    fingerDown_ = true;
    return;
  }
  const float pixelsPerUnit = engine::Input::Dpi() / 5.f;  // about a fifth of an inch per unit
  float step = std::clamp((best - f.heroX) * pixelsPerUnit * 0.35f, -18.f, 18.f);
  if (std::abs(step) < 0.5f) return;
  finger_.x += step;
  Pointer(static_cast<int>(engine::PointerPhase::Dragged), finger_);
  // Lift and put the finger down again before it leaves the screen.
  if (finger_.x < screen.x * 0.15f || finger_.x > screen.x * 0.85f) Release();
}

void AutoplayBot::Lobby() {
  constexpr int kChestPrice = 150;  // the normal chest of content/data/shop.json
  const auto* inventory =
      KoInventoryAndStatsManager::HasInstance() ? KoInventoryAndStatsManager::Instance() : nullptr;
  const bool wantsChest = !shopped_ && inventory != nullptr && inventory->PlayerGold.Value() >= kChestPrice;
  // Whatever the shopping left open is dealt with first.
  if (PressWhenReady("ChestRewardCloseButton")) return;
  if (shopped_ && !opened_ && PressWhenReady("NewChestOpenButton")) {
    opened_ = true;
    return;
  }
  if (ActiveObject("NewChestOpenButton") || ActiveObject("ChestRewardCloseButton")) return;
  if (ActiveObject("ShopCloseButton")) {
    if (wantsChest) {
      if (PressWhenReady("ShopNormalChestButton")) shopped_ = true;
    } else {
      PressWhenReady("ShopCloseButton");
    }
    return;
  }
  if (wantsChest) {
    PressWhenReady("LobbyShopButton");
    return;
  }
  PressWhenReady("LobbyPlayButton");
}

// The references are kept while the level plays, so Steer has to test each one for destruction and
// activity before using it.
void AutoplayBot::FindLevelObjects() {
  barriers_.clear();
  targets_.clear();
  for (engine::SceneObject* b : engine::FindObjectsWithTag("Barriere")) barriers_.emplace_back(b);
  for (const char* tag : {"Enemy", "SpeedUp"})
    for (engine::SceneObject* e : engine::FindObjectsWithTag(tag)) targets_.emplace_back(e);
}

void AutoplayBot::Lost() {
  const auto* inventory =
      KoInventoryAndStatsManager::HasInstance() ? KoInventoryAndStatsManager::Instance() : nullptr;
  // The continue's price (content/data/balance.json).
  const bool hasGems =
      inventory && inventory->PlayerGems.Value() >= KO::Scripts::KoBalance::InUse().continueGems;
  if (crashed_) {
    // The second loss on purpose of a level (and every other one after it) is paid with gems.
    if (continuePressed_) {
      // Pressed once: the advertisement's answer or the respawn is on its way.
    } else if (crashesThisLevel_ % 2 == 0 && hasGems) {
      continuePressed_ = PressWhenReady("LoseGemsContinueButton");
    } else {
      continuePressed_ = PressWhenReady("LoseAdContinueButton");
    }
    // A restart when no advertisement comes.
    if (HostNow() - lostAt_ > 25.0) PressWhenReady("LoseRestartButton");
    return;
  }
  if (hasGems && PressWhenReady("LoseGemsContinueButton")) return;
  // An advertisement once the gems offer would have come; a restart when no advertisement comes.
  if (HostNow() - lostAt_ > 4.5 && PressWhenReady("LoseAdContinueButton")) return;
  if (HostNow() - lostAt_ > 25.0) PressWhenReady("LoseRestartButton");
}

void AutoplayBot::BeforeFrame() {
  if (releasePending_) {
    Pointer(static_cast<int>(engine::PointerPhase::Released), finger_);
    releasePending_ = false;
    return;
  }
  KoGameController* game = KoGameController::Existing();
  if (game == nullptr) return;
  const State state = game->CurrentState();
  const bool playStarts = state == State::PlayLevel && lastState_ != State::PlayLevel;
  Observe(state);
  if (playStarts) FindLevelObjects();
  if (state != State::PlayLevel) Release();
  // Whatever shows, in the order a player would deal with it.
  if (PressWhenReady("AdCloseButton")) return;
  switch (state) {
    case State::Lobby:
      Lobby();
      break;
    case State::PlayLevelWaitUserStart:
    case State::PlayLevelWaitUserStartAfterRespawn:
      PressWhenReady("StartTapArea");
      break;
    case State::PlayerLevelOnBoard:
      PressWhenReady("OnboardingContinueButton");
      break;
    case State::PlayLevel:
      Steer();
      break;
    case State::PlayLevelLose:
      Lost();
      break;
    case State::PlayLevelWin:
      PressWhenReady("WinNextButton");
      break;
    default:
      break;
  }
}

}  // namespace bot
