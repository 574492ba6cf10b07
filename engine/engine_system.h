#pragma once
// A subsystem plugged into the frame (physics, rendering, input devices, audio). Each call has a
// fixed place among the frame's steps, named as Engine::FrameSteps names them. The engine calls
// its own systems by name in their steps; the hooks of the systems a host adds run after them, in
// the order added. Shutdown goes to the engine's own first, then to the host's.
namespace engine {

class EngineSystem {
 public:
  virtual ~EngineSystem();
  virtual void PollInput() {}                 // "devices": read a device into the input queue
  virtual void PhysicsStep(double /*dt*/) {}  // "fixed", once per fixed step, with notifications
  virtual void Render() {}                    // "render"
  virtual void EndFrame() {}                  // "end-of-frame", after waits for the end of the frame
  virtual void Shutdown() {}                  // before the engine destroys everything
};

}  // namespace engine
