// Compiled into every test program: the environment each test needs, set before main runs, so a
// test behaves the same under ctest, run by hand, or in a debugger. Settings already in the
// environment win.
#include <cstdlib>

namespace {
struct TestEnvironment {
  TestEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // real OpenGL on the software rasteriser, no display
    setenv("SDL_AUDIODRIVER", "dummy", 0);      // audio opens and plays silently
    setenv("VORRIN_BINARY_DIR", VORRIN_BINARY_DIR, 0);  // where the built program lives
    // The screens' language follows the locale when no language was chosen: tests read the
    // English texts unless they choose another, whatever the machine's locale.
    setenv("LC_ALL", "C.UTF-8", 1);
  }
} g_testEnvironment;
}  // namespace
