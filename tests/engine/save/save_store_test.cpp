// The save store: values of each kind survive reopening and are on disk when the call returns, bad
// values read as their defaults with an error line, damaged files are kept aside, failed writes
// say so, and every write is traced.
#include "engine/save/save_store.h"

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/trace.h"
#include "engine/platform/application/application.h"
#include "engine/save/date_time_text.h"
#include "engine/save/internal/journal_mode.h"
#include "engine/save/internal/save_write_gate.h"
#include "engine/save/internal/sqlite_faults.h"
#include "engine/save/internal/sqlite_statement.h"
#include "engine/save/save_store_fixture.h"
#include "support/fixed_zone.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::SaveStore;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::FixedZone;

// Exercises the save store on real files: the tests write through it, then look at the same file
// through a second SQLite connection, by reopening the store, or after a child process was killed.
// Failures are produced with damaged bytes, page limits, file permissions, injected storage faults
// and locks. The recurring pattern is that a refused write returns false and logs one line, is
// held back in memory where reads see it, and reaches the file with a later write that succeeds.
// Tests clear the captured log just before the step they judge, so the expected error lists are
// exact.
struct Item {
  int itemType = 0;
  int itemKey = 0;
  int itemCount = 0;
  friend bool operator==(const Item&, const Item&) = default;
};
// Generates the JSON conversions by field name, and has to stand in the namespace of Item to be
// found. Converting a record that lacks a field, or holds text where a number belongs, throws; the
// typed list reads rely on such records being turned into the default.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Item, itemType, itemKey, itemCount)

// Whether `name` is "save.sqlite.damaged-" + yyyyMMdd'T'HHmmss'Z' (UTC) + `suffix`.
bool IsAsideName(std::string_view name, std::string_view suffix) {
  constexpr std::string_view kPrefix = "save.sqlite.damaged-";
  constexpr std::string_view kStamp = "99999999T999999Z";  // 9: a digit
  // The exact length is checked first, so the indexing below stays inside the name. With an empty
  // suffix it is 20 + 16 = 36 characters, which rules out companions such as those ending in
  // "-wal"; with "-2" it is 38.
  if (name.size() != kPrefix.size() + kStamp.size() + suffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(suffix))
    return false;
  // A 9 in the pattern accepts any digit, while T and Z must match themselves. Only the shape is
  // checked, so month 99 would pass.
  for (std::size_t i = 0; i < kStamp.size(); ++i) {
    const char c = name[kPrefix.size() + i];
    if (kStamp[i] == '9' ? (c < '0' || c > '9') : c != kStamp[i]) return false;
  }
  return true;
}

class SaveStoreTest : public testing_support::SaveFolderTest {
 protected:
  // The files beside the store whose names say they were put aside.
  std::vector<std::filesystem::path> AsideFiles() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      if (entry.path().filename().string().starts_with("save.sqlite.damaged-")) found.push_back(entry.path());
    // A name sorts before the longer names that begin with it, so a moved database comes ahead of
    // its own "-shm" and "-wal" files. The damage test relies on this when it takes the first
    // entry as the database.
    std::sort(found.begin(), found.end());
    return found;
  }
};

TEST_F(SaveStoreTest, EachKindSurvivesReopening) {
  // Local times are written with their offset, so the zone is pinned to keep the result
  // independent of the machine running the test.
  FixedZone zone(testing_support::kThreeHoursAhead);
  const DateTime utc(2024, 5, 6, 7, 8, 9, 123, DateTimeKind::Utc);
  // A millisecond is 10,000 ticks, so 4567 ticks is a part of one that would vanish if the text
  // kept only three decimals.
  const DateTime local = DateTime(2024, 5, 6, 10, 8, 9, 0, DateTimeKind::Local).AddTicks(4567);
  const DateTime unspecified(2001, 2, 3, 4, 5, 6);
  const std::vector<Item> heroes = {{100000, 0, 1}, {100000, 3, 1}};
  {
    // The inner scope closes this store before the next one opens the file, so every read below
    // comes from what was stored.
    SaveStore store(file_);
    ASSERT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.SetInt("PlayerGold", 2147483647));
    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an int
    // as a literal.
    EXPECT_TRUE(store.SetInt("PlayerGems", -2147483647 - 1));
    EXPECT_TRUE(store.SetInt("ChestGold", 0));
    EXPECT_TRUE(store.SetDateTime("utc", utc));
    EXPECT_TRUE(store.SetDateTime("local", local));
    EXPECT_TRUE(store.SetDateTime("unspecified", unspecified));
    EXPECT_TRUE(store.SetList("PlayerHeroes", heroes));
    EXPECT_TRUE(store.SetList("empty", nlohmann::json::array()));
    EXPECT_TRUE(store.SetList("json", nlohmann::json::parse(R"([{"name": "Вера", "n": [1, 2]}, {}])")));
  }
  SaveStore store(file_);
  EXPECT_EQ(store.GetInt("PlayerGold"), 2147483647);
  EXPECT_EQ(store.GetInt("PlayerGems"), -2147483647 - 1);
  EXPECT_EQ(store.GetInt("ChestGold", 5), 0);
  EXPECT_EQ(store.GetInt("absent", 5), 5);

  // Ticks and kind are compared separately, so a value that comes back with the right digits but
  // as another kind of time still fails.
  for (const auto& [key, written] : {std::pair{"utc", utc}, {"local", local}, {"unspecified", unspecified}}) {
    const DateTime read = store.GetDateTime(key, DateTime());
    EXPECT_EQ(read.Ticks(), written.Ticks()) << key;
    EXPECT_EQ(read.Kind(), written.Kind()) << key;
  }
  EXPECT_EQ(store.GetDateTime("absent", utc).Ticks(), utc.Ticks());

  EXPECT_EQ(store.GetList("PlayerHeroes", std::vector<Item>{}), heroes);
  // A stored empty list is a value and must not be mistaken for an absent key, hence a default
  // with one record in it.
  EXPECT_EQ(store.GetList("empty", std::vector<Item>{{1, 1, 1}}), std::vector<Item>{});
  EXPECT_EQ(store.GetList("json")[0]["name"], "Вера");
  EXPECT_EQ(store.GetList("absent"), nlohmann::json::array());
  EXPECT_EQ(store.GetList("absent", std::vector<Item>{{1, 2, 3}}), (std::vector<Item>{{1, 2, 3}}));

  EXPECT_TRUE(store.HasKey("PlayerGold"));
  EXPECT_TRUE(store.DeleteKey("PlayerGold"));
  EXPECT_TRUE(store.DeleteKey("PlayerGold"));  // already gone: still not stored
  EXPECT_FALSE(store.HasKey("PlayerGold"));
  EXPECT_EQ(store.GetInt("PlayerGold", -1), -1);
  EXPECT_THAT(Errors(), ElementsAre());
}

// Another connection sees each value, in its documented text form, the moment the call returns.
TEST_F(SaveStoreTest, WriteIsInTheFileWhenTheCallReturns) {
  FixedZone zone(testing_support::kThreeHoursAhead);
  SaveStore store(file_);
  using Row = std::pair<std::string, std::string>;

  // Each write is followed at once by a raw read while the store is still open, so a value merely
  // buffered until close would be caught.
  ASSERT_TRUE(store.SetInt("Vexa_load_i", -42));
  EXPECT_EQ(RawRow(file_, "save_values", "Vexa_load_i"), (Row{"int", "-42"}));
  ASSERT_TRUE(store.SetInt("Vexa_load_i", 43));
  EXPECT_EQ(RawRow(file_, "save_values", "Vexa_load_i"), (Row{"int", "43"}));

  ASSERT_TRUE(store.SetDateTime("utc", DateTime(2024, 5, 6, 7, 8, 9, 120, DateTimeKind::Utc)));
  // Fractions are written with all seven digits, one per tick of 100 ns: 120 ms becomes .1200000.
  // The Z marks UTC, while the local time below carries its +03:00 offset.
  EXPECT_EQ(RawRow(file_, "save_values", "utc"), (Row{"datetime", "2024-05-06T07:08:09.1200000Z"}));
  ASSERT_TRUE(store.SetDateTime("local", DateTime(2024, 5, 6, 10, 8, 9, 0, DateTimeKind::Local)));
  EXPECT_EQ(RawRow(file_, "save_values", "local"), (Row{"datetime", "2024-05-06T10:08:09.0000000+03:00"}));

  ASSERT_TRUE(store.SetList("PlayerWeapons", std::vector<Item>{{200000, 2, 1}}));
  // The JSON library keeps object keys in alphabetical order, so itemCount comes first although
  // the struct declares it last.
  EXPECT_EQ(RawRow(file_, "save_values", "PlayerWeapons"),
            (Row{"list", R"([{"itemCount":1,"itemKey":2,"itemType":200000}])"}));

  // Writing another kind under a key replaces the value and its kind.
  ASSERT_TRUE(store.SetInt("utc", 1));
  EXPECT_EQ(RawRow(file_, "save_values", "utc"), (Row{"int", "1"}));
}

