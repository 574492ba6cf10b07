/*
 * Exercises the path rules and the file operations on a real temporary folder. The file operations
 * take paths relative to the data folder, and the tests also look at the disk directly, so that a
 * write is not judged by the matching read alone. Failures come in three kinds: a path that climbs
 * out of the folder throws invalid_argument, a file system failure throws filesystem_error, and
 * some calls on a missing file quietly do nothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/utilities/vexa_files_util.h"
#include "core/utilities/vexa_path_util.h"
#include "engine/platform/application/application.h"
#include "support/test_folder.h"

namespace VX {
namespace {

namespace fs = std::filesystem;

// Points the persistent data folder at a fresh temporary folder for each test.
class DataFolder : public ::testing::Test {
 protected:
  std::string At(const std::string& relative) const { return root_ + "/" + relative; }
  // Binary mode keeps line ends and any byte-order mark as they are on disk. A file that cannot be
  // opened gives an empty string, the same as an empty file.
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  testing_support::TestDataFolder data_{"vexa-files"};
  // Read from data_, so it must stay declared after it.
  std::string root_ = data_.Path().string();
};

TEST_F(DataFolder, PathRulesNormaliseOnlyOneSlashEachEnd) {
  EXPECT_EQ(VexaPathUtil::FixRelativePath("/a/b/"), "a/b");
  // One slash goes from each end and the inner pair stays. Dots are not resolved at this step, as
  // the "./a/../b" case below shows.
  EXPECT_EQ(VexaPathUtil::FixRelativePath("//a//"), "/a/");
  EXPECT_EQ(VexaPathUtil::FixRelativePath("/"), "");
  EXPECT_EQ(VexaPathUtil::FixRelativePath("./a/../b"), "./a/../b");
  EXPECT_EQ(VexaPathUtil::ConvertRelativeToAbsolutePath("/saves/game.txt"), root_ + "/saves/game.txt");

  // Lists the folders from the top down and leaves out the part after the last slash. With a
  // trailing slash that part is empty, so in "a/b/" the b counts as a folder.
  EXPECT_EQ(VexaPathUtil::GetDirectoriesOutOfPath("a/b/c.txt"), (std::vector<std::string>{"a", "a/b"}));
  EXPECT_EQ(VexaPathUtil::GetDirectoriesOutOfPath("a/b/"), (std::vector<std::string>{"a", "a/b"}));
  EXPECT_TRUE(VexaPathUtil::GetDirectoriesOutOfPath("c.txt").empty());
  EXPECT_EQ(VexaPathUtil::GetPathDirectoryName("levels/forest/"), "forest");
  EXPECT_EQ(VexaPathUtil::GetPathDirectoryName("levels"), "levels");

  EXPECT_EQ(VexaPathUtil::GetExtension("a/b.tar.gz"), ".gz");
  // Only the part after the last slash is searched for a dot, so a dot in a folder name gives no
  // extension.
  EXPECT_EQ(VexaPathUtil::GetExtension("a.b/c"), "");
  EXPECT_EQ(VexaPathUtil::GetExtension("a/c."), "");
  EXPECT_EQ(VexaPathUtil::GetFileName("/a/b/c.txt/"), "c.txt");
  EXPECT_EQ(VexaPathUtil::GetFileNameWithoutExtension("a/c.txt"), "c");
  // The only dot comes first, so the whole name counts as extension. std::filesystem differs here:
  // its stem() would give ".hidden".
  EXPECT_EQ(VexaPathUtil::GetFileNameWithoutExtension("a/.hidden"), "");
  EXPECT_EQ(VexaPathUtil::GetDirectoryPath("a/b/c.txt"), "a/b");
  EXPECT_EQ(VexaPathUtil::GetDirectoryPath("a//c.txt"), "a");
  // The slash is kept for a file at the root, which tells it from a bare file name, whose folder
  // is empty.
  EXPECT_EQ(VexaPathUtil::GetDirectoryPath("/c.txt"), "/");
  EXPECT_EQ(VexaPathUtil::GetDirectoryPath("c.txt"), "");
}

TEST_F(DataFolder, PathsThatClimbOutAreRefusedByName) {
  // What counts is the depth along the path: in "a/../../x" it goes 1, 0, -1 and so leaves the
  // folder. A single dot changes nothing, and a leading slash does not help.
  for (const char* path : {"..", "../x.txt", "/../x", "a/../../x", "a/./../.."}) {
    try {
      VexaFilesUtil::Write(path, "x");
      // Records the failure without leaving the loop, so the remaining paths are still tried.
      ADD_FAILURE() << path << " was written";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(VexaFilesUtil::Read("../x"), std::invalid_argument);
  EXPECT_THROW(VexaFilesUtil::DeleteDirectory("a/../.."), std::invalid_argument);
  // A default-made iterator marks the end, so equality means the folder is empty: the refused
  // calls left neither files nor folders behind.
  EXPECT_TRUE(fs::directory_iterator(root_) == fs::directory_iterator());
  VexaFilesUtil::Write("a.txt", "x");
  // The source exists, so the exception can only be about the destination. In the next call the
  // empty source is the data folder itself.
  EXPECT_THROW(VexaFilesUtil::CopyFile("a.txt", "../a.txt"), std::invalid_argument);
  EXPECT_THROW(VexaFilesUtil::CopyDirectory("", "../copy"), std::invalid_argument);
  // Staying inside is fine, and so is a name that merely contains dots.
  VexaFilesUtil::Write("a/../b..txt", "x");
  EXPECT_EQ(Slurp(At("b..txt")), "x");
}

TEST_F(DataFolder, WritingCreatesParentFoldersAndReadsBack) {
  VexaFilesUtil::Write("x/y/z.txt", "héllo ✓");
  EXPECT_TRUE(fs::is_directory(At("x/y")));
  EXPECT_EQ(Slurp(At("x/y/z.txt")), "héllo ✓");  // UTF-8, no byte-order mark
  EXPECT_EQ(VexaFilesUtil::Read("/x/y/z.txt"), "héllo ✓");
  EXPECT_TRUE(VexaFilesUtil::IsFileExists("x/y/z.txt"));
  EXPECT_FALSE(VexaFilesUtil::IsFileExists("x/y"));
  EXPECT_TRUE(VexaFilesUtil::IsDirectoryExists("x/y/"));

  VexaFilesUtil::WriteAllLines("lines.txt", {"one", "", "three"});
  // An empty line is kept and the last line gets a line end too, yet reading back gives three
  // lines, not a fourth empty one.
  EXPECT_EQ(Slurp(At("lines.txt")), "one\n\nthree\n");
  EXPECT_EQ(VexaFilesUtil::ReadAllLines("lines.txt"), (std::vector<std::string>{"one", "", "three"}));
  // The literal is split after the mark because a hexadecimal escape takes in every hex digit that
  // follows, and the letter a is one.
  VexaFilesUtil::Write("mixed.txt",
                       "\xEF\xBB\xBF"
                       "a\r\nb\rc\n\nd");
  // A carriage return, a line feed or the two together each end one line. The double line feed
  // gives the empty entry, and the last line counts without an end.
  EXPECT_EQ(VexaFilesUtil::ReadAllLines("mixed.txt"), (std::vector<std::string>{"a", "b", "c", "", "d"}));
  EXPECT_EQ(VexaFilesUtil::Read("mixed.txt").substr(0, 1), "a");

  VexaFilesUtil::CreateFile("deep/er/empty.txt");
  EXPECT_EQ(fs::file_size(At("deep/er/empty.txt")), 0u);
  VexaFilesUtil::CreateFile("x/y/z.txt");  // truncates
  EXPECT_EQ(VexaFilesUtil::Read("x/y/z.txt"), "");
}

TEST_F(DataFolder, MissingFilesAreQuietOnlyWhereMeantToBe) {
  EXPECT_EQ(VexaFilesUtil::Read("missing.txt"), "");
  EXPECT_TRUE(VexaFilesUtil::ReadAllLines("missing.txt").empty());
  VexaFilesUtil::DeleteFile("missing.txt");
  VexaFilesUtil::CopyFile("missing.txt", "copy.txt");
  EXPECT_FALSE(fs::exists(At("copy.txt")));
  // Missing folders throw where missing files above were passed over, so callers must check for
  // the folder first or catch.
  EXPECT_THROW(VexaFilesUtil::DeleteDirectory("nowhere"), fs::filesystem_error);
  EXPECT_THROW(VexaFilesUtil::GetDirectories("nowhere"), fs::filesystem_error);
  EXPECT_THROW(VexaFilesUtil::CopyDirectory("nowhere", "there"), fs::filesystem_error);
  // A file standing where a parent folder should be is the file system's error.
  VexaFilesUtil::Write("blocker", "x");
  EXPECT_THROW(VexaFilesUtil::Write("blocker/child.txt", "x"), fs::filesystem_error);
}

TEST_F(DataFolder, CopyFileOverwritesAndKeepsAFileCopiedOntoItself) {
  VexaFilesUtil::Write("a.txt", "alpha");
  VexaFilesUtil::Write("b/b.txt", "old");
  VexaFilesUtil::CopyFile("a.txt", "b/b.txt");
  EXPECT_EQ(VexaFilesUtil::Read("b/b.txt"), "alpha");
  VexaFilesUtil::CopyFile("a.txt", "new/dir/a.txt");
  EXPECT_EQ(VexaFilesUtil::Read("new/dir/a.txt"), "alpha");
  // A copy that emptied the destination before reading the source would lose the text here.
  VexaFilesUtil::CopyFile("a.txt", "a.txt");
  VexaFilesUtil::CopyFile("a.txt", "/a.txt");  // the same file under another spelling
  EXPECT_EQ(VexaFilesUtil::Read("a.txt"), "alpha");
  VexaFilesUtil::DeleteFile("a.txt");
  EXPECT_FALSE(fs::exists(At("a.txt")));
}

TEST_F(DataFolder, DirectoriesCopyListAndDelete) {
  VexaFilesUtil::Write("src/top.txt", "1");
  VexaFilesUtil::Write("src/noext", "2");
  VexaFilesUtil::Write("src/sub/deep/leaf.json", "3");
  VexaFilesUtil::CreateDirectory("src/empty");
  // Already in the destination, to show that a folder copy merges into what is there and
  // overwrites files of the same name.
  VexaFilesUtil::Write("dst/top.txt", "old");
  VexaFilesUtil::CopyDirectory("src", "dst");
  EXPECT_EQ(VexaFilesUtil::Read("dst/top.txt"), "1");
  EXPECT_EQ(VexaFilesUtil::Read("dst/noext"), "2");
  EXPECT_EQ(VexaFilesUtil::Read("dst/sub/deep/leaf.json"), "3");
  EXPECT_TRUE(VexaFilesUtil::IsDirectoryExists("dst/empty"));
  // Absolute paths of the direct subfolders: files are left out, and so is the deeper
  // src/sub/deep.
  EXPECT_EQ(VexaFilesUtil::GetDirectories("src"), (std::vector<std::string>{At("src/empty"), At("src/sub")}));

  // A flat source copies into a destination that does not exist yet.
  VexaFilesUtil::Write("flat/f.txt", "f");
  VexaFilesUtil::CopyDirectory("flat", "made/here");
  EXPECT_EQ(VexaFilesUtil::Read("made/here/f.txt"), "f");

  VexaFilesUtil::DeleteDirectory("src");
  EXPECT_FALSE(fs::exists(At("src")));
  // The path exists but is a file, and this call refuses it just as it refuses a missing folder.
  EXPECT_THROW(VexaFilesUtil::DeleteDirectory("flat/f.txt"), fs::filesystem_error);
}

}  // namespace
}  // namespace VX
