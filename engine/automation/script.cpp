/*
 * Turns the text of a scenario into a list of commands, or into one error message. ParseScript
 * goes line by line: the first word picks a branch, which checks the arguments and fills in a
 * ScriptCommand. The first bad line ends the parse and no commands are returned, so a mistyped
 * line shows up before anything runs. Commands copy their strings, so the source text may go away
 * afterwards.
 */
#include "engine/automation/script.h"
#include "engine/platform/application/whole_file.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace engine {

namespace {

// A key name the input system knows. The browser build has no SDL keyboard: its key names are
// the page's, mapped when a key is pressed, so any name is taken there.
bool IsKeyName(const std::string& name) {
#ifdef __EMSCRIPTEN__
  return !name.empty();
#else
  // SDL compares names without regard to case, so a name in lower case is still found.
  return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
#endif
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Splits at any run of whitespace; an empty or blank string gives no words.
std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// stod stops at the first character it can't use, so the count of used characters must cover the
// whole word: 1.5 passes, 1.5s doesn't. Words such as inf and nan parse but are refused as not
// finite, and the exception for no number, or one out of range, becomes false.
bool Number(const std::string& word, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(word, &used);
    return used == word.size() && std::isfinite(out);
  } catch (const std::exception&) {
    return false;
  }
}

// An object name is the rest of the line; quotes keep spaces at its ends.
std::string NameArgument(std::string_view rest) {
  // Trims first, then takes off one pair of quotes, so "Play " keeps its final space. A lone quote
  // stays part of the name.
  rest = Trim(rest);
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
  return std::string(rest);
}

}  // namespace

ScriptParse ParseScript(std::string_view text, const std::string& file) {
  Script script;
  script.file = file;
  int lineNumber = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last line without a newline ends at the text's size, and reaching that size is what stops
    // the loop. An empty text gives a script with no commands.
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    // Builds messages such as lobby.txt:3: quit takes nothing after it.
    auto fail = [&](const std::string& why) {
      return ScriptParse{std::nullopt, fmt::format("{}:{}: {}", file, lineNumber, why)};
    };
    std::size_t space = line.find_first_of(" \t");
    std::string verb(line.substr(0, space));
    std::string_view rest = space == std::string_view::npos ? std::string_view{} : line.substr(space);
    std::vector<std::string> args = Words(rest);
    // Starts as Quit with no arguments; the other branches overwrite what they need, so the quit
    // branch has only to check.
    ScriptCommand cmd{
        ScriptCommandKind::Quit, lineNumber, std::string(line), {}, 0, {0.f, 0.f}, std::nullopt};

    if (verb == "wait") {
      cmd.kind = ScriptCommandKind::Wait;
      if (args.size() != 1 || !Number(args[0], cmd.seconds) || cmd.seconds < 0)
        return fail("wait needs one number of seconds, 0 or more: wait SECONDS");
    } else if (verb == "wait-until-object" || verb == "click") {
      cmd.kind = verb == "click" ? ScriptCommandKind::Click : ScriptCommandKind::WaitUntilObject;
      cmd.name = NameArgument(rest);
      if (cmd.name.empty()) return fail(fmt::format("{} needs an object name: {} NAME", verb, verb));
    } else if (verb == "mouse") {
      cmd.kind = ScriptCommandKind::Mouse;
      double x = 0, y = 0;
      // Any finite pixel passes, since nothing here knows the screen's size.
      if (args.size() != 2 || !Number(args[0], x) || !Number(args[1], y))
        return fail("mouse needs a pixel: mouse X Y (origin bottom left)");
      cmd.from = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    } else if (verb == "drag") {
      cmd.kind = ScriptCommandKind::Drag;
      double v[5] = {0, 0, 0, 0, 0};
      bool ok = args.size() == 3 || args.size() == 5;
      // A wrong count makes ok false before the loop runs, so v is never indexed past its five
      // places: DX, DY, SECONDS, FROM_X, FROM_Y.
      for (std::size_t i = 0; ok && i < args.size(); ++i) ok = Number(args[i], v[i]);
      if (!ok || v[2] < 0) return fail("drag needs pixels and seconds: drag DX DY SECONDS [FROM_X FROM_Y]");
      cmd.delta = {static_cast<float>(v[0]), static_cast<float>(v[1])};
      cmd.seconds = v[2];
      if (args.size() == 5) cmd.from = glm::vec2(static_cast<float>(v[3]), static_cast<float>(v[4]));
    } else if (verb == "key") {
      cmd.kind = ScriptCommandKind::Key;
      if (args.size() != 1) return fail("key needs one key name: key NAME (for example key escape)");
      cmd.name = args[0];
      for (auto& c : cmd.name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // The window's key names (SDL's, in lower case): a misspelt one would press nothing.
      if (!IsKeyName(cmd.name))
        return fail(
            fmt::format("key: no key is named '{}' (names as the input system gives them: escape, space, "
                        "return, a, left, ...)",
                        cmd.name));
    } else if (verb == "screenshot") {
      cmd.kind = ScriptCommandKind::Screenshot;
      cmd.name = NameArgument(rest);
      if (cmd.name.empty()) return fail("screenshot needs a file name: screenshot FILE");
    } else if (verb == "quit") {
      if (!args.empty()) return fail("quit takes nothing after it");
    } else {
      return fail(fmt::format(
          "unknown command '{}' (known: wait, wait-until-object, click, mouse, drag, key, screenshot, quit)",
          verb));
    }
    script.commands.push_back(std::move(cmd));
    if (end == text.size()) break;
  }
  return {std::move(script), {}};
}

ScriptParse LoadScript(const std::string& path) {
  WholeFile file = ReadWholeFile(path);
  // Without bytes the reader's reason becomes the error, with the path but no line number.
  if (!file.bytes) return {std::nullopt, fmt::format("{}: the script {}", path, file.error)};
  return ParseScript(*file.bytes, path);
}

}  // namespace engine
