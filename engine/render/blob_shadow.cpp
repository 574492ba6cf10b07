/*
 * Components add themselves to one shared list when enabled and leave when disabled.
 */
#include "engine/render/blob_shadow.h"

#include <algorithm>

namespace engine {

namespace {
// Built on first call, so it exists however early a caller asks.
std::vector<BlobShadow*>& List() {
  static std::vector<BlobShadow*> list;
  return list;
}
}  // namespace

const std::vector<BlobShadow*>& BlobShadow::All() {
  return List();
}

void BlobShadow::OnEnable() {
  if (std::find(List().begin(), List().end(), this) == List().end()) List().push_back(this);
}

void BlobShadow::OnDisable() {
  std::erase(List(), this);
}

}  // namespace engine
