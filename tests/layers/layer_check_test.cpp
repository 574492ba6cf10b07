// The layers the build enforces (docs/architecture.md, "Layers"): the tree keeps them, and the
// check finds each kind of break, in a small tree made to break them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layers/layer_rules.h"

namespace {

// Turns violations into plain text in the order they were found, so a failed comparison prints
// lines that can be read.
std::vector<std::string> Described(const std::vector<layers::Violation>& violations) {
  std::vector<std::string> lines;
  for (const layers::Violation& v : violations) lines.push_back(layers::Describe(v));
  return lines;
}

TEST(LayerCheck, TheTreeKeepsItsLayers) {
  const layers::TreeReport report = layers::CheckTree(VORRIN_SOURCE_DIR);
  // A wrong path would find no files, hence no breaks, and the test would pass without checking
  // anything; the lower bound rules that out.
  EXPECT_GT(report.filesChecked, 500u) << "the check did not find the tree's sources";
  // Adds a failure for each break instead of stopping at the first, so one run lists them all.
  for (const std::string& line : Described(report.violations)) ADD_FAILURE() << line;
}

TEST(LayerCheck, FindsEveryBreakInATreeThatHasThem) {
  // The two strings join at compile time, so VORRIN_SOURCE_DIR must be defined as a string
  // literal.
  const layers::TreeReport report = layers::CheckTree(VORRIN_SOURCE_DIR "/tests/layers/fixture");
  EXPECT_EQ(report.filesChecked, 8u) << "sources of the layers and the engine's tests, no other file";
  EXPECT_EQ(
      Described(report.violations),
      (std::vector<std::string>{
          "content/screens/above.h:3 includes \"app/startup.h\": app is a layer above content",
          "engine/render/upward.h:3 includes \"game/ui/ko_ui.h\": game is a layer above engine",
          // Long lines are split in two literals that join into one.
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
          "game/economy/leak.cpp:3 includes \"engine/save/internal/table.h\": a header in an internal/ "
          "folder is for engine's own files",
          "game/economy/leak.cpp:4 includes \"sqlite3.h\": only engine includes <sqlite3.h>",
          "tests/engine/audio/uses_content.cpp:4 includes \"content/audio/sound_clips.h\": content is a "
          "layer above engine",
      }));
}

// One include line in a file at a path: the break it is, if any.
TEST(LayerCheck, ReadsIncludeLinesAsThePreprocessorDoes) {
  struct Case {
    const char* path;
    const char* line;
    const char* reason;  // empty: allowed
  };
  // The path alone decides the layer, and no such file has to exist. Tests under tests/engine keep
  // engine's limits, so game is refused there, while tests/game may include app and engine's
  // internal headers.
  const Case cases[] = {
      {"core/boot/a.cpp", "#include \"engine/core/log.h\"", ""},
      {"core/boot/a.cpp", "#include \"core/scenes/b.h\"", ""},
      {"core/boot/a.cpp", "#include \"services/c.h\"", "services is a layer above core"},
      {"core/boot/a.cpp", "  #  include <services/c.h>  // spaced, bracketed",
       "services is a layer above core"},
      {"core/boot/a.cpp", "#include\t\"app/x.h\"", "app is a layer above core"},
      {"core/boot/a.cpp", "// #include \"app/x.h\"", ""},
      {"core/boot/a.cpp", "#define X \"app/x.h\"", ""},
      {"core/boot/a.cpp", "#include \"applications/x.h\"", ""},  // a folder that only starts like a layer
      {"core/boot/a.cpp", "#include \"engine/save/internal/t.h\"", "for engine's own files"},
      {"engine/render/a.cpp", "#include \"engine/save/internal/t.h\"", ""},
      {"engine/render/a.cpp", "#include \"internal/t.h\"", ""},
      {"services/a.cpp", "#include <sqlite3.h>", "only engine includes <sqlite3.h>"},
      {"engine/platform/mobile/a.cpp", "#include <sqlite3.h>", ""},
      {"app/host.cpp", "#include \"content/content.h\"", ""},
      {"tests/engine/a_test.cpp", "#include \"game/x.h\"", "game is a layer above engine"},
      {"tests/engine/a_test.cpp", "#include \"engine/save/internal/t.h\"", ""},
      {"tests/game/a_test.cpp", "#include \"app/startup.h\"", ""},
      {"tests/game/a_test.cpp", "#include \"engine/save/internal/t.h\"", ""},
      {"bench/a_bench.cpp", "#include <sqlite3.h>", ""},
      {"tools/crash-loop.cpp", "#include \"app/host.h\"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + ": " + c.line);
    const std::vector<layers::Violation> found = layers::CheckFile(c.path, std::string(c.line) + "\n");
    if (std::string(c.reason).empty()) {
      // The message is built only when the check fails, that is, when there is a first element to
      // describe.
      EXPECT_TRUE(found.empty()) << layers::Describe(found.front());
    } else {
      // Must be an ASSERT, as the checks below read found[0]. A failure here also ends the rows
      // that follow.
      ASSERT_EQ(found.size(), 1u);
      EXPECT_NE(found[0].reason.find(c.reason), std::string::npos) << found[0].reason;
      EXPECT_EQ(found[0].line, 1);
    }
  }
}

}  // namespace
