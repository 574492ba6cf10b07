/*
 * Carries a run's options into a recording's header and back again. RecordingHeader writes them as
 * JSON, and PrepareReplay reads the same keys, so a key's name and value type must match on both
 * sides. PrepareReplay works in a fixed order: it refuses options that would add input, loads the
 * file, reads the recorded values, compares them with what was typed, and only then changes the
 * caller's options. A refused replay therefore leaves those options as they were.
 */
#include "app/replay_options.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/json_excerpt.h"
#include "engine/input/input_replay.h"
#include "engine/platform/application/application.h"

namespace app {

namespace {

// Frames a replay of a recording without an end runs past its last event: enough for whatever
// that event set off (a crash, a panel, a save) to happen. 10 s at 60 Hz.
constexpr std::int64_t kFramesAfterLastEvent = 600;

// Tells a typed option from one that merely holds its default, which the value alone cannot show
// for fields such as ads. Names are matched with their leading dashes, as in "--seed".
bool Given(const CommandLine& options, const char* name) {
  return std::find(options.given.begin(), options.given.end(), name) != options.given.end();
}

// The recorded value of option `name`, read by `read` (false: the value is of the wrong kind).
struct Recorded {
  // A reference, so the recording must outlive this reader and keep its contents until the last
  // Get.
  const engine::InputRecording& recording;
  // Holds the first complaint only: once it is set, Get returns nothing for later options, so the
  // caller can read them all and check once.
  std::string error;

