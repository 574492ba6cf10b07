// The prefs store: integers and strings by key in a table of their own in the save file.
#include "engine/save/prefs_store.h"

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/trace.h"
#include "engine/platform/application/application.h"
#include "engine/save/save_store.h"
#include "engine/save/save_store_fixture.h"

namespace {

using engine::PrefsStore;
using engine::SaveStore;
using testing::ElementsAre;
using testing::HasSubstr;

// Drives the static prefs interface against a save file in a temporary folder, checking results
// through the interface itself, through a raw connection and through the trace. The fixture
// redirects the application's data path first, since the static calls take no path and find their
// file through it. Prefs and the save store share that file but keep separate tables, so the same
// key can hold a different value in each.
class PrefsStoreTest : public testing_support::SaveFolderTest {
 protected:
  // Base members are constructed before this one, so the folder exists by the time the data path
  // is pointed at it.
  testing_support::ScopedDataPath data_{folder_};
};

TEST_F(PrefsStoreTest, KeepsIntegersAndStringsApartFromTheSaveStore) {
  PrefsStore::SetInt("current_level", 4);
  PrefsStore::SetString("name", "Вера");
  PrefsStore::SetString("empty", "");
  ASSERT_TRUE(SaveStore::Current().SetInt("current_level", 99));  // same name, other table

  // The next call on either store has to open the file again, so the reads below come from disk
  // and not from values still in memory.
  SaveStore::CloseCurrent();  // everything is in the file
  EXPECT_EQ(PrefsStore::GetInt("current_level"), 4);
  EXPECT_EQ(SaveStore::Current().GetInt("current_level"), 99);
  EXPECT_EQ(PrefsStore::GetString("name"), "Вера");
  EXPECT_TRUE(PrefsStore::HasKey("empty"));
  EXPECT_EQ(PrefsStore::GetString("empty", "default"), "");
  EXPECT_EQ(PrefsStore::GetInt("current_score"), 0);
  EXPECT_EQ(PrefsStore::GetString("absent", "x"), "x");
  EXPECT_EQ(RawRow(file_, "prefs_values", "current_level"),
            (std::pair<std::string, std::string>{"int", "4"}));

  PrefsStore::DeleteKey("name");
  EXPECT_FALSE(PrefsStore::HasKey("name"));
  EXPECT_TRUE(PrefsStore::HasKey("current_level"));
  PrefsStore::DeleteAll();
  EXPECT_FALSE(PrefsStore::HasKey("current_level"));
  EXPECT_FALSE(PrefsStore::HasKey("empty"));
  EXPECT_EQ(SaveStore::Current().GetInt("current_level"), 99) << "DeleteAll leaves the save store alone";
  EXPECT_THAT(Errors(), ElementsAre());
}

// A key holds one value with its kind, and nothing is converted: the string under an integer read
// gives the caller's 7. Each mismatched read logs one line naming its key.
TEST_F(PrefsStoreTest, ValueOfTheOtherKindReadsAsTheDefaultWithAnError) {
  PrefsStore::SetString("current_score", "lots");
  PrefsStore::SetInt("title", 3);
  EXPECT_EQ(PrefsStore::GetInt("current_score", 7), 7);
  EXPECT_EQ(PrefsStore::GetString("title", "none"), "none");
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("\"current_score\""), HasSubstr("\"title\"")));
}

TEST_F(PrefsStoreTest, WritesAreTraced) {
  const std::filesystem::path tracePath = folder_ / "trace.jsonl";
  ASSERT_TRUE(engine::Trace::Open(tracePath.string()));
  PrefsStore::SetInt("current_level", 2);
  PrefsStore::SetString("name", "a");
  PrefsStore::DeleteKey("name");
  PrefsStore::DeleteAll();
  // The trace is closed before the file is read, so that all its lines are there.
  engine::Trace::Close();
  std::vector<nlohmann::json> prefs;
  std::ifstream in(tracePath);
  // The trace holds one JSON object per line. Entries of other kinds are skipped, which leaves one
  // for each of the four prefs calls.
  for (std::string line; std::getline(in, line);) {
    nlohmann::json entry = nlohmann::json::parse(line);
    if (entry["kind"] == "prefs") prefs.push_back(entry);
  }
  ASSERT_EQ(prefs.size(), 4u);
  EXPECT_EQ(prefs[0]["key"], "current_level");
  EXPECT_EQ(prefs[0]["valueKind"], "int");
  EXPECT_EQ(prefs[0]["value"], 2);
  EXPECT_EQ(prefs[1]["valueKind"], "string");
  EXPECT_EQ(prefs[1]["value"], "a");
  EXPECT_EQ(prefs[2]["deleted"], true);
  EXPECT_EQ(prefs[3]["deletedAll"], true);
}

TEST_F(PrefsStoreTest, ClosedStoreGivesDefaultsAndErrorLines) {
  WriteBytes(folder_ / "blocked", "a file where the data folder should be");
  // The data path now names a regular file, so no save file can be made beneath it. The log is
  // cleared afterwards to leave out whatever the switch itself reported.
  engine::Application::SetPersistentDataPath(folder_ / "blocked");
  log_.Clear();
  PrefsStore::SetInt("current_level", 1);
  EXPECT_EQ(PrefsStore::GetInt("current_level", 5), 5);
  EXPECT_FALSE(PrefsStore::HasKey("current_level"));
  PrefsStore::DeleteAll();
  // Only the refused write's line is required; the other calls may add lines of their own.
  EXPECT_THAT(Errors(), testing::Contains(HasSubstr("\"current_level\" was not saved")));
}

}  // namespace
