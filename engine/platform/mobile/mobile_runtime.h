#pragma once
// The mobile-services runtime that the advertising and notification services run on. Starting it
// is the platform's business; MobileServices makes sure it is started once.
#include <optional>
#include <string>

namespace engine {

class MobileRuntime {
 public:
  virtual ~MobileRuntime() = default;
  // Called once, by MobileServices::Initialize. May throw when the platform cannot start.
  virtual void Start() = 0;
};

// The desktop runtime has nothing to start; it notes the start on the trace.
class DesktopMobileRuntime : public MobileRuntime {
 public:
  void Start() override;
};

// For tests: counts starts and can fail on demand.
class RecordingMobileRuntime : public MobileRuntime {
 public:
  // Makes a fake runtime the current engine's and returns it (it lives as long as the engine or
  // until another runtime is installed).
  static RecordingMobileRuntime& Install();

  void Start() override;

  int starts = 0;
  std::optional<std::string> failWith;  // set: Start throws std::runtime_error with this text
};

}  // namespace engine