TEST_F(SaveStoreTest, KilledProcessKeepsWhatItWrote) {
  // No store is open in the parent at this point. An SQLite connection must not be carried across
  // a fork, so the child opens its own.
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    SaveStore store(file_);
    // The signal reports the outcome to the parent: SIGKILL if the write succeeded, SIGTERM if
    // not. A kill leaves no chance for cleanup, so only what SetInt itself put on disk can
    // survive.
    const bool saved = store.SetInt("PlayerGold", 777);
    ::kill(::getpid(), saved ? SIGKILL : SIGTERM);  // no destructor, no checkpoint, no close
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL) << "the child's write failed";
  // Closing the last connection normally folds the log into the database and removes it. Its
  // presence shows that the value read below is recovered from the log.
  EXPECT_TRUE(std::filesystem::exists(folder_ / "save.sqlite-wal")) << "the write should still be in the log";

  SaveStore store(file_);
  EXPECT_EQ(store.GetInt("PlayerGold"), 777);
  EXPECT_THAT(Errors(), ElementsAre());
}

// A backup copied back over the file of a run that crashed: the log that run left is older than
// the copy and is kept aside, not replayed over it.
TEST_F(SaveStoreTest, ALogOlderThanTheFileBesideItIsKeptAsideNotReplayed) {
  const auto backup = folder_ / "backup.sqlite";
  {
    // The store is closed before the copy, so the backup is complete in one file, and no
    // connection is open when the process forks.
    SaveStore store(file_);
    store.SetInt("PlayerGold", 100);
  }
  std::filesystem::copy_file(file_, backup);
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    SaveStore store(file_);
    store.SetInt("PlayerGold", 5);
    ::kill(::getpid(), SIGKILL);  // the crashed run: its write only in the log
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const auto log = folder_ / "save.sqlite-wal";
  ASSERT_TRUE(std::filesystem::exists(log));
  // The kill and the copy happen moments apart, so the log is moved an hour into the past to make
  // it older beyond doubt, whatever the precision of file times.
  std::filesystem::last_write_time(log, std::filesystem::last_write_time(log) - std::chrono::hours(1));
  std::filesystem::copy_file(backup, file_,
                             std::filesystem::copy_options::overwrite_existing);  // put back now
  log_.Clear();
  {
    SaveStore store(file_);
    // Replaying the leftover log would give 5, or mix its pages into a file they do not belong to.
    EXPECT_EQ(store.GetInt("PlayerGold"), 100) << "the copy, not the crashed run's log";
  }
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("is older than the save file beside it")));
  bool kept = false;
  // The log must survive under another name and not be deleted, since it may hold the only copy of
  // the crashed run's progress.
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    kept = kept || entry.path().filename().string().starts_with("save.sqlite-wal.foreign-");
  EXPECT_TRUE(kept);
}

TEST_F(SaveStoreTest, ValueOfAnotherKindReadsAsTheDefaultWithOneErrorNamingTheKey) {
  SaveStore store(file_);
  ASSERT_TRUE(store.SetInt("AnInt", 7));
  ASSERT_TRUE(store.SetDateTime("ADateTime", DateTime(2020, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)));
  ASSERT_TRUE(store.SetList("AList", nlohmann::json::array({{{"a", 1}}})));
  const DateTime someDay(1999, 9, 9);
  struct Case {
    const char* key;
    std::function<bool()> readsDefault;
  };
  // Every pairing of a stored kind with a reader of another kind is covered. The defaults differ
  // from anything stored, so a value that slipped through would show; in the last case the default
  // record {1, 2, 3} is recognised by its itemKey of 2.
  const std::vector<Case> cases = {
      {"ADateTime", [&] { return store.GetInt("ADateTime", 3) == 3; }},
      {"AList", [&] { return store.GetInt("AList", 3) == 3; }},
      {"AnInt", [&] { return store.GetDateTime("AnInt", someDay) == someDay; }},
      {"AList", [&] { return store.GetDateTime("AList", someDay) == someDay; }},
      {"AnInt", [&] { return store.GetList("AnInt") == nlohmann::json::array(); }},
      {"ADateTime",
       [&] {
         return store.GetList("ADateTime", std::vector<Item>{{1, 2, 3}}).at(0).itemKey == 2;
       }},
  };
  for (const Case& c : cases) {
    // Clearing before each read makes the check below mean exactly one line for this read, naming
    // this key.
    log_.Clear();
    EXPECT_TRUE(c.readsDefault()) << c.key;
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr(std::string("\"") + c.key + "\""))) << c.key;
  }
  EXPECT_EQ(store.GetInt("AnInt"), 7);  // the value itself is untouched
}

TEST_F(SaveStoreTest, TextThatDoesNotParseReadsAsTheDefaultWithAnError) {
  { SaveStore store(file_); }
  struct Case {
    const char* kind;
    const char* text;
  };
  // The values are put in by raw SQL, because the store's own setters could not produce them. They
  // are pasted between single quotes unescaped, so a text added here must not contain one.
  const std::vector<Case> cases = {
      {"list", "[{\"itemKey\": 1"},  // cut off
      {"list", "{\"itemKey\": 1}"},  // an object, not an array
      {"list", "[1, 2]"},            // not records
      {"int", "12abc"},
      {"int", "2147483648"},  // one past the largest 32-bit value
      {"int", ""},
      {"datetime", "yesterday"},
      {"datetime", "2023-02-29T00:00:00Z"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(RawExec(file_, std::string("INSERT OR REPLACE INTO save_values VALUES ('Bad', '") + c.kind +
                                   "', '" + c.text + "')"));
    // A new store is opened for each case after the raw insert, so that it reads the row as it
    // stands in the file.
    SaveStore store(file_);
    log_.Clear();
    const std::string kind = c.kind;
    if (kind == "list") {
      EXPECT_EQ(store.GetList("Bad", nlohmann::json::array({{{"d", 1}}})).size(), 1u) << c.text;
      EXPECT_EQ(store.GetList("Bad", std::vector<Item>{{1, 2, 3}}).size(), 1u) << c.text;
    } else if (kind == "int") {
      EXPECT_EQ(store.GetInt("Bad", 9), 9) << c.text;
    } else {
      EXPECT_EQ(store.GetDateTime("Bad", DateTime(1999, 9, 9)).Year(), 1999) << c.text;
    }
    EXPECT_THAT(Errors(), testing::Each(HasSubstr("\"Bad\""))) << c.text;
    // A list is read twice above, once as JSON and once as records, and each read reports its own
    // error. The other kinds are read once.
    EXPECT_EQ(Errors().size(), kind == "list" ? 2u : 1u) << c.text;
  }

  // Records whose fields do not convert to the caller's type.
  SaveStore store(file_);
  // SetList accepts this because it is an array of objects; it does not know the type a later
  // reader will ask for. The text in itemType fails only when the record is converted to Item.
  ASSERT_TRUE(store.SetList("Heroes", nlohmann::json::array({{{"itemType", "hero"}}})));
  log_.Clear();
  EXPECT_EQ(store.GetList("Heroes", std::vector<Item>{{1, 2, 3}}), (std::vector<Item>{{1, 2, 3}}));
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("\"Heroes\" is not a list of records")));

  // A 100 MB value's error line quotes only its beginning.
  ASSERT_TRUE(RawExec(
      file_, "INSERT OR REPLACE INTO save_values VALUES ('Huge', 'int', printf('%.*c', 100000000, '7'))"));
  log_.Clear();
  // A run of 100,000,000 sevens is all digits but far outside 32 bits, so the read gives the
  // default.
  EXPECT_EQ(store.GetInt("Huge", 4), 4);
  ASSERT_EQ(Errors().size(), 1u);
  // The error line has to stay short whatever the size of the value: it quotes the start and then
  // gives the full length.
  EXPECT_LT(Errors()[0].size(), 400u);
  EXPECT_THAT(Errors()[0], HasSubstr("... (100000000 bytes)"));
}

