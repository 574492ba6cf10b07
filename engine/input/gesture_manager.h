#pragma once
// The shared gesture manager: feeds every pointer event of the frame's input phase to the
// recognisers added to it, in the order they were added. It belongs to the running engine and
// goes with it; HasInstance tells whether it is still there (a component switching off during
// shutdown asks before removing its gesture).
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/engine.h"
#include "engine/input/pan_gesture.h"

namespace engine {

class GestureManager : public EngineSystem {
 public:
  GestureManager();
  ~GestureManager() override;

  // The running engine's manager (one of the engine's own systems, made with it).
  static GestureManager* Instance();
  static bool HasInstance();

  void Add(std::shared_ptr<PanGesture> gesture);
  void Remove(const std::shared_ptr<PanGesture>& gesture);
  int Count() const { return static_cast<int>(gestures_.size()); }

  void Shutdown() override;

 private:
  void Handle(const PointerEvent& event);
  std::vector<std::shared_ptr<PanGesture>> gestures_;
  std::vector<std::shared_ptr<PanGesture>> walking_;  // a handler may add or remove gestures
  SubscriptionId subscription_ = 0;
  bool shutDown_ = false;
};

}  // namespace engine
