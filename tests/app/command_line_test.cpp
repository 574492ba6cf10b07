// The command line: flags, values and the one-line errors with exit code 2.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "support/test_folder.h"

namespace {

// Puts the program name in front, as argv[0], so the tests list only real arguments; Parse({})
// therefore passes a count of 1. The vector is taken by value, so the insertion does not shift the
// caller's own indices.
app::ParsedCommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "vorrin-dash");
  return app::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ParsesEveryOption) {
  auto parsed = Parse({"--headless", "--frames", "10", "--seconds", "2.5", "--seed", "7", "--data-dir",
                       "/tmp/x", "--trace", "-", "--dump-scenes", "--verbose", "--release-build"});
  // ASSERT rather than EXPECT: the test must stop here, before the next line dereferences options
  // that are not there.
  ASSERT_TRUE(parsed.options);
  const auto& o = *parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 10);
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/x"));
  EXPECT_EQ(o.trace, "-");
  EXPECT_TRUE(o.dumpScenes);
  EXPECT_TRUE(o.verbose);
  EXPECT_EQ(o.debugBuild, false);
}

TEST(CommandLine, DefaultsLeaveEverythingUnset) {
  auto parsed = Parse({});
  ASSERT_TRUE(parsed.options);
  EXPECT_FALSE(parsed.options->headless);
  EXPECT_FALSE(parsed.options->frames);
  EXPECT_FALSE(parsed.options->debugBuild);
}

// Covers an unknown flag, malformed values, flags whose value is missing, two flags that
// contradict each other, a folder that does not exist and words outside a fixed choice. Each must
// give no options, exit code 2 and a single prefixed line.
TEST(CommandLine, WrongFlagsAndValuesGetOneLineAndExitCodeTwo) {
  for (auto args : std::vector<std::vector<const char*>>{{"--bogus"},
                                                         {"--frames", "many"},
                                                         {"--frames", "-3"},
                                                         {"--seconds"},
                                                         {"--debug-build", "--release-build"},
                                                         {"--content-dir", "/no/such/folder"},
                                                         {"--ads", "sometimes"},
                                                         {"--ads"},
                                                         {"--shadows", "high"}}) {
    auto parsed = Parse(args);
    EXPECT_FALSE(parsed.options) << args[0];
    EXPECT_EQ(parsed.exitCode, 2) << args[0];
    EXPECT_THAT(parsed.output, testing::StartsWith("vorrin-dash: ")) << args[0];
    // The message carries its own line end, so exactly one newline means one complete line.
    EXPECT_EQ(std::count(parsed.output.begin(), parsed.output.end(), '\n'), 1) << parsed.output;
  }
}

