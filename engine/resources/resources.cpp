/*
 * Turns an asset name and a wanted type into a shared asset. A load tries the cache, then the
 * registered templates, then files under the content root, and caches what came from a file.
 * Templates, shaders, loaders and the root sit in one process-wide registry, while the cache
 * belongs to a single access object. Folder loads and asynchronous loads end in an ordinary Load
 * call, so they follow the same search.
 */
#include "engine/resources/resources.h"
#include "engine/platform/application/whole_file.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/texture2d.h"
#include "engine/task/task.h"
#include "engine/task/waits.h"

namespace engine {

namespace {
struct Registry {
  std::map<std::string, std::shared_ptr<Template>> templates;
  std::map<std::string, std::shared_ptr<Asset>> shaders;
  struct Loader {
    std::string extension;
    AssetType type;
    Resources::FileLoader load;
  };
  std::vector<Loader> loaders;
  std::filesystem::path contentRoot = VORRIN_CONTENT_DIR;
};
// Built on the first call, so code that registers during static initialisation finds it ready.
Registry& Reg() {
  static Registry registry;
  return registry;
}

// A name must stay inside the content folder: no absolute paths, no climbing out with "..".
bool SafeName(const std::string& name) {
  std::filesystem::path p(name);
  // Joining an absolute path with operator/ would discard the root on its left.
  if (p.is_absolute()) return false;
  // Parts are compared whole: "a..b" passes, while "icons/../gold" is refused although it would
  // end up inside.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

// A missing file gives null without a log line; one that cannot be read or parsed gives null and
// an error.
std::shared_ptr<Asset> LoadJson(const std::string& name, const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nullptr;
  WholeFile text = ReadWholeFile(file);
  if (!text.bytes) {
    Log::Errorf("data file '{}' {}", file.string(), text.error);
    return nullptr;
  }
  // The false turns exceptions off, so bad JSON comes back as a discarded value.
  nlohmann::json data = nlohmann::json::parse(*text.bytes, nullptr, false);
  if (data.is_discarded()) {
    Log::Errorf("data file '{}' is not valid JSON", file.string());
    return nullptr;
  }
  return std::make_shared<DataAsset>(name, std::move(data), file.string());
}

std::shared_ptr<Asset> LoadPng(const std::string& name, const std::filesystem::path& file) {
  std::string error;
  auto texture = Texture2D::LoadPng(file.string(), &error);
  if (!texture) {
    // The error text already starts with the file path.
    Log::Errorf("texture {}", error);
    return nullptr;
  }
  texture->SetName(name);
  return texture;
}

// Parameters are taken by value because the coroutine outlives the call that started it. The
// copied request still shares its result pointer with the caller's. Access is looked up after the
// wait, so a replacement installed meanwhile gets the load.
Task<void> FinishLoadNextFrame(std::string path, AssetType type, ResourceRequest request) {
  co_await NextFrame(Phase::Early);
  *request.result = Resources::Access().Load(path, type);
  // Completing comes last, so whoever sees the operation done finds the result already set.
  request.operation.Complete();
}
}  // namespace

// ---------------------------------------------------------------- default access

std::shared_ptr<Asset> DefaultResourceAccess::Load(const std::string& path, const AssetType& type) {
  std::string key = type.name + "|" + path;
  if (auto it = cache_.find(key); it != cache_.end()) {
    if (!it->second->IsDestroyed()) return it->second;
    cache_.erase(it);
  }
  // A template of a matching type wins over a file of the same name. It is not cached, since the
  // registry already keeps it.
  if (auto t = Resources::FindTemplate(path); t && type.matches(t.get())) return t;
  auto asset = LoadFile(path, type);
  // Failures are not remembered, so the next call looks at the disk again.
  if (asset) cache_[key] = asset;
  return asset;
}

std::shared_ptr<Asset> DefaultResourceAccess::LoadFile(const std::string& path, const AssetType& type) {
  if (!SafeName(path)) {
    Log::Errorf("resource name '{}' leaves the content folder and is refused", path);
    return nullptr;
  }
  const auto& root = Resources::ContentRoot();
  // The type test needs an object, so small probes stand for what the JSON and PNG branches would
  // make. A request for plain Asset matches both and takes the JSON file first.
  DataAsset probe("", nullptr, "");
  if (type.matches(&probe)) {
    auto file = root / (path + ".json");
    // A file that exists but fails to load ends the search with null; later candidates are not
    // tried.
    if (std::filesystem::exists(file)) return LoadJson(path, file);
  }
  Texture2D textureProbe(1, 1);
  if (type.matches(&textureProbe)) {
    auto file = root / (path + ".png");
    if (std::filesystem::exists(file)) return LoadPng(path, file);
  }
  // Loaders run in order of registration; a missing file or an asset of the wrong type passes the
  // turn to the next.
  for (const auto& loader : Reg().loaders) {
    auto file = root / (path + loader.extension);
    if (!std::filesystem::exists(file)) continue;
    auto asset = loader.load(path, file);
    if (asset && type.matches(asset.get())) return asset;
  }
  return nullptr;
}

ResourceRequest DefaultResourceAccess::LoadAsync(const std::string& path, const AssetType& type) {
  ResourceRequest request;
  FinishLoadNextFrame(path, type, request).Forget();
  return request;
}

std::vector<std::shared_ptr<Asset>> DefaultResourceAccess::LoadAll(const std::string& path,
                                                                   const AssetType& type) {
  std::vector<std::shared_ptr<Asset>> out;
  // The slash keeps similar folder names apart: "ui" becomes "ui/", which takes "ui/menu" but not
  // "uikit/menu". An empty prefix matches every name.
  std::string prefix = path.empty() ? "" : path + "/";
  for (const auto& name : Resources::TemplateNames()) {
    if (name.rfind(prefix, 0) != 0) continue;
    if (auto asset = Load(name, type)) out.push_back(asset);
  }
  if (!SafeName(path)) return out;
  auto folder = Resources::ContentRoot() / path;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return out;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // Directory iteration has no fixed order; sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    auto relative = std::filesystem::relative(file, Resources::ContentRoot(), ec);
    // Turns the file back into a resource name with forward slashes: icons/gold.png becomes
    // "icons/gold".
    std::string name = (relative.parent_path() / relative.stem()).generic_string();
    if (auto asset = Load(name, type)) out.push_back(asset);
  }
  return out;
}

// Registered templates and shaders are not searched. The pointers are borrowed and do not keep
// their objects alive.
std::vector<Object*> DefaultResourceAccess::FindObjectsOfTypeAll(const AssetType& type) {
  std::vector<Object*> out;
  if (Engine::HasCurrent()) {
    Engine::Current().ForEachObject(
        [&](SceneObject& o) {
          if (type.matches(&o)) out.push_back(&o);
          for (const auto& c : o.Components())
            if (!c->IsDestroyed() && type.matches(c.get())) out.push_back(c.get());
          return true;
        },
        true);
  }
  // A destroyed asset stays in the cache until a Load for its key drops it, hence the check.
  for (const auto& [key, asset] : cache_)
    if (!asset->IsDestroyed() && type.matches(asset.get())) out.push_back(asset.get());
  return out;
}

std::shared_ptr<Asset> DefaultResourceAccess::FindShaderByName(const std::string& name) {
  auto& shaders = Reg().shaders;
  auto it = shaders.find(name);
  return it == shaders.end() ? nullptr : it->second;
}

void DefaultResourceAccess::UnloadAsset(Asset* asset) {
  if (asset == nullptr) return;
  std::erase_if(cache_, [&](const auto& entry) { return entry.second.get() == asset; });
  asset->Unload();
}

// ---------------------------------------------------------------- facade

ResourceAccess& Resources::Access() {
  return Engine::Current().GetResources();
}

std::unique_ptr<ResourceAccess> Resources::ReplaceAccess(std::unique_ptr<ResourceAccess> next) {
  return Engine::Current().ReplaceResources(std::move(next));
}

void Resources::RegisterTemplate(std::string name, Template::Builder builder) {
  // The name is copied here because the next line moves it into the map. Registering a name again
  // replaces the entry.
  auto t = std::make_shared<Template>(name, std::move(builder));
  Reg().templates[std::move(name)] = std::move(t);
}

void Resources::RegisterShader(std::shared_ptr<Asset> shader) {
  Reg().shaders[shader->Name()] = std::move(shader);
}

void Resources::RegisterFileLoader(std::string extension, AssetType type, FileLoader loader) {
  Reg().loaders.push_back({std::move(extension), std::move(type), std::move(loader)});
}

std::shared_ptr<Template> Resources::FindTemplate(const std::string& name) {
  auto& templates = Reg().templates;
  auto it = templates.find(name);
  return it == templates.end() ? nullptr : it->second;
}

std::vector<std::string> Resources::TemplateNames() {
  std::vector<std::string> names;
  for (const auto& [name, t] : Reg().templates) names.push_back(name);
  return names;
}

const std::filesystem::path& Resources::ContentRoot() {
  return Reg().contentRoot;
}
void Resources::SetContentRoot(std::filesystem::path root) {
  // Affects later file reads; assets already cached stay as they are.
  Reg().contentRoot = std::move(root);
}

}  // namespace engine
