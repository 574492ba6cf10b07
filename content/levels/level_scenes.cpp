#include "content/levels/level_scenes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

#include <fmt/format.h>

#include "content/levels/level_builder.h"
#include "content/levels/level_file.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/resources/resources.h"

namespace content {

namespace {

std::vector<std::string>& Registered() {
  static std::vector<std::string> names;
  return names;
}

void Reject(const std::filesystem::path& file, const std::string& fieldAndReason) {
  engine::Log::Errorf("level file '{}': {}; the level is left out", file.string(), fieldAndReason);
}

// The level number of a file name such as "03.json", or -1.
int LevelNumber(const std::string& stem) {
  if (stem.empty() || stem.size() > 3) return -1;
  if (!std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) return -1;
  int n = std::stoi(stem);
  return n >= 1 ? n : -1;
}

}  // namespace

void RegisterLevelScenes(engine::Engine& engine) {
  Registered().clear();
  const std::filesystem::path folder = engine::Resources::ContentRoot() / "levels";
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) {
    engine::Log::Errorf("level folder '{}' cannot be read: {}; no levels", folder.string(), ec.message());
    return;
  }
  std::sort(files.begin(), files.end());

  std::map<int, std::string> byNumber;  // level number -> scene name
  for (const auto& file : files) {
    const std::string stem = file.stem().string();
    const int number = LevelNumber(stem);
    if (number < 0) {
      Reject(file, "(file name): must be the level's number, like 03.json");
      continue;
    }
    const std::string scene = fmt::format("Level{:02}", number);
    if (byNumber.contains(number)) {
      Reject(file, fmt::format("(file name): a second file for level {}", number));
      continue;
    }
    auto asset = engine::Resources::Load<engine::DataAsset>("levels/" + stem);
    if (!asset) {
      Reject(file, "(file): not valid JSON");
      continue;
    }
    std::string error;
    std::optional<LevelFile> level = ParseLevelFile(asset->Data(), &error);
    if (!level) {
      Reject(file, error);
      continue;
    }
    byNumber[number] = scene;
    engine.RegisterScene(scene, -1, [built = std::move(*level)](engine::Scene) { BuildLevel(built); });
  }
  for (const auto& [number, scene] : byNumber) Registered().push_back(scene);
}

std::vector<std::string> LevelSceneNames() { return Registered(); }

}  // namespace content