// Numbers that are no numbers, infinities and values out of range are refused in words, on one
// line, never with the parser's own text (which would print the largest double in 300 digits).
TEST(CommandLine, NumericOptionsRefuseNaNInfinitiesAndOutOfRangeValuesInWords) {
  // args[1] must be the refused value, because the loop looks for it in the message. That is why
  // --autoplay and --render come last in the cases that use them.
  struct Case {
    std::vector<const char*> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--seconds", "nan"}, "--seconds wants a positive number of seconds"},
      {{"--seconds", "inf"}, "--seconds wants a positive number of seconds"},
      {{"--seconds", "-inf"}, "--seconds wants a positive number of seconds"},
      {{"--seconds", "1e400"}, "--seconds wants a positive number of seconds"},
      {{"--seconds", "0"}, "--seconds wants a positive number of seconds"},
      {{"--seconds", "-2"}, "--seconds wants a positive number of seconds"},
      {{"--seconds", "2s"}, "--seconds wants a positive number of seconds"},
      {{"--frames", "nan"}, "--frames wants a positive whole number of frames"},
      {{"--frames", "1.5"}, "--frames wants a positive whole number of frames"},
      {{"--frames", "0"}, "--frames wants a positive whole number of frames"},
      {{"--frames", "99999999999999999999"}, "--frames wants a positive whole number of frames"},
      {{"--seed", "-1"}, "--seed wants a whole number from 0 to 4294967295"},
      {{"--seed", "4294967296"}, "--seed wants a whole number from 0 to 4294967295"},
      {{"--seed", "inf"}, "--seed wants a whole number from 0 to 4294967295"},
      {{"--autoplay-levels", "nan", "--autoplay"},
       "--autoplay-levels wants a positive whole number of levels"},
      {{"--autoplay-levels", "0", "--autoplay"}, "--autoplay-levels wants a positive whole number of levels"},
      {{"--autoplay-levels", "3000000000", "--autoplay"},
       "--autoplay-levels wants a positive whole number of levels"},
      {{"--autoplay-continues", "-1", "--autoplay"},
       "--autoplay-continues wants a whole number of continues"},
      {{"--autoplay-continues", "101", "--autoplay"},
       "--autoplay-continues wants a whole number of continues"},
      {{"--autoplay-continues", "2x", "--autoplay"},
       "--autoplay-continues wants a whole number of continues"},
      {{"--screenshot", "nan=a.png", "--render"}, "--screenshot wants SECONDS=FILE.png"},
      {{"--screenshot", "inf=a.png", "--render"}, "--screenshot wants SECONDS=FILE.png"},
      {{"--screenshot", "1e400=a.png", "--render"}, "--screenshot wants SECONDS=FILE.png"},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.args);
    // Many cases share a flag, so the failure label shows the whole argument list instead of
    // args[0].
    const std::string shown = testing::PrintToString(c.args);
    EXPECT_FALSE(parsed.options) << shown;
    EXPECT_EQ(parsed.exitCode, 2) << shown;
    EXPECT_THAT(parsed.output, testing::StartsWith(std::string("vorrin-dash: ") + c.message)) << shown;
    // The refused text is quoted as it was typed: '2s' for {"--seconds", "2s"}, and the whole
    // 'nan=a.png' for a screenshot.
    EXPECT_THAT(parsed.output, testing::HasSubstr(std::string(", not '") + c.args[1] + "'")) << shown;
    EXPECT_EQ(std::count(parsed.output.begin(), parsed.output.end(), '\n'), 1) << parsed.output;
    // The length limit catches what the prefix and newline checks let through: a line that starts
    // correctly and then trails a number hundreds of digits long.
    EXPECT_LT(parsed.output.size(), 120u) << parsed.output;
  }
  // One message is compared in full, since the loop skips the part between the wanted kind and the
  // refused value, here the upper limit, and the hint at the end.
  EXPECT_EQ(Parse({"--seconds", "nan"}).output,
            "vorrin-dash: --seconds wants a positive number of seconds (at most 1000000000), not 'nan' (see "
            "--help)\n");
  // The ends of each range are taken.
  EXPECT_EQ(Parse({"--seed", "4294967295"}).options->seed, 4294967295u);
  // With 4294967295 taken above and 4294967296 refused in the table, both sides of the upper
  // limit, 2^32 - 1, are pinned; 0 is the lower end, -1 being refused.
  EXPECT_EQ(Parse({"--seed", "0"}).options->seed, 0u);
  // The largest signed 64-bit number; the twenty nines in the table lie beyond it and are refused
  // instead of wrapping round.
  EXPECT_EQ(Parse({"--frames", "9223372036854775807"}).options->frames, 9223372036854775807);
  // Exponents and fractions are accepted for seconds, while --frames refuses 1.5.
  EXPECT_EQ(Parse({"--seconds", "1e-3"}).options->seconds, 0.001);
  EXPECT_EQ(Parse({"--autoplay", "--autoplay-continues", "0"}).options->autoplayContinues, 0);
  // 100 is the last value taken, as 101 is refused in the table.
  EXPECT_EQ(Parse({"--autoplay", "--autoplay-continues", "100"}).options->autoplayContinues, 100);
  // The value 2 is valid in itself; what is refused is the missing --autoplay. The table cases
  // pass that flag so that they reach the complaint about the number.
  EXPECT_EQ(Parse({"--autoplay-continues", "2"}).output,
            "vorrin-dash: --autoplay-continues goes with --autoplay (see --help)\n");
}

