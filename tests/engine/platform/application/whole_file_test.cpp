// Files read whole: regular files up to the limit; devices, folders, pipes and oversized files are
// refused in words at once, without reading them.
#include "engine/platform/application/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/test_folder.h"

namespace {

TEST(WholeFile, RegularFilesUpToTheLimitAndNothingElse) {
  const testing_support::TestFolder scratch("vorrin-whole");
  const std::filesystem::path& folder = scratch.Path();
  // The length of 9 is needed because the text holds a NUL: 7 bytes of JSON, the NUL and an x.
  // Without it the string would stop at 7.
  std::ofstream(folder / "small.json", std::ios::binary) << std::string("{\"a\":1}\0x", 9);
  std::filesystem::resize_file(folder / "small.json", 9);
  { std::ofstream(folder / "huge.json"); }
  std::filesystem::resize_file(folder / "huge.json",
                               engine::kWholeFileLimitBytes + 1);  // sparse: no disk used
  // Nothing here opens the other end, so a reader that opened the pipe in the ordinary blocking
  // way would hang instead of failing.
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);

  const auto small = engine::ReadWholeFile(folder / "small.json");
  ASSERT_TRUE(small.bytes) << small.error;
  EXPECT_EQ(*small.bytes, std::string("{\"a\":1}\0x", 9)) << "every byte, a NUL too";
  struct Case {
    std::filesystem::path path;
    const char* says;
  };
  // The two devices would supply bytes without end, and huge.json is one byte over the limit,
  // which still rounds to 64.0 MB.
  for (const Case& c :
       {Case{"/dev/zero", "is not a regular file"}, Case{"/dev/urandom", "is not a regular file"},
        Case{folder, "is not a regular file"}, Case{folder / "pipe", "is not a regular file"},
        Case{folder / "huge.json", "is 64.0 MB, more than the 64 MB a file read whole may be"},
        Case{folder / "missing.json", "cannot be opened: No such file or directory"}}) {
    const auto read = engine::ReadWholeFile(c.path);
    EXPECT_FALSE(read.bytes) << c.path;
    EXPECT_THAT(read.error, testing::HasSubstr(c.says)) << c.path;
  }
  // The file has 9 bytes, so a limit of 8 refuses what the default limit accepted above.
  EXPECT_FALSE(engine::ReadWholeFile(folder / "small.json", 8).bytes) << "a limit of its own";
}

}  // namespace
