/*
 * Turns each record into one line, stamped with the current UTC time and the session id, and
 * prints it to stdout.
 */
#include "engine/platform/web/console_analytics.h"

#include <cstdio>

#include "engine/platform/application/date_time.h"
#include "engine/platform/desktop/analytics_file.h"

namespace engine {

void ConsoleAnalytics::Initialize() {}

void ConsoleAnalytics::Send(const AnalyticsRecord& record) {
  const std::string time = DateTime::UtcNow().Format("yyyy-MM-dd'T'HH:mm:ss.fffK");
  const std::string line = AnalyticsFile::Line(record, time, AnalyticsFile::SessionId());
  std::printf("analytics: %s\n", line.c_str());
  // Flushed so the line does not wait in stdout's buffer.
  std::fflush(stdout);
}

}  // namespace engine
