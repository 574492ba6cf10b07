#include "engine/save/save_store.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sqlite3.h>

#include "engine/core/json_excerpt.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/platform/application/application.h"
#include "engine/platform/application/link_guard.h"
#include "engine/save/date_time_text.h"
#include "engine/save/internal/journal_mode.h"
#include "engine/save/internal/key_value_table.h"
#include "engine/save/internal/sqlite_faults.h"

namespace engine {

// What opening found wrong. A damaged file is moved aside; any other failure (a lock held too long,
// an I/O error) leaves the file alone and the store closed for this run.
struct SaveOpenProblem {
  std::string reason;
  bool damaged = false;
  int code = SQLITE_OK;  // SQLite's (extended) result code, when it gave one
  // A full disk or an I/O error: the file may be sound, only not writable now.
  bool StorageFault() const { return (code & 0xff) == SQLITE_FULL || (code & 0xff) == SQLITE_IOERR; }
};

namespace {

constexpr std::string_view kValuesTable = "save_values";
constexpr std::string_view kPrefsTable = "prefs_values";
constexpr std::string_view kInt = "int";
constexpr std::string_view kDateTime = "datetime";
constexpr std::string_view kList = "list";

// How long a write waits for another connection's lock (the sqlite3 shell, another service's
// connection) before it fails, in milliseconds. Locks in this file last microseconds.
constexpr int kBusyTimeoutMs = 1000;

// The store of SaveStore::Current() and the data folder it was opened for.
struct CurrentState {
  std::unique_ptr<SaveStore> store;
  std::filesystem::path folder;
};
CurrentState& CurrentSlot() {
  static CurrentState state;
  return state;
}

using Problem = SaveOpenProblem;

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Problem SqliteProblem(sqlite3* db, int rc) {
  return Problem{db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc), IsDamage(rc), rc};
}

// Runs a query and collects the first column of each row as text.
std::optional<Problem> Query(sqlite3* db, std::string_view sql, std::vector<std::string>& rows) {
  SqliteStatement statement(db, sql);
  if (!statement) return SqliteProblem(db, sqlite3_extended_errcode(db));
  for (;;) {
    const int rc = statement.Step();
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) return SqliteProblem(db, rc);
    rows.emplace_back(statement.ColumnText(0));
  }
}

