// The crash loop: plays the game headless with the bot, kills it with SIGKILL at a random moment,
// starts it again on the same data folder, and so on. After every kill it checks the save file:
// SQLite's integrity check says "ok", and every save-store write the game had reported done
// before the kill (a "save" record in its trace) is in the store with its value.
//
//   crash-loop --program build/debug/app/vorrin-dash --kills 50 --work /tmp/crash [--seed 1]
//              [--min-ms 150] [--max-ms 2500] [--keep]
//
// Writes are made one at a time on the main thread and each is traced right after it is on disk,
// so at a kill at most one write can be on disk without its record: the one in flight. A key may
// therefore hold a value newer than its last record only for that one write. Exit 0 when every
// check held, 1 with one line per failure (naming the run's trace and the data folder, which are
// kept), 2 for a wrong command line.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

struct Options {
  fs::path program;
  fs::path work;
  int kills = 50;
  unsigned seed = 1;
  int minMs = 150;
  int maxMs = 2500;
  bool keep = false;
};

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    if (a == "--keep") {
      o.keep = true;
      continue;
    }
    if (!(v = value())) return std::nullopt;
    try {
      if (a == "--program") o.program = *v;
      else if (a == "--work") o.work = *v;
      else if (a == "--kills") o.kills = std::stoi(*v);
      else if (a == "--seed") o.seed = static_cast<unsigned>(std::stoul(*v));
      else if (a == "--min-ms") o.minMs = std::stoi(*v);
      else if (a == "--max-ms") o.maxMs = std::stoi(*v);
      else return std::nullopt;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  if (o.program.empty() || o.work.empty() || o.kills < 1 || o.minMs < 0 || o.maxMs < o.minMs) return std::nullopt;
  return o;
}

// The store's rows: key -> (kind, value text).
struct Row {
  std::string kind, value;
};

bool ReadStore(const fs::path& file, std::map<std::string, Row>& rows, std::string& integrity, std::string& error) {
  sqlite3* db = nullptr;
  // Opened for writing so that a write-ahead log left by the kill is recovered, as the game does.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* st = nullptr;
  integrity.clear();
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      if (!integrity.empty()) integrity += "; ";
      integrity += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
  }
  sqlite3_finalize(st);
  // A kill between the file's creation and the first commit leaves a database without the table:
  // nothing was stored yet, which is sound as long as nothing was reported saved.
  bool hasTable = false;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'save_values'", -1, &st,
                         nullptr) == SQLITE_OK)
    hasTable = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  st = nullptr;
  bool ok = true;
  if (!hasTable) {
    // no rows
  } else if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM save_values", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      auto text = [&](int c) {
        const unsigned char* t = sqlite3_column_text(st, c);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
      };
      rows[text(0)] = {text(1), text(2)};
    }
  } else {
    error = sqlite3_errmsg(db);
    ok = false;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

// The stored text a traced value stands for: integers as digits, lists and dates as written.
std::string Text(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// A list as stored is JSON text; compare it as JSON so that spacing does not matter.
bool SameValue(const std::string& kind, const std::string& stored, const std::string& reported) {
  if (stored == reported) return true;
  if (kind == "list") {
    auto a = nlohmann::json::parse(stored, nullptr, false);
    auto b = nlohmann::json::parse(reported, nullptr, false);
    return !a.is_discarded() && a == b;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = Parse(argc, argv);
  if (!parsed) {
    std::fprintf(stderr,
                 "usage: crash-loop --program PATH --work DIR [--kills N] [--seed N] [--min-ms MS] [--max-ms MS] "
                 "[--keep]\n");
    return 2;
  }
  const Options o = *parsed;
  fs::remove_all(o.work);
  const fs::path data = o.work / "data";
  fs::create_directories(data);
  std::mt19937 random(o.seed);
  std::uniform_int_distribution<int> delay(o.minMs, o.maxMs);

  std::map<std::string, std::string> expected;  // key -> value text known to be on disk
  int failures = 0, writesChecked = 0;
  for (int run = 1; run <= o.kills; ++run) {
    const fs::path trace = o.work / ("run-" + std::to_string(run) + ".trace");
    // The run's input, so that a failure can be played again: vorrin-dash --replay FILE.
    const fs::path replay = o.work / ("run-" + std::to_string(run) + ".replay");
    std::fflush(stdout);  // or the child's freopen writes what is buffered a second time
    const pid_t child = fork();
    if (child == 0) {
      std::freopen("/dev/null", "w", stdout);
      std::freopen((o.work / "last-run.err").c_str(), "w", stderr);
      const std::string seed = std::to_string(o.seed + static_cast<unsigned>(run));
      execl(o.program.c_str(), o.program.c_str(), "--headless", "--autoplay", "--ads", "instant", "--data-dir",
            data.c_str(), "--trace", trace.c_str(), "--seed", seed.c_str(), "--record", replay.c_str(),
            static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
      std::fprintf(stderr, "crash-loop: cannot run %s\n", o.program.c_str());
      return 2;
    }

    const int failuresBefore = failures;
    // What this run reported done, in order; the last record per key is what must be stored.
    std::map<std::string, std::string> reported;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
      auto record = nlohmann::json::parse(line, nullptr, false);
      if (record.is_discarded()) continue;  // the line the kill cut short
      if (record.value("kind", "") != "save") continue;
      reported[record["key"].get<std::string>()] = Text(record["value"]);
    }
    for (const auto& [key, value] : reported) expected[key] = value;

    std::map<std::string, Row> rows;
    std::string integrity, error;
    const fs::path store = data / "save.sqlite";
    if (!fs::exists(store)) {
      if (!expected.empty()) {
        std::printf("crash-loop: run %d: the save file is gone (trace %s)\n", run, trace.c_str());
        ++failures;
      }
      continue;
    }
    if (!ReadStore(store, rows, integrity, error)) {
      std::printf("crash-loop: run %d: the save file cannot be read: %s (trace %s, data %s)\n", run, error.c_str(),
                  trace.c_str(), data.c_str());
      ++failures;
      continue;
    }
    if (integrity != "ok") {
      std::printf("crash-loop: run %d: integrity check says '%s' (data %s)\n", run, integrity.c_str(), data.c_str());
      ++failures;
    }
    int inFlight = 0;
    for (auto& [key, value] : expected) {
      ++writesChecked;
      auto row = rows.find(key);
      if (row == rows.end()) {
        std::printf("crash-loop: run %d: \"%s\" was reported saved as %s but is not in the store (trace %s)\n", run,
                    key.c_str(), value.c_str(), trace.c_str());
        ++failures;
        continue;
      }
      if (SameValue(row->second.kind, row->second.value, value)) continue;
      // The one write that may have reached the disk without its record.
      if (++inFlight == 1) {
        value = row->second.value;
        continue;
      }
      std::printf("crash-loop: run %d: \"%s\" holds %s, but %s was reported saved (trace %s)\n", run, key.c_str(),
                  row->second.value.c_str(), value.c_str(), trace.c_str());
      ++failures;
    }
    if (failuresBefore != failures)
      std::printf("crash-loop: run %d plays again with: vorrin-dash --replay %s\n", run, replay.c_str());
    if (failuresBefore == failures && !o.keep) {
      fs::remove(trace);
      fs::remove(replay);
    }
  }
  std::printf("crash-loop: %d kills, %d stored values checked, %d failures\n", o.kills, writesChecked, failures);
  if (failures == 0 && !o.keep) fs::remove_all(o.work);
  return failures == 0 ? 0 : 1;
}
