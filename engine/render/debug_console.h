#pragma once
// The developer's console: the last log lines (every channel, debug lines only with --verbose),
// newest at the bottom, errors in red, warnings in yellow, in a panel at the bottom of the screen.
// The back-quote key shows and hides it.
#include <deque>
#include <string>

#include "engine/core/log.h"
#include "engine/render/imgui_layer.h"
#include "engine/scene/component.h"

namespace engine {

class DebugConsole : public Component, public ImGuiPanel, public LogSink {
 public:
  int maxLines = 200;   // older lines are dropped
  bool visible = true;  // toggled with the back-quote key

  struct Line {
    LogChannel channel;
    std::string text;
  };
  const std::deque<Line>& Lines() const { return lines_; }

  void Write(LogChannel channel, std::string_view text) override;
  void DrawImGui() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  std::deque<Line> lines_;
  bool scrollToBottom_ = false;
};

}  // namespace engine
