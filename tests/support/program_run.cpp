/*
 * Starts the built program through the shell, sends its two streams to files in a folder made for
 * that run, and reads them back into the result. The other helpers prepare folders and turn text
 * output into JSON for checks.
 */
#include "support/program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/test_folder.h"

namespace testing_support {

std::filesystem::path ProgramPath() {
  const char* dir = std::getenv("VORRIN_BINARY_DIR");
  return std::filesystem::path(dir ? dir : ".") / "app" / "vorrin-dash";
}

std::filesystem::path FreshTestFolder(const std::string& prefix) {
  // The name is the same for the same prefix within one test, so a second call empties the first
  // folder.
  auto folder = std::filesystem::temp_directory_path() / TestFolderName(prefix);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// A file that cannot be opened gives an empty string.
std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

ProgramResult RunProgram(const std::string& args) {
  static std::atomic<int> runs{0};
  // The process id separates test programs running side by side; the counter separates runs within
  // one.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("vorrin-run-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
  std::filesystem::create_directories(dir);
  const auto out = dir / "out", err = dir / "err";
  const std::string cmd = ProgramPath().string() + " " + args + " >" + out.string() + " 2>" + err.string();
  const int status = std::system(cmd.c_str());
  // Both files are read before the folder goes. A status that is no normal exit becomes -1.
  ProgramResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
  std::filesystem::remove_all(dir);
  return result;
}

std::vector<nlohmann::json> JsonLines(const std::string& text) {
  std::vector<nlohmann::json> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) out.push_back(nlohmann::json::parse(line));
  return out;
}

}  // namespace testing_support
