#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/platform/application.h"

namespace app {

namespace {
// "1.5=shot.png": a time of at least 0 seconds and a file name.
std::optional<ScreenshotRequest> ParseScreenshot(const std::string& text) {
  auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0 || eq + 1 >= text.size()) return std::nullopt;
  std::string number = text.substr(0, eq);
  std::size_t used = 0;
  double seconds = 0;
  try {
    seconds = std::stod(number, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (used != number.size() || !(seconds >= 0) || seconds > 1e9) return std::nullopt;
  return ScreenshotRequest{seconds, text.substr(eq + 1)};
}
}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine options;
  CLI::App cli{"Vorrin Dash: steer the hero, strike the enemies, reach the finish.", "vorrin-dash"};
  cli.set_version_flag("--version", "vorrin-dash " + engine::Application::Version());

  std::int64_t frames = 0;
  double seconds = 0;
  std::uint32_t seed = 0;
  std::string dataDir, contentDir, trace, script;
  bool debugBuild = false, releaseBuild = false;

  cli.add_flag("--headless", options.headless, "Run without a window on a simulated 60 Hz clock, as fast as possible");
  auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
  auto* secondsOpt =
      cli.add_option("--seconds", seconds, "Stop after S seconds (simulated when headless)")->check(CLI::PositiveNumber);
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the shared random generator");
  auto* dataOpt = cli.add_option("--data-dir", dataDir, "Persistent data folder (save data, logs)");
  auto* contentOpt = cli.add_option("--content-dir", contentDir, "Folder of designer data files")->check(CLI::ExistingDirectory);
  auto* traceOpt = cli.add_option("--trace", trace, "Write a JSON-lines trace to FILE ('-' for standard output)");
  auto* scriptOpt = cli.add_option("--script", script, "Play the automation scenario in FILE (see docs/automation.md)")
                        ->check(CLI::ExistingFile);
  cli.add_flag("--dump-scenes", options.dumpScenes, "Print the open scenes and their objects as JSON at the end");
  cli.add_flag("--verbose", options.verbose, "Show the engine's own debug lines");
  auto* debugOpt = cli.add_flag("--debug-build", debugBuild, "Behave as a debug build");
  auto* releaseOpt = cli.add_flag("--release-build", releaseBuild, "Behave as a release build");
  debugOpt->excludes(releaseOpt);

  // The desktop stand-ins of the phone's services.
  std::string ads;
  auto* adsOpt = cli.add_option("--ads", ads,
                                "Desktop ad network: normal (ready after 2 s), instant, never (never ready), "
                                "skip (rewarded advertisements are skipped)")
                     ->type_name("MODE")
                     ->check(CLI::IsMember({"normal", "instant", "never", "skip"}));
  cli.add_flag("--notifications", options.notifications,
               "List the pending local notifications (fire time in local time) and exit");

  // Rendering and screenshots.
  std::vector<std::string> screenshots;
  cli.add_flag("--render", options.render, "With --headless: render frames without a display (offscreen video driver)");
  cli.add_option("--screenshot", screenshots,
                 "Write the screen at SECONDS (simulated when headless) to FILE.png; repeatable")
      ->type_name("SECONDS=FILE.png")
      ->take_all()
      ->allow_extra_args(false);

  ParsedCommandLine result;
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.output = cli.help();
    return result;
  } catch (const CLI::CallForVersion&) {
    result.output = "vorrin-dash " + engine::Application::Version() + "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    if (auto nl = what.find('\n'); nl != std::string::npos) what = what.substr(0, nl);
    result.exitCode = 2;
    result.output = fmt::format("vorrin-dash: {} (see --help)\n", what);
    return result;
  }
  if (*framesOpt) options.frames = frames;
  if (*secondsOpt) options.seconds = seconds;
  if (*seedOpt) options.seed = seed;
  if (*dataOpt) options.dataDir = dataDir;
  if (*contentOpt) options.contentDir = contentDir;
  if (*traceOpt) options.trace = trace;
  if (*scriptOpt) options.script = script;
  if (debugBuild) options.debugBuild = true;
  if (releaseBuild) options.debugBuild = false;
  if (*adsOpt) options.ads = *engine::ParseAdMode(ads);
  for (const std::string& text : screenshots) {
    auto request = ParseScreenshot(text);
    if (!request) {
      result.exitCode = 2;
      result.output = fmt::format("vorrin-dash: --screenshot wants SECONDS=FILE.png, not '{}' (see --help)\n", text);
      return result;
    }
    options.screenshots.push_back(*request);
  }
  if (!options.screenshots.empty() && options.headless && !options.render) {
    result.exitCode = 2;
    result.output = "vorrin-dash: --screenshot needs frames that are drawn: add --render to --headless (see --help)\n";
    return result;
  }
  result.options = options;
  return result;
}

}  // namespace app
