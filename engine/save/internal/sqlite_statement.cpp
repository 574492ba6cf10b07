/*
 * Owns one prepared statement and finalizes it once, also across moves. The order of use is Bind,
 * Step, reading the columns, then Reset, after which the statement can be bound again.
 */
#include "engine/save/internal/sqlite_statement.h"

#include <utility>

namespace engine {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
  if (db == nullptr) {
    error_ = "no database";
    return;
  }
  // PERSISTENT tells SQLite that the statement will be kept for long. The length is passed because
  // a view need not end in a zero byte.
  const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &statement_, nullptr);
  if (rc != SQLITE_OK) {
    error_ = sqlite3_errmsg(db);
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

SqliteStatement::~SqliteStatement() {
  // Finalizing null does nothing, so empty and moved-from statements need no check.
  sqlite3_finalize(statement_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)), error_(std::move(other.error_)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  // Without this check, a self-move would finalize the statement it is meant to keep.
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
    error_ = std::move(other.error_);
  }
  return *this;
}

void SqliteStatement::Bind(int index, std::string_view text) {
  // An empty view may have no data pointer, which SQLite would bind as NULL rather than "".
  sqlite3_bind_text(statement_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                    SQLITE_STATIC);
}

void SqliteStatement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
}

int SqliteStatement::Step() {
  return sqlite3_step(statement_);
}

std::string_view SqliteStatement::ColumnText(int column) const {
  // The text is fetched before its byte count, since fetching may convert the value and change its
  // size. SQL NULL gives an empty view.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  if (text == nullptr) return {};
  return std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::int64_t SqliteStatement::ColumnInt64(int column) const {
  return sqlite3_column_int64(statement_, column);
}

void SqliteStatement::Reset() {
  if (statement_ == nullptr) return;
  // The result is ignored: it only repeats an error that Step already returned.
  sqlite3_reset(statement_);
  // Drops the pointers to the caller's text, which was bound without a copy.
  sqlite3_clear_bindings(statement_);
}

}  // namespace engine