TEST_F(SaveStoreTest, ListThatIsNotAnArrayOfObjectsIsRefused) {
  SaveStore store(file_);
  // A wrong shape is a mistake by the caller, so it throws, where a storage failure returns false.
  // The check comes before any write, as the missing key below shows.
  EXPECT_THROW(store.SetList("k", nlohmann::json::object()), std::invalid_argument);
  EXPECT_THROW(store.SetList("k", nlohmann::json::array({1})), std::invalid_argument);
  EXPECT_FALSE(store.HasKey("k"));
}

// A value the store cannot read as its kind is copied aside exactly as stored, so the caller may
// write over it; a side list the store cannot read is never written over.
TEST_F(SaveStoreTest, KeepAsideCopiesAStoredValueOnceAndNeverWritesOverAnUnreadableSideList) {
  { SaveStore store(file_); }
  // The same cut-off JSON goes into the row and into the expectations, to show that the copy is
  // kept character for character and not repaired.
  const std::string cutOff = "[{\"itemKey\": 1";
  ASSERT_TRUE(RawExec(file_, "INSERT INTO save_values VALUES ('Heroes', 'list', '" + cutOff + "')"));
  SaveStore store(file_);
  log_.Clear();
  EXPECT_EQ(store.KeepAside("Heroes", "Heroes.damaged"), SaveStore::AsideResult::Kept);
  // The side list already has this very value, so a second call adds nothing. Code that runs at
  // each start can repeat the call without making the list grow.
  EXPECT_EQ(store.KeepAside("Heroes", "Heroes.damaged"), SaveStore::AsideResult::AlreadyKept);
  EXPECT_TRUE(Errors().empty()) << "the caller says what it kept";
  // The side key holds an ordinary list, readable through GetList. Each record has the kind, the
  // stored text and the time it was kept.
  nlohmann::json kept = store.GetList("Heroes.damaged");
  ASSERT_EQ(kept.size(), 1u) << kept.dump();
  EXPECT_EQ(kept[0]["kind"], "list");
  EXPECT_EQ(kept[0]["value"], cutOff);
  EXPECT_TRUE(kept[0]["keptAt"].is_string());
  EXPECT_EQ(RawRow(file_, "save_values", "Heroes")->second, cutOff) << "the value itself is left alone";

  // Another damaged value under the key joins the first; bytes that are not UTF-8 are kept in hex.
  ASSERT_TRUE(RawExec(file_, "UPDATE save_values SET kind = 'int', value = x'37ff' WHERE key = 'Heroes'"));
  // The bytes are 37 ff: the character 7 followed by a byte that cannot occur in UTF-8. JSON text
  // cannot carry that byte, so the record has valueHex instead of value. It differs from the first
  // entry, so it is appended.
  EXPECT_EQ(store.KeepAside("Heroes", "Heroes.damaged"), SaveStore::AsideResult::Kept);
  kept = store.GetList("Heroes.damaged");
  ASSERT_EQ(kept.size(), 2u) << kept.dump();
  EXPECT_EQ(kept[1]["kind"], "int");
  EXPECT_EQ(kept[1]["valueHex"], "37ff");

  EXPECT_EQ(store.KeepAside("Missing", "Missing.damaged"), SaveStore::AsideResult::NothingStored);
  EXPECT_FALSE(store.HasKey("Missing.damaged"));

  // The side key holds an integer here, so it cannot be read as a list to append to. KeepAside
  // fails and leaves the 3 in place, since writing a new list would destroy it.
  ASSERT_TRUE(store.SetInt("Gems.damaged", 3));
  ASSERT_TRUE(store.SetInt("Gems", 5));
  log_.Clear();
  EXPECT_EQ(store.KeepAside("Gems", "Gems.damaged"), SaveStore::AsideResult::Failed);
  EXPECT_EQ(store.GetInt("Gems.damaged", 0), 3);
  EXPECT_THAT(Errors(), testing::Contains(testing::AllOf(HasSubstr("\"Gems\" was not kept aside"),
                                                         HasSubstr("\"Gems.damaged\""))));
}

