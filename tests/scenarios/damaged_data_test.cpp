// Damaged data never stops the game. Each row damages the player's save file or a copy of the
// designer data in one way, then runs the built program headless into a level (the lobby's Play,
// then the level's start area) and checks what must hold after: the game started and reached the
// level, the error lines say what was wrong (and only that), a damaged file is kept aside, and the
// rest of the progress is intact.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "support/program_run.h"
#include "support/test_folder.h"

namespace fs = std::filesystem;

namespace {

using testing::HasSubstr;

// The progress every row starts from (a player some way into the game).
void SaveProgress(const fs::path& file) {
  // The store is local, so it is gone before the row's damage touches the file and before the
  // program opens it.
  engine::SaveStore store(file);
  store.SetInt("PlayerGold", 1234);
  store.SetInt("PlayerGems", 56);
  store.SetInt("ChestNormal", 2);
  store.SetInt("CurrentLevel", 0);
  store.SetList("PlayerHeroes", nlohmann::json::parse(R"([{"itemCount":1,"itemKey":0,"itemType":100000}])"));
}

// Returns void because `ASSERT_EQ` needs it; a failed open leaves only this helper, not the test.
// One call may hold several statements split by semicolons. An `UPDATE` that matches no row still
// counts as success here, so a key missing from the save shows up only later, as an expected error
// line that never came.
void Sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  // `message` stays null on success, hence the fallback text; on failure SQLite allocates it and
  // `sqlite3_free` below releases it (null is fine there).
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void Write(const fs::path& file, const std::string& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // program sees the whole content.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

struct Row {
  const char* name;
  // Called after `SaveProgress` and before the program starts; `content` is the test's own copy of
  // the designer data.
  std::function<void(const fs::path& data, const fs::path& content)> damage;
  std::vector<const char*> errors;  // each error line of the run holds one of these, and each is there
  bool keptAside;                   // save.sqlite.damaged-* beside the fresh file
  // False means the gems are not checked at all, not that they must be lost.
  bool progressIntact;              // PlayerGems still 56 after the run
};

class DamagedData : public ::testing::TestWithParam<Row> {
 protected:
  // Every row gets its own copy of the content, so a row that damages a level or the balance never
  // changes the source tree. In the script each click follows a wait for its object, and `quit` is
  // reached only once the level's start area exists, which is what makes exit code 0 mean "reached
  // the level".
  void SetUp() override {
    fs::create_directories(folder_ / "data");
    fs::copy(VORRIN_SOURCE_DIR "/content/data", folder_ / "content", fs::copy_options::recursive);
    std::ofstream(folder_ / "play.script") << "wait-until-object LobbyPlayButton\n"
                                              "click LobbyPlayButton\n"
                                              "wait-until-object StartTapArea\n"
                                              "quit\n";
  }
  // Must stay above `folder_`, whose initializer reads it: members are built in the order they are
  // declared.
  testing_support::TestFolder work_{"vorrin-damaged"};
  fs::path folder_ = work_.Path();
};

TEST_P(DamagedData, TheGameStartsSaysWhatWasWrongKeepsTheFileAsideAndPlaysOn) {
  const Row& row = GetParam();
  const fs::path data = folder_ / "data";
  const fs::path save = data / "save.sqlite";
  SaveProgress(save);
  row.damage(data, folder_ / "content");

  const auto run = testing_support::RunProgram("--headless --ads instant --data-dir " + data.string() +
                                               " --content-dir " + (folder_ / "content").string() +
                                               " --script " + (folder_ / "play.script").string());
  // An expectation rather than an assertion, so a failed run still reports its error lines and the
  // state of its files below.
  EXPECT_EQ(run.exitCode, 0) << "the run reached the level\n" << run.err;

  std::vector<std::string> errors;
  std::istringstream lines(run.err);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("error: ", 0) == 0) errors.push_back(line);
  // The match is checked in both directions: here no error line may be without an expected text,
  // and after the loop no expected text may be without a line. One line can satisfy several texts,
  // as a single message with both "is damaged" and "it was moved to" would.
  for (const std::string& line : errors) {
    bool expected = false;
    for (const char* text : row.errors) expected |= line.find(text) != std::string::npos;
    EXPECT_TRUE(expected) << "an error line about something else: " << line;
  }
  for (const char* text : row.errors) EXPECT_THAT(errors, testing::Contains(HasSubstr(text))) << run.err;

  // SQLite may keep `-wal` and `-shm` files beside a database; leaving them out makes one save
  // moved aside count as one. Rows that expect none are checked too: a save with bad values must
  // stay in place.
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(data))
    aside += entry.path().filename().string().starts_with("save.sqlite.damaged-") &&
             !entry.path().filename().string().ends_with("-shm") &&
             !entry.path().filename().string().ends_with("-wal");
  EXPECT_EQ(aside, row.keptAside ? 1 : 0);

  engine::CaptureLogSink quiet;
  engine::SaveStore store(save);
  // `SaveProgress` never writes this key, so 1 is right both for a kept save and for a fresh one,
  // and shows that the program wrote to the file now at this path.
  EXPECT_EQ(store.GetInt("Vexa_load_i"), 1) << "the launch was counted in the store the game used";
  if (row.progressIntact) {
    // Gems are the probe because no row's damage touches them, while gold, chests and heroes are
    // changed by some rows.
    EXPECT_EQ(store.GetInt("PlayerGems"), 56);
  }
}

