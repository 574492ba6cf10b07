#pragma once
// The player's progress: a key-value store in one SQLite file, save.sqlite in the persistent data
// folder. Each value has a kind (32-bit integer, date-time, list of records) and each write is its
// own transaction, on disk when the call returns. Main thread only.
//
// Bad data never stops the game: a value of another kind or a list that does not parse reads as the
// default with an error line naming the key; a damaged file is moved aside (never overwritten) and
// a fresh store begins; a failed write says so in an error line and returns false. The file format,
// the pragmas and how another service adds a table of its own are in docs/save-format.md.
//
// Storage faults: a file or data folder that cannot be written is opened read-only (the progress
// in it is read; each write is refused with an error line). A write refused by a read-only file, a
// full disk, an I/O error or another process's lock is held back in memory (reads see it) and saved
// with the next write once the fault is gone; a read-only file is reopened for writing as soon as
// it can be written.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/application/date_time.h"
#include "engine/save/stored_value.h"

struct sqlite3;

namespace engine {

class KeyValueTable;

struct SaveOpenProblem;  // what opening found wrong with a file (save_store.cpp)

class SaveStore {
 public:
  // The file's name inside the data folder.
  static constexpr std::string_view kFileName = "save.sqlite";
  // Marks the file as ours (PRAGMA application_id, "VoDa") and the layout of its tables
  // (PRAGMA user_version).
  static constexpr std::int32_t kApplicationId = 0x566F4461;
  static constexpr std::int32_t kFormatVersion = 1;

  // Opens (or creates) the store at `file`; a damaged file is put aside and a fresh one made. When
  // no store can be made at all (the folder cannot be written) the store stays closed: reads give
  // their defaults and writes fail with an error line.
  explicit SaveStore(std::filesystem::path file);
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // The store in Application::PersistentDataPath()/save.sqlite, opened on first use and reopened
  // when the data folder has changed since (tests point each engine at its own folder).
  static SaveStore& Current();
  static void CloseCurrent();

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  DateTime GetDateTime(std::string_view key, DateTime defaultValue);
  // A JSON array of objects.
  nlohmann::json GetList(std::string_view key, nlohmann::json defaultValue = nlohmann::json::array());
  // Each object converted with nlohmann's from_json for T; the default when any of them fails.
  template <class T>
  std::vector<T> GetList(std::string_view key, std::vector<T> defaultValue);

  // True when the value is on disk. Writing a key that holds another kind replaces it.
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetDateTime(std::string_view key, DateTime value);
  // `array` must be an array of objects (std::invalid_argument otherwise: a caller's mistake).
  bool SetList(std::string_view key, const nlohmann::json& array);
  // Each value converted with nlohmann's to_json for T, which must give an object.
  template <class T>
  bool SetList(std::string_view key, const std::vector<T>& values);

  // Writes made from BeginGroup() to the matching EndGroup() are one SQLite transaction: all of
  // them reach the file, or none does (a kill, a full disk). Until then they are kept in order
  // and reads see them; each Set returns true (queued). Groups nest: the outermost EndGroup()
  // writes. EndGroup() is true when every value is on disk; on a storage fault the whole group
  // is held back together (above). SaveTransaction below is the usual way in.
  void BeginGroup();
  bool EndGroup();
  bool InGroup() const { return groupDepth_ > 0; }

  bool HasKey(std::string_view key);
  // True when the key is no longer stored (also when it never was), false when the delete failed.
  // Inside a group a delete drops the key's queued value and is carried out at once.
  bool DeleteKey(std::string_view key);

  const std::filesystem::path& File() const;
  // False when no file could be opened or created; then nothing is kept.
  bool IsOpen() const { return db_ != nullptr; }
  // True while the file (or its folder) cannot be written: values are read, writes are held back.
  bool IsReadOnly() const { return readOnly_; }
  // Writes refused by a storage fault and not yet saved (reads see them).
  std::size_t HeldBackCount() const { return heldBack_.size(); }

  // Keeps the value stored under `key` as it is stored (its kind and its text, also when neither
  // reads as a value of its kind) in the list under `sideKey`, before anything writes over it: one
  // record {"kind", "value" (or "valueHex", the bytes in hex, for text that is not UTF-8),
  // "keptAt"} added to the records there. Kept, AlreadyKept (an equal record is there, from an
  // earlier start) and NothingStored change nothing else; Failed, with an error line naming both
  // keys, when the value cannot be read or the list under `sideKey` cannot take it (it is left as
  // it is).
  enum class AsideResult { Kept, AlreadyKept, NothingStored, Failed };
  AsideResult KeepAside(std::string_view key, std::string_view sideKey);

  // The connection, for engine services that keep a table of their own in the save file (the
  // notification schedule, say); they include <sqlite3.h> themselves. Null when the store is closed. Valid
  // until this store goes away: ask SaveStore::Current() again rather than keeping it across frames. Keep
  // each write a transaction of its own; never leave a transaction open (the store's own writes then fail).
  sqlite3* Database() const { return db_; }
  // Runs SQL (one or more statements, no results) as one transaction, e.g. "CREATE TABLE IF NOT
  // EXISTS ...". False, with an error line naming `what` and SQLite's reason, when it fails.
  bool Exec(std::string_view sql, std::string_view what);

