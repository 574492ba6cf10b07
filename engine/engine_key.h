#pragma once
// The key to the engine's internal hooks. Scene objects, components and transforms tell the engine
// about what happens to them (a component attached, an object activated, a parent changed) through
// methods that take one; only they and the engine can make one, so no other code reaches those
// hooks, though they are public.
namespace engine {

class EngineKey {
  EngineKey() = default;
  friend class Engine;
  friend class ObjectLifecycle;
  friend class SceneObject;
  friend class Component;
  friend class Transform;
};

}  // namespace engine
