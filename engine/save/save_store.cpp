#include "engine/save/save_store.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <charconv>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/platform/application.h"
#include "engine/save/date_time_text.h"
#include "engine/save/journal_mode.h"
#include "engine/save/sqlite_faults.h"

namespace engine {

// What opening found wrong. A damaged file is moved aside; any other failure (a lock held too long,
// an I/O error) leaves the file alone and the store closed for this run.
struct SaveOpenProblem {
  std::string reason;
  bool damaged = false;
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
  return Problem{db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc), IsDamage(rc)};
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
  {
    const bool existed = Exists(file_);
    std::error_code ec;
    const bool folderMissing = !std::filesystem::is_directory(FolderOf(file_), ec);
    if (!folderMissing && (!SqliteFaults::CanWrite(FolderOf(file_)) ||
                           (existed && std::filesystem::is_regular_file(file_, ec) && !SqliteFaults::CanWrite(file_)))) {
      OpenReadOnly(existed);
      return;
    }
  }
  // The second round opens a fresh file after a damaged one was moved aside.
  for (int round = 0; round < 2; ++round) {
    const bool existed = Exists(file_);
    std::optional<Problem> problem;
    const int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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

void SaveStore::OpenReadOnly(bool existed) {
  readOnly_ = true;
  readOnlyReason_ = SqliteFaults::CanWrite(FolderOf(file_))
                        ? fmt::format("the save file '{}' is read-only", file_.string())
                        : fmt::format("the data folder '{}' cannot be written", FolderOf(file_).string());
  if (!existed) {
    Log::Errorf("save store: {}; there is no save file in it yet, so the game starts afresh and saves "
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
    const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    problem = rc != SQLITE_OK ? std::optional<Problem>(SqliteProblem(db_, rc)) : Check();
    if (!problem) {
      Log::Errorf("save store: {}; the progress in it is read, and each write is refused until it can be written",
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

  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    closedReason_ = fmt::format("the save file '{}' is damaged ({}) and could not be moved aside: {}",
                                file_.string(), reason, ec.message());
    Log::Errorf("save store: {}; it is left as it is and progress will not be kept this run", closedReason_);
    return;
  }
  for (std::string_view companion : kCompanions) {
    const std::filesystem::path from = WithSuffix(file_, companion);
    if (!Exists(from)) continue;
    std::filesystem::rename(from, WithSuffix(aside, companion), ec);
    if (ec) {
      // A log left beside a fresh file would be read into it, so no fresh file is made.
      closedReason_ = fmt::format("the damaged save file was moved to '{}' but '{}' could not follow it: {}",
                                  aside.string(), from.string(), ec.message());
      Log::Errorf("save store: {}; progress will not be kept this run", closedReason_);
      return;
    }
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

std::optional<KeyValueTable::Row> SaveStore::Read(std::string_view key, std::string_view kind) {
  std::optional<KeyValueTable::Row> row;
  std::string error;
  if (auto held = heldBack_.find(key); held != heldBack_.end()) {
    row = held->second;  // newer than the file
  } else if (values_) {
    row = values_->Get(key, error);
  } else {
    return std::nullopt;
  }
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
  ReopenIfWritable();
  if (readOnly_) {
    HoldBack(key, kind, text, readOnlyReason_);
    return false;
  }
  if (!values_) {
    Log::Errorf("save store: \"{}\" was not saved: {}", key, closedReason_);
    return false;
  }
  std::string error;
  if (std::chrono::steady_clock::now() < busyUntil_) {
    HoldBack(key, kind, text, "the save file is locked by another connection");
    return false;
  }
  // Held-back values first; one that still does not fit (a large list on a full disk) does not
  // keep a smaller write from being tried.
  SaveHeldBack(error);
  if (std::chrono::steady_clock::now() < busyUntil_) {
    HoldBack(key, kind, text, error);
    return false;
  }
  error.clear();
  if (!values_->Put(key, kind, text, error)) {
    if ((sqlite3_errcode(db_) & 0xff) == SQLITE_BUSY)
      busyUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyBackOffMs);
    HoldBack(key, kind, text, error);
    return false;
  }
  heldBack_.erase(std::string(key));
  if (Trace::Enabled()) TraceWrite(key, kind, traced);
  return true;
}

void SaveStore::HoldBack(std::string_view key, std::string_view kind, std::string_view text,
                         const std::string& reason) {
  heldBack_.insert_or_assign(std::string(key), KeyValueTable::Row{std::string(kind), std::string(text)});
  Log::Errorf("save store: \"{}\" was not saved: {}; the value is kept and saved once the file can be written",
              key, reason);
}

bool SaveStore::SaveHeldBack(std::string& reason) {
  if (heldBack_.empty()) return true;
  if (std::chrono::steady_clock::now() < busyUntil_) {
    reason = "the save file is locked by another connection";
    return false;
  }
  const std::size_t count = heldBack_.size();
  while (!heldBack_.empty()) {
    auto it = heldBack_.begin();
    if (!values_->Put(it->first, it->second.kind, it->second.value, reason)) {
      if ((sqlite3_errcode(db_) & 0xff) == SQLITE_BUSY)
        busyUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyBackOffMs);
      return false;
    }
    if (Trace::Enabled()) TraceWrite(it->first, it->second.kind, TracedValue(it->second.kind, it->second.value));
    heldBack_.erase(it);
  }
  Log::Infof("save store: {} value(s) held back by a storage fault are saved now", count);
  return true;
}

std::int32_t SaveStore::GetInt(std::string_view key, std::int32_t defaultValue) {
  std::optional<KeyValueTable::Row> row = Read(key, kInt);
  if (!row) return defaultValue;
  if (std::optional<std::int32_t> value = ParseInt(row->value)) return *value;
  Log::Errorf("save store: \"{}\" holds \"{}\", which is not a 32-bit integer; using the default", key,
              row->value);
  return defaultValue;
}

bool SaveStore::SetInt(std::string_view key, std::int32_t value) {
  std::array<char, 16> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  const std::string_view digits(text.data(), static_cast<std::size_t>(end - text.data()));
  return Write(key, kInt, digits, Trace::Enabled() ? nlohmann::json(value) : nlohmann::json());
}

DateTime SaveStore::GetDateTime(std::string_view key, DateTime defaultValue) {
  std::optional<KeyValueTable::Row> row = Read(key, kDateTime);
  if (!row) return defaultValue;
  if (std::optional<DateTime> value = ParseSaveDateTime(row->value)) return *value;
  Log::Errorf("save store: \"{}\" holds \"{}\", which is not a date-time; using the default", key,
              row->value);
  return defaultValue;
}

bool SaveStore::SetDateTime(std::string_view key, DateTime value) {
  const std::string text = FormatSaveDateTime(value);
  return Write(key, kDateTime, text, Trace::Enabled() ? nlohmann::json(text) : nlohmann::json());
}

std::optional<nlohmann::json> SaveStore::ReadList(std::string_view key) {
  std::optional<KeyValueTable::Row> row = Read(key, kList);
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
  if (!values_) return false;
  std::string error;
  const bool has = values_->Has(key, error);
  if (!error.empty()) Log::Errorf("save store: \"{}\" could not be read: {}", key, error);
  return has;
}

bool SaveStore::DeleteKey(std::string_view key) {
  // A held-back value goes with the delete; the delete itself is not held back.
  if (auto held = heldBack_.find(key); held != heldBack_.end()) heldBack_.erase(held);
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

}  // namespace engine
