#pragma once
// Running the built program as a player or a script would, for scenario tests.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

struct ProgramResult {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// The built vorrin-dash (ctest runs the suites in the build folder; VORRIN_BINARY_DIR names it).
std::filesystem::path ProgramPath();

// Runs the program with `args` (a shell word list) and captures both streams.
ProgramResult RunProgram(const std::string& args);

std::string Slurp(const std::filesystem::path& file);

// What `vorrin-dash --notifications` prints for the one daily reminder after a win that leads to
// level 4 (a regular expression; the fire time is whatever the clock gave).
inline constexpr const char* kOneDailyReminderListing =
    "^1 pending notification:\n"
    "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [-+][0-9]{4}, repeats daily\n"
    "  title:    Vorrin Dash\n"
    "  subtitle: Level 4 is waiting for you\n"
    "  body:     We miss you! Come back and beat your best score.\n$";

// One JSON object per non-empty line (the trace, analytics.jsonl).
std::vector<nlohmann::json> JsonLines(const std::string& text);

}  // namespace testing_support