std::optional<Problem> QueryInt(sqlite3* db, std::string_view sql, std::int64_t& value) {
  std::vector<std::string> rows;
  if (auto problem = Query(db, sql, rows)) return problem;
  value = rows.empty() ? 0 : std::strtoll(rows.front().c_str(), nullptr, 10);
  return std::nullopt;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

// SQLite's companions of a database file: the write-ahead log, its shared-memory index and a
// rollback journal. They belong to the file and move with it.
constexpr std::array<std::string_view, 3> kCompanions = {"-wal", "-shm", "-journal"};

std::optional<std::int32_t> ParseInt(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// Whether `text` is valid UTF-8 (what a JSON string may hold).
bool IsUtf8(std::string_view text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

std::string Hex(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) out += fmt::format("{:02x}", static_cast<unsigned char>(c));
  return out;
}

void TraceWrite(std::string_view key, std::string_view kind, nlohmann::json value) {
  Trace::Write("save", {{"key", key}, {"valueKind", kind}, {"value", std::move(value)}});
}

// The traced form of a stored text of `kind` (a held-back write is traced when it is saved).
nlohmann::json TracedValue(std::string_view kind, const std::string& text) {
  if (kind == kInt) return ParseInt(text).value_or(0);
  if (kind == kList) return nlohmann::json::parse(text, nullptr, false);
  return text;
}

// How long writes are held back without touching the file after one waited out another
// connection's lock, in milliseconds.
constexpr int kBusyBackOffMs = 1000;

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// "file:" URI of a path, for opening with URI parameters (immutable=1).
std::string FileUri(const std::filesystem::path& path) {
  std::string uri = "file:";
  for (unsigned char c : std::filesystem::absolute(path).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
      uri += static_cast<char>(c);
    else
      uri += fmt::format("%{:02X}", c);
  }
  return uri;
}

// "save.sqlite.damaged-..." whose companions were moved aside but not the file itself, if any.
std::optional<std::filesystem::path> UnfinishedAside(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + ".damaged-";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(FolderOf(file), ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    for (std::string_view companion : kCompanions) {
      if (!name.ends_with(companion)) continue;
      std::filesystem::path base = entry.path();
      base.replace_filename(name.substr(0, name.size() - companion.size()));
      if (!Exists(base)) return base;
    }
  }
  return std::nullopt;
}

bool HasLogContent(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(WithSuffix(file, "-wal"), ec);
  return !ec && size > 0;
}

}  // namespace

SaveStore::SaveStore(std::filesystem::path file) : file_(std::move(file)) {
  Open();
}

SaveStore::~SaveStore() {
  // A group still open (its scope outlived the store) is written rather than dropped.
  if (groupDepth_ > 0) {
    groupDepth_ = 1;
    EndGroup();
  }
  Close();
  if (!heldBack_.empty()) {
    std::string keys;
    for (const auto& [key, row] : heldBack_) keys += fmt::format("{}\"{}\"", keys.empty() ? "" : ", ", key);
    Log::Errorf("save store: {} could not be saved before the store closed ({})", keys,
                readOnly_ ? readOnlyReason_ : "the fault that held them back is still there");
  }
}

SaveStore& SaveStore::Current() {
  CurrentState& current = CurrentSlot();
  const std::filesystem::path& folder = Application::PersistentDataPath();
  if (!current.store || current.folder != folder) {
    current.store.reset();  // the old file is closed before the new one opens (they may be the same)
    current.folder = folder;
    current.store = std::make_unique<SaveStore>(folder / kFileName);
  }
  return *current.store;
}

void SaveStore::CloseCurrent() {
  CurrentSlot().store.reset();
}

const std::filesystem::path& SaveStore::File() const {
  return file_;
}

void SaveStore::Open() {
  if (file_.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);  // a failure shows when opening
  }
  // Never written through a symbolic link: a link at the file's name (or a companion's) is moved
  // aside and a fresh file made; SQLite is also asked not to follow one (SQLITE_OPEN_NOFOLLOW).
  for (const std::filesystem::path& path :
       {file_, WithSuffix(file_, "-wal"), WithSuffix(file_, "-shm"), WithSuffix(file_, "-journal")}) {
    if (!MoveLinkAside(path, "save store")) {
      closedReason_ = fmt::format("'{}' is a symbolic link that cannot be moved aside", path.string());
      Log::Errorf("save store: {}; progress will not be kept this run", closedReason_);
      return;
    }
  }
  {
    const bool existed = Exists(file_);
    std::error_code ec;
    const bool folderMissing = !std::filesystem::is_directory(FolderOf(file_), ec);
    if (!folderMissing &&
        (!SqliteFaults::CanWrite(FolderOf(file_)) ||
         (existed && std::filesystem::is_regular_file(file_, ec) && !SqliteFaults::CanWrite(file_)))) {
      OpenReadOnly(existed);
      return;
    }
  }
  if (!KeepForeignLogAside()) return;
  // The second round opens a fresh file after a damaged one was moved aside.
  for (int round = 0; round < 2; ++round) {
    const bool existed = Exists(file_);
    std::optional<Problem> problem;
    const int rc = sqlite3_open_v2(
        file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
      problem = SqliteProblem(db_, rc);
      // Something that is not a file (a folder, say) stands where the store should be. A file
      // that cannot be opened for want of permission is left alone.
      std::error_code ec;
      if (existed && !std::filesystem::is_regular_file(file_, ec)) problem->damaged = true;
    } else {
      problem = Check();
    }
    if (!problem) return;
    if (!problem->damaged && problem->StorageFault()) {
      // A full disk (or a failing one) cannot open the file for writing (its -shm index cannot
      // grow), but the progress in it can still be read: read-only, writes held back.
      const std::string reason = problem->reason;
      Close();
      readOnlyFault_ = fmt::format(
          "the disk is full or failing ({}), so the save file '{}' cannot be opened for "
          "writing",
          reason, file_.string());
      OpenReadOnly(Exists(file_) && std::filesystem::file_size(file_, ec_) > 0);
      return;
    }
    if (!existed || !problem->damaged || round == 1) {
      closedReason_ = fmt::format("the save file '{}' cannot be used: {}", file_.string(), problem->reason);
      Log::Errorf("save store: {}; progress will not be kept this run", closedReason_);
      Close();
      return;
    }
    PutAside(problem->reason);
    if (!closedReason_.empty()) return;
  }
}

