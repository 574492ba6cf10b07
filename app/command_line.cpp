/*
 * Turns the program's arguments into either a filled CommandLine or a message with an exit code.
 * CLI11 splits the arguments and checks word lists and existing paths, while values with a range
 * arrive as plain strings and go through small readers that answer with an empty optional on bad
 * text. The results are then copied in a fixed order, and the first refusal ends the work, so
 * options are present only when every check has passed. Output files are compared with the save
 * data's files near the end, because that needs the data folder to be settled first. The path
 * checks only query the file system.
 */
#include "app/command_line.h"

#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "engine/platform/application/application.h"

namespace app {

namespace {
// "1.5=shot.png": a time of at least 0 seconds and a file name.
std::optional<ScreenshotRequest> ParseScreenshot(const std::string& text) {
  // Splits at the first '=', so the file name may hold another one: "2=a=b.png" gives 2 seconds
  // and "a=b.png".
  auto eq = text.find('=');
  // Both sides must have text: "=a.png" fails on eq == 0, and "3=" fails because eq + 1 is 2, the
  // size of the text.
  if (eq == std::string::npos || eq == 0 || eq + 1 >= text.size()) return std::nullopt;
  std::string number = text.substr(0, eq);
  std::size_t used = 0;
  double seconds = 0;
  // stod throws when there is no number at all or when it does not fit a double; both become an
  // ordinary refusal.
  try {
    seconds = std::stod(number, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // stod stops quietly at the first character it cannot use, so "1.5s" leaves used at 3 of 4 and
  // is refused. Written as !(seconds >= 0), the test also catches NaN, for which every ordered
  // comparison is false; infinity fails the upper limit.
  if (used != number.size() || !(seconds >= 0) || seconds > 1e9) return std::nullopt;
  return ScreenshotRequest{seconds, text.substr(eq + 1)};
}

// --autoplay-continues: a level has a handful of barriers, so more than this would never be used.
constexpr int kMaxAutoplayContinues = 100;

// Numbers are read here, not by CLI11: its checks let "nan" and "inf" through (the run then never
// ends) and its range messages print the limits in full (the largest double has over 300 digits).
// A whole number from `min` to `max`, all of `text`, or nothing.
template <class T>
std::optional<T> ReadWhole(const std::string& text, T min, T max) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars skips no spaces and takes no plus sign, and it reports a number too big for T
  // through ec instead of wrapping: "4294967296" read as a 32-bit seed fails there. Comparing ptr
  // with end refuses leftovers such as "12x".
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
  return value;
}

// A finite number above 0 and at most `max`, all of `text`, or nothing.
std::optional<double> ReadPositive(const std::string& text, double max) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod reports trouble only through its result: overflow gives infinity, caught by isfinite,
  // and a text without a number leaves end at the start. Comparing end with the string's full size
  // also refuses text after an embedded NUL, where strtod stops.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || !(value > 0) ||
      value > max)
    return std::nullopt;
  return value;
}

// The newline is part of the message, so callers can store it as the output unchanged.
std::string Wants(std::string_view option, std::string_view wants, std::string_view text) {
  return fmt::format("vorrin-dash: {} wants {}, not '{}' (see --help)\n", option, wants, text);
}

bool EndsInPng(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  // tolower is undefined for negative values other than EOF, and a plain char may be negative for
  // bytes from 0x80 up, hence the cast first.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "A.PNG" passes. A bare ".png" does not: std::filesystem treats a leading dot as part of the
  // stem, so its extension is empty.
  return extension == ".png" && file.stem() != "";
}

// Why `folder` cannot be the data folder (a file stands there, or it cannot be made), or nothing.
// Nothing is made here (--notifications on a fresh folder creates nothing): a missing folder must
// have a nearest existing parent that is a folder we may write in. An existing folder that cannot
// be written is allowed: the save store reads it and refuses writes.
std::optional<std::string> DataFolderProblem(const std::filesystem::path& folder) {
  // The error_code overloads keep a file system failure from throwing, so it can be told as a
  // refusal.
  std::error_code ec;
  if (std::filesystem::exists(folder, ec)) {
    if (std::filesystem::is_directory(folder, ec)) return std::nullopt;
    return fmt::format("vorrin-dash: --data-dir names '{}', which is a file, not a folder (see --help)\n",
                       folder.string());
  }
  // A loop of symbolic links, a name too long for the system: the folder cannot be reached.
  if (ec && ec != std::errc::no_such_file_or_directory)
    return fmt::format("vorrin-dash: --data-dir: the folder '{}' cannot be made: {} (see --help)\n",
                       folder.string(), ec.message());
  // Made absolute so that a relative name has parents to climb. The loop drops one name at a time
  // until something exists: for "/tmp/x/y" with only "/tmp" present it stops at "/tmp". It also
  // ends at the root, which has no relative part left.
  std::filesystem::path parent = std::filesystem::absolute(folder, ec);
  while (parent.has_relative_path() && !std::filesystem::exists(parent, ec)) parent = parent.parent_path();
  // Making an entry in a folder takes both write and search permission on it, so W_OK and X_OK are
  // asked for together. An empty text means no obstacle was found.
  std::string why;
  if (!std::filesystem::is_directory(parent, ec))
    why = fmt::format("'{}' is a file", parent.string());
  else if (::access(parent.c_str(), W_OK | X_OK) != 0)
    why = fmt::format("'{}' cannot be written", parent.string());
  if (why.empty()) return std::nullopt;
  return fmt::format("vorrin-dash: --data-dir: the folder '{}' cannot be made: {} (see --help)\n",
                     folder.string(), why);
}
}  // namespace