// A real store file with a few pages of values, closed (checkpointed) so that it is one file.
std::string MakeStoreBytes(const std::filesystem::path& file) {
  {
    // The scope matters: the file is read below only after the store has closed and its log has
    // been folded in. Reading earlier could miss pages that are still in the log.
    SaveStore store(file);
    nlohmann::json records = nlohmann::json::array();
    // The names alone come to 200 x 40 = 8,000 bytes a list, or 160,000 over the 20 lists, so
    // cutting the file in half loses real pages.
    for (int i = 0; i < 200; ++i) records.push_back({{"itemKey", i}, {"name", std::string(40, 'x')}});
    for (int i = 0; i < 20; ++i) store.SetList("list" + std::to_string(i), records);
  }
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(SaveStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  // Each case builds its own broken file and returns the exact bytes, so that one loop can check
  // the same promise for all: the old file is kept unchanged, one line says where it went, and an
  // empty store works in its place.
  struct Case {
    const char* name;
    std::function<std::string()> make;  // writes save.sqlite (and maybe companions); returns its bytes
    bool withLog;                       // a -wal file lies beside it
  };
  const std::vector<Case> cases = {
      {"garbage bytes",
       [&] {
         WriteBytes(file_, "this is not a database, just some bytes the disk gave back\x01\x02\x03");
         return ReadBytes(file_);
       },
       false},
      {"garbage with a log beside it",
       [&] {
         // With a log beside it, the database and the log have to move together under matching
         // names. A log left behind would sit next to the fresh file that takes over the name.
         WriteBytes(file_, std::string(8192, '\x5a'));
         WriteBytes(folder_ / "save.sqlite-wal", "not a log either");
         return ReadBytes(file_);
       },
       true},
      {"truncated store",
       [&] {
         // The truncated file still starts with a valid header, so its damage does not show in the
         // first bytes.
         const std::string bytes = MakeStoreBytes(file_);
         std::string cut = bytes.substr(0, bytes.size() / 2);
         WriteBytes(file_, cut);
         return cut;
       },
       false},
      {"another program's database",
       [&] {
         RawExec(file_,
                 "PRAGMA application_id = 7; CREATE TABLE scores (name TEXT, points INTEGER);"
                 "INSERT INTO scores VALUES ('a', 1)");
         return ReadBytes(file_);
       },
       false},
      {"store with our marks but without its tables",
       [&] {
         // The right application id and format version are not enough: the store must also find
         // its tables, or the file is treated as damaged.
         RawExec(file_, "PRAGMA application_id = " + std::to_string(SaveStore::kApplicationId) +
                            "; PRAGMA user_version = 1; CREATE TABLE other (x)");
         return ReadBytes(file_);
       },
       false},
      {"store whose table has other columns",
       [&] {
         RawExec(file_, "PRAGMA application_id = " + std::to_string(SaveStore::kApplicationId) +
                            "; PRAGMA user_version = 1; CREATE TABLE save_values (k TEXT, v BLOB);"
                            "CREATE TABLE prefs_values (key TEXT, kind TEXT, value TEXT)");
         return ReadBytes(file_);
       },
       false},
      {"store with the column names but no key",
       [&] {
         // The columns match but save_values has no primary key. Without one nothing makes keys
         // unique, and a replacing insert would add a second row for the same key.
         RawExec(file_,
                 "PRAGMA application_id = " + std::to_string(SaveStore::kApplicationId) +
                     "; PRAGMA user_version = 1; CREATE TABLE save_values (key TEXT, kind TEXT, value TEXT);"
                     "CREATE TABLE prefs_values (key TEXT PRIMARY KEY, kind TEXT, value TEXT)");
         return ReadBytes(file_);
       },
       false},
      {"store with the column names but other types",
       [&] {
         // In SQLite an INTEGER PRIMARY KEY column accepts only integers, so this table could not
         // store a single text key although its column names are right.
         RawExec(file_,
                 "PRAGMA application_id = " + std::to_string(SaveStore::kApplicationId) +
                     "; PRAGMA user_version = 1; CREATE TABLE save_values (key INTEGER PRIMARY KEY, kind "
                     "TEXT, value BLOB); CREATE TABLE prefs_values (key TEXT PRIMARY KEY, kind TEXT, value "
                     "TEXT)");
         return ReadBytes(file_);
       },
       false},
      {"a half-finished move aside: the log went ahead, the file stayed",
       [&] {
         // The log already bears an aside name from a move that stopped halfway. The checks below
         // accept only companions of the one moved database, so the file has to take the stamp
         // that is already on the log for the pair to stay together.
         WriteBytes(file_, std::string(8192, '\x5a'));
         WriteBytes(folder_ / "save.sqlite.damaged-20260101T000000Z-wal", "the latest progress");
         return ReadBytes(file_);
       },
       false},
      {"store of a newer format",
       [&] {
         // The file is sound but its format version is 2, while the store's own mark in the cases
         // above is 1. It is moved aside unchanged, not read or rewritten.
         MakeStoreBytes(file_);
         RawExec(file_, "PRAGMA user_version = 2");
         return ReadBytes(file_);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts with an empty folder, because files moved aside by the case before would
    // upset the count below.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const std::string bytes = c.make();
    // The log is read before the store opens, as opening moves it away.
    const std::string logBytes = c.withLog ? ReadBytes(folder_ / "save.sqlite-wal") : "";
    log_.Clear();

    SaveStore store(file_);

    // The file itself, plus the companions SQLite keeps beside it (-wal, and the -shm it made).
    std::vector<std::filesystem::path> aside = AsideFiles();
    // Exactly one moved file may have the bare stamped name. Companions are longer and are not
    // counted here; the loop below ties them to this name.
    ASSERT_EQ(std::count_if(aside.begin(), aside.end(),
                            [&](const auto& p) { return IsAsideName(p.filename().string(), ""); }),
              1)
        << testing::PrintToString(aside);
    for (const auto& path : aside)
      EXPECT_THAT(path.string(),
                  testing::AnyOf(aside[0].string(), aside[0].string() + "-wal", aside[0].string() + "-shm"));
    // Compared byte for byte: looking for the damage must not have changed the file, so that
    // whatever is in it can still be recovered.
    EXPECT_EQ(ReadBytes(aside[0]), bytes) << "the damaged file must be kept as it was";
    if (c.withLog) {
      EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), logBytes);
    }
    EXPECT_THAT(Errors(), ElementsAre(testing::AllOf(HasSubstr("damaged"), HasSubstr(file_.string()),
                                                     HasSubstr("moved to '" + aside[0].string() + "'"))));
    ASSERT_TRUE(store.IsOpen());
    // A value absent from the new store shows that nothing was carried over, and the write after
    // it shows the store is usable at once.
    EXPECT_EQ(store.GetInt("PlayerGold", -1), -1);
    EXPECT_TRUE(store.SetInt("PlayerGold", 5));
    EXPECT_EQ(RawRow(file_, "save_values", "PlayerGold"), (std::pair<std::string, std::string>{"int", "5"}));
  }
}

// A symbolic link at the save file's name (or a companion's) is moved aside with one line and a
// fresh store made; what it named is never written.
TEST_F(SaveStoreTest, ALinkAtTheSaveFilesNameIsMovedAsideAndNeverWrittenThrough) {
  for (const char* name : {"save.sqlite", "save.sqlite-wal"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const auto outside = folder_ / "outside.db";
    // The link leads to a complete, valid store. Following it would work without any error, so
    // only the unchanged bytes of the target can reveal a write through the link.
    MakeStoreBytes(outside);
    const std::string bytes = ReadBytes(outside);
    std::filesystem::create_symlink(outside, folder_ / name);
    log_.Clear();
    {
      SaveStore store(file_);
      ASSERT_TRUE(store.IsOpen());
      EXPECT_TRUE(store.SetInt("PlayerGold", 5));
    }
    EXPECT_EQ(ReadBytes(outside), bytes);
    // Checked after the store has closed: the name may now be a regular file or, for the log, be
    // gone, but it must no longer be the link.
    EXPECT_FALSE(std::filesystem::is_symlink(folder_ / name));
    EXPECT_EQ(RawRow(file_, "save_values", "PlayerGold")->second, "5");
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("was a symbolic link; it was moved to")));
  }
}

TEST_F(SaveStoreTest, DamagedFileNeverReplacesOneKeptBefore) {
  // Files kept from an earlier damage in this very second (and the next, should the clock tick).
  const DateTime now = DateTime::UtcNow();
  std::vector<std::filesystem::path> kept;
  // Names carry whole seconds, so both the current and the following second are taken in advance.
  // The move then collides with a kept file even if the clock ticks in between.
  for (int seconds : {0, 1}) {
    kept.push_back(folder_ /
                   ("save.sqlite.damaged-" +
                    now.AddTicks(seconds * DateTime::kTicksPerSecond).Format("yyyyMMdd'T'HHmmss'Z'")));
    WriteBytes(kept.back(), "kept before");
  }
  WriteBytes(file_, "damaged now, and not a database at all; long enough for a header");
  { SaveStore store(file_); }
  for (const auto& path : kept) EXPECT_EQ(ReadBytes(path), "kept before");
  std::vector<std::filesystem::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 3u);
  // Of the three files, the two made above are dropped by name, which leaves the one the store has
  // just moved.
  std::erase_if(aside, [&](const auto& p) { return std::find(kept.begin(), kept.end(), p) != kept.end(); });
  ASSERT_EQ(aside.size(), 1u);
  // A taken name gets a counter, starting at 2, and the existing file is not overwritten.
  EXPECT_TRUE(IsAsideName(aside[0].filename().string(), "-2")) << aside[0];
  EXPECT_THAT(ReadBytes(aside[0]), testing::StartsWith("damaged now"));
}

