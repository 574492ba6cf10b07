#pragma once
// The notification schedule kept in a table of its own, "notifications", in the save database
// file (SQLite, WAL journal, so the save store's own connection to the same file can write at the
// same time). Every change is one statement, committed on its own.
//
// If the file cannot be opened as a database, one error line names the file and the reason, the
// file is left untouched, and the schedule lives in memory for the rest of the run.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/mobile/notification.h"

struct sqlite3;

namespace engine {

class NotificationStore {
 public:
  explicit NotificationStore(std::filesystem::path file);
  ~NotificationStore();
  NotificationStore(const NotificationStore&) = delete;
  NotificationStore& operator=(const NotificationStore&) = delete;

  // Whether changes reach the file.
  bool IsPersistent() const { return db_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }

  // In the order scheduled.
  const std::vector<ScheduledNotification>& All() const { return all_; }
  // Adds `n` with a new id and returns it.
  std::int64_t Add(ScheduledNotification n);
  void SetFireTime(std::int64_t id, NotificationTime fireTime);
  void Remove(std::int64_t id);
  void Clear();

  // The schedule in `file`, read without creating or changing anything (a missing file or table
  // is an empty schedule). On a read failure, `error` says why and the result is empty.
  static std::vector<ScheduledNotification> Read(const std::filesystem::path& file, std::string* error);

 private:
  bool Exec(const std::string& what, const char* sql);
  void Failed(const std::string& what);
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::vector<ScheduledNotification> all_;
  std::int64_t nextMemoryId_ = 1;  // ids while in memory
};

}  // namespace engine
