#include "content/demo/demo_scene.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/transform.h"
#include "engine/task/task.h"
#include "engine/task/waits.h"

namespace content {

namespace demo {

// Turns its object about the vertical axis.
class DemoSpinner : public engine::Component {
 public:
  float degreesPerSecond = 90.f;

 protected:
  void OnUpdate() override { GetTransform().Rotate({0.f, degreesPerSecond * engine::Time::deltaTime(), 0.f}); }
};

// Writes a debug line every simulated second (visible with --verbose).
class DemoHeartbeat : public engine::Component {
 protected:
  void OnStart() override { Beat().Forget(); }

 private:
  engine::Task<void> Beat() {
    for (int beat = 1; !IsDestroyed(); ++beat) {
      co_await engine::WaitForSeconds(1.0);
      if (IsDestroyed()) co_return;
      engine::Log::Debugf("demo heartbeat {} at {:.2f} s", beat, engine::Time::time());
    }
  }
};

}  // namespace demo

void RegisterDemoScene(engine::Engine& engine) {
  engine.RegisterScene("Demo", 0, [](engine::Scene) {
    auto* spinner = engine::SceneObject::Create("Demo Spinner");
    spinner->AddComponent<demo::DemoSpinner>();
    auto* heart = engine::SceneObject::Create("Demo Heartbeat");
    heart->AddComponent<demo::DemoHeartbeat>();
  });
}

}  // namespace content
