#pragma once
// The program's command line.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/desktop/desktop_ad_network.h"
#include "engine/render/render_settings.h"

namespace engine {
struct InputRecording;
}

namespace app {

// --screenshot SECONDS=FILE.png: the screen at that time (simulated when headless) as a PNG.
struct ScreenshotRequest {
  double seconds = 0;
  std::filesystem::path file;
};

struct CommandLine {
  bool headless = false;                            // no window; a simulated 60 Hz clock, as fast as it goes
  std::optional<std::int64_t> frames;               // stop after this many frames
  std::optional<double> seconds;                    // stop after this much simulated (headless) or real time
  std::optional<std::uint32_t> seed;                // the shared random generator's seed
  std::optional<std::filesystem::path> dataDir;     // the persistent data folder
  std::optional<std::filesystem::path> contentDir;  // designer data (default: the source tree's)
  std::optional<std::string> trace;                 // JSON-lines trace file, "-" for standard output
  std::optional<std::filesystem::path> script;      // automation scenario (docs/automation.md)
  bool dumpScenes = false;                          // print the open scenes as JSON at the end
  bool verbose = false;                             // the engine's own debug lines on the console
  std::optional<bool> debugBuild;                   // force the debug-build flag either way
  engine::AdMode ads = engine::AdMode::Normal;      // how the desktop ad network behaves (--ads)
  bool notifications = false;                       // list the pending local notifications and exit
  std::optional<std::string> scene;  // start in this scene after the boot, not the game flow (--scene)
  bool checkLevels = false;          // check the levels and the balance file, report the bad ones, exit
  bool prototype = false;            // start in the older prototype's first level (scene "0")
  bool autoplay = false;             // the bot plays (game/bot/autoplay_bot.h)
  int autoplayLevels = 0;            // with autoplay: quit after this many won levels (0: never)
  int autoplayContinues = 0;         // with autoplay: losses on purpose per level, each continued
  // Input recording and replay (docs/reliability.md).
  std::optional<std::filesystem::path> record;  // write every input event, the seed and the options to FILE
  std::optional<std::filesystem::path> replay;  // play such a file back headless, with its seed and options
  std::shared_ptr<const engine::InputRecording> replayInput;  // the file --replay read (app/replay_options.h)
  std::vector<std::string> given;  // the options named on the command line ("--seed", ...)
  // Rendering and screenshots (the window host).
  bool render = false;                           // with --headless: draw through the offscreen video driver
  std::optional<engine::ShadowQuality> shadows;  // the sun's shadows (--shadows map|blob|off)
  std::vector<ScreenshotRequest> screenshots;    // in the order given
  int windowWidth = 720;                         // the window's size in screen coordinates (--window WxH)
  int windowHeight = 1280;
  bool stats = false;  // print the frame figures (time, draw calls, triangles) at the end
};

struct ParsedCommandLine {
  std::optional<CommandLine> options;  // set when the program should run
  int exitCode = 0;                    // otherwise: 0 after --help / --version, 2 for a wrong flag
  std::string output;                  // what to print (help, version or the one-line error)
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// `text` made safe for one line on a terminal: control bytes (a NUL, a newline, an escape
// sequence's ESC) and DEL become \xNN, a backslash stays as it is; all else is kept.
std::string EscapeForMessage(std::string_view text);
// A refusal as printed: "vorrin-dash: ..." with its one trailing newline, the rest escaped.
std::string RefusalLine(std::string_view message);

// Why `file` may not be written by --trace, --record or --screenshot (`option`): it is one of the
// save store's files or the data folder's lock file in `dataFolder`; nothing when it may.
std::optional<std::string> OutputFileProblem(std::string_view option, const std::filesystem::path& file,
                                             const std::filesystem::path& dataFolder);

}  // namespace app