const Row kRows[] = {
    {"TruncatedSaveFile",
     [](const fs::path& data, const fs::path&) {
       const std::string bytes = Bytes(data / "save.sqlite");
       // Keeps the first third: a 12,288-byte file would be cut to 4,096 bytes, so the file header
       // survives but later pages are gone.
       Write(data / "save.sqlite", bytes.substr(0, bytes.size() / 3));
     },
     {"is damaged", "it was moved to"},
     true,
     false},
    {"FlippedHeaderBytes",
     [](const fs::path& data, const fs::path&) {
       std::string bytes = Bytes(data / "save.sqlite");
       // These 16 bytes are the signature that marks a SQLite file; its "S" (0x53) becomes 0x09,
       // so the file no longer passes as a database.
       for (std::size_t i = 0; i < 16; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
       Write(data / "save.sqlite", bytes);
     },
     {"is damaged"},
     true,
     false},
    {"FlippedPageBytes",
     [](const fs::path& data, const fs::path&) {
       // The signature stays valid here, so the damage shows only when the page itself is read: a
       // table leaf's type byte 0x0D becomes 0xF2, which is no b-tree page type.
       std::string bytes = Bytes(data / "save.sqlite");
       // The first page's b-tree header (after the 100-byte file header): the schema's page.
       for (std::size_t i = 100; i < 112; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0xFF);
       Write(data / "save.sqlite", bytes);
     },
     {"is damaged"},
     true,
     false},
    {"NotASaveFileAtAll",
     [](const fs::path& data, const fs::path&) { Write(data / "save.sqlite", "gold=1234\ngems=56\n"); },
     {"is damaged"},
     true,
     false},
    {"WrongKindUnderEveryKey",
     [](const fs::path& data, const fs::path&) {
       // Each new value is well formed for its new kind, so only the kind is wrong.
       // `GameInfo_FirstStart` needs an `INSERT` because the starting progress has no such row.
       Sql(data / "save.sqlite",
           "UPDATE save_values SET kind = 'list', value = '[]' WHERE key IN ('PlayerGold', 'ChestNormal', "
           "'CurrentLevel');"
           "UPDATE save_values SET kind = 'int', value = '3' WHERE key = 'PlayerHeroes';"
           "INSERT INTO save_values VALUES ('GameInfo_FirstStart', 'int', '5');");
     },
     {"\"PlayerGold\" holds a value of kind \"list\"", "\"ChestNormal\" holds a value of kind \"list\"",
      "\"CurrentLevel\" holds a value of kind \"list\"", "\"PlayerHeroes\" holds a value of kind \"int\"",
      "\"GameInfo_FirstStart\" holds a value of kind \"int\"", "PlayerHeroes"},
     false,
     true},
    {"ValuesThatDoNotParse",
     [](const fs::path& data, const fs::path&) {
       // The kinds stay right and the values fail: a word, a number above the 32-bit limit of
       // 2,147,483,647, and JSON cut off after a key.
       Sql(data / "save.sqlite",
           "UPDATE save_values SET value = 'lots' WHERE key = 'PlayerGold';"
           "UPDATE save_values SET value = '99999999999' WHERE key = 'ChestNormal';"
           "UPDATE save_values SET value = '[{\"itemKey\":' WHERE key = 'PlayerHeroes';");
     },
     {"\"PlayerGold\" holds \"lots\"", "\"ChestNormal\" holds \"99999999999\"", "\"PlayerHeroes\""},
     false,
     true},
    {"ListWithUnknownItems",
     [](const fs::path& data, const fs::path&) {
       // This list is valid JSON of the right kind; what is odd is inside the item, its key 9999
       // and its additional field.
       Sql(data / "save.sqlite",
           "UPDATE save_values SET value = "
           "'[{\"itemCount\":1,\"itemKey\":9999,\"itemType\":100000,\"extra\":1}]' "
           "WHERE key = 'PlayerHeroes';");
     },
     {"PlayerHeroes"},
     false,
     true},
    {"DamagedLevelFile",
     [](const fs::path&, const fs::path& content) {
       // The text ends inside an array, so it cannot be parsed. The save points at level index 0,
       // the first level, so the run can still reach its start area while the second level's file
       // is reported.
       Write(content / "levels" / "02.json", "{\"track\": [1, 2,");
     },
     {"02.json"},
     false,
     true},
    {"LevelFileWithAWrongField",
     [](const fs::path&, const fs::path& content) {
       nlohmann::json level = nlohmann::json::parse(Bytes(content / "levels" / "03.json"));
       // Still valid JSON, but a string where levels hold a list of items, so the fault lies in
       // the field and not in the syntax.
       level["items"] = "none";
       Write(content / "levels" / "03.json", level.dump());
     },
     {"03.json"},
     false,
     true},
    {"BalanceFileOutOfRange",
     [](const fs::path&, const fs::path& content) {
       nlohmann::json balance = nlohmann::json::parse(Bytes(content / "balance.json"));
       // Only this one number changes; the expected text pins the path to it, the value, the
       // allowed range and the fallback.
       balance["combo"][2]["speed"] = 5000;
       Write(content / "balance.json", balance.dump());
     },
     {"balance.json': combo[2].speed: 5000 is outside 1 to 500; the shipped values are used"},
     false,
     true},
};

INSTANTIATE_TEST_SUITE_P(Rows, DamagedData, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) {
                           // Becomes part of the test's name, so row names must be unique and hold
                           // only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
