// vorrin-dash in the browser: the page's query string is the command line.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/web_host.h"

// The JavaScript below stays out of the formatter, which would split its operators (!== into != =).
// clang-format off
EM_JS(char*, web_query_string, (), {
  var text = (typeof location !== "undefined" && location.search) ? location.search : "";
  var size = lengthBytesUTF8(text) + 1;
  var buffer = _malloc(size);
  stringToUTF8(text, buffer, size);
  return buffer;
});
// clang-format on

// clang-format off
EM_JS(void, web_show_error, (const char* text), {
  if (Module['showError']) Module['showError'](UTF8ToString(text));
});
// clang-format on

int main() {
  char* query = web_query_string();
  std::vector<std::string> arguments = app::ArgumentsFromQuery(query);
  std::free(query);
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  auto parsed = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (!parsed.options) {
    std::fprintf(stderr, "%s", parsed.output.c_str());
    web_show_error(parsed.output.c_str());
    return parsed.exitCode;
  }
  int code = app::StartWebGame(*parsed.options);
  if (code != 0) web_show_error("The game could not start: the browser's console says why.");
  return code;
}