TEST_F(SaveStoreTest, FullDiskFailsTheWriteAndKeepsTheValueBefore) {
  SaveStore store(file_);
  const std::vector<Item> before = {{100000, 0, 1}};
  ASSERT_TRUE(store.SetList("PlayerHeroes", before));
  ASSERT_TRUE(store.SetInt("PlayerGold", 10));
  // Let the file grow no further: as full as a disk can be.
  sqlite3_exec(store.Database(), "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
  // SQLite does not lower the page limit below the file's present size, so asking for 1 freezes
  // the file as it is. These records take 45 bytes of JSON and a comma each, about 230,000 bytes
  // in all, and need pages the file cannot get.
  std::vector<Item> many(5000, Item{100000, 1, 1});
  log_.Clear();

  EXPECT_FALSE(store.SetList("PlayerHeroes", many));
  EXPECT_THAT(Errors(),
              ElementsAre(testing::AllOf(HasSubstr("\"PlayerHeroes\" was not saved"), HasSubstr("full"))));
  // The two reads differ on purpose: the file still has the old list, while the store answers with
  // the new one it is holding in memory.
  EXPECT_EQ(RawRow(file_, "save_values", "PlayerHeroes")->second, nlohmann::json(before).dump());
  EXPECT_EQ(store.GetList("PlayerHeroes", std::vector<Item>{}), many) << "held back, and read as written";
  // The gold was not written together with the list, so it need not wait for it. Going from 10 to
  // 11 takes no extra room, and the write succeeds while the list stays held back.
  EXPECT_TRUE(store.SetInt("PlayerGold", 11)) << "a write that fits still works after a failed one";
  EXPECT_EQ(RawRow(file_, "save_values", "PlayerGold")->second, "11");
  EXPECT_EQ(store.HeldBackCount(), 1u) << "the list waits for room";
}

// Values held back together on a full disk are saved together: a later write that would fit
// alone (the gold, read back through the held-back value) waits with them rather than putting half
// of the operation on disk.
TEST_F(SaveStoreTest, AGroupHeldBackOnAFullDiskIsNeverHalfWritten) {
  SaveStore store(file_);
  const std::vector<Item> before = {{100000, 0, 1}};
  ASSERT_TRUE(store.SetList("PlayerHeroes", before));
  ASSERT_TRUE(store.SetInt("PlayerGold", 10));
  sqlite3_exec(store.Database(), "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
  // The list is too large for the frozen file and the gold is not, but the group fails as a whole,
  // so both are counted as held back.
  store.BeginGroup();
  store.SetList("PlayerHeroes", std::vector<Item>(5000, Item{100000, 1, 1}));
  store.SetInt("PlayerGold", 9);
  EXPECT_FALSE(store.EndGroup());
  EXPECT_EQ(store.HeldBackCount(), 2u);
  // Compare the test above, where the gold was independent of the list and went through. Here the
  // gold in memory came from the failed group, and saving it alone would put a payment on disk
  // without what it was made for.
  EXPECT_FALSE(store.SetInt("PlayerGold", 5)) << "it waits with the group";
  EXPECT_EQ(RawRow(file_, "save_values", "PlayerGold")->second, "10");
  EXPECT_EQ(RawRow(file_, "save_values", "PlayerHeroes")->second, nlohmann::json(before).dump());
  EXPECT_EQ(store.GetInt("PlayerGold", 0), 5) << "read as written";
  // Room again: everything held goes in one transaction.
  sqlite3_exec(store.Database(), "PRAGMA max_page_count = 1000000", nullptr, nullptr, nullptr);
  // An unrelated write carries the held values with it once there is room. The gold arrives as 5,
  // the latest value, and not as the 9 from the group.
  EXPECT_TRUE(store.SetInt("ChestNormal", 1));
  EXPECT_EQ(store.HeldBackCount(), 0u);
  EXPECT_EQ(RawRow(file_, "save_values", "PlayerGold")->second, "5");
}

TEST_F(SaveStoreTest, StoreThatCannotBeMadeKeepsNothingAndSaysSoOnEveryWrite) {
  WriteBytes(folder_ / "not-a-folder", "a file where the data folder should be");
  // The parent of the path is a regular file, so neither the folder nor the database can be
  // created.
  SaveStore store(folder_ / "not-a-folder" / "save.sqlite");
  EXPECT_FALSE(store.IsOpen());
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("cannot be used")));
  log_.Clear();
  EXPECT_FALSE(store.SetInt("PlayerGold", 5));
  EXPECT_FALSE(store.SetList("PlayerHeroes", std::vector<Item>{}));
  EXPECT_FALSE(store.DeleteKey("PlayerGold"));
  EXPECT_EQ(store.KeepAside("PlayerHeroes", "PlayerHeroes.damaged"), SaveStore::AsideResult::Failed);
  // Unlike writes refused by a full disk or a read-only file, these are not held back: the 5
  // refused above is not seen, and the read gives its default.
  EXPECT_EQ(store.GetInt("PlayerGold", 3), 3);
  EXPECT_FALSE(store.HasKey("PlayerGold"));
  // Four lines for the four changes asked for; the two reads add none. Opening reported its own
  // line earlier, before the log was cleared.
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("\"PlayerGold\" was not saved"),
                                    HasSubstr("\"PlayerHeroes\" was not saved"),
                                    HasSubstr("\"PlayerGold\" was not deleted"),
                                    HasSubstr("\"PlayerHeroes\" was not kept aside")));
  // The file in the way may be the user's, so the store must not delete it to make room for a
  // folder.
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / "not-a-folder"));
}

// Real permissions: run as root (where they bind nobody) the body runs in a child process as the
// unprivileged user "nobody", who owns the test's folder; otherwise as the user running the tests.
// The child's failed expectations fail the test (its output is shown).
#define AS_UNPRIVILEGED_USER(body)      \
  EXPECT_EXIT(                          \
      {                                 \
        DropPrivileges();               \
        body;                           \
        ::_exit(ReportChildFailures()); \
      },                                \
      ::testing::ExitedWithCode(0), "")

// The child's failed expectations, written where the parent shows them; its exit code.
int ReportChildFailures() {
  // Expectations that fail in the child are recorded only in the child's memory. The parent sees
  // no more than its exit code and its error output, so the failures are printed there and summed
  // up in the code.
  const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = 0; i < result->total_part_count(); ++i) {
    const testing::TestPartResult& part = result->GetTestPartResult(i);
    if (part.failed())
      std::fprintf(stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.summary());
  }
  // The child leaves through _exit, which does not flush the C streams, so anything still buffered
  // would be lost.
  std::fflush(nullptr);
  return testing::Test::HasFailure() ? 1 : 0;
}

// Adds what the permission tests need: a way for the child to stop being root, and a switch for
// write access to the folder. DropPrivileges has to run in the child, because the change of user
// cannot be undone and would affect the tests that follow.
class ReadOnlySaveTest : public SaveStoreTest {
 protected:
  static constexpr uid_t kNobody = 65534;
  void SetUp() override {
    SaveStoreTest::SetUp();
    // The fast style forks and runs the body in place, so the child has the same fixture and
    // folder as the parent. The threadsafe style would start the program anew and build the
    // fixture again.
    GTEST_FLAG_SET(death_test_style, "fast");
  }
  void DropPrivileges() {
    if (::geteuid() != 0) return;
    // Ownership is handed over while the process is still root, as the new user could not do it.
    // Files already in the folder are included, or the child could not open them for writing.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_))
      if (::chown(entry.path().c_str(), kNobody, kNobody) != 0) std::_Exit(3);
    // The order matters: the groups and the group id can be changed only with root's rights, so
    // the user id goes last. A failure exits with a code other than 0, which fails the parent's
    // expectation.
    if (::chown(folder_.c_str(), kNobody, kNobody) != 0 || ::setgroups(0, nullptr) != 0 ||
        ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      std::_Exit(4);
  }
  // Read and execute still let files in the folder be found and opened, but none can be created,
  // renamed or removed. That stops SQLite from making its log even though the save file itself is
  // writable.
  void SetFolderWritable(bool writable) {
    std::filesystem::permissions(
        folder_, writable ? std::filesystem::perms::owner_all
                          : std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
};

// The value is saved first and the file made read-only afterwards. The store then reads 8, refuses
// 9 and holds it back. Once the permission returns, the same store object recovers without being
// reopened: the write of the gems also saves the gold, and IsReadOnly turns false.
TEST_F(ReadOnlySaveTest, ReadOnlyFileKeepsItsValuesAndRefusesWrites) {
  AS_UNPRIVILEGED_USER({
    { SaveStore(file_).SetInt("PlayerGold", 8); }
    std::filesystem::permissions(file_, std::filesystem::perms::owner_read);
    log_.Clear();
    SaveStore store(file_);
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_EQ(store.GetInt("PlayerGold"), 8);
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("is read-only")));
    log_.Clear();
    EXPECT_FALSE(store.SetInt("PlayerGold", 9));
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("\"PlayerGold\" was not saved")));
    EXPECT_EQ(RawRow(file_, "save_values", "PlayerGold")->second, "8");
    // Writable again: the held-back value and the next write are saved.
    std::filesystem::permissions(file_,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    log_.Clear();
    EXPECT_TRUE(store.SetInt("PlayerGems", 2));
    EXPECT_FALSE(store.IsReadOnly());
    EXPECT_EQ(RawRow(file_, "save_values", "PlayerGold")->second, "9");
    EXPECT_EQ(RawRow(file_, "save_values", "PlayerGems")->second, "2");
    EXPECT_THAT(Errors(), ElementsAre());
  });
}

