#pragma once
// One key-value table of the save file: a row per key with the value's kind and its text. The save
// store's values and the prefs store each have one. Statements are prepared once and kept.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "engine/save/internal/sqlite_statement.h"
#include "engine/save/stored_value.h"

namespace engine {

class KeyValueTable {
 public:
  using Row = StoredValue;

  // The SQL that creates the table `name` (key TEXT PRIMARY KEY, kind TEXT, value TEXT).
  static std::string CreateSql(std::string_view name);

  // `db` must outlive the table and already hold the table `name`. Check Ok() afterwards.
  KeyValueTable(sqlite3* db, std::string name);
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  const std::string& Name() const { return name_; }

  // The row under `key`, or nothing when the key is absent. A failed read sets `error`.
  std::optional<Row> Get(std::string_view key, std::string& error);
  // Writes the row in its own transaction; true when it is committed. SQLite's reason in `error`.
  bool Put(std::string_view key, std::string_view kind, std::string_view value, std::string& error);
  // Writes every row in one transaction: all are committed, or none is (a failure rolls back).
  bool PutAll(const std::vector<std::pair<std::string, Row>>& rows, std::string& error);
  bool Has(std::string_view key, std::string& error);
  bool Delete(std::string_view key, std::string& error);
  bool DeleteAll(std::string& error);

 private:
  // Steps a write statement to its end; rolls back a transaction a failure left open.
  bool Finish(SqliteStatement& statement, std::string& error);

  sqlite3* db_;
  std::string name_;
  std::string error_;
  SqliteStatement get_, put_, has_, delete_, deleteAll_;
};

}  // namespace engine
