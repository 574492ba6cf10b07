#pragma once
// The root of everything the engine owns: scene objects, components and assets.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // Unique for the whole process, never reused; 0 is never an id.
  std::uint64_t Id() const { return id_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // True once the engine has destroyed the object. The memory may live on (a task can hold it),
  // but the object takes no further part in the game.
  bool IsDestroyed() const { return destroyed_; }

 protected:
  friend class Engine;
  friend class ObjectLifecycle;
  explicit Object(std::string name = {});
  void MarkDestroyed() { destroyed_ = true; }

 private:
  std::uint64_t id_;
  std::string name_;
  bool destroyed_ = false;
};

}  // namespace engine