std::string EscapeForMessage(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Without the cast, bytes from 0x80 up could be negative and count as below 0x20, and UTF-8
    // names would be escaped. As it is they pass through, while a newline becomes \x0a.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f)
      out += fmt::format("\\x{:02x}", byte);
    else
      out += c;
  }
  return out;
}

// Trailing newlines are stripped before escaping, or they would show up as \x0a. Newlines inside
// the message are escaped, so the result is one line whatever came in; an empty message gives just
// the newline.
std::string RefusalLine(std::string_view message) {
  while (!message.empty() && message.back() == '\n') message.remove_suffix(1);
  return EscapeForMessage(message) + "\n";
}

std::optional<std::string> OutputFileProblem(std::string_view option, const std::filesystem::path& file,
                                             const std::filesystem::path& dataFolder) {
  std::error_code ec;
  // weakly_canonical resolves the part of the path that exists and tidies the rest, so it also
  // works for an output file that is not there yet.
  const std::filesystem::path target = std::filesystem::weakly_canonical(file, ec);
  // SQLite keeps its -wal, -shm and -journal files beside the database, so overwriting one of them
  // can harm the save as much as overwriting the database.
  for (const char* name :
       {"save.sqlite", "save.sqlite-wal", "save.sqlite-shm", "save.sqlite-journal", "vorrin-dash.lock"}) {
    const std::filesystem::path own = dataFolder / name;
    // Kept apart from ec, which must go on describing the output file through the whole loop: the
    // paths are compared only when both could be resolved.
    std::error_code ownEc;
    const std::filesystem::path ownTarget = std::filesystem::weakly_canonical(own, ownEc);
    // The same path, or another name for the same file (a link to it).
    const bool same = (!ec && !ownEc && target == ownTarget) || std::filesystem::equivalent(file, own, ownEc);
    // The two tests cover each other. Comparing paths works while neither file exists yet, when
    // equivalent can only fail and give false; equivalent finds a hard link, whose path is
    // different.
    if (same)
      return fmt::format(
          "vorrin-dash: {} would write over '{}', one of the save data's own files; name another "
          "file (see --help)\n",
          option, own.string());
  }
  return std::nullopt;
}

