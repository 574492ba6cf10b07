#pragma once
// Loads a resource in the background and hands a copy of it to a callback, as a routine on the
// `VexaCoroutines` host.
//
//   VexaAsyncLoader<engine::SceneObject>::LoadResourceAsync("Popups/Reward", [](engine::SceneObject* popup) {
//     if (popup) popup->GetTransform().SetParent(canvas, false);
//   });
//   VexaAsyncLoader<engine::Texture2D>::LoadTexture("icons/gold", [](std::shared_ptr<engine::Texture2D> icon)
//   { ... });
//
// A path with nothing behind it writes the warning "Resource not found at path: <path>" and calls
// the callback with null. A copy that is not a T is a programming error: the routine fails with a
// type-mismatch error (written to the error channel) and the callback is not called.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "core/deferred/vexa_coroutine.h"
#include "engine/core/log.h"
#include "engine/core/type_name.h"
#include "engine/engine.h"
#include "engine/render/texture2d.h"
#include "engine/resources/resources.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

namespace vexa_detail {

inline void WarnResourceNotFound(const std::string& path) {
  engine::Log::Warning("Resource not found at path: " + path);
}

// A new texture with the same pixels, format and sampling; the loaded (cached) one stays untouched.
inline std::shared_ptr<engine::Texture2D> CopyTexture(const engine::Texture2D& original) {
  auto copy = engine::Texture2D::CreateForOverwrite(original.Width(), original.Height(), original.Format(),
                                                    original.MipChain());
  auto from = original.RawData();
  auto to = copy->RawData();
  std::copy(from.begin(), from.end(), to.begin());
  copy->SetFilterMode(original.GetFilterMode());
  copy->SetName(original.Name());
  copy->Apply();
  return copy;
}

}  // namespace vexa_detail

template <class T>
class VexaAsyncLoader {
 public:
  VexaAsyncLoader() = delete;

  // Loads the template stored under `path` and calls `callback` with a new copy of it at the top of
  // the active scene: the copy's root object when T is engine::SceneObject, else the copy root's
  // component T.
  static engine::RoutineHandle LoadResourceAsync(std::string path, std::function<void(T*)> callback) {
    static_assert(std::is_same_v<T, engine::SceneObject> || std::is_base_of_v<engine::Component, T>,
                  "a template's copy is a scene object or one of its components");
    return VexaCoroutine::Start(LoadTemplate(std::move(path), std::move(callback)));
  }

  // Loads the texture stored under `path` and calls `callback` with a copy of it.
  static engine::RoutineHandle LoadTexture(std::string path,
                                           std::function<void(std::shared_ptr<T>)> callback) {
    static_assert(std::is_base_of_v<engine::Object, T>, "a texture's copy is an engine object");
    return VexaCoroutine::Start(LoadTextureCopy(std::move(path), std::move(callback)));
  }

 private:
  static engine::Routine LoadTemplate(std::string path, std::function<void(T*)> callback) {
    engine::ResourceRequest request = engine::Resources::LoadAsync<engine::Template>(path);
    co_await request.operation;
    auto original = std::dynamic_pointer_cast<engine::Template>(request.Result());
    if (!original) {
      vexa_detail::WarnResourceNotFound(path);
      if (callback) callback(nullptr);
      co_return;
    }
    engine::SceneObject* copy = engine::Instantiate(*original);
    T* typed = nullptr;
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
      typed = copy;
    } else {
      typed = copy->GetComponent<T>();
      if (typed == nullptr) {
        engine::Destroy(copy);  // nobody would ever own it
        throw std::runtime_error("type mismatch: the copy of '" + path + "' has no " + engine::TypeName<T>());
      }
    }
    if (callback) callback(typed);
  }

  static engine::Routine LoadTextureCopy(std::string path, std::function<void(std::shared_ptr<T>)> callback) {
    engine::ResourceRequest request = engine::Resources::LoadAsync<engine::Texture2D>(path);
    co_await request.operation;
    auto original = std::dynamic_pointer_cast<engine::Texture2D>(request.Result());
    if (!original) {
      vexa_detail::WarnResourceNotFound(path);
      if (callback) callback(nullptr);
      co_return;
    }
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(vexa_detail::CopyTexture(*original));
    if (!typed)
      throw std::runtime_error("type mismatch: the copy of texture '" + path + "' is not a " +
                               engine::TypeName<T>());
    if (callback) callback(std::move(typed));
  }
};