bool SaveStore::KeepForeignLogAside() {
  const std::filesystem::path log = WithSuffix(file_, "-wal");
  if (!Exists(file_) || !HasLogContent(file_)) return true;
  std::error_code ec, logEc;
  const auto fileTime = std::filesystem::last_write_time(file_, ec);
  const auto logTime = std::filesystem::last_write_time(log, logEc);
  // The file is written only at checkpoints, and every write after one goes to the log, so a
  // log that belongs to the file is never older than it. A log a second or more older is one a
  // crashed run left beside a file put back since (a backup copied over it): replayed, it would
  // write the crashed run's pages over the copy.
  if (ec || logEc || fileTime <= logTime + std::chrono::seconds(1)) return true;
  const std::string stamp = DateTime::UtcNow().Format("yyyyMMdd'T'HHmmss'Z'");
  const std::filesystem::path aside = WithSuffix(log, ".foreign-" + stamp);
  std::filesystem::rename(log, aside, ec);
  if (ec) {
    closedReason_ =
        fmt::format("the log '{}' is older than the save file beside it and could not be moved aside: {}",
                    log.string(), ec.message());
    Log::Errorf("save store: {}; progress will not be kept this run", closedReason_);
    return false;
  }
  std::filesystem::rename(WithSuffix(file_, "-shm"), WithSuffix(file_, "-shm.foreign-" + stamp), ec);
  Log::Errorf(
      "save store: the log '{}' is older than the save file beside it (a copy put back over the file?); it "
      "was kept aside as '{}' and not replayed into the file",
      log.string(), aside.string());
  return true;
}

void SaveStore::OpenReadOnly(bool existed) {
  readOnly_ = true;
  readOnlyReason_ = !readOnlyFault_.empty() ? readOnlyFault_
                    : SqliteFaults::CanWrite(FolderOf(file_))
                        ? fmt::format("the save file '{}' is read-only", file_.string())
                        : fmt::format("the data folder '{}' cannot be written", FolderOf(file_).string());
  // A retry that finds the same fault says nothing new.
  const bool repeat = readOnlyReason_ == lastReadOnlyLine_;
  lastReadOnlyLine_ = readOnlyReason_;
  if (!existed) {
    if (repeat) return;
    Log::Errorf(
        "save store: {}; there is no save file in it yet, so the game starts afresh and saves "
        "nothing until the folder can be written",
        readOnlyReason_);
    return;
  }
  // With no log holding writes the main file lacks, the file is read as immutable: SQLite then
  // makes no -wal and -shm companions (it could not in a read-only folder, and beside a read-only
  // file it would make them read-only too, which would keep the file read-only after it is mended).
  // A log with writes in it is read through the companions.
  std::optional<Problem> problem;
  const bool log = HasLogContent(file_);
  for (int attempt = log ? 1 : 0; attempt < 2; ++attempt) {
    const bool immutable = attempt == 0;
    const std::string name = immutable ? FileUri(file_) + "?immutable=1" : file_.string();
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | (immutable ? SQLITE_OPEN_URI : 0);
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    problem = rc != SQLITE_OK ? std::optional<Problem>(SqliteProblem(db_, rc)) : Check();
    if (!problem) {
      if (!repeat)
        Log::Errorf(
            "save store: {}; the progress in it is read, and each write is refused until it can be written",
            readOnlyReason_);
      return;
    }
    Close();
    if (problem->damaged) break;
  }
  readOnly_ = false;
  closedReason_ = problem->damaged
                      ? fmt::format("the save file '{}' is damaged ({}) and {}, so it cannot be moved aside",
                                    file_.string(), problem->reason, readOnlyReason_)
                      : fmt::format("the save file '{}' cannot be read ({}) and {}", file_.string(),
                                    problem->reason, readOnlyReason_);
  Log::Errorf("save store: {}; it is left as it is and progress will not be kept this run", closedReason_);
}