  template <class T, class Read>
  std::optional<T> Get(const char* name, const char* wants, Read read) {
    auto it = recording.options.find(name);
    // A missing option and a null one are no error; both give an empty result, and the caller
    // decides what that means.
    if (it == recording.options.end() || it->is_null() || !error.empty()) return std::nullopt;
    std::optional<T> value = read(*it);
    if (!value)
      error = fmt::format("{}:1: the recorded option \"{}\" must be {}, not {}", recording.file, name, wants,
                          engine::JsonExcerpt(*it));
    return value;
  }
};

}  // namespace

// Gives an object such as {"seed": 7, "options": {"headless": true, ...}}. The ad mode is stored
// as text because PrepareReplay parses it from a string.
nlohmann::json RecordingHeader(const CommandLine& options, std::uint32_t seed) {
  nlohmann::json recorded{{"headless", options.headless},
                          {"ads", std::string(engine::ToString(options.ads))},
                          {"debugBuild", engine::Application::IsDebugBuild()},
                          {"prototype", options.prototype},
                          {"autoplay", options.autoplay}};
  // Options that were not set are left out, so a replay can tell "no limit" or "no scene" from a
  // recorded value.
  if (options.frames) recorded["frames"] = *options.frames;
  if (options.seconds) recorded["seconds"] = *options.seconds;
  if (options.contentDir) recorded["contentDir"] = options.contentDir->string();
  if (options.scene) recorded["scene"] = *options.scene;
  // Told, not applied: the replay carries the script's and the bot's input itself.
  if (options.script) recorded["script"] = options.script->string();
  if (options.autoplay) {
    recorded["autoplayLevels"] = options.autoplayLevels;
    recorded["autoplayContinues"] = options.autoplayContinues;
  }
  return nlohmann::json{{"seed", seed}, {"options", std::move(recorded)}};
}

// Needs options.replay to be set, since it is dereferenced unchecked. Every failure returns early
// with ok still false and the reason in error.
ReplayPreparation PrepareReplay(CommandLine& options) {
  ReplayPreparation result;
  const std::string file = options.replay->string();
  // The recording is the run's input: nothing else may add to it.
  for (const char* other :
       {"--script", "--autoplay", "--autoplay-levels", "--autoplay-continues", "--record"}) {
    if (Given(options, other)) {
      result.error = fmt::format("{} cannot go with --replay: the recording {} holds all of the run's input",
                                 other, file);
      return result;
    }
  }
  engine::InputRecordingParse parsed = engine::LoadInputRecording(file);
  if (!parsed.recording) {
    result.error = parsed.error;
    return result;
  }
  const engine::InputRecording& recording = *parsed.recording;

  Recorded recorded{recording, {}};
  auto ads = recorded.Get<engine::AdMode>("ads", "an ad mode (normal, instant, never, skip)",
                                          [](const nlohmann::json& v) -> std::optional<engine::AdMode> {
                                            if (!v.is_string()) return std::nullopt;
                                            return engine::ParseAdMode(v.get<std::string>());
                                          });
  auto debugBuild =
      recorded.Get<bool>("debugBuild", "true or false", [](const nlohmann::json& v) -> std::optional<bool> {
        if (!v.is_boolean()) return std::nullopt;
        return v.get<bool>();
      });
  auto prototype =
      recorded.Get<bool>("prototype", "true or false", [](const nlohmann::json& v) -> std::optional<bool> {
        if (!v.is_boolean()) return std::nullopt;
        return v.get<bool>();
      });
  auto frames = recorded.Get<std::int64_t>("frames", "a positive whole number",
                                           [](const nlohmann::json& v) -> std::optional<std::int64_t> {
                                             // Only JSON integers pass: 600 is accepted, while
                                             // 600.0 is a floating-point value and is refused, as
                                             // are 0 and negative numbers.
                                             if (!v.is_number_integer() || v.get<std::int64_t>() < 1)
                                               return std::nullopt;
                                             return v.get<std::int64_t>();
                                           });
  auto seconds = recorded.Get<double>(
      "seconds", "a positive number of seconds", [](const nlohmann::json& v) -> std::optional<double> {
        // The negated comparison also refuses NaN, which a plain test for <= 0 would let through.
        if (!v.is_number() || !(v.get<double>() > 0) || !std::isfinite(v.get<double>())) return std::nullopt;
        return v.get<double>();
      });
  auto contentDir = recorded.Get<std::string>("contentDir", "a folder name",
                                              [](const nlohmann::json& v) -> std::optional<std::string> {
                                                if (!v.is_string() || v.get<std::string>().empty())
                                                  return std::nullopt;
                                                return v.get<std::string>();
                                              });
  auto scene = recorded.Get<std::string>("scene", "a scene name",
                                         [](const nlohmann::json& v) -> std::optional<std::string> {
                                           if (!v.is_string() || v.get<std::string>().empty())
                                             return std::nullopt;
                                           return v.get<std::string>();
                                         });
  if (!recorded.error.empty()) {
    result.error = recorded.error;
    return result;
  }

  // An option given beside --replay must say what the recording says.
  auto conflict = [&](const std::string& option, const std::string& recordedValue) {
    // With --seed 5 beside a recording of seed 7, the message says that "--seed 5" conflicts with
    // "seed 7" and to leave "--seed" out. The name is cut at the first space; an option without
    // one, such as --debug-build, is kept whole.
    result.error = fmt::format("{} conflicts with the recording {}, which was made with {}; leave {} out",
                               option, file, recordedValue, option.substr(0, option.find(' ')));
    return result;
  };
  if (Given(options, "--seed") && options.seed != recording.seed)
    return conflict(fmt::format("--seed {}", *options.seed), fmt::format("seed {}", recording.seed));
  // A recording that names no ad mode counts as Normal, both in this comparison and when the mode
  // is applied below.
  const engine::AdMode recordedAds = ads.value_or(engine::AdMode::Normal);
  if (Given(options, "--ads") && options.ads != recordedAds)
    return conflict(fmt::format("--ads {}", engine::ToString(options.ads)),
                    fmt::format("--ads {}", engine::ToString(recordedAds)));
  // Two different flags set this field, so its being set replaces the Given test. Without a
  // recorded flavour there is nothing to conflict with.
  if (options.debugBuild && debugBuild && *options.debugBuild != *debugBuild)
    return conflict(*options.debugBuild ? "--debug-build" : "--release-build",
                    *debugBuild ? "a debug build" : "a release build");
  if (Given(options, "--prototype") && !prototype.value_or(false))
    return conflict("--prototype", "the game's own levels");
  // Compares two optionals: an unset scene differs from every name, so --scene is also refused
  // when the recording started in the game flow.
  if (Given(options, "--scene") && options.scene != scene)
    return conflict(fmt::format("--scene {}", *options.scene),
                    scene ? fmt::format("--scene {}", *scene) : std::string("the game flow"));
  // Unlike the scene, a limit missing from the recording is no conflict, so --frames can still cut
  // such a replay short. The same goes for --seconds.
  if (Given(options, "--frames") && frames && *options.frames != *frames)
    return conflict(fmt::format("--frames {}", *options.frames), fmt::format("--frames {}", *frames));
  if (Given(options, "--seconds") && seconds && *options.seconds != *seconds)
    return conflict(fmt::format("--seconds {:g}", *options.seconds), fmt::format("--seconds {:g}", *seconds));
  // The text of the paths is compared, not the folders they lead to: "assets" and "./assets" count
  // as different.
  if (Given(options, "--content-dir") && options.contentDir->string() != contentDir.value_or(""))
    return conflict(
        fmt::format("--content-dir {}", options.contentDir->string()),
        contentDir ? fmt::format("--content-dir {}", *contentDir) : std::string("the default content"));
  // A relative folder is looked up from the directory the replay is started in, which may not be
  // the one the recording was made in.
  if (contentDir && !std::filesystem::is_directory(*contentDir)) {
    result.error =
        fmt::format("{}:1: the recorded content folder '{}' is not a folder here", file, *contentDir);
    return result;
  }

  // The recorded run, headless on the simulated clock.
  options.headless = true;
  options.seed = recording.seed;
  options.ads = recordedAds;
  if (debugBuild) options.debugBuild = *debugBuild;
  options.prototype = prototype.value_or(false);
  // Assigned even when the recording has no scene, so that the replay then starts in the game flow
  // too.
  options.scene = scene;
  if (contentDir) options.contentDir = std::filesystem::path(*contentDir);
  // A limit from the command line stays; the recorded one only fills the gap.
  if (!options.frames) options.frames = frames;
  if (!options.seconds) options.seconds = seconds;
  // It stops where the recorded run stopped (or earlier, at --frames or --seconds).
  if (recording.endFrame) {
    // With an end at frame 900, --frames 300 stops at 300, while --frames 2000 or no limit stops
    // at 900. A limit in seconds stays set beside this one.
    options.frames = std::min(options.frames.value_or(*recording.endFrame), *recording.endFrame);
  } else if (!options.frames && !options.seconds) {
    // Takes the last list entry as the latest event. If that is at frame 1450 the replay stops at
    // 2050; with no events it stops at 600.
    const std::int64_t last = recording.events.empty() ? 0 : recording.events.back().frame;
    options.frames = last + kFramesAfterLastEvent;
    result.note = fmt::format(
        "vorrin-dash: {} has no end line (the recorded run was cut short); the replay stops {} frames after "
        "the last "
        "event, at frame {}\n",
        file, kFramesAfterLastEvent, *options.frames);
  }
  // Moves the contents out from under `recording`, so everything read from it has to be read
  // before this line. The input is shared and const from here on.
  options.replayInput = std::make_shared<const engine::InputRecording>(std::move(*parsed.recording));
  result.ok = true;
  return result;
}

}  // namespace app
