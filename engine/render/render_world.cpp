#include "engine/render/render_world.h"

#include <algorithm>

namespace engine {

namespace {
struct Lists {
  std::vector<Camera*> cameras;
  std::vector<Renderer*> renderers;
  std::vector<Light*> lights;
  std::vector<ParticleSystem*> particles;
  std::uint64_t renderersVersion = 0;
};
Lists& L() {
  static Lists lists;
  return lists;
}
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

const std::vector<Camera*>& RenderWorld::Cameras() { return L().cameras; }
const std::vector<Renderer*>& RenderWorld::Renderers() { return L().renderers; }
const std::vector<Light*>& RenderWorld::Lights() { return L().lights; }
const std::vector<ParticleSystem*>& RenderWorld::ParticleSystems() { return L().particles; }

void RenderWorld::Add(Camera* c) { AddOnce(L().cameras, c); }
void RenderWorld::Remove(Camera* c) { std::erase(L().cameras, c); }
void RenderWorld::Add(Renderer* r) {
  AddOnce(L().renderers, r);
  ++L().renderersVersion;
}
void RenderWorld::Remove(Renderer* r) {
  std::erase(L().renderers, r);
  ++L().renderersVersion;
}
std::uint64_t RenderWorld::RenderersVersion() { return L().renderersVersion; }
void RenderWorld::Add(Light* l) { AddOnce(L().lights, l); }
void RenderWorld::Remove(Light* l) { std::erase(L().lights, l); }
void RenderWorld::Add(ParticleSystem* p) { AddOnce(L().particles, p); }
void RenderWorld::Remove(ParticleSystem* p) { std::erase(L().particles, p); }

}  // namespace engine
