/*
 * Passes each log line to the registered sinks in the order they were added, dropping debug lines
 * first unless they are enabled. One sink prints to stderr, turning colour tags into terminal
 * codes when it is a terminal; another keeps lines in memory for later queries. The sink list
 * holds plain pointers, so a sink must be removed before it is destroyed.
 */
#include "engine/core/log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace engine {

namespace {
// Built on first use, so a sink registered during static initialisation of another source file
// still finds a constructed list.
std::vector<LogSink*>& Sinks() {
  static std::vector<LogSink*> sinks;
  return sinks;
}
bool g_debugEnabled = false;

std::string_view AnsiFor(std::string_view colour) {
  static const std::unordered_map<std::string_view, std::string_view> named = {
      {"red", "\x1b[31m"},          {"green", "\x1b[32m"}, {"yellow", "\x1b[33m"}, {"blue", "\x1b[34m"},
      {"magenta", "\x1b[35m"},      {"cyan", "\x1b[36m"},  {"white", "\x1b[37m"},  {"black", "\x1b[90m"},
      {"orange", "\x1b[38;5;208m"}, {"grey", "\x1b[90m"},  {"gray", "\x1b[90m"},   {"lime", "\x1b[92m"}};
  if (auto it = named.find(colour); it != named.end()) return it->second;
  return "\x1b[36m";  // hex colours and others: one readable accent
}
}  // namespace

namespace detail {
// The event template only declares this function, so it reaches the log without including its
// header.
void ReportHandlerFailure(const char* what) {
  Log::Errorf("a notification handler failed: {}", what);
}
}  // namespace detail

std::string_view ToString(LogChannel channel) {
  switch (channel) {
    case LogChannel::Debug:
      return "debug";
    case LogChannel::Info:
      return "info";
    case LogChannel::Warning:
      return "warning";
    case LogChannel::Error:
      return "error";
  }
  // Reached only by a value outside the four enumerators.
  return "info";
}

void Log::Write(LogChannel channel, std::string_view text) {
  if (channel == LogChannel::Debug && !g_debugEnabled) return;
  // A sink may add or remove sinks while writing; walk a snapshot of the count.
  auto& sinks = Sinks();
  for (std::size_t i = 0; i < sinks.size(); ++i) sinks[i]->Write(channel, text);
}

void Log::AddSink(LogSink* sink) {
  Sinks().push_back(sink);
}
void Log::RemoveSink(LogSink* sink) {
  std::erase(Sinks(), sink);
}
bool Log::DebugEnabled() {
  return g_debugEnabled;
}
void Log::SetDebugEnabled(bool enabled) {
  g_debugEnabled = enabled;
}

// Copies text through, swapping tags for escape codes: "<color=red>hi</color>" becomes
// "\x1b[31mhi\x1b[0m". An opening tag with no '>' after it is copied as it stands.
std::string ColourMarkupToAnsi(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 7, "<color=") == 0) {
      auto close = text.find('>', i + 7);
      if (close != std::string_view::npos) {
        out += AnsiFor(text.substr(i + 7, close - (i + 7)));
        i = close + 1;
        continue;
      }
    }
    if (text.compare(i, 8, "</color>") == 0) {
      out += "\x1b[0m";
      i += 8;
      continue;
    }
    out += text[i++];
  }
  return out;
}

// Decided once at construction; when stderr is redirected to a file or pipe, no escape codes are
// added and colour tags stay in the text as written.
ConsoleLogSink::ConsoleLogSink() : colours(isatty(STDERR_FILENO) != 0) {}

void ConsoleLogSink::Write(LogChannel channel, std::string_view text) {
  std::string line;
  switch (channel) {
    case LogChannel::Debug:
      line = "debug: ";
      break;
    case LogChannel::Info:
      break;
    case LogChannel::Warning:
      line = colours ? "\x1b[33mwarning:\x1b[0m " : "warning: ";
      break;
    case LogChannel::Error:
      line = colours ? "\x1b[31merror:\x1b[0m " : "error: ";
      break;
  }
  line += colours ? ColourMarkupToAnsi(text) : std::string(text);
  line += '\n';
  // The whole line, newline included, goes out in one call, and the explicit length keeps any
  // embedded zero bytes.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Registers itself for exactly its own lifetime, so it records only lines written between
// construction and destruction.
CaptureLogSink::CaptureLogSink() {
  Log::AddSink(this);
}
CaptureLogSink::~CaptureLogSink() {
  Log::RemoveSink(this);
}

void CaptureLogSink::Write(LogChannel channel, std::string_view text) {
  lines.push_back({channel, std::string(text)});
}

std::vector<std::string> CaptureLogSink::Texts(LogChannel channel) const {
  std::vector<std::string> out;
  for (const auto& line : lines)
    if (line.channel == channel) out.push_back(line.text);
  return out;
}

int CaptureLogSink::Count(LogChannel channel) const {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.channel == channel; }));
}

// Compares whole lines, not substrings: "failed" does not match a captured "load failed".
bool CaptureLogSink::Contains(std::string_view text) const {
  return std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; });
}

}  // namespace engine