// The folder cannot be written: SQLite can make neither its log nor a fresh file there. The file is
// read (the player sees their progress), each write is refused with one error line, nothing in the
// folder changes, and once the folder can be written the refused values are saved.
TEST_F(ReadOnlySaveTest, ReadOnlyFolderIsReadAndLeavesTheFileAlone) {
  // The folder is locked and unlocked around one open store, and locked again just before that
  // store closes, so closing is tried without write access too. The raw reads come after the last
  // unlock and find all three values. A folder that refuses writes must not be mistaken for a
  // damaged file, hence the check that nothing was moved aside.
  AS_UNPRIVILEGED_USER({
    {
      SaveStore store(file_);
      store.SetInt("PlayerGold", 8);
      store.SetList("PlayerHeroes", std::vector<Item>{{100000, 3, 1}});
    }
    SetFolderWritable(false);
    log_.Clear();
    {
      SaveStore store(file_);
      EXPECT_TRUE(store.IsReadOnly());
      EXPECT_EQ(store.GetInt("PlayerGold"), 8) << "the progress is read";
      EXPECT_EQ(store.GetList("PlayerHeroes", std::vector<Item>{}), (std::vector<Item>{{100000, 3, 1}}));
      EXPECT_THAT(Errors(), ElementsAre(HasSubstr("cannot be written")));
      log_.Clear();
      EXPECT_FALSE(store.SetInt("PlayerGold", 9));
      EXPECT_FALSE(store.SetInt("PlayerGems", 1));
      EXPECT_THAT(Errors(), ElementsAre(HasSubstr("\"PlayerGold\" was not saved"),
                                        HasSubstr("\"PlayerGems\" was not saved")));
      EXPECT_EQ(store.GetInt("PlayerGold"), 9) << "reads see the value held back";
      SetFolderWritable(true);
      log_.Clear();
      EXPECT_TRUE(store.SetInt("ChestGold", 1));
      EXPECT_EQ(store.HeldBackCount(), 0u);
      EXPECT_THAT(Errors(), ElementsAre());
      SetFolderWritable(false);
    }
    SetFolderWritable(true);
    EXPECT_THAT(AsideFiles(), ElementsAre());
    EXPECT_THAT(Errors(), testing::Not(testing::Contains(HasSubstr("damaged"))));
    EXPECT_EQ(RawRow(file_, "save_values", "PlayerGold")->second, "9");
    EXPECT_EQ(RawRow(file_, "save_values", "PlayerGems")->second, "1");
    EXPECT_EQ(RawRow(file_, "save_values", "ChestGold")->second, "1");
  });
}

// With no file and no way to make one, the store starts empty and holds the refused 5 in memory.
// When the folder opens up, the next write creates the file and saves both values.
TEST_F(ReadOnlySaveTest, ReadOnlyFolderWithoutASaveFileStartsAfreshAndSavesLater) {
  AS_UNPRIVILEGED_USER({
    SetFolderWritable(false);
    SaveStore store(file_);
    EXPECT_EQ(store.GetInt("PlayerGold", 4), 4);
    EXPECT_FALSE(store.SetInt("PlayerGold", 5));
    EXPECT_FALSE(std::filesystem::exists(file_));
    SetFolderWritable(true);
    EXPECT_TRUE(store.SetInt("PlayerGems", 1));
    EXPECT_EQ(RawRow(file_, "save_values", "PlayerGold")->second, "5");
  });
}

// Faults injected under SQLite (tests/engine/save: the storage VFS of engine/save/internal/sqlite_faults.h):
// each refused write gives one error line naming the key and the reason, nothing saved before is
// lost, reads see the refused value, and it is saved with the next write once the fault is gone.
TEST_F(SaveStoreTest, StorageFaultsHoldWritesBackAndSaveThemOnceTheyAreGone) {
  // An SQLite connection keeps the storage layer it was opened with, so the faults have to be
  // installed before any store opens the file.
  engine::SqliteFaults::Install();
  struct Case {
    engine::StorageFault fault;
    bool beforeOpening;  // the fault is there when the store opens
    const char* reason;
  };
  // The same fault can give a different reason depending on when it appears: a read-only fault met
  // while writing reports SQLite's own word, and one already there at opening reports that the
  // file cannot be written.
  const Case cases[] = {
      {engine::StorageFault::DiskFull, false, "full"},
      {engine::StorageFault::IoError, false, "disk I/O error"},
      {engine::StorageFault::ReadOnly, false, "readonly"},
      {engine::StorageFault::ReadOnly, true, "cannot be written"},
      {engine::StorageFault::DiskFull, true, "the disk is full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fault " << static_cast<int>(c.fault)
                                    << (c.beforeOpening ? " before" : ""));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    { SaveStore(file_).SetInt("PlayerGold", 10); }
    if (c.beforeOpening) engine::SqliteFaults::Set(folder_, c.fault);
    {
      SaveStore store(file_);
      EXPECT_EQ(store.GetInt("PlayerGold"), 10);
      // For the cases that begin before opening this repeats the fault already set; for the others
      // it strikes a store that opened normally.
      engine::SqliteFaults::Set(folder_, c.fault);
      log_.Clear();
      EXPECT_FALSE(store.SetInt("PlayerGold", 11));
      EXPECT_THAT(Errors(), ElementsAre(testing::AllOf(HasSubstr("\"PlayerGold\" was not saved"),
                                                       HasSubstr(c.reason), HasSubstr("saved once"))));
      EXPECT_EQ(store.GetInt("PlayerGold"), 11);
      EXPECT_TRUE(store.HasKey("PlayerGold"));
      // The fault is set for the folder and not for one connection, so it is lifted before the raw
      // read below.
      engine::SqliteFaults::Set(folder_, engine::StorageFault::None);
      EXPECT_EQ(RawRow(file_, "save_values", "PlayerGold")->second, "10") << "what was saved stays";
      log_.Clear();
      EXPECT_TRUE(store.SetInt("PlayerGems", 3));
      EXPECT_EQ(store.HeldBackCount(), 0u);
      EXPECT_THAT(Errors(), ElementsAre());
      EXPECT_EQ(RawRow(file_, "save_values", "PlayerGold")->second, "11");
      EXPECT_EQ(RawRow(file_, "save_values", "PlayerGems")->second, "3");
    }
    std::vector<std::string> rows;
    // Checked on a new connection after the store has closed, to show that a write broken off by
    // the fault did not leave the database structure damaged.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    char* answer = nullptr;
    // SQLite owns the column text only for the duration of the callback, so it is copied with
    // SQLite's allocator and released below with sqlite3_free.
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
          *static_cast<char**>(out) = sqlite3_mprintf("%s", values[0]);
          return 0;
        },
        &answer, nullptr);
    EXPECT_STREQ(answer, "ok");
    sqlite3_free(answer);
    sqlite3_close(db);
  }
  engine::SqliteFaults::Clear();
}

