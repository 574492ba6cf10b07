/*
 * Keeps the notification schedule in memory and mirrors each change into an SQLite table. The
 * constructor opens the file, makes the table if needed and loads the rows that make sense into
 * all_; from then on All() answers from memory, and each change is made to both copies. db_
 * doubles as the mode flag: when a database step fails, Failed drops the connection and later
 * changes touch memory alone. Read stands apart, with a read-only connection of its own, and
 * shares just the row reading.
 */
#include "engine/platform/mobile/notification_store.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/save/internal/journal_mode.h"

namespace engine {

namespace {
// AUTOINCREMENT keeps SQLite from giving a deleted row's id to a new one, so an old id cannot come
// to mean another notification.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS notifications ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " fire_time INTEGER NOT NULL,"  // the next time it is shown, Unix seconds
    " repeat TEXT NOT NULL,"        // 'none' or 'daily'
    " title TEXT NOT NULL, subtitle TEXT NOT NULL, body TEXT NOT NULL,"
    " small_icon TEXT NOT NULL, large_icon TEXT NOT NULL,"
    " user_info TEXT NOT NULL)";  // a JSON object, keys in the order given
// ReadRows fetches these columns by position, 0 to 8, so a change of order here must be made there
// too. Sorting by id gives the order of scheduling.
constexpr const char* kSelect =
    "SELECT id, fire_time, repeat, title, subtitle, body, small_icon, large_icon, user_info"
    " FROM notifications ORDER BY id";

// A statement that is finalised when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return rc_ == SQLITE_OK; }
  sqlite3_stmt* Get() const { return stmt_; }
  void Bind(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
  void Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once. Add binds temporaries, such as the
    // dumped user_info, that are gone before the statement is stepped.
    sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  int Step() { return sqlite3_step(stmt_); }
  std::string Text(int column) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // A NULL column gives a null pointer and becomes an empty string. Taking the length from
    // SQLite keeps text that contains zero bytes whole.
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

// Reads every row; a row that does not make sense is skipped with an error line and kept in the file.
std::vector<ScheduledNotification> ReadRows(sqlite3* db, const std::filesystem::path& file,
                                            std::string* error) {
  std::vector<ScheduledNotification> out;
  Statement select(db, kSelect);
  if (!select.Ok()) {
    if (error) *error = sqlite3_errmsg(db);
    return out;
  }
  int rc;
  while ((rc = select.Step()) == SQLITE_ROW) {
    ScheduledNotification n;
    n.id = sqlite3_column_int64(select.Get(), 0);
    const std::int64_t fireSeconds = sqlite3_column_int64(select.Get(), 1);
    // A time no calendar of ours can show (the 64-bit ends, say) is refused, not computed with.
    if (fireSeconds < kEarliestFireSeconds || fireSeconds > kLatestFireSeconds) {
      Log::Errorf(
          "{}: notifications row {}: fire_time {} is not a time from 1970 to 2200; the row is ignored",
          file.string(), n.id, fireSeconds);
      continue;
    }
    n.fireTime = NotificationTime(std::chrono::seconds(fireSeconds));
    auto repeat = ParseNotificationRepeat(select.Text(2));
    // The last argument turns exceptions off: malformed JSON comes back as a discarded value,
    // which fails the is_object test below, so one bad row does not stop the load.
    auto info = nlohmann::ordered_json::parse(select.Text(8), nullptr, false);
    if (!repeat || !info.is_object()) {
      Log::Errorf("{}: notifications row {}: {}; the row is ignored", file.string(), n.id,
                  !repeat ? "repeat '" + select.Text(2) + "' is neither 'none' nor 'daily'"
                          : std::string("user_info is not a JSON object"));
      continue;
    }
    n.repeat = *repeat;
    n.content = {select.Text(3), select.Text(4), select.Text(5),
                 select.Text(6), select.Text(7), std::move(info)};
    out.push_back(std::move(n));
  }
  // The loop ends on an error as well as at the end of the table; only SQLITE_DONE means that
  // every row was seen.
  if (rc != SQLITE_DONE && error) *error = sqlite3_errmsg(db);
  return out;
}
}  // namespace

NotificationStore::NotificationStore(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code ec;
  // The error code is there to prevent a throw. If the directory could not be made, the open below
  // fails and reports it.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    Failed("cannot open it");
    return;
  }
  sqlite3_busy_timeout(db_, 2000);  // the save store may be writing through its own connection
  // The save store's own flushing (see SaveStore): a committed write is in the log when the call
  // returns; FULL would wait for the disk on every schedule change, twice before the lobby shows.
  if (!Exec("cannot use it as a database", kSaveJournalPragma) ||
      !Exec("cannot set its flushing", "PRAGMA synchronous = NORMAL") ||
      !Exec("cannot make the notifications table", kCreateTable))
    return;
  std::string error;
  all_ = ReadRows(db_, file_, &error);
  if (!error.empty()) Failed("cannot read the notifications table (" + error + ")");
  // In-memory ids go on above the loaded ones: with rows 3 and 7 loaded, the next is 8.
  for (const auto& n : all_) nextMemoryId_ = std::max(nextMemoryId_, n.id + 1);
}

NotificationStore::~NotificationStore() {
  if (db_) sqlite3_close(db_);
}

bool NotificationStore::Exec(const std::string& what, const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  // The reason is copied out of the connection before Failed closes it.
  Failed(what + " (" + sqlite3_errmsg(db_) + ")");
  return false;
}

void NotificationStore::Failed(const std::string& what) {
  Log::Errorf("notifications: {}: {}; the schedule is kept in memory for this run", file_.string(), what);
  // SQLite usually hands back a handle even when opening fails, so it has to be closed in that
  // case too. all_ is left as it is, which lets the run go on with what was loaded or added so
  // far.
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

std::int64_t NotificationStore::Add(ScheduledNotification n) {
  // A provisional id, which stands if there is no database or the insert fails; a successful
  // insert replaces it with the row's own id.
  n.id = nextMemoryId_;
  if (db_) {
    Statement insert(
        db_,
        "INSERT INTO notifications (fire_time, repeat, title, subtitle, body, small_icon, large_icon,"
        " user_info) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.Bind(1, static_cast<std::int64_t>(n.fireTime.time_since_epoch().count()));
    insert.Bind(2, std::string(ToString(n.repeat)));
    insert.Bind(3, n.content.title);
    insert.Bind(4, n.content.subtitle);
    insert.Bind(5, n.content.body);
    insert.Bind(6, n.content.smallIcon);
    insert.Bind(7, n.content.largeIcon);
    insert.Bind(8, n.content.userInfo.dump());
    if (insert.Ok() && insert.Step() == SQLITE_DONE) {
      n.id = sqlite3_last_insert_rowid(db_);
    } else {
      Failed(std::string("cannot write a notification (") + sqlite3_errmsg(db_) + ")");
    }
  }
  // Follows whichever id was used, so numbering still rises if the file is lost later: after row
  // 12, an in-memory notification gets 13.
  nextMemoryId_ = n.id + 1;
  all_.push_back(std::move(n));
  return all_.back().id;
}

void NotificationStore::SetFireTime(std::int64_t id, NotificationTime fireTime) {
  // Memory changes first, so the new time holds for this run even if the update fails. An unknown
  // id changes nothing in either copy and is not an error.
  for (auto& n : all_)
    if (n.id == id) n.fireTime = fireTime;
  if (!db_) return;
  Statement update(db_, "UPDATE notifications SET fire_time = ? WHERE id = ?");
  update.Bind(1, static_cast<std::int64_t>(fireTime.time_since_epoch().count()));
  update.Bind(2, id);
  if (!update.Ok() || update.Step() != SQLITE_DONE)
    Failed(std::string("cannot move a notification (") + sqlite3_errmsg(db_) + ")");
}

void NotificationStore::Remove(std::int64_t id) {
  std::erase_if(all_, [id](const ScheduledNotification& n) { return n.id == id; });
  if (!db_) return;
  Statement del(db_, "DELETE FROM notifications WHERE id = ?");
  del.Bind(1, id);
  if (!del.Ok() || del.Step() != SQLITE_DONE)
    Failed(std::string("cannot remove a notification (") + sqlite3_errmsg(db_) + ")");
}

void NotificationStore::Clear() {
  all_.clear();
  if (db_) Exec("cannot cancel the notifications", "DELETE FROM notifications");
}

std::vector<ScheduledNotification> NotificationStore::Read(const std::filesystem::path& file,
                                                           std::string* error) {
  std::error_code ec;
  // A read-only open does not create the file, so a missing one would otherwise be reported as a
  // failure instead of an empty schedule.
  if (!std::filesystem::exists(file, ec)) return {};
  sqlite3* db = nullptr;
  std::vector<ScheduledNotification> out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    if (error) *error = db ? sqlite3_errmsg(db) : "cannot open it";
  } else {
    sqlite3_busy_timeout(db, 2000);
    int rc;
    {
      // SQLITE_ROW means the table is there, and SQLITE_DONE that it is not, which gives an empty
      // result without an error. The inner block finalises this statement before the connection is
      // closed.
      Statement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'notifications'");
      rc = exists.Ok() ? exists.Step() : SQLITE_ERROR;
    }
    if (rc == SQLITE_ROW)
      out = ReadRows(db, file, error);
    else if (rc != SQLITE_DONE && error)
      *error = sqlite3_errmsg(db);
  }
  sqlite3_close(db);
  return out;
}

}  // namespace engine
