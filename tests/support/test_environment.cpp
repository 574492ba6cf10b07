// Compiled into every test program: the environment each test needs, set before main runs, so a
// test behaves the same under ctest, run by hand, or in a debugger. Settings already in the
// environment win, except the data folder: no test reads or writes the player's data on the machine.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {
struct TestEnvironment {
  TestEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);          // real OpenGL on the software rasteriser, no display
    setenv("SDL_AUDIODRIVER", "dummy", 0);              // audio opens and plays silently
    setenv("VORRIN_BINARY_DIR", VORRIN_BINARY_DIR, 0);  // where the built program lives
    // The screens' language follows the locale when no language was chosen: tests read the
    // English texts unless they choose another, whatever the machine's locale.
    setenv("LC_ALL", "C.UTF-8", 1);
    // The default persistent data folder (and that of a program a test starts without --data-dir)
    // is one of this process's own, removed when it ends. Tests that need a data folder make one
    // with testing_support::TestDataFolder; this one catches what a test touches without one.
    std::error_code ec;
    dataHome = std::filesystem::temp_directory_path(ec) / ("vorrin-test-data-" + std::to_string(::getpid()));
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  }
  ~TestEnvironment() {
    std::error_code ec;
    std::filesystem::remove_all(dataHome, ec);
  }
  std::filesystem::path dataHome;
} g_testEnvironment;
}  // namespace