// A group of writes is one transaction: reads see it at once, the file only once it ends, and a
// stop (a kill) at any of its writes leaves none of it; a failed write holds the whole group back,
// and the group is saved together with the next write that gets through.
TEST_F(SaveStoreTest, AGroupOfWritesReachesTheFileWholeOrNotAtAll) {
  {
    SaveStore store(file_);
    ASSERT_TRUE(store.SetInt("ChestNormal", 0));
    ASSERT_TRUE(store.SetInt("PlayerGold", 500));
  }
  // The group makes three writes, the second through a nested transaction. The inner commit
  // succeeds but puts nothing in the file, as the raw read two lines later shows; only the outer
  // commit decides, and its result is returned.
  auto group = [this](SaveStore& store) {
    engine::SaveTransaction outer(store);
    store.SetInt("ChestNormal", 1);
    {
      engine::SaveTransaction inner(store);  // joins the outer one
      store.SetInt("PlayerGold", 350);
      EXPECT_TRUE(inner.Commit());
    }
    store.SetList("PlayerHeroes", nlohmann::json::array({{{"itemKey", 2}}}));
    EXPECT_EQ(store.GetInt("PlayerGold"), 350) << "reads see the open group";
    EXPECT_EQ(RawRow(file_, "save_values", "PlayerGold")->second, "500") << "the file does not, yet";
    return outer.Commit();
  };
  // One round for each of the group's three writes, so the stop falls before, inside and after the
  // nested part. The file must look the same every time: 0, 500 and no heroes.
  for (int stopAt = 1; stopAt <= 3; ++stopAt) {
    SCOPED_TRACE(stopAt);
    {
      SaveStore store(file_);
      // Armed after the store has opened, so that the count applies to the writes of the group.
      engine::SaveWriteGate::Arm(stopAt, engine::SaveWriteGate::Mode::Stop);
      EXPECT_FALSE(group(store));
    }  // the "killed" store: what it held back dies with it
    // Disarmed only when the store is gone; otherwise closing it might still save what it was
    // holding.
    engine::SaveWriteGate::Disarm();
    EXPECT_EQ(RawRow(file_, "save_values", "ChestNormal")->second, "0");
    EXPECT_EQ(RawRow(file_, "save_values", "PlayerGold")->second, "500");
    EXPECT_FALSE(RawRow(file_, "save_values", "PlayerHeroes"));
  }
  SaveStore store(file_);
  // Here the second write fails but the process goes on. All three values are held back, including
  // the first, which had succeeded, and the third, which came after the failure.
  engine::SaveWriteGate::Arm(2, engine::SaveWriteGate::Mode::Fail);
  log_.Clear();
  EXPECT_FALSE(group(store));
  EXPECT_EQ(store.HeldBackCount(), 3u) << "held back together";
  EXPECT_EQ(RawRow(file_, "save_values", "ChestNormal")->second, "0");
  engine::SaveWriteGate::Disarm();
  const std::filesystem::path tracePath = folder_ / "trace.jsonl";
  // The trace is opened after the failed group, so the entry for the heroes can come only from the
  // moment the held values are saved, not from the attempt that failed.
  ASSERT_TRUE(engine::Trace::Open(tracePath.string()));
  EXPECT_TRUE(store.SetInt("PlayerGems", 1));
  engine::Trace::Close();
  const std::string traced = ReadBytes(tracePath);
  EXPECT_EQ(store.HeldBackCount(), 0u);
  EXPECT_EQ(RawRow(file_, "save_values", "ChestNormal")->second, "1");
  EXPECT_EQ(RawRow(file_, "save_values", "PlayerGold")->second, "350");
  EXPECT_THAT(traced, HasSubstr("\"key\":\"PlayerHeroes\""));
  EXPECT_EQ(RawRow(file_, "save_values", "PlayerHeroes")->second, R"([{"itemKey":2}])");
}

// A value held back by a fault that is still there when the store closes is named in an error line.
TEST_F(SaveStoreTest, ValuesStillHeldBackAtCloseAreNamed) {
  engine::SqliteFaults::Install();
  {
    SaveStore store(file_);
    engine::SqliteFaults::Set(folder_, engine::StorageFault::DiskFull);
    store.SetInt("PlayerGold", 1);
    // Drops the line from the refused write, which leaves only what the destructor reports at the
    // end of this scope.
    log_.Clear();
  }
  // The fault has to last until the store has closed, or the close would be able to save the
  // value.
  engine::SqliteFaults::Clear();
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("\"PlayerGold\" could not be saved before the store closed")));
}

