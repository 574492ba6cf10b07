#pragma once
// A prepared SQLite statement that finalizes itself. The save store keeps one per operation on its
// connection so that a read or write costs one step, not a parse; other engine services that keep a
// table in the save file use it the same way (see docs/save-format.md).
//
//   engine::SqliteStatement get(db, "SELECT fire_at FROM notifications WHERE id = ?1");
//   get.Bind(1, id);
//   if (get.Step() == SQLITE_ROW) ... get.ColumnText(0) ...
//   get.Reset();  // always, so the connection does not stay in a read transaction
#include <cstdint>
#include <string>
#include <string_view>

#include <sqlite3.h>

namespace engine {

class SqliteStatement {
 public:
  SqliteStatement() = default;
  // Prepares `sql` (one statement) on `db`. On failure the statement is empty (false) and
  // Error() says why.
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  explicit operator bool() const { return statement_ != nullptr; }
  sqlite3_stmt* Get() const { return statement_; }
  const std::string& Error() const { return error_; }

  // Parameters count from 1. Text is not copied: it must stay alive until the last Step().
  void Bind(int index, std::string_view text);
  void Bind(int index, std::int64_t value);
  // SQLITE_ROW, SQLITE_DONE or an (extended) error code.
  int Step();
  // The column of the current row; the text lives until the next Step() or Reset().
  std::string_view ColumnText(int column) const;
  std::int64_t ColumnInt64(int column) const;
  // Ends the statement's use (and so its read or write transaction) and clears the parameters.
  void Reset();

 private:
  sqlite3_stmt* statement_ = nullptr;
  std::string error_;
};

// Resets a statement when the scope ends, whichever way it is left.
class SqliteReset {
 public:
  explicit SqliteReset(SqliteStatement& statement) : statement_(statement) {}
  ~SqliteReset() { statement_.Reset(); }
  SqliteReset(const SqliteReset&) = delete;
  SqliteReset& operator=(const SqliteReset&) = delete;

 private:
  SqliteStatement& statement_;
};

}  // namespace engine