void SaveStore::ReopenIfWritable() {
  if (!readOnly_) return;
  // A full disk gives no sign that it has room again: the open is simply tried again (a check of
  // a small file, well under a millisecond; writes come a few times a second at most).
  std::error_code ec;
  if (!SqliteFaults::CanWrite(FolderOf(file_)) || (Exists(file_) && !SqliteFaults::CanWrite(file_))) return;
  // Companions another reader made while the file was read-only were made read-only with it; they
  // take the file's permissions again, or the file stays read-only.
  for (std::string_view companion : {std::string_view("-wal"), std::string_view("-shm")}) {
    const std::filesystem::path path = WithSuffix(file_, companion);
    if (!Exists(path) || SqliteFaults::CanWrite(path)) continue;
    std::filesystem::permissions(path, std::filesystem::status(file_, ec).permissions(), ec);
    if (!SqliteFaults::CanWrite(path)) return;
  }
  Close();
  readOnly_ = false;
  readOnlyReason_.clear();
  readOnlyFault_.clear();
  Open();
  if (!readOnly_ && db_ != nullptr) Log::Infof("save store: '{}' can be written again", file_.string());
}

std::optional<SaveOpenProblem> SaveStore::Check() {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file is known to be good, closing must not checkpoint a log into it: a damaged file
  // is moved aside byte for byte.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  std::vector<std::string> rows;
  if (auto problem = Query(db_, "PRAGMA quick_check", rows)) return problem;
  if (rows.size() != 1 || rows.front() != "ok")
    return Problem{fmt::format("the quick check failed: {}", rows.empty() ? "no answer" : rows.front()),
                   true};

  std::int64_t applicationId = 0;
  std::int64_t version = 0;
  std::vector<std::string> tables;
  if (auto problem = QueryInt(db_, "PRAGMA application_id", applicationId)) return problem;
  if (auto problem = QueryInt(db_, "PRAGMA user_version", version)) return problem;
  if (auto problem = Query(db_, "SELECT name FROM sqlite_schema WHERE type = 'table'", tables))
    return problem;
  // A file without our marks is new: empty, or made by another engine service that keeps its own
  // table here and opened the file first (the notification schedule, say). Its tables stay.
  const bool ours = std::find(tables.begin(), tables.end(), kValuesTable) != tables.end() ||
                    std::find(tables.begin(), tables.end(), kPrefsTable) != tables.end();
  const bool fresh = applicationId == 0 && version == 0 && !ours;
  if (!fresh) {
    if (applicationId != kApplicationId)
      return Problem{fmt::format("it is not a save file (application id {})", applicationId), true};
    if (version != kFormatVersion)
      return Problem{fmt::format("its format version is {}, this build reads {}", version, kFormatVersion),
                     true};
    static const std::vector<std::string> kColumns = {"key", "kind", "value"};
    for (std::string_view table : {kValuesTable, kPrefsTable}) {
      rows.clear();
      if (auto problem =
              Query(db_, fmt::format("SELECT name FROM pragma_table_info('{}') ORDER BY cid", table), rows))
        return problem;
      if (rows != kColumns)
        return Problem{fmt::format("its table \"{}\" is missing or has other columns", table), true};
      // The names alone are not the shape: each column's type and the key (upserts need it).
      rows.clear();
      if (auto problem =
              Query(db_,
                    fmt::format("SELECT name || ' ' || upper(type) || ' ' || pk FROM pragma_table_info('{}') "
                                "ORDER BY cid",
                                table),
                    rows))
        return problem;
      static const std::vector<std::string> kShape = {"key TEXT 1", "kind TEXT 0", "value TEXT 0"};
      if (rows != kShape)
        return Problem{fmt::format("its table \"{}\" has the store's column names but another shape ({})",
                                   table, fmt::format("{}", fmt::join(rows, ", "))),
                       true};
    }
  }

  if (readOnly_) {
    // Nothing may be written: no journal mode, no set-up. A file without the store's tables reads
    // as an empty store.
    if (fresh) return std::nullopt;
    values_ = std::make_unique<KeyValueTable>(db_, std::string(kValuesTable));
    prefs_ = std::make_unique<KeyValueTable>(db_, std::string(kPrefsTable));
    if (!values_->Ok()) return Problem{values_->Error(), false};
    if (!prefs_->Ok()) return Problem{prefs_->Error(), false};
    return std::nullopt;
  }

  // Writes go to the log and reach the main file at checkpoints; readers never block the writer.
  // On a new file the switch to the log is itself a write; see SkipFlushesOfTheSwitch.
  if (fresh && tables.empty() && !SkipFlushesOfTheSwitch())
    return Problem{"the new file could not be set up", false};
  rows.clear();
  if (auto problem = Query(db_, kSaveJournalPragma, rows)) return problem;
  if (rows.empty() || rows.front() != kSaveJournalMode)
    Log::Errorf("save store: '{}' stays in journal mode \"{}\" instead of {}", file_.string(),
                rows.empty() ? "?" : rows.front(), kSaveJournalMode);
  // NORMAL: a committed write is in the log file when the call returns, so it survives the
  // process being killed; after a power loss the file is still sound but may lack the last writes.
  // FULL would add an fsync to every write (milliseconds on phone flash) on the main thread.
  rows.clear();
  if (auto problem = Query(db_, "PRAGMA synchronous = NORMAL", rows)) return problem;

  if (fresh && !Initialise()) return Problem{"the new file could not be set up", false};
  values_ = std::make_unique<KeyValueTable>(db_, std::string(kValuesTable));
  prefs_ = std::make_unique<KeyValueTable>(db_, std::string(kPrefsTable));
  if (!values_->Ok()) return Problem{values_->Error(), false};
  if (!prefs_->Ok()) return Problem{prefs_->Error(), false};
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return std::nullopt;
}

