#pragma once
// A fresh temporary folder per test with the log captured, and a second, independent SQLite
// connection for looking at what really is in the file.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/log.h"
#include "support/test_folder.h"

namespace testing_support {

class SaveFolderTest : public ::testing::Test {
 protected:
  std::vector<std::string> Errors() const { return log_.Texts(engine::LogChannel::Error); }

  static std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    // Replaces any earlier content. The temporary stream closes at the end of the statement, so
    // the bytes are written before the call returns.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Runs SQL on its own connection to `file` (not the store's); false with SQLite's reason printed.
  static bool RawExec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
    char* message = nullptr;
    if (ok) ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    // message stays null when opening failed, so the text then comes from the connection. That
    // text belongs to db and has to be read before the close below.
    if (!ok) ADD_FAILURE() << sql << ": " << (message != nullptr ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
  }

  // (kind, value) of `key` in `table`, read through an independent read-only connection.
  static std::optional<std::pair<std::string, std::string>> RawRow(const std::filesystem::path& file,
                                                                   const std::string& table,
                                                                   const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::pair<std::string, std::string>> row;
    // Read-only mode never creates the file. One that can't be opened gives an empty result, just
    // like a missing key.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      // SQLite can bind values but not table names, so the table is joined into the text and only
      // the key is a parameter.
      const std::string sql = "SELECT kind, value FROM " + table + " WHERE key = ?1";
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW)
          row.emplace(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                      reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
      } else {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
      }
      // Finalized before the close, because sqlite3_close refuses a connection that still has open
      // statements. A null statement is ignored.
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return row;
  }

  engine::CaptureLogSink log_;
  TestFolder dir_{"vorrin-save"};
  std::filesystem::path folder_ = dir_.Path();
  std::filesystem::path file_ = folder_ / "save.sqlite";
};

}  // namespace testing_support
