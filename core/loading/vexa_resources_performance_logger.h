#pragma once
// A diagnostic resource access: put in front of the engine's, it times each resource operation and
// writes one line per call to the ordinary log, such as
//
//   Load(Popups/Reward, engine.Template) Time: 00:00:00.0001234
//
// The elapsed time is a time span, "[d.]hh:mm:ss[.fffffff]" (the fraction in 100 ns steps, left out
// when it is exactly zero). For LoadAsync it is the time to issue the request, not to complete it.
//
// The framework carries it but does not put it in place: its start-up point, Initialize(), does
// nothing. A developer who wants the lines calls Install() (for example from a debug console
// command); nothing at boot does.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/resources.h"

class VexaResourcesPerformanceLogger : public engine::ResourceAccess {
 public:
  // Wraps `previous`, which does the work (null: the engine's default access).
  explicit VexaResourcesPerformanceLogger(std::unique_ptr<engine::ResourceAccess> previous);

  // The start-up point: deliberately does nothing, so the engine's access stays as it is.
  static void Initialize();
  // Puts a logger in front of the current engine's resource access (until the engine goes).
  static void Install();

  std::vector<engine::Object*> FindObjectsOfTypeAll(const engine::AssetType& type) override;
  std::shared_ptr<engine::Asset> FindShaderByName(const std::string& name) override;
  std::vector<std::shared_ptr<engine::Asset>> LoadAll(const std::string& path,
                                                      const engine::AssetType& type) override;
  std::shared_ptr<engine::Asset> Load(const std::string& path, const engine::AssetType& type) override;
  engine::ResourceRequest LoadAsync(const std::string& path, const engine::AssetType& type) override;
  void UnloadAsset(engine::Asset* asset) override;

  // "hh:mm:ss.fffffff", with "d." in front from one day on and no fraction when it is zero:
  // 1234500 ns -> "00:00:00.0012345".
  static std::string FormatElapsed(std::chrono::nanoseconds elapsed);

 private:
  std::unique_ptr<engine::ResourceAccess> previous_;
};