// Neither prints nor exits: the caller gets the text and the code. CLI11 holds references to the
// strings and fields bound below and writes them during parse, so they must all live until then.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine options;
  CLI::App cli{"Vorrin Dash: steer the hero, strike the enemies, reach the finish.", "vorrin-dash"};
  cli.set_version_flag("--version", "vorrin-dash " + engine::Application::Version());

  std::string frames, seconds, seed;  // read by ReadWhole / ReadPositive after parsing
  std::string dataDir, contentDir, trace, script;
  bool debugBuild = false, releaseBuild = false;

  cli.add_flag("--headless", options.headless,
               "Run without a window on a simulated 60 Hz clock, as fast as possible");
  // The option pointers are kept because *framesOpt later tells whether the flag was named. The
  // string cannot: it is empty both when the flag is left out and when its value is empty.
  auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->type_name("N");
  auto* secondsOpt =
      cli.add_option("--seconds", seconds, "Stop after S seconds (simulated when headless)")->type_name("S");
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the shared random generator (0 to 4294967295)")
                      ->type_name("SEED");
  auto* dataOpt = cli.add_option("--data-dir", dataDir, "Persistent data folder (save data, logs)");
  auto* contentOpt = cli.add_option("--content-dir", contentDir, "Folder of designer data files")
                         ->check(CLI::ExistingDirectory);
  auto* traceOpt =
      cli.add_option("--trace", trace, "Write a JSON-lines trace to FILE ('-' for standard output)");
  std::string record, replay;
  auto* recordOpt = cli.add_option("--record", record,
                                   "Record every input event, the seed and the options to FILE (JSON lines)");
  auto* replayOpt =
      cli.add_option("--replay", replay,
                     "Play the input recording in FILE back headless, with its seed and options")
          ->check(CLI::ExistingFile);
  // Naming both makes parse throw, so the pair ends as an ordinary refusal with code 2.
  recordOpt->excludes(replayOpt);
  auto* scriptOpt =
      cli.add_option("--script", script, "Play the automation scenario in FILE (see docs/automation.md)")
          ->check(CLI::ExistingFile);
  cli.add_flag("--dump-scenes", options.dumpScenes,
               "Print the open scenes and their objects as JSON at the end");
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
  std::string scene;
  auto* sceneOpt =
      cli.add_option("--scene", scene,
                     "After the boot, start in the scene NAME instead of the game flow (ScatterDemo)")
          ->type_name("NAME");
  cli.add_flag("--notifications", options.notifications,
               "List the pending local notifications (fire time in local time) and exit");
  cli.add_flag(
      "--check-levels", options.checkLevels,
      "Check every level file and the balance file (with --content-dir: that folder's), report each bad one, "
      "exit 1 if any is bad");
  cli.add_flag(
      "--prototype", options.prototype,
      "Start in the older prototype's first level (scene \"0\") after the boot, not the game's own flow");
  cli.add_flag("--autoplay", options.autoplay,
               "The bot plays: Play, tap to start, steer, continue after a loss, Next after a win");
  std::string autoplayLevels;  // read by ReadWhole after parsing
  auto* autoplayLevelsOpt = cli.add_option("--autoplay-levels", autoplayLevels,
                                           "With --autoplay: end the run after N levels are won")
                                ->type_name("N");
  std::string autoplayContinues;  // read by ReadWhole after parsing
  auto* autoplayContinuesOpt =
      cli.add_option("--autoplay-continues", autoplayContinues,
                     "With --autoplay: in each level run into a barrier N times and continue each time (by "
                     "advertisement, then by gems when there are enough), so every continue path is played")
          ->type_name("N");

  // Rendering and screenshots.
  std::vector<std::string> screenshots;
  std::string shadows;
  auto* shadowsOpt =
      cli.add_option("--shadows", shadows,
                     "The sun's shadows: map (a shadow map, the default), blob (a soft disc under "
                     "each character, for weak devices) or off")
          ->type_name("QUALITY")
          ->check(CLI::IsMember({"map", "blob", "off"}));
  cli.add_flag("--render", options.render,
               "With --headless: render frames without a display (offscreen video driver)");
  // An option bound to a vector would take the arguments after it as further values.
  // allow_extra_args(false) limits each flag to one, and take_all keeps the values of every
  // repeat.
  cli.add_option("--screenshot", screenshots,
                 "Write the screen at SECONDS (simulated when headless) to FILE.png; repeatable")
      ->type_name("SECONDS=FILE.png")
      ->take_all()
      ->allow_extra_args(false);
  std::string window;
  auto* windowOpt =
      cli.add_option("--window", window,
                     "The window's size, WIDTHxHEIGHT in screen coordinates (720x1280 unless given; "
                     "1280x720 for a landscape window, 720x1560 for a 19.5:9 phone)")
          ->type_name("WxH");
  cli.add_flag("--stats", options.stats,
               "At the end, print the frame figures: work time (median, p99, max), draw calls and triangles");

  ParsedCommandLine result;
  // CLI11's help and version exceptions derive from ParseError too, so their handlers must come
  // before the general one; otherwise --help would end with code 2.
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
    // Only the first line is kept, so that the refusal stays a single line.
    if (auto nl = what.find('\n'); nl != std::string::npos) what = what.substr(0, nl);
    result.exitCode = 2;
    result.output = fmt::format("vorrin-dash: {} (see --help)\n", what);
    return result;
  }
  // Fills the shared result and returns a copy of it; its options are still empty at this point,
  // which marks the run as refused.
  auto refuse = [&result](std::string message) {
    result.exitCode = 2;
    result.output = std::move(message);
    return result;
  };
  if (*framesOpt) {
    // Zero is refused along with negative numbers. FrameBudget in host.cpp uses -1 for no limit,
    // so a given count cannot be mistaken for that.
    options.frames = ReadWhole<std::int64_t>(frames, 1, std::numeric_limits<std::int64_t>::max());
    if (!options.frames) return refuse(Wants("--frames", "a positive whole number of frames", frames));
  }
  if (*secondsOpt) {
    // The limit also keeps FrameBudget's conversion in range: 1e9 seconds at 60 frames a second is
    // 60,000,000,000 frames, which a 64-bit count holds easily.
    options.seconds = ReadPositive(seconds, 1e9);
    if (!options.seconds)
      return refuse(Wants("--seconds", "a positive number of seconds (at most 1000000000)", seconds));
  }
  if (*seedOpt) {
    options.seed = ReadWhole<std::uint32_t>(seed, 0, std::numeric_limits<std::uint32_t>::max());
    // This tests whether a value is present, not what it is, so seed 0 is accepted. With no
    // --seed, ConfigureRun picks 1 when headless and a random seed otherwise.
    if (!options.seed) return refuse(Wants("--seed", "a whole number from 0 to 4294967295", seed));
  }
  if (*dataOpt) {
    if (dataDir.empty()) return refuse("vorrin-dash: --data-dir is empty: name a folder (see --help)\n");
    if (auto problem = DataFolderProblem(dataDir)) return refuse(*problem);
    options.dataDir = dataDir;
  }
  if (*contentOpt) options.contentDir = contentDir;
  if (*traceOpt) options.trace = trace;
  if (*scriptOpt) options.script = script;
  if (*sceneOpt) options.scene = scene;
  if (*recordOpt) options.record = record;
  // Only the path is stored; replayInput is still null when this function returns.
  if (*replayOpt) options.replay = replay;
  // The names come in the order the options were declared above, not the order typed, and a
  // repeated option is listed once.
  for (const CLI::Option* option : cli.get_options())
    if (option->count() > 0) options.given.push_back(option->get_name());
  // Together the two flags give three states: with neither named the optional stays empty. At most
  // one of these lines takes effect, since the flags exclude each other.
  if (debugBuild) options.debugBuild = true;
  if (releaseBuild) options.debugBuild = false;
  // Dereferenced without a test because the IsMember list has already refused other words. A mode
  // added to that list must be known to ParseAdMode as well.
  if (*adsOpt) options.ads = *engine::ParseAdMode(ads);
  if (*windowOpt) {
    auto x = window.find_first_of("xX");
    std::optional<int> w, h;
    // Without a separator both numbers stay empty and meet the same refusal as a bad one.
    // "720x1280x2" splits at the first x, and ReadWhole then refuses "1280x2".
    if (x != std::string::npos) {
      w = ReadWhole<int>(window.substr(0, x), 64, 8192);
      h = ReadWhole<int>(window.substr(x + 1), 64, 8192);
    }
    if (!w || !h)
      return refuse(
          Wants("--window", "a size WIDTHxHEIGHT, each from 64 to 8192 (such as 720x1280)", window));
    options.windowWidth = *w;
    options.windowHeight = *h;
  }
  if (*shadowsOpt) {
    engine::ShadowQuality quality = engine::ShadowQuality::Map;
    engine::ParseShadowQuality(shadows.c_str(), quality);
    // Set only when the flag was named; ConfigureRun leaves the current render settings alone when
    // it is empty.
    options.shadows = quality;
  }
  if (*autoplayLevelsOpt) {
    // Checked after parsing, so --autoplay may stand before or after this flag.
    if (!options.autoplay) {
      result.exitCode = 2;
      result.output = "vorrin-dash: --autoplay-levels goes with --autoplay (see --help)\n";
      return result;
    }
    // Starts at 1 because 0 is the field's default and means the run never ends by levels won.
    const auto levels = ReadWhole<int>(autoplayLevels, 1, std::numeric_limits<int>::max());
    if (!levels)
      return refuse(Wants("--autoplay-levels", "a positive whole number of levels", autoplayLevels));
    options.autoplayLevels = *levels;
  }
  if (*autoplayContinuesOpt) {
    if (!options.autoplay) {
      result.exitCode = 2;
      result.output = "vorrin-dash: --autoplay-continues goes with --autoplay (see --help)\n";
      return result;
    }
    // Here 0 is a valid answer and equals the default: no losses on purpose.
    const auto continues = ReadWhole<int>(autoplayContinues, 0, kMaxAutoplayContinues);
    if (!continues)
      return refuse(
          Wants("--autoplay-continues",
                fmt::format("a whole number of continues per level from 0 to {}", kMaxAutoplayContinues),
                autoplayContinues));
    options.autoplayContinues = *continues;
  }
  for (const std::string& text : screenshots) {
    auto request = ParseScreenshot(text);
    if (!request) {
      result.exitCode = 2;
      result.output =
          fmt::format("vorrin-dash: --screenshot wants SECONDS=FILE.png, not '{}' (see --help)\n", text);
      return result;
    }
    if (!EndsInPng(request->file))
      return refuse(
          fmt::format("vorrin-dash: --screenshot writes PNG files: '{}' does not end in .png (see --help)\n",
                      request->file.string()));
    options.screenshots.push_back(*request);
  }
  // Outputs never land on the save data (a trace opened onto save.sqlite would empty it before
  // the store opens).
  const std::filesystem::path dataFolder =
      options.dataDir ? *options.dataDir : engine::Application::DefaultPersistentDataPath();
  // "-" stands for standard output, not a file, so there is no path to compare.
  if (options.trace && *options.trace != "-")
    if (auto problem = OutputFileProblem("--trace", *options.trace, dataFolder)) return refuse(*problem);
  if (options.record)
    if (auto problem = OutputFileProblem("--record", *options.record, dataFolder)) return refuse(*problem);
  for (const ScreenshotRequest& shot : options.screenshots)
    if (auto problem = OutputFileProblem("--screenshot", shot.file, dataFolder)) return refuse(*problem);
  // A run with a window draws its frames anyway, so only headless without --render is refused.
  if (!options.screenshots.empty() && options.headless && !options.render) {
    result.exitCode = 2;
    result.output =
        "vorrin-dash: --screenshot needs frames that are drawn: add --render to --headless (see --help)\n";
    return result;
  }
  // Set last, since the presence of options is what tells the caller to run; exitCode is still 0
  // and output empty here.
  result.options = options;
  return result;
}

}  // namespace app
