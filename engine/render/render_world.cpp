#include "engine/render/render_world.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/renderer.h"

namespace engine {

namespace {
struct Lists {
  std::vector<Camera*> cameras;
  std::vector<Renderer*> renderers;
  std::vector<Light*> lights;
  std::vector<ParticleSystem*> particles;
  std::uint64_t renderersVersion = 0;
  bool renderersHaveGaps = false;  // removed renderers leave a null until the next read
};
// Built on the first call, so the lists exist however early a component registers.
Lists& L() {
  static Lists lists;
  return lists;
}
// A repeated Add changes nothing, so one Remove is always enough.
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

const std::vector<Camera*>& RenderWorld::Cameras() {
  return L().cameras;
}
const std::vector<Renderer*>& RenderWorld::Renderers() {
  Lists& l = L();
  if (l.renderersHaveGaps) {
    // Closing the gaps keeps the order; each renderer learns its new place.
    std::size_t out = 0;
    for (Renderer* r : l.renderers) {
      if (r == nullptr) continue;
      r->worldIndex_ = out;
      l.renderers[out++] = r;
    }
    l.renderers.resize(out);
    l.renderersHaveGaps = false;
  }
  return l.renderers;
}
const std::vector<Light*>& RenderWorld::Lights() {
  return L().lights;
}
const std::vector<ParticleSystem*>& RenderWorld::ParticleSystems() {
  return L().particles;
}

void RenderWorld::Add(Camera* c) {
  AddOnce(L().cameras, c);
}
void RenderWorld::Remove(Camera* c) {
  std::erase(L().cameras, c);
}
// A renderer knows its place in the list, so that adding and removing one (a burst of debris
// appears and goes) does not search the list.
void RenderWorld::Add(Renderer* r) {
  Lists& l = L();
  if (r->worldIndex_ < l.renderers.size() && l.renderers[r->worldIndex_] == r) return;
  r->worldIndex_ = l.renderers.size();
  l.renderers.push_back(r);
  ++l.renderersVersion;
}
void RenderWorld::Remove(Renderer* r) {
  Lists& l = L();
  if (r->worldIndex_ < l.renderers.size() && l.renderers[r->worldIndex_] == r) {
    l.renderers[r->worldIndex_] = nullptr;
    l.renderersHaveGaps = true;
  }
  r->worldIndex_ = SIZE_MAX;
  ++l.renderersVersion;
}
std::uint64_t RenderWorld::RenderersVersion() {
  return L().renderersVersion;
}
void RenderWorld::Add(Light* l) {
  AddOnce(L().lights, l);
}
void RenderWorld::Remove(Light* l) {
  std::erase(L().lights, l);
}
void RenderWorld::Add(ParticleSystem* p) {
  AddOnce(L().particles, p);
}
void RenderWorld::Remove(ParticleSystem* p) {
  std::erase(L().particles, p);
}

}  // namespace engine
