/*
 * Wraps a ResourceAccess with timing: each override notes the steady clock, forwards to the
 * wrapped access, logs the call with its elapsed time and hands any result back unchanged. Install
 * puts such a logger into engine::Resources and forwards to the access it replaced. FormatElapsed
 * makes the time text that ends each line.
 */
#include "core/loading/vexa_resources_performance_logger.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Elapsed(Clock::time_point start) {
  return VexaResourcesPerformanceLogger::FormatElapsed(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start));
}

}  // namespace

VexaResourcesPerformanceLogger::VexaResourcesPerformanceLogger(
    std::unique_ptr<engine::ResourceAccess> previous)
    : previous_(previous ? std::move(previous) : std::make_unique<engine::DefaultResourceAccess>()) {}

void VexaResourcesPerformanceLogger::Initialize() {
  // Left out on purpose: the timing lines are for profiling sessions, not for every start.
}

void VexaResourcesPerformanceLogger::Install() {
  auto logger = std::make_unique<VexaResourcesPerformanceLogger>(nullptr);
  // Ownership moves to the engine before the replaced access is known, so this pointer is kept to
  // set previous_ afterwards; until then the logger forwards to the default access. A second
  // Install wraps the first logger, and each operation then writes two lines.
  VexaResourcesPerformanceLogger* raw = logger.get();
  raw->previous_ = engine::Resources::ReplaceAccess(std::move(logger));
}

std::string VexaResourcesPerformanceLogger::FormatElapsed(std::chrono::nanoseconds elapsed) {
  const bool negative = elapsed.count() < 0;
  // The sign is taken off first because division and remainder of a negative number would give
  // negative parts. Anything below 100 ns is dropped: 1999 ns gives 19 ticks.
  const long long ticks = (negative ? -elapsed.count() : elapsed.count()) / 100;  // 100 ns steps
  constexpr long long kTicksPerSecond = 10'000'000;
  // For 90061.5 s the parts are 1 day, 1 hour, 1 minute, 1 second and a fraction of 5000000, which
  // gives "1.01:01:01.5000000".
  const long long totalSeconds = ticks / kTicksPerSecond;
  const long long fraction = ticks % kTicksPerSecond;
  const long long days = totalSeconds / 86400;
  std::string text = negative ? "-" : "";
  if (days > 0) text += fmt::format("{}.", days);
  text +=
      fmt::format("{:02}:{:02}:{:02}", totalSeconds / 3600 % 24, totalSeconds / 60 % 60, totalSeconds % 60);
  // Padded to seven digits, since 12345 ticks without the leading zeros would read as .12345
  // instead of .0012345.
  if (fraction != 0) text += fmt::format(".{:07}", fraction);
  return text;
}

std::vector<engine::Object*> VexaResourcesPerformanceLogger::FindObjectsOfTypeAll(
    const engine::AssetType& type) {
  auto start = Clock::now();
  auto result = previous_->FindObjectsOfTypeAll(type);
  // The clock is read again while the arguments are formed, so the time covers the forwarded call
  // but not the formatting and writing of the line.
  engine::Log::Info(fmt::format("FindObjectsOfTypeAll({}) Time: {}", type.name, Elapsed(start)));
  return result;
}

std::shared_ptr<engine::Asset> VexaResourcesPerformanceLogger::FindShaderByName(const std::string& name) {
  auto start = Clock::now();
  auto result = previous_->FindShaderByName(name);
  engine::Log::Info(fmt::format("FindShaderByName({}) Time: {}", name, Elapsed(start)));
  return result;
}

std::vector<std::shared_ptr<engine::Asset>> VexaResourcesPerformanceLogger::LoadAll(
    const std::string& path, const engine::AssetType& type) {
  auto start = Clock::now();
  auto result = previous_->LoadAll(path, type);
  engine::Log::Info(fmt::format("LoadAll({}, {}) Time: {}", path, type.name, Elapsed(start)));
  return result;
}

std::shared_ptr<engine::Asset> VexaResourcesPerformanceLogger::Load(const std::string& path,
                                                                    const engine::AssetType& type) {
  auto start = Clock::now();
  auto result = previous_->Load(path, type);
  engine::Log::Info(fmt::format("Load({}, {}) Time: {}", path, type.name, Elapsed(start)));
  return result;
}

engine::ResourceRequest VexaResourcesPerformanceLogger::LoadAsync(const std::string& path,
                                                                  const engine::AssetType& type) {
  auto start = Clock::now();
  auto result = previous_->LoadAsync(path, type);
  engine::Log::Info(fmt::format("LoadAsync({}, {}) Time: {}", path, type.name, Elapsed(start)));
  return result;
}

void VexaResourcesPerformanceLogger::UnloadAsset(engine::Asset* asset) {
  // Named before the call: unloading may end the asset.
  const std::string name = asset != nullptr ? asset->Name() : "null";
  // Started after the name lookup, so the time covers the unloading alone.
  auto start = Clock::now();
  previous_->UnloadAsset(asset);
  engine::Log::Info(fmt::format("UnloadAsset({}) Time: {}", name, Elapsed(start)));
}