// A data folder that cannot be one is a mistake on the command line, not a run that saves nothing.
TEST(CommandLine, DataFolderMustBeAFolderThatCanBeMade) {
  const testing_support::TestFolder scratch("vorrin-cli");
  const std::filesystem::path& folder = scratch.Path();
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // parser looks at it.
  std::ofstream(folder / "a-file") << "not a folder";

  // Kept in a named string because Parse receives only the c_str() pointer, which must stay valid
  // during the call.
  const std::string file = (folder / "a-file").string();
  auto onFile = Parse({"--data-dir", file.c_str()});
  EXPECT_FALSE(onFile.options);
  EXPECT_EQ(onFile.exitCode, 2);
  EXPECT_THAT(onFile.output,
              testing::StartsWith("vorrin-dash: --data-dir names '" + file + "', which is a file"));

  // The parent of this path is a regular file, so no folder can be made inside it. The wording
  // differs from the case above, where the path itself is the file.
  const std::string under = (folder / "a-file" / "saves").string();
  auto underFile = Parse({"--data-dir", under.c_str()});
  EXPECT_FALSE(underFile.options);
  EXPECT_EQ(underFile.exitCode, 2);
  EXPECT_THAT(underFile.output,
              testing::StartsWith("vorrin-dash: --data-dir: the folder '" + under + "' cannot be made"));
  EXPECT_EQ(std::count(underFile.output.begin(), underFile.output.end(), '\n'), 1) << underFile.output;

  // Neither "new" nor "saves" exists yet, so more than one missing level is still accepted.
  const std::string fresh = (folder / "new" / "saves").string();
  auto made = Parse({"--data-dir", fresh.c_str()});
  ASSERT_TRUE(made.options) << made.output;
  EXPECT_FALSE(std::filesystem::exists(fresh)) << "made by the run when it saves, not by the parser";
}

// Folders that can never be reached are refused as any folder that cannot be made; an empty name
// says it is empty.
TEST(CommandLine, UnreachableOrEmptyDataFoldersAreRefused) {
  const testing_support::TestFolder scratch("vorrin-cli");
  const std::filesystem::path& folder = scratch.Path();
  // The two links point at each other, so resolving "a/saves" never reaches a real folder. A link
  // may be made before its target exists, which lets the first one be created.
  std::filesystem::create_symlink(folder / "b", folder / "a");
  std::filesystem::create_symlink(folder / "a", folder / "b");
  const std::string loop = (folder / "a" / "saves").string();
  // 300 characters exceed the 255-byte limit that common file systems put on a single name.
  const std::string tooLong = (folder / std::string(300, 'x')).string();
  struct Case {
    std::string dir;
    std::string says;
  };
  // The last two expected texts end in the system's own wording for the error, so they depend on
  // the platform's messages; the empty name is refused with the parser's own words.
  for (const Case& c :
       {Case{"", "--data-dir is empty"}, Case{loop, "cannot be made: Too many levels of symbolic links"},
        Case{tooLong, "cannot be made: File name too long"}}) {
    auto parsed = Parse({"--data-dir", c.dir.c_str()});
    EXPECT_FALSE(parsed.options) << c.dir;
    EXPECT_EQ(parsed.exitCode, 2);
    EXPECT_THAT(parsed.output,
                testing::AllOf(testing::StartsWith("vorrin-dash: "), testing::HasSubstr(c.says)));
  }
}

// --trace, --record and --screenshot never write onto the save data's own files, under any name.
TEST(CommandLine, OutputsThatWouldWriteOverTheSaveDataAreRefused) {
  const testing_support::TestFolder scratch("vorrin-cli");
  const std::filesystem::path& folder = scratch.Path();
  // The known content lets the end of the test show that no refused run truncated the file.
  std::ofstream(folder / "save.sqlite") << "progress";
  // The link's own name ends in .png, so it satisfies the rule for screenshot names; only its
  // target shows that it leads to the save file.
  std::filesystem::create_symlink(folder / "save.sqlite", folder / "link.png");
  const std::string data = folder.string();
  const std::string save = (folder / "save.sqlite").string();
  // Neither this file nor the lock file below is created here, so they must be refused by name,
  // without existing.
  const std::string wal = (folder / "save.sqlite-wal").string();
  // Joining paths keeps the "." component, so this is a different spelling of the same file, and
  // comparing plain text would miss it.
  const std::string dotted = (folder / "." / "save.sqlite").string();
  const std::string shot = "1=" + (folder / "link.png").string();
  const std::string lock = (folder / "vorrin-dash.lock").string();
  for (std::vector<const char*> args :
       std::vector<std::vector<const char*>>{{"--trace", save.c_str()},
                                             {"--trace", dotted.c_str()},
                                             {"--record", wal.c_str()},
                                             {"--record", lock.c_str()},
                                             {"--render", "--screenshot", shot.c_str()}}) {
    // Three arguments go in front, so a case's own first argument moves to index 3 and its second
    // to index 4. args[4] in the messages is thus the output path, or "--screenshot" in the last
    // case.
    args.insert(args.begin(), {"--headless", "--data-dir", data.c_str()});
    auto parsed = Parse(args);
    EXPECT_FALSE(parsed.options) << args[4];
    EXPECT_EQ(parsed.exitCode, 2);
    EXPECT_THAT(parsed.output, testing::HasSubstr("one of the save data's own files")) << args[4];
  }
  const std::string other = (folder / "run.trace").string();
  // The data folder as such is not closed to outputs: another file name inside it is accepted.
  EXPECT_TRUE(Parse({"--data-dir", data.c_str(), "--trace", other.c_str()}).options);
  // Read after all the parsing, so it also shows that checking an output path does not open the
  // save file for writing.
  std::ifstream in(folder / "save.sqlite");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "progress");
}