  // The prefs store's table (see PrefsStore); null when the store is closed.
  KeyValueTable* PrefsTable() { return prefs_.get(); }

 private:
  void Open();
  void OpenReadOnly(bool existed);
  // A -wal older than the file beside it does not belong to it: moved aside, never replayed.
  // False (the store stays closed) when it cannot be moved.
  bool KeepForeignLogAside();
  // When the store is read-only but the file can be written now: reopens it for writing.
  void ReopenIfWritable();
  // Saves the held-back writes; false (with the reason) when the fault is still there.
  bool SaveHeldBack(std::string& reason);
  // Keeps a refused write for later, with its error line.
  void HoldBack(std::string_view key, std::string_view kind, std::string_view text,
                const std::string& reason);
  // Checks the opened file, sets the pragmas, makes the tables of a new file and prepares the
  // statements; nothing when the store is ready.
  std::optional<SaveOpenProblem> Check();
  bool Initialise();
  // Before the journal-mode switch of an empty new file: no flushes for it (save_store.cpp).
  bool SkipFlushesOfTheSwitch();
  void PutAside(const std::string& reason);
  void Close();
  // The value a read sees under `key` (the open group's, a held-back one, the file's), of any kind;
  // nothing when there is none or, with `error` set, when the file could not be read.
  std::optional<StoredValue> Lookup(std::string_view key, std::string& error);
  std::optional<StoredValue> Read(std::string_view key, std::string_view kind);
  bool Write(std::string_view key, std::string_view kind, std::string_view text,
             const nlohmann::json& traced);
  using Rows = std::vector<std::pair<std::string, StoredValue>>;
  // Writes `rows` as one transaction (held-back values first, in one of their own); `traced`
  // holds each row's traced value, or is empty to derive them from the text.
  bool WriteRows(const Rows& rows, const std::vector<nlohmann::json>& traced);
  std::optional<nlohmann::json> ReadList(std::string_view key);
  void BadList(std::string_view key, std::string_view reason);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::string closedReason_;  // why the store is closed, for the error lines of failed writes
  bool readOnly_ = false;     // opened for reading only; readOnlyReason_ says why
  std::string readOnlyReason_;
  std::string readOnlyFault_;     // set when a full or failing disk, not permissions, made it read-only
  std::string lastReadOnlyLine_;  // the reason last reported, so a retry that fails says nothing new
  std::error_code ec_;
  // Key -> (kind, text) of writes a storage fault refused, newest value per key.
  std::map<std::string, StoredValue, std::less<>> heldBack_;
  bool heldBackGroup_ = false;  // some of them were held back together: they are saved together
  // After another connection's lock made a write wait its full busy timeout, writes are held back
  // without touching the file until this moment, so a held lock costs one wait, not one per write.
  std::chrono::steady_clock::time_point busyUntil_{};
  std::unique_ptr<KeyValueTable> values_;
  std::unique_ptr<KeyValueTable> prefs_;
  int groupDepth_ = 0;  // BeginGroup() calls not yet ended
  Rows grouped_;        // the open group's values, newest per key, in the order first written
};

// One group of writes for a scope: begun when made, written by Commit() or, failing that, when
// the scope ends. An economic operation (a chest bought: the count and the price) makes one
// around all of its assignments, so a kill never leaves half of it on disk.
//
//   engine::SaveTransaction transaction(engine::SaveStore::Current());
//   inventory->ChestNormal.Set(chests + 1);
//   inventory->PlayerGold.Set(gold - price);
//   transaction.Commit();
class SaveTransaction {
 public:
  explicit SaveTransaction(SaveStore& store) : store_(&store) { store_->BeginGroup(); }
  ~SaveTransaction() { Commit(); }
  SaveTransaction(const SaveTransaction&) = delete;
  SaveTransaction& operator=(const SaveTransaction&) = delete;
  // True when the group is on disk (or, nested, queued in the outer one). Later calls repeat it.
  bool Commit() {
    if (store_ != nullptr) {
      committed_ = store_->EndGroup();
      store_ = nullptr;
    }
    return committed_;
  }

 private:
  SaveStore* store_;
  bool committed_ = false;
};

template <class T>
std::vector<T> SaveStore::GetList(std::string_view key, std::vector<T> defaultValue) {
  std::optional<nlohmann::json> list = ReadList(key);
  if (!list) return defaultValue;
  try {
    return list->template get<std::vector<T>>();
  } catch (const nlohmann::json::exception& e) {
    BadList(key, e.what());
    return defaultValue;
  }
}

template <class T>
bool SaveStore::SetList(std::string_view key, const std::vector<T>& values) {
  nlohmann::json array = nlohmann::json::array();
  for (const T& value : values) array.push_back(value);
  return SetList(key, array);
}

}  // namespace engine
