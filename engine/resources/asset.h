#pragma once
// Designer assets loaded by name: templates, textures, data files.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/object.h"

namespace engine {

class Asset : public Object {
 public:
  explicit Asset(std::string name) : Object(std::move(name)) {}
  // Frees the asset: it reads as destroyed from now on.
  void Unload() { MarkDestroyed(); }
};

// A JSON data file under content/data/ (settings, item tables, levels).
class DataAsset : public Asset {
 public:
  DataAsset(std::string name, nlohmann::json data, std::string path)
      : Asset(std::move(name)), data_(std::move(data)), path_(std::move(path)) {}
  const nlohmann::json& Data() const { return data_; }
  // The file it came from, for error lines.
  const std::string& Path() const { return path_; }

 private:
  nlohmann::json data_;
  std::string path_;
};

}  // namespace engine