TEST(CommandLine, RefusalsNeverEchoControlBytes) {
  // The length 9 counts a, the escape byte, [, 3, 1, m, b, the newline and c. The zero byte is
  // added as a separate string because a plain literal would end at it.
  const std::string hostile = std::string("a\x1b[31mb\nc", 9) + std::string(1, '\0') + "d";
  // Control bytes become \x and two hex digits, so "\x0ac" is the newline followed by the letter
  // c. Printable text such as "[31m" stays, and so does the newline that ends the line.
  EXPECT_EQ(app::RefusalLine("vorrin-dash: '" + hostile + "'\n"), "vorrin-dash: 'a\\x1b[31mb\\x0ac\\x00d'\n");
}

TEST(CommandLine, ScreenshotsAreWrittenToPngFilesOnly) {
  // Only the last extension counts, which rules out "shot.png.txt". The bare ".png" is refused
  // too: the standard path type reads a leading dot as part of the name, not as an extension.
  for (const char* name : {"1=shot.jpg", "1=shot", "1=shot.png.txt", "1=.png"}) {
    auto parsed = Parse({"--render", "--screenshot", name});
    EXPECT_FALSE(parsed.options) << name;
    EXPECT_EQ(parsed.exitCode, 2) << name;
    EXPECT_THAT(parsed.output, testing::HasSubstr("does not end in .png")) << name;
  }
  // The extension is matched without regard to case, and the file name keeps the spelling it was
  // given.
  auto upper = Parse({"--render", "--screenshot", "1=SHOT.PNG"});
  ASSERT_TRUE(upper.options) << upper.output;
  EXPECT_EQ(upper.options->screenshots.at(0).file, std::filesystem::path("SHOT.PNG"));
}

TEST(CommandLine, AdsModesAndTheNotificationList) {
  // Without --ads the mode is Normal, the same as an explicit "normal" in the list below.
  EXPECT_EQ(Parse({}).options->ads, engine::AdMode::Normal);
  EXPECT_FALSE(Parse({}).options->notifications);
  for (auto [text, mode] :
       std::vector<std::pair<const char*, engine::AdMode>>{{"normal", engine::AdMode::Normal},
                                                           {"instant", engine::AdMode::Instant},
                                                           {"never", engine::AdMode::Never},
                                                           {"skip", engine::AdMode::Skip}}) {
    auto parsed = Parse({"--ads", text});
    ASSERT_TRUE(parsed.options) << text;
    EXPECT_EQ(parsed.options->ads, mode) << text;
  }
  auto list = Parse({"--notifications", "--data-dir", "/tmp/x"});
  ASSERT_TRUE(list.options);
  EXPECT_TRUE(list.options->notifications);
}

TEST(CommandLine, ShadowQualityIsLeftToTheSettingsUnlessGiven) {
  // No quality is filled in when the flag is absent, so the caller can tell "not given" from an
  // explicit "off".
  EXPECT_FALSE(Parse({}).options->shadows);
  for (auto [text, quality] :
       std::vector<std::pair<const char*, engine::ShadowQuality>>{{"map", engine::ShadowQuality::Map},
                                                                  {"blob", engine::ShadowQuality::Blob},
                                                                  {"off", engine::ShadowQuality::Off}}) {
    auto parsed = Parse({"--shadows", text});
    ASSERT_TRUE(parsed.options) << text;
    EXPECT_EQ(parsed.options->shadows, quality) << text;
  }
}

// Help and version stop the run without being errors. Help yields no options, just as a refusal
// does, so the exit code is what separates them: 0 here, 2 for a mistake.
TEST(CommandLine, HelpAndVersionExitCleanly) {
  auto help = Parse({"--help"});
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.output, testing::HasSubstr("--headless"));
  auto version = Parse({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // A space follows the name here, where the error lines have a colon.
  EXPECT_THAT(version.output, testing::StartsWith("vorrin-dash "));
}

}  // namespace