bool SaveStore::SkipFlushesOfTheSwitch() {
  // An empty new file holds nothing to lose, so its switch to the log (SQLite writes the file's
  // first page through a rollback journal) need not wait for the disk: four flushes less on the
  // first start. A power cut during it leaves an empty or damaged new file, which the next start
  // puts aside and makes again. Every write after it, the file's set-up included, keeps NORMAL.
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, "PRAGMA synchronous = OFF", nullptr, nullptr, &message);
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

bool SaveStore::Initialise() {
  const std::string sql = fmt::format("PRAGMA application_id = {};\nPRAGMA user_version = {};\n{};\n{}",
                                      kApplicationId, kFormatVersion, KeyValueTable::CreateSql(kValuesTable),
                                      KeyValueTable::CreateSql(kPrefsTable));
  return Exec(sql, fmt::format("setting up the new save file '{}'", file_.string()));
}

void SaveStore::PutAside(const std::string& reason) {
  Close();
  const std::string stamp = DateTime::UtcNow().Format("yyyyMMdd'T'HHmmss'Z'");
  const std::filesystem::path base = WithSuffix(file_, ".damaged-" + stamp);
  std::filesystem::path aside = base;
  auto taken = [](const std::filesystem::path& p) {
    if (Exists(p)) return true;
    for (std::string_view companion : kCompanions)
      if (Exists(WithSuffix(p, companion))) return true;
    return false;
  };
  for (int n = 2; taken(aside); ++n) aside = WithSuffix(base, fmt::format("-{}", n));
  // A move that a kill cut short (companions aside, the file not) is finished under its name, so
  // the file joins its log.
  if (std::optional<std::filesystem::path> unfinished = UnfinishedAside(file_)) aside = *unfinished;

  // The companions first and the file last: until the file itself has moved, a later start finds
  // it again (and moves it after them); the other way round a kill in between would leave its log
  // beside the fresh file, to be replayed into it or lost.
  std::error_code ec;
  for (std::string_view companion : kCompanions) {
    const std::filesystem::path from = WithSuffix(file_, companion);
    if (!Exists(from)) continue;
    std::filesystem::rename(from, WithSuffix(aside, companion), ec);
    if (ec) {
      closedReason_ =
          fmt::format("the save file '{}' is damaged ({}) and its '{}' could not be moved aside: {}",
                      file_.string(), reason, from.string(), ec.message());
      Log::Errorf("save store: {}; it is left as it is and progress will not be kept this run",
                  closedReason_);
      return;
    }
  }
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    closedReason_ = fmt::format("the save file '{}' is damaged ({}) and could not be moved aside: {}",
                                file_.string(), reason, ec.message());
    Log::Errorf("save store: {}; it is left as it is and progress will not be kept this run", closedReason_);
    return;
  }
  Log::Errorf(
      "save store: the save file '{}' is damaged ({}); it was moved to '{}' and a fresh store is started",
      file_.string(), reason, aside.string());
}

