#pragma once
// The engine's log channels: ordinary, warning and error lines, plus a debug channel that only
// --verbose shows. Lines go to every sink: the console, the trace, a capture in tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogChannel { Debug, Info, Warning, Error };

std::string_view ToString(LogChannel channel);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogChannel channel, std::string_view text) = 0;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogChannel::Info, text); }
  static void Warning(std::string_view text) { Write(LogChannel::Warning, text); }
  static void Error(std::string_view text) { Write(LogChannel::Error, text); }
  // Engine-internal detail for developers (--verbose); never part of the game's output.
  static void Debug(std::string_view text) { Write(LogChannel::Debug, text); }

  template <class... Args>
  static void Infof(fmt::format_string<Args...> f, Args&&... args) {
    Info(fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
    Warning(fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
    Error(fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Debugf(fmt::format_string<Args...> f, Args&&... args) {
    if (DebugEnabled()) Debug(fmt::format(f, std::forward<Args>(args)...));
  }

  static void Write(LogChannel channel, std::string_view text);

  // Sinks are not owned; remove a sink before it goes away.
  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);

  // Debug lines are formed and written only when some sink wants them.
  static bool DebugEnabled();
  static void SetDebugEnabled(bool enabled);
};

// Writes lines to standard error. Colour markup (<color=red>..</color>) becomes terminal colours
// when standard error is a terminal and is kept as written otherwise.
class ConsoleLogSink : public LogSink {
 public:
  ConsoleLogSink();
  void Write(LogChannel channel, std::string_view text) override;
  bool colours = false;  // set from isatty at construction
};

// Keeps every line; for tests.
class CaptureLogSink : public LogSink {
 public:
  struct Line {
    LogChannel channel;
    std::string text;
  };
  CaptureLogSink();
  ~CaptureLogSink() override;
  void Write(LogChannel channel, std::string_view text) override;

  std::vector<std::string> Texts(LogChannel channel) const;
  int Count(LogChannel channel) const;
  bool Contains(std::string_view text) const;
  void Clear() { lines.clear(); }

  std::vector<Line> lines;
};

// Terminal rendering of the engine's colour markup; exposed for tests.
std::string ColourMarkupToAnsi(std::string_view text);

}  // namespace engine
