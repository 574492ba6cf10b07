#pragma once
// The framework's log facility. Every line carries a colour and a bracketed system tag; only error
// lines are written (to the engine's error channel), information and warning lines are accepted
// and dropped, so callers may form messages freely without spamming a release build.
#include <string>
#include <string_view>

class VexaLog {
 public:
  VexaLog() = delete;

  static constexpr std::string_view defaultColor = "black";
  static constexpr std::string_view defaultWarningColor = "orange";
  static constexpr std::string_view defaultErrorColor = "red";

  static void Log(std::string_view system, std::string_view message);
  static void Log(std::string_view color, std::string_view system, std::string_view message);
  static void LogWarning(std::string_view system, std::string_view message);
  static void LogWarning(std::string_view color, std::string_view system, std::string_view message);
  static void LogError(std::string_view system, std::string_view message);
  static void LogError(std::string_view color, std::string_view system, std::string_view message);

  // "<color=" + color + ">[" + system + "] " + message + "</color>": the tag is wrapped as given,
  // so a tag that already carries brackets shows them twice.
  static std::string Format(std::string_view color, std::string_view system, std::string_view message);
};