void SaveStore::Close() {
  if (!heldBack_.empty() && values_ && !readOnly_) {
    std::string reason;
    busyUntil_ = {};
    SaveHeldBack(reason);
  }
  values_.reset();
  prefs_.reset();
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SaveStore::Exec(std::string_view sql, std::string_view what) {
  if (db_ == nullptr) {
    Log::Errorf("save store: {} failed: {}", what, closedReason_);
    return false;
  }
  if (sqlite3_get_autocommit(db_) == 0) {
    Log::Errorf("save store: {} failed: another transaction is open on the save file's connection", what);
    return false;
  }
  const std::string script = fmt::format("BEGIN IMMEDIATE;\n{};\nCOMMIT;", sql);
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return true;
  const std::string reason = message != nullptr ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  Log::Errorf("save store: {} failed: {}", what, reason);
  return false;
}

std::optional<StoredValue> SaveStore::Lookup(std::string_view key, std::string& error) {
  const auto queued =
      std::find_if(grouped_.begin(), grouped_.end(), [key](const auto& e) { return e.first == key; });
  if (queued != grouped_.end()) return queued->second;  // written in the open group
  if (auto held = heldBack_.find(key); held != heldBack_.end()) return held->second;  // newer than the file
  if (!values_) return std::nullopt;
  return values_->Get(key, error);
}

std::optional<StoredValue> SaveStore::Read(std::string_view key, std::string_view kind) {
  std::string error;
  std::optional<StoredValue> row = Lookup(key, error);
  if (!error.empty()) {
    Log::Errorf("save store: \"{}\" could not be read: {}; using the default", key, error);
    return std::nullopt;
  }
  if (row && row->kind != kind) {
    Log::Errorf("save store: \"{}\" holds a value of kind \"{}\", not \"{}\"; using the default", key,
                row->kind, kind);
    return std::nullopt;
  }
  return row;
}

bool SaveStore::Write(std::string_view key, std::string_view kind, std::string_view text,
                      const nlohmann::json& traced) {
  if (groupDepth_ > 0) {
    StoredValue row{std::string(kind), std::string(text)};
    const auto queued =
        std::find_if(grouped_.begin(), grouped_.end(), [key](const auto& e) { return e.first == key; });
    if (queued != grouped_.end())
      queued->second = std::move(row);
    else
      grouped_.emplace_back(std::string(key), std::move(row));
    return true;
  }
  const Rows rows{{std::string(key), StoredValue{std::string(kind), std::string(text)}}};
  return WriteRows(rows, {traced});
}

void SaveStore::BeginGroup() {
  ++groupDepth_;
}

bool SaveStore::EndGroup() {
  if (groupDepth_ == 0) throw std::logic_error("SaveStore::EndGroup() without a BeginGroup()");
  if (--groupDepth_ > 0) return true;
  Rows rows = std::move(grouped_);
  grouped_.clear();
  if (rows.empty()) return true;
  return WriteRows(rows, {});
}

bool SaveStore::WriteRows(const Rows& rows, const std::vector<nlohmann::json>& traced) {
  auto holdAll = [&](const std::string& reason) {
    for (const auto& [key, row] : rows) HoldBack(key, row.kind, row.value, reason);
    if (rows.size() > 1) heldBackGroup_ = true;
    return false;
  };
  ReopenIfWritable();
  if (readOnly_) return holdAll(readOnlyReason_);
  if (!values_) {
    for (const auto& [key, row] : rows)
      Log::Errorf("save store: \"{}\" was not saved: {}", key, closedReason_);
    return false;
  }
  std::string error;
  if (std::chrono::steady_clock::now() < busyUntil_)
    return holdAll("the save file is locked by another connection");
  // Held-back values first. One that still does not fit (a large list on a full disk) does not
  // keep a smaller write from being tried; but values held back together (a group) go with these
  // rows in one transaction or not at all: writing only the new rows could put half of an
  // operation on disk (a chest's price taken, the chest not given).
  Rows written = rows;
  if (!SaveHeldBack(error)) {
    if (std::chrono::steady_clock::now() < busyUntil_) return holdAll(error);
    if (heldBackGroup_) {
      written.assign(heldBack_.begin(), heldBack_.end());
      written.insert(written.end(), rows.begin(), rows.end());  // later rows win a key written twice
    }
  }
  error.clear();
  if (!values_->PutAll(written, error)) {
    if ((sqlite3_errcode(db_) & 0xff) == SQLITE_BUSY)
      busyUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyBackOffMs);
    return holdAll(error);
  }
  if (written.size() != rows.size()) {
    for (const auto& held : heldBack_) {
      const std::string& key = held.first;  // a plain name: clang 14 cannot capture a structured binding
      if (Trace::Enabled() &&
          std::none_of(rows.begin(), rows.end(), [&key](const auto& r) { return r.first == key; }))
        TraceWrite(key, held.second.kind, TracedValue(held.second.kind, held.second.value));
    }
    Log::Infof("save store: {} value(s) held back by a storage fault are saved now", heldBack_.size());
    heldBack_.clear();
    heldBackGroup_ = false;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& [key, row] = rows[i];
    heldBack_.erase(key);
    if (Trace::Enabled())
      TraceWrite(key, row.kind,
                 i < traced.size() && !traced[i].is_null() ? traced[i] : TracedValue(row.kind, row.value));
  }
  return true;
}

