/*
 * Passes the pointer events raised by Input to the added gestures. The subscription captures this,
 * so the destructor has to undo it. After Shutdown the gestures are gone and HasInstance answers
 * false, even while the object still exists.
 */
#include "engine/input/gesture_manager.h"

#include <algorithm>

#include "engine/input/input.h"

namespace engine {

GestureManager::GestureManager() {
  subscription_ = Input::PointerEvents().Subscribe([this](const PointerEvent& e) { Handle(e); });
}

GestureManager::~GestureManager() {
  Input::PointerEvents().Unsubscribe(subscription_);
}

GestureManager* GestureManager::Instance() {
  return &Engine::Current().Gestures();
}

bool GestureManager::HasInstance() {
  if (!Engine::HasCurrent()) return false;
  auto* m = Engine::Current().GetSystem<GestureManager>();
  return m != nullptr && !m->shutDown_;
}

void GestureManager::Add(std::shared_ptr<PanGesture> gesture) {
  if (gesture && std::find(gestures_.begin(), gestures_.end(), gesture) == gestures_.end())
    gestures_.push_back(std::move(gesture));
}

void GestureManager::Remove(const std::shared_ptr<PanGesture>& gesture) {
  std::erase(gestures_, gesture);
  if (gesture) gesture->Reset();
}

void GestureManager::Shutdown() {
  shutDown_ = true;
  gestures_.clear();
}

// Walks a copy because a handler may change gestures_. A gesture removed during the event is
// skipped, one added waits for the next event, and the copy keeps a removed one alive until the
// walk ends.
void GestureManager::Handle(const PointerEvent& event) {
  walking_.assign(gestures_.begin(), gestures_.end());
  for (const auto& g : walking_)
    if (std::find(gestures_.begin(), gestures_.end(), g) != gestures_.end()) g->HandlePointer(event);
  walking_.clear();
}

}  // namespace engine
