#pragma once
// Designer assets by name. Every access goes through one replaceable ResourceAccess, so a
// diagnostic wrapper can be put in front of it without touching callers.
//
//   auto settings = Resources::Load<DataAsset>("VexaGameSettings");  // content/data/VexaGameSettings.json
//   auto hero = Resources::Load<Template>("PlayerWithCamera");        // a registered builder
//   auto icon = Resources::Load<Texture2D>("icons/gold");             // content/data/icons/gold.png
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/type_name.h"
#include "engine/resources/asset.h"
#include "engine/scene/template.h"

namespace engine {

// A type to look for: its name (for log lines) and a test.
struct AssetType {
  std::string name;
  std::function<bool(const Object*)> matches;
  template <class T>
  static AssetType Of() {
    return {TypeName<T>(), [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; }};
  }
};

// A load that finishes in a later frame; Result() is set (or stays null) when it is done.
struct ResourceRequest {
  AsyncOperation operation;
  std::shared_ptr<std::shared_ptr<Asset>> result = std::make_shared<std::shared_ptr<Asset>>();
  std::shared_ptr<engine::Asset> Result() const { return *result; }
};

class ResourceAccess {
 public:
  virtual ~ResourceAccess() = default;
  // Every live engine object of the type: components in the open scenes and loaded assets.
  virtual std::vector<Object*> FindObjectsOfTypeAll(const AssetType& type) = 0;
  virtual std::shared_ptr<Asset> FindShaderByName(const std::string& name) = 0;
  // Every asset of the type under the folder `path` ("" for all).
  virtual std::vector<std::shared_ptr<Asset>> LoadAll(const std::string& path, const AssetType& type) = 0;
  // The asset named `path` of the type, or null when there is none.
  virtual std::shared_ptr<Asset> Load(const std::string& path, const AssetType& type) = 0;
  // As Load, finished in the next frame's early phase.
  virtual ResourceRequest LoadAsync(const std::string& path, const AssetType& type) = 0;
  virtual void UnloadAsset(Asset* asset) = 0;
};

// Registered templates and shaders, and files under the content folder, cached after the first load.
class DefaultResourceAccess : public ResourceAccess {
 public:
  std::vector<Object*> FindObjectsOfTypeAll(const AssetType& type) override;
  std::shared_ptr<Asset> FindShaderByName(const std::string& name) override;
  std::vector<std::shared_ptr<Asset>> LoadAll(const std::string& path, const AssetType& type) override;
  std::shared_ptr<Asset> Load(const std::string& path, const AssetType& type) override;
  ResourceRequest LoadAsync(const std::string& path, const AssetType& type) override;
  void UnloadAsset(Asset* asset) override;

 private:
  std::shared_ptr<Asset> LoadFile(const std::string& path, const AssetType& type);
  std::map<std::string, std::shared_ptr<Asset>> cache_;  // by type name + "|" + path
};

class Resources {
 public:
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::dynamic_pointer_cast<T>(Access().Load(path, AssetType::Of<T>()));
  }
  template <class T>
  static ResourceRequest LoadAsync(const std::string& path) {
    return Access().LoadAsync(path, AssetType::Of<T>());
  }
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(const std::string& path) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& a : Access().LoadAll(path, AssetType::Of<T>()))
      if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(std::move(t));
    return out;
  }
  template <class T>
  static std::vector<T*> FindObjectsOfTypeAll() {
    std::vector<T*> out;
    for (Object* o : Access().FindObjectsOfTypeAll(AssetType::Of<T>()))
      if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
    return out;
  }
  static std::shared_ptr<Asset> FindShaderByName(const std::string& name) {
    return Access().FindShaderByName(name);
  }
  static void UnloadAsset(Asset* asset) { Access().UnloadAsset(asset); }

  // Puts `next` in front of resource access and returns the one it replaces (a wrapper keeps it
  // and forwards to it). Null restores the default.
  static std::unique_ptr<ResourceAccess> ReplaceAccess(std::unique_ptr<ResourceAccess> next);
  static ResourceAccess& Access();

  // Registration (process-wide, done once at start-up by content/).
  static void RegisterTemplate(std::string name, Template::Builder builder);
  static void RegisterShader(std::shared_ptr<Asset> shader);
  // A loader for files of one extension (".png"), making an asset of `type`.
  using FileLoader =
      std::function<std::shared_ptr<Asset>(const std::string& name, const std::filesystem::path& file)>;
  static void RegisterFileLoader(std::string extension, AssetType type, FileLoader loader);
  static std::shared_ptr<Template> FindTemplate(const std::string& name);
  static std::vector<std::string> TemplateNames();

  // The folder of designer data files (content/data in the source tree unless set).
  static const std::filesystem::path& ContentRoot();
  static void SetContentRoot(std::filesystem::path root);
};

}  // namespace engine