void SaveStore::HoldBack(std::string_view key, std::string_view kind, std::string_view text,
                         const std::string& reason) {
  heldBack_.insert_or_assign(std::string(key), StoredValue{std::string(kind), std::string(text)});
  Log::Errorf(
      "save store: \"{}\" was not saved: {}; the value is kept and saved once the file can be written", key,
      reason);
}

bool SaveStore::SaveHeldBack(std::string& reason) {
  if (heldBack_.empty()) return true;
  if (std::chrono::steady_clock::now() < busyUntil_) {
    reason = "the save file is locked by another connection";
    return false;
  }
  // All of them in one transaction: a group held back together is saved together.
  const Rows rows(heldBack_.begin(), heldBack_.end());
  if (!values_->PutAll(rows, reason)) {
    if ((sqlite3_errcode(db_) & 0xff) == SQLITE_BUSY)
      busyUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyBackOffMs);
    return false;
  }
  for (const auto& [key, row] : rows)
    if (Trace::Enabled()) TraceWrite(key, row.kind, TracedValue(row.kind, row.value));
  heldBack_.clear();
  heldBackGroup_ = false;
  Log::Infof("save store: {} value(s) held back by a storage fault are saved now", rows.size());
  return true;
}

std::int32_t SaveStore::GetInt(std::string_view key, std::int32_t defaultValue) {
  std::optional<StoredValue> row = Read(key, kInt);
  if (!row) return defaultValue;
  if (std::optional<std::int32_t> value = ParseInt(row->value)) return *value;
  Log::Errorf("save store: \"{}\" holds \"{}\", which is not a 32-bit integer; using the default", key,
              TextExcerpt(row->value));
  return defaultValue;
}

bool SaveStore::SetInt(std::string_view key, std::int32_t value) {
  std::array<char, 16> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  const std::string_view digits(text.data(), static_cast<std::size_t>(end - text.data()));
  return Write(key, kInt, digits, Trace::Enabled() ? nlohmann::json(value) : nlohmann::json());
}

DateTime SaveStore::GetDateTime(std::string_view key, DateTime defaultValue) {
  std::optional<StoredValue> row = Read(key, kDateTime);
  if (!row) return defaultValue;
  if (std::optional<DateTime> value = ParseSaveDateTime(row->value)) return *value;
  Log::Errorf("save store: \"{}\" holds \"{}\", which is not a date-time; using the default", key,
              TextExcerpt(row->value));
  return defaultValue;
}

bool SaveStore::SetDateTime(std::string_view key, DateTime value) {
  const std::string text = FormatSaveDateTime(value);
  return Write(key, kDateTime, text, Trace::Enabled() ? nlohmann::json(text) : nlohmann::json());
}

std::optional<nlohmann::json> SaveStore::ReadList(std::string_view key) {
  std::optional<StoredValue> row = Read(key, kList);
  if (!row) return std::nullopt;
  nlohmann::json list = nlohmann::json::parse(row->value, nullptr, false);
  if (list.is_discarded()) {
    BadList(key, "the text is not JSON");
    return std::nullopt;
  }
  if (!list.is_array()) {
    BadList(key, fmt::format("it is a JSON {}, not an array", list.type_name()));
    return std::nullopt;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_object()) {
      BadList(key, fmt::format("item {} is a JSON {}, not an object", i, list[i].type_name()));
      return std::nullopt;
    }
  }
  return list;
}

void SaveStore::BadList(std::string_view key, std::string_view reason) {
  Log::Errorf("save store: \"{}\" is not a list of records ({}); using the default", key, reason);
}

