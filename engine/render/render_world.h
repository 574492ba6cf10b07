#pragma once
// What the renderer draws this frame: the enabled cameras, renderers, lights and particle
// effects on active objects. Components add themselves when enabled and leave when disabled
// (which the engine also does before destroying them), so the lists never hold a dead object.
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Renderer;
class Light;
class ParticleSystem;

class RenderWorld {
 public:
  static const std::vector<Camera*>& Cameras();
  static const std::vector<Renderer*>& Renderers();
  static const std::vector<Light*>& Lights();
  static const std::vector<ParticleSystem*>& ParticleSystems();
  // Changes whenever a renderer is added or removed.
  static std::uint64_t RenderersVersion();

  static void Add(Camera* c);
  static void Remove(Camera* c);
  static void Add(Renderer* r);
  static void Remove(Renderer* r);
  static void Add(Light* l);
  static void Remove(Light* l);
  static void Add(ParticleSystem* p);
  static void Remove(ParticleSystem* p);
};

}  // namespace engine
