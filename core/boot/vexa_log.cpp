/*
 * Formats error lines and passes them to the engine's error channel, while the information and
 * warning overloads have empty bodies.
 */
#include "core/boot/vexa_log.h"

#include "engine/core/log.h"

void VexaLog::Log(std::string_view, std::string_view) {}
void VexaLog::Log(std::string_view, std::string_view, std::string_view) {}
void VexaLog::LogWarning(std::string_view, std::string_view) {}
void VexaLog::LogWarning(std::string_view, std::string_view, std::string_view) {}

void VexaLog::LogError(std::string_view system, std::string_view message) {
  LogError(defaultErrorColor, system, message);
}

void VexaLog::LogError(std::string_view color, std::string_view system, std::string_view message) {
  engine::Log::Error(Format(color, system, message));
}

std::string VexaLog::Format(std::string_view color, std::string_view system, std::string_view message) {
  std::string line;
  // The fixed text adds 19 characters (7 + 2 + 2 + 8), so reserving 20 beyond the three arguments
  // lets the line be built in one allocation.
  line.reserve(color.size() + system.size() + message.size() + 20);
  line.append("<color=").append(color).append(">[").append(system).append("] ");
  line.append(message).append("</color>");
  return line;
}