nlohmann::json SaveStore::GetList(std::string_view key, nlohmann::json defaultValue) {
  std::optional<nlohmann::json> list = ReadList(key);
  return list ? std::move(*list) : std::move(defaultValue);
}

bool SaveStore::SetList(std::string_view key, const nlohmann::json& array) {
  auto refuse = [&](std::string what) {
    throw std::invalid_argument(fmt::format(
        "SaveStore::SetList(\"{}\"): the value must be a JSON array of objects, but {}", key, what));
  };
  if (!array.is_array()) refuse(fmt::format("it is a JSON {}", array.type_name()));
  for (std::size_t i = 0; i < array.size(); ++i)
    if (!array[i].is_object()) refuse(fmt::format("item {} is a JSON {}", i, array[i].type_name()));
  std::string text;
  try {
    text = array.dump();
  } catch (const nlohmann::json::exception& e) {  // text that is not UTF-8
    Log::Errorf("save store: \"{}\" was not saved: {}", key, e.what());
    return false;
  }
  return Write(key, kList, text, array);
}

bool SaveStore::HasKey(std::string_view key) {
  if (heldBack_.find(key) != heldBack_.end()) return true;
  if (std::any_of(grouped_.begin(), grouped_.end(), [key](const auto& e) { return e.first == key; }))
    return true;
  if (!values_) return false;
  std::string error;
  const bool has = values_->Has(key, error);
  if (!error.empty()) Log::Errorf("save store: \"{}\" could not be read: {}", key, error);
  return has;
}

bool SaveStore::DeleteKey(std::string_view key) {
  // A held-back value goes with the delete; the delete itself is not held back.
  if (auto held = heldBack_.find(key); held != heldBack_.end()) heldBack_.erase(held);
  std::erase_if(grouped_, [key](const auto& e) { return e.first == key; });
  ReopenIfWritable();
  if (readOnly_) {
    Log::Errorf("save store: \"{}\" was not deleted: {}", key, readOnlyReason_);
    return false;
  }
  if (!values_) {
    Log::Errorf("save store: \"{}\" was not deleted: {}", key, closedReason_);
    return false;
  }
  std::string error;
  if (!values_->Delete(key, error)) {
    Log::Errorf("save store: \"{}\" was not deleted: {}", key, error);
    return false;
  }
  if (Trace::Enabled()) Trace::Write("save", {{"key", key}, {"deleted", true}});
  return true;
}

SaveStore::AsideResult SaveStore::KeepAside(std::string_view key, std::string_view sideKey) {
  std::string error;
  const std::optional<StoredValue> row = Lookup(key, error);
  if (!error.empty()) {
    Log::Errorf("save store: \"{}\" was not kept aside under \"{}\": it could not be read: {}", key, sideKey,
                error);
    return AsideResult::Failed;
  }
  if (!row && !values_) {
    Log::Errorf("save store: \"{}\" was not kept aside under \"{}\": {}", key, sideKey, closedReason_);
    return AsideResult::Failed;
  }
  if (!row) return AsideResult::NothingStored;

  nlohmann::json kept = nlohmann::json::array();
  if (HasKey(sideKey)) {
    std::optional<nlohmann::json> list = ReadList(sideKey);  // says why when it is not a list
    if (!list) {
      Log::Errorf("save store: \"{}\" was not kept aside: \"{}\" cannot take it", key, sideKey);
      return AsideResult::Failed;
    }
    kept = std::move(*list);
  }
  // Text that is not UTF-8 cannot be a JSON string: its bytes are kept as they are, in hex.
  const bool text = IsUtf8(row->value);
  const char* field = text ? "value" : "valueHex";
  const std::string value = text ? row->value : Hex(row->value);
  for (const nlohmann::json& record : kept) {
    const auto kind = record.find("kind");
    const auto stored = record.find(field);
    if (kind != record.end() && *kind == row->kind && stored != record.end() && *stored == value)
      return AsideResult::AlreadyKept;
  }
  kept.push_back(
      nlohmann::json{{"kind", row->kind}, {field, value}, {"keptAt", FormatSaveDateTime(DateTime::Now())}});
  return SetList(sideKey, kept) ? AsideResult::Kept : AsideResult::Failed;  // SetList says why it failed
}

}  // namespace engine
