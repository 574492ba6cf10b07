#pragma once
// How far the framework's boot has come; the staged loader and the splash screen poll it.
#include <cstdint>
#include <string_view>

enum class CoreState : std::int32_t { Unknown = 0, Starting = 1, Loaded = 2 };

constexpr std::string_view ToString(CoreState state) {
  switch (state) {
    case CoreState::Unknown:
      return "Unknown";
    case CoreState::Starting:
      return "Starting";
    case CoreState::Loaded:
      return "Loaded";
  }
  return "?";
}
