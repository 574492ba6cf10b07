// The command line: flags, values and the one-line errors with exit code 2.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

app::ParsedCommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "vorrin-dash");
  return app::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ParsesEveryOption) {
  auto parsed = Parse({"--headless", "--frames", "10", "--seconds", "2.5", "--seed", "7", "--data-dir", "/tmp/x",
                       "--trace", "-", "--dump-scenes", "--verbose", "--release-build"});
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

TEST(CommandLine, WrongFlagsAndValuesGetOneLineAndExitCodeTwo) {
  for (auto args : std::vector<std::vector<const char*>>{{"--bogus"},
                                                         {"--frames", "many"},
                                                         {"--frames", "-3"},
                                                         {"--seconds"},
                                                         {"--debug-build", "--release-build"},
                                                         {"--content-dir", "/no/such/folder"},
                                                         {"--ads", "sometimes"},
                                                         {"--ads"}}) {
    auto parsed = Parse(args);
    EXPECT_FALSE(parsed.options) << args[0];
    EXPECT_EQ(parsed.exitCode, 2) << args[0];
    EXPECT_THAT(parsed.output, testing::StartsWith("vorrin-dash: ")) << args[0];
    EXPECT_EQ(std::count(parsed.output.begin(), parsed.output.end(), '\n'), 1) << parsed.output;
  }
}

TEST(CommandLine, AdsModesAndTheNotificationList) {
  EXPECT_EQ(Parse({}).options->ads, engine::AdMode::Normal);
  EXPECT_FALSE(Parse({}).options->notifications);
  for (auto [text, mode] : std::vector<std::pair<const char*, engine::AdMode>>{{"normal", engine::AdMode::Normal},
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

TEST(CommandLine, HelpAndVersionExitCleanly) {
  auto help = Parse({"--help"});
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.output, testing::HasSubstr("--headless"));
  auto version = Parse({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_THAT(version.output, testing::StartsWith("vorrin-dash "));
}

}  // namespace
