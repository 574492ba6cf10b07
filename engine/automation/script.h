#pragma once
// An automation scenario: one command a line, run in order against the running game.
//
//   # comments and blank lines are skipped
//   wait-until-object PlayButton
//   click PlayButton
//   mouse 360 640
//   drag -200 0 0.5
//   wait 1.5
//   key escape
//   screenshot build/lobby.png
//   quit
//
// docs/automation.md describes every command.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class ScriptCommandKind { Wait, WaitUntilObject, Click, Mouse, Drag, Key, Screenshot, Quit };

struct ScriptCommand {
  ScriptCommandKind kind;
  int line = 0;                   // 1-based, for error lines
  std::string text;               // the line as written, trimmed
  std::string name;               // object, key or file name
  double seconds = 0;             // wait, drag
  glm::vec2 delta{0.f};           // drag: pixels, x right, y up
  std::optional<glm::vec2> from;  // drag: start in pixels (default: the screen's centre); mouse: the pixel
};

struct Script {
  std::string file;  // as given, for error lines
  std::vector<ScriptCommand> commands;
};

struct ScriptParse {
  std::optional<Script> script;
  std::string error;  // "FILE:LINE: reason" when the script is bad
};

ScriptParse ParseScript(std::string_view text, const std::string& file);
ScriptParse LoadScript(const std::string& path);

}  // namespace engine