// Another process holds the file's write lock (BEGIN EXCLUSIVE in the sqlite3 shell, say): the first
// write waits the busy timeout and is held back, later ones are held back at once while the lock is
// fresh, and all are saved with the first write after the lock is let go.
TEST_F(SaveStoreTest, FileLockedByAnotherProcessHoldsWritesBackUntilItIsLetGo) {
  SaveStore store(file_);
  ASSERT_TRUE(store.SetInt("PlayerGold", 1));
  // Two pipes keep the processes in step: the child reports on the first that it has the lock, and
  // the parent says on the second when to let go. No sleeping is needed to guess either moment.
  int taken[2];
  int release[2];
  ASSERT_EQ(::pipe(taken), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    sqlite3* db = nullptr;
    char byte = 0;
    const bool locked = sqlite3_open(file_.c_str(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    byte = locked ? 'y' : 'n';
    // After reporting y or n the child blocks in the read, holding the lock for as long as the
    // parent needs it. It leaves through _exit so that the store inherited from the parent is not
    // closed here.
    if (::write(taken[1], &byte, 1) != 1 || ::read(release[0], &byte, 1) != 1) ::_exit(2);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ::_exit(0);
  }
  char byte = 0;
  // Waits until the lock is really in force, so the timing below does not include the child's
  // start.
  ASSERT_EQ(::read(taken[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y') << "the other process could not take the lock";
  log_.Clear();

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(store.SetInt("PlayerGold", 2));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(store.SetInt("PlayerGems", 5));
  // The total so far less the first wait, which leaves the time of the second write alone. If the
  // first took 1000 ms and the total is 1005 ms, the second took 5 ms.
  const auto second = std::chrono::steady_clock::now() - start - waited;
  EXPECT_GE(waited, std::chrono::milliseconds(900)) << "the first write waits for the lock";
  EXPECT_LT(second, std::chrono::milliseconds(300)) << "the next write does not wait again";
  EXPECT_THAT(Errors(),
              ElementsAre(testing::AllOf(HasSubstr("\"PlayerGold\" was not saved"), HasSubstr("locked")),
                          testing::AllOf(HasSubstr("\"PlayerGems\" was not saved"), HasSubstr("locked"))));
  EXPECT_EQ(store.GetInt("PlayerGold"), 2);

  byte = 'r';
  ASSERT_EQ(::write(release[1], &byte, 1), 1);
  int status = 0;
  // Once the child has ended, its transaction is committed and the lock is certainly released.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  for (int fd : {taken[0], taken[1], release[0], release[1]}) ::close(fd);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // past the back-off after a lock
  log_.Clear();
  EXPECT_TRUE(store.SetInt("ChestNormal", 1));
  EXPECT_THAT(Errors(), ElementsAre());
  EXPECT_EQ(RawRow(file_, "save_values", "PlayerGold")->second, "2");
  EXPECT_EQ(RawRow(file_, "save_values", "PlayerGems")->second, "5");
  EXPECT_EQ(RawRow(file_, "save_values", "ChestNormal")->second, "1");
}

TEST_F(SaveStoreTest, TraceRecordsEveryWrite) {
  const std::filesystem::path tracePath = folder_ / "trace.jsonl";
  ASSERT_TRUE(engine::Trace::Open(tracePath.string()));
  {
    SaveStore store(file_);
    // Three sets and one delete make the four entries expected below, in the order of the calls.
    store.SetInt("PlayerGold", 12);
    store.SetDateTime("GameInfo_FirstStart", DateTime(2024, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc));
    store.SetList("PlayerHeroes", std::vector<Item>{{100000, 0, 1}});
    store.DeleteKey("PlayerGold");
    store.GetInt("PlayerGems");  // reads are not traced
  }
  engine::Trace::Close();
  std::vector<nlohmann::json> saves;
  std::ifstream in(tracePath);
  // The trace has one JSON object per line and may hold entries of other kinds, so only the save
  // entries are collected.
  for (std::string line; std::getline(in, line);) {
    nlohmann::json entry = nlohmann::json::parse(line);
    if (entry["kind"] == "save") saves.push_back(entry);
  }
  ASSERT_EQ(saves.size(), 4u);
  EXPECT_EQ(saves[0]["key"], "PlayerGold");
  EXPECT_EQ(saves[0]["valueKind"], "int");
  EXPECT_EQ(saves[0]["value"], 12);
  EXPECT_EQ(saves[1]["valueKind"], "datetime");
  EXPECT_EQ(saves[1]["value"], "2024-01-02T03:04:05.0000000Z");
  EXPECT_EQ(saves[2]["valueKind"], "list");
  // The list is traced as JSON and not as quoted text, so it is compared as parsed values.
  EXPECT_EQ(saves[2]["value"], nlohmann::json::parse(R"([{"itemCount":1,"itemKey":0,"itemType":100000}])"));
  EXPECT_EQ(saves[3]["key"], "PlayerGold");
  EXPECT_EQ(saves[3]["deleted"], true);
}

TEST_F(SaveStoreTest, CurrentFollowsTheDataFolder) {
  const std::filesystem::path first = folder_ / "first";
  const std::filesystem::path second = folder_ / "second";
  const testing_support::ScopedDataPath data(first);
  EXPECT_EQ(SaveStore::Current().File(), first / "save.sqlite");
  EXPECT_TRUE(SaveStore::Current().SetInt("Vexa_load_i", 1));
  // No store is closed or opened by hand: the next call to Current notices the new folder. The key
  // is unknown in the second folder, and going back finds the 1, so each folder keeps a file of
  // its own.
  engine::Application::SetPersistentDataPath(second);
  EXPECT_EQ(SaveStore::Current().File(), second / "save.sqlite");
  EXPECT_EQ(SaveStore::Current().GetInt("Vexa_load_i"), 0);
  engine::Application::SetPersistentDataPath(first);
  EXPECT_EQ(SaveStore::Current().GetInt("Vexa_load_i"), 1);
}

// Another service may open the file first and make its table before the store has made its own.
TEST_F(SaveStoreTest, FileStartedByAnotherServiceIsTakenInWithItsTable) {
  // This file has a foreign table but sets no application_id; in the damage test a database marked
  // with id 7 is moved aside. Here the store adds its own tables and leaves the others as they
  // are.
  ASSERT_TRUE(
      RawExec(file_,
              "PRAGMA journal_mode = WAL; CREATE TABLE notifications (id INTEGER PRIMARY KEY, title TEXT);"
              "INSERT INTO notifications (title) VALUES ('Vorrin Dash')"));
  {
    SaveStore store(file_);
    EXPECT_THAT(Errors(), ElementsAre());
    EXPECT_TRUE(store.SetInt("PlayerGold", 3));
  }
  SaveStore store(file_);
  EXPECT_EQ(store.GetInt("PlayerGold"), 3);
  EXPECT_THAT(AsideFiles(), ElementsAre());
  // Read through the store's own connection after a second opening, to show that the other
  // service's row is still there and reachable.
  engine::SqliteStatement title(store.Database(), "SELECT title FROM notifications");
  ASSERT_EQ(title.Step(), SQLITE_ROW);
  EXPECT_EQ(title.ColumnText(0), "Vorrin Dash");
  EXPECT_THAT(Errors(), ElementsAre());
}

// However the file began (new and empty, whose switch to the log is made without flushes, or
// started by another service), every write of the store runs in the log with NORMAL flushing.
TEST_F(SaveStoreTest, EveryFileIsWrittenThroughTheLogWithNormalFlushing) {
  for (const bool startedByAnother : {false, true}) {
    SCOPED_TRACE(startedByAnother ? "started by another service" : "new and empty");
    // The store of the previous round was closed at the end of the loop body, so the file can be
    // removed and the next one begins from nothing.
    std::filesystem::remove(file_);
    if (startedByAnother) {
      // A raw connection creates the file in SQLite's default rollback mode, so the store has to
      // switch it to the log itself.
      ASSERT_TRUE(RawExec(file_, "CREATE TABLE notifications (id INTEGER PRIMARY KEY)"));
    }
    SaveStore store(file_);
    EXPECT_TRUE(store.SetInt("PlayerGold", 5));
    engine::SqliteStatement mode(store.Database(), "PRAGMA journal_mode");
    ASSERT_EQ(mode.Step(), SQLITE_ROW);
    EXPECT_EQ(mode.ColumnText(0), engine::kSaveJournalMode);
    // The flushing level belongs to a connection and is not kept in the file, so it has to be
    // asked of the store's own connection.
    engine::SqliteStatement flushing(store.Database(), "PRAGMA synchronous");
    ASSERT_EQ(flushing.Step(), SQLITE_ROW);
    EXPECT_EQ(flushing.ColumnText(0), "1");  // NORMAL
  }
  SaveStore again(file_);
  EXPECT_EQ(again.GetInt("PlayerGold"), 5);
  EXPECT_THAT(Errors(), ElementsAre());
}

TEST_F(SaveStoreTest, OtherServicesKeepTablesOfTheirOwnInTheFile) {
  {
    SaveStore store(file_);
    ASSERT_TRUE(
        store.Exec("CREATE TABLE IF NOT EXISTS reminders (id INTEGER PRIMARY KEY, fire_at TEXT NOT NULL);"
                   "INSERT INTO reminders (fire_at) VALUES ('2024-01-01T09:00:00Z')",
                   "creating the reminders"));
    log_.Clear();
    // The second argument describes the work and appears in the error line beside SQLite's reason,
    // so a failure can be traced to the service that asked for it.
    EXPECT_FALSE(store.Exec("INSERT INTO nowhere VALUES (1)", "adding a reminder"));
    EXPECT_THAT(Errors(), ElementsAre(AllOf(HasSubstr("adding a reminder"), HasSubstr("no such table"))));

    // A transaction left open would swallow the store's own writes: they are refused instead.
    sqlite3_exec(store.Database(), "BEGIN", nullptr, nullptr, nullptr);
    log_.Clear();
    EXPECT_FALSE(store.SetInt("PlayerGold", 1));
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("another transaction is open")));
    // Ending the foreign transaction is enough for the store to write again. The rollback undoes
    // nothing of the store's, because it had refused to write inside it.
    sqlite3_exec(store.Database(), "ROLLBACK", nullptr, nullptr, nullptr);
    EXPECT_TRUE(store.SetInt("PlayerGold", 2));
  }
  log_.Clear();
  SaveStore store(file_);  // the extra table is not taken for damage
  EXPECT_EQ(store.GetInt("PlayerGold"), 2);
  EXPECT_THAT(Errors(), ElementsAre());
  // The reminder is found by a later store, so Exec had committed it to the file.
  engine::SqliteStatement count(store.Database(), "SELECT count(*) FROM reminders");
  ASSERT_EQ(count.Step(), SQLITE_ROW);
  EXPECT_EQ(count.ColumnInt64(0), 1);
}

TEST(SaveDateTimeText, ReadsHandEditedFormsAndRefusesOthers) {
  FixedZone zone(testing_support::kThreeHoursAhead);
  struct Case {
    const char* text;
    bool valid;
    DateTimeKind kind;
    int hour;
  };
  // Either letter case, a space in place of the T, and up to seven fraction digits are accepted. A
  // date alone, hour 24 and an eighth digit are refused. A numeric offset yields local time: 07:08
  // at +00:00 is 10:08 in the pinned zone, three hours ahead.
  const std::vector<Case> cases = {
      {"2024-05-06T07:08:09.1234567Z", true, DateTimeKind::Utc, 7},
      {"2024-05-06t07:08:09z", true, DateTimeKind::Utc, 7},
      {"2024-05-06 07:08:09.5Z", true, DateTimeKind::Utc, 7},
      {"2024-05-06T07:08:09+00:00", true, DateTimeKind::Local, 10},  // the instant, in today's zone
      {"2024-05-06T07:08:09.123", true, DateTimeKind::Unspecified, 7},
      {"2024-05-06", false, DateTimeKind::Unspecified, 0},
      {"2024-05-06T24:00:00Z", false, DateTimeKind::Unspecified, 0},
      {"2024-05-06T07:08:09.12345678Z", false, DateTimeKind::Unspecified, 0},
      {"", false, DateTimeKind::Unspecified, 0},
  };
  for (const Case& c : cases) {
    const std::optional<DateTime> parsed = engine::ParseSaveDateTime(c.text);
    ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
    // Refused texts have no value to look at; the kind and hour in their rows are only fillers.
    if (!parsed) continue;
    EXPECT_EQ(parsed->Kind(), c.kind) << c.text;
    EXPECT_EQ(parsed->Hour(), c.hour) << c.text;
  }
  // A short fraction counts from the left: .5 is half a second, or 5,000,000 ticks of 100 ns, and
  // not 5 ticks.
  EXPECT_EQ(engine::ParseSaveDateTime("2024-05-06T07:08:09.5Z")->TicksOfSecond(), 5'000'000);
}

}  // namespace
