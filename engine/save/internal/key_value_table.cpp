/*
 * Keeps rows of kind and text under string keys in one SQLite table, through five statements that
 * the constructor prepares and later calls reuse. Each method first checks that its statement was
 * prepared and otherwise hands back the constructor's error. Single writes and deletes end in
 * Finish, while PutAll wraps several rows in an explicit transaction of its own; both ask
 * SaveWriteGate before they step. The statements share one connection, so a statement is reset
 * after use to let its transaction end.
 */
#include "engine/save/internal/key_value_table.h"

#include <fmt/format.h>

#include "engine/save/internal/save_write_gate.h"

namespace engine {

// The name goes into the SQL unquoted, here and in the constructor, because SQLite cannot bind an
// identifier as a parameter. It must be a plain identifier. WITHOUT ROWID keeps the row inside the
// primary key's tree, so a lookup by key takes one search.
std::string KeyValueTable::CreateSql(std::string_view name) {
  return fmt::format(
      "CREATE TABLE {} (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value TEXT NOT NULL) WITHOUT "
      "ROWID",
      name);
}

KeyValueTable::KeyValueTable(sqlite3* db, std::string name) : db_(db), name_(std::move(name)) {
  get_ = SqliteStatement(db_, fmt::format("SELECT kind, value FROM {} WHERE key = ?1", name_));
  // "excluded" is the row that the INSERT would have added, so an existing key gets the new kind
  // and value in place.
  put_ = SqliteStatement(
      db_, fmt::format("INSERT INTO {} (key, kind, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) "
                       "DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       name_));
  has_ = SqliteStatement(db_, fmt::format("SELECT 1 FROM {} WHERE key = ?1", name_));
  delete_ = SqliteStatement(db_, fmt::format("DELETE FROM {} WHERE key = ?1", name_));
  deleteAll_ = SqliteStatement(db_, fmt::format("DELETE FROM {}", name_));
  // Only the first failure is kept: a missing table fails all five for the same reason.
  for (const SqliteStatement* s : {&get_, &put_, &has_, &delete_, &deleteAll_}) {
    if (!*s && error_.empty()) error_ = s->Error();
  }
}

std::optional<KeyValueTable::Row> KeyValueTable::Get(std::string_view key, std::string& error) {
  if (!get_) {
    error = error_;
    return std::nullopt;
  }
  SqliteReset reset(get_);
  get_.Bind(1, key);
  const int rc = get_.Step();
  // The column text dies with the reset, so it is copied into the Row here, before the guard's
  // destructor runs.
  if (rc == SQLITE_ROW) return Row{std::string(get_.ColumnText(0)), std::string(get_.ColumnText(1))};
  // DONE means that the key is absent and leaves `error` as it was. Pass in an empty string to
  // tell absence from failure.
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
  return std::nullopt;
}

bool KeyValueTable::Put(std::string_view key, std::string_view kind, std::string_view value,
                        std::string& error) {
  if (!put_) {
    error = error_;
    return false;
  }
  put_.Bind(1, key);
  put_.Bind(2, kind);
  put_.Bind(3, value);
  return Finish(put_, error);
}

bool KeyValueTable::PutAll(const std::vector<std::pair<std::string, Row>>& rows, std::string& error) {
  if (!put_) {
    error = error_;
    return false;
  }
  // A single row needs no explicit transaction, since Put commits it by itself. An empty list runs
  // BEGIN and COMMIT around nothing and returns true.
  if (rows.size() == 1)
    return Put(rows.front().first, rows.front().second.kind, rows.front().second.value, error);
  if (sqlite3_get_autocommit(db_) == 0) {
    error = "another transaction is open on the save file's connection";
    return false;
  }
  // IMMEDIATE takes the write lock at once, so a busy file fails here rather than half-way.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  auto fail = [&] {
    // The message is taken first, because the ROLLBACK below would replace it. SQLite rolls back
    // by itself after some errors, such as a full disk, hence the check for a transaction that is
    // still open.
    error = sqlite3_errmsg(db_);
    put_.Reset();
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  for (const auto& [key, row] : rows) {
    // Each row counts as one write: with three rows and a refusal at the second, the first is
    // rolled back too.
    if (!SaveWriteGate::Pass()) {
      put_.Reset();
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      error = SaveWriteGate::Reason();
      return false;
    }
    put_.Bind(1, key);
    put_.Bind(2, row.kind);
    put_.Bind(3, row.value);
    if (put_.Step() != SQLITE_DONE) return fail();
    // A stepped statement must be reset before it accepts new parameters for the next row.
    put_.Reset();
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  return true;
}

// False stands for both an absent key and a failed lookup; only `error` tells them apart.
bool KeyValueTable::Has(std::string_view key, std::string& error) {
  if (!has_) {
    error = error_;
    return false;
  }
  SqliteReset reset(has_);
  has_.Bind(1, key);
  const int rc = has_.Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
  return rc == SQLITE_ROW;
}

// Deleting an absent key also steps to DONE, so it returns true.
bool KeyValueTable::Delete(std::string_view key, std::string& error) {
  if (!delete_) {
    error = error_;
    return false;
  }
  delete_.Bind(1, key);
  return Finish(delete_, error);
}

// The gate counts this as one write, however many rows go.
bool KeyValueTable::DeleteAll(std::string& error) {
  if (!deleteAll_) {
    error = error_;
    return false;
  }
  return Finish(deleteAll_, error);
}

bool KeyValueTable::Finish(SqliteStatement& statement, std::string& error) {
  // A transaction left open by another user of the connection would swallow this write (and a
  // rollback here would undo theirs), so the write is refused instead.
  if (sqlite3_get_autocommit(db_) == 0) {
    statement.Reset();
    error = "another transaction is open on the save file's connection";
    return false;
  }
  // Outside an explicit transaction the statement is its own: committed when Step() returns DONE.
  if (!SaveWriteGate::Pass()) {
    statement.Reset();
    error = SaveWriteGate::Reason();
    return false;
  }
  const int rc = statement.Step();
  // Read before the Reset and ROLLBACK below, which may change the connection's message.
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
  statement.Reset();
  if (rc != SQLITE_DONE && sqlite3_get_autocommit(db_) == 0)
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc == SQLITE_DONE;
}

}  // namespace engine
