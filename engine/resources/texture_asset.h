#pragma once
// A texture loaded by name from a PNG file under the content folder:
//   auto icon = Resources::Load<TextureAsset>("icons/gold");  // content/data/icons/gold.png
#include <memory>

#include "engine/render/texture2d.h"
#include "engine/resources/asset.h"

namespace engine {

class TextureAsset : public Asset {
 public:
  TextureAsset(std::string name, std::shared_ptr<Texture2D> texture)
      : Asset(std::move(name)), texture_(std::move(texture)) {}
  const std::shared_ptr<Texture2D>& Texture() const { return texture_; }

 private:
  std::shared_ptr<Texture2D> texture_;
};

}  // namespace engine
