// The crash loop: plays the game headless with the bot, kills it with SIGKILL, starts it again on
// the same data folder, and so on. After every kill it checks the save file: SQLite's integrity
// check says "ok", every save-store write the game had reported done before the kill (a "save"
// record in its trace) is in the store with its value, and the economy in the file (gold, gems,
// both chest counts, owned heroes and weapons, taken together) is one of the states the run's
// "economy" records reported.
//
//   crash-loop --program build/debug/app/vorrin-dash --kills 50 --work /tmp/crash [--seed 1]
//              [--min-ms 150] [--max-ms 2500] [--kill-at time|writes|both] [--continues N] [--keep]
//
// --continues N: the bot runs into a barrier N times in each level and continues each time (by
// advertisement, then by gems), so kills also land in the continues and their gem payments.
//
// Where the kills land (--kill-at, both by default: the runs take turns):
// - time: after a random min-ms to max-ms of wall time;
// - writes: just before the Nth save-store write (VORRIN_SAVE_KILL_AT_WRITE), N drawn around the
//   writes of the purchases and chest openings earlier runs traced, so kills land inside the
//   windows where money moves, which wall-clock kills almost never hit (they last microseconds).
//   A run that does not reach its write is killed at max-ms twice over.
//
// The per-key check: a write's record follows it, so at most one write can be on disk without
// its record (the one in flight); that key may hold a newer value. The economy check: an economic
// operation traces its record, with the economy's state after it, before its writes are
// committed; the file must hold that state or the one before it (a kill before the commit).
// Between records only a strike's gold moves, so gold may also be above the last state by one
// strike's loot in flight. A purchase written one value at a time fails it: a kill between the
// chest and the price leaves a state no record reported.
//
// Exit 0 when every check held, 1 with one line per failure (naming the run's trace and the data
// folder, which are kept), 2 for a wrong command line.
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
  std::string killAt = "both";
  int continues = 0;  // the bot's losses on purpose per level (--autoplay-continues)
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
      if (a == "--program")
        o.program = *v;
      else if (a == "--work")
        o.work = *v;
      else if (a == "--kills")
        o.kills = std::stoi(*v);
      else if (a == "--seed")
        o.seed = static_cast<unsigned>(std::stoul(*v));
      else if (a == "--min-ms")
        o.minMs = std::stoi(*v);
      else if (a == "--max-ms")
        o.maxMs = std::stoi(*v);
      else if (a == "--kill-at")
        o.killAt = *v;
      else if (a == "--continues")
        o.continues = std::stoi(*v);
      else
        return std::nullopt;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  if (o.program.empty() || o.work.empty() || o.kills < 1 || o.continues < 0 || o.minMs < 0 ||
      o.maxMs < o.minMs)
    return std::nullopt;
  if (o.killAt != "time" && o.killAt != "writes" && o.killAt != "both") return std::nullopt;
  return o;
}

// The store's rows: key -> (kind, value text).
struct Row {
  std::string kind, value;
};

bool ReadStore(const fs::path& file, std::map<std::string, Row>& rows, std::string& integrity,
               std::string& error) {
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
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'save_values'", -1,
                         &st, nullptr) == SQLITE_OK)
    hasTable = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  st = nullptr;
  bool ok = true;
  if (!hasTable) {
    // no rows
  } else if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM save_values", -1, &st, nullptr) ==
             SQLITE_OK) {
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
std::string Text(const nlohmann::json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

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

// The economy as one set of values. Owned lists count their items; an absent list is the one
// starter item the game owns by default.
struct Economy {
  long long gold = 0, gems = 0, chestNormal = 0, chestGold = 0, heroes = 1, weapons = 1;
  bool operator==(const Economy&) const = default;
  bool SameButGold(const Economy& o) const {
    return gems == o.gems && chestNormal == o.chestNormal && chestGold == o.chestGold && heroes == o.heroes &&
           weapons == o.weapons;
  }
  std::string Text() const {
    return "gold " + std::to_string(gold) + ", gems " + std::to_string(gems) + ", normal chests " +
           std::to_string(chestNormal) + ", gold chests " + std::to_string(chestGold) + ", heroes " +
           std::to_string(heroes) + ", weapons " + std::to_string(weapons);
  }
};

Economy FromRows(const std::map<std::string, Row>& rows) {
  Economy e;
  auto number = [&](const char* key, long long& out) {
    auto it = rows.find(key);
    if (it != rows.end()) out = std::strtoll(it->second.value.c_str(), nullptr, 10);
  };
  auto count = [&](const char* key, long long& out) {
    auto it = rows.find(key);
    if (it == rows.end()) return;
    auto list = nlohmann::json::parse(it->second.value, nullptr, false);
    out = list.is_array() ? static_cast<long long>(list.size()) : -1;
  };
  number("PlayerGold", e.gold);
  number("PlayerGems", e.gems);
  number("ChestNormal", e.chestNormal);
  number("ChestGold", e.chestGold);
  count("PlayerHeroes", e.heroes);
  count("PlayerWeapons", e.weapons);
  return e;
}

Economy FromState(const nlohmann::json& state) {
  Economy e;
  e.gold = state.value("gold", 0LL);
  e.gems = state.value("gems", 0LL);
  e.chestNormal = state.value("chestNormal", 0LL);
  e.chestGold = state.value("chestGold", 0LL);
  e.heroes = state.value("heroes", 1LL);
  e.weapons = state.value("weapons", 1LL);
  return e;
}

// The most gold one strike pays (an enemy's loot range is a few coins to a few tens).
constexpr long long kMaxStrikeGold = 1000;

// Waits for the child to end; kills it after `ms` when it has not.
// The child's wait status.
int KillAfter(pid_t child, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = Parse(argc, argv);
  if (!parsed) {
    std::fprintf(
        stderr,
        "usage: crash-loop --program PATH --work DIR [--kills N] [--seed N] [--min-ms MS] [--max-ms MS] "
        "[--kill-at time|writes|both] [--continues N] [--keep]\n");
    return 2;
  }
  const Options o = *parsed;
  fs::remove_all(o.work);
  const fs::path data = o.work / "data";
  fs::create_directories(data);
  std::mt19937 random(o.seed);
  std::uniform_int_distribution<int> delay(o.minMs, o.maxMs);

  std::map<std::string, std::string> expected;  // key -> value text known to be on disk
  Economy economy;                              // what the file held after the last check
  std::vector<long long> moneyWrites;           // write numbers near purchases and openings
  int failures = 0, writesChecked = 0, writeKills = 0, economyChecked = 0;
  for (int run = 1; run <= o.kills; ++run) {
    const fs::path trace = o.work / ("run-" + std::to_string(run) + ".trace");
    // The run's input, so that a failure can be played again: vorrin-dash --replay FILE.
    const fs::path replay = o.work / ("run-" + std::to_string(run) + ".replay");
    const bool byWrites =
        o.killAt == "writes" || (o.killAt == "both" && run % 2 == 0 && !moneyWrites.empty());
    long long killAtWrite = 0;
    if (byWrites) {
      std::uniform_int_distribution<std::size_t> pick(0, moneyWrites.empty() ? 0 : moneyWrites.size() - 1);
      killAtWrite = moneyWrites.empty() ? std::uniform_int_distribution<long long>(1, 40)(random)
                                        : moneyWrites[pick(random)];
      ++writeKills;
    }
    std::fflush(stdout);  // or the child's freopen writes what is buffered a second time
    const pid_t child = fork();
    if (child == 0) {
      std::freopen("/dev/null", "w", stdout);
      std::freopen((o.work / "last-run.err").c_str(), "w", stderr);
      if (killAtWrite > 0) setenv("VORRIN_SAVE_KILL_AT_WRITE", std::to_string(killAtWrite).c_str(), 1);
      const std::string seed = std::to_string(o.seed + static_cast<unsigned>(run));
      const std::string continues = std::to_string(o.continues);
      execl(o.program.c_str(), o.program.c_str(), "--headless", "--autoplay", "--autoplay-continues",
            continues.c_str(), "--ads", "instant", "--data-dir", data.c_str(), "--trace", trace.c_str(),
            "--seed", seed.c_str(), "--record", replay.c_str(), static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    int status = 0;
    if (byWrites) {
      status = KillAfter(child, 2 * o.maxMs);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
      std::fprintf(stderr, "crash-loop: cannot run %s\n", o.program.c_str());
      return 2;
    }

    const int failuresBefore = failures;
    // Every run ends by a SIGKILL (ours, or the game's own at the chosen write); one that ended by
    // itself failed (a sanitizer's report, an abort): its error output is kept beside the trace.
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      const fs::path err = o.work / ("run-" + std::to_string(run) + ".err");
      std::error_code ec;
      fs::copy_file(o.work / "last-run.err", err, fs::copy_options::overwrite_existing, ec);
      std::printf("crash-loop: run %d ended by itself (%s %d) before the kill (errors %s, trace %s)\n", run,
                  WIFSIGNALED(status) ? "signal" : "exit",
                  WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status), err.c_str(), trace.c_str());
      ++failures;
    }
    // What this run reported done, in order; the last record per key is what must be stored.
    std::map<std::string, std::string> reported;
    // The economy states the run reported: the last one and the one before it.
    Economy last = economy;
    std::optional<Economy> before;
    long long writes = 0;  // the store's writes so far (each traced once it is done)
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
      auto record = nlohmann::json::parse(line, nullptr, false);
      if (record.is_discarded() || !record.is_object()) continue;  // the line the kill cut short
      const std::string kind = record.value("kind", "");
      if (kind == "save" || kind == "prefs") ++writes;
      if ((kind == "economy" || kind == "inventory") && record.contains("state")) {
        // An operation may trace several records (a chest opened, then its gems): the state
        // before it is the last one that differs.
        const Economy state = FromState(record["state"]);
        if (!(state == last)) {
          before = last;
          last = state;
        }
        // The writes of a purchase or an opening lie just before or just after its record.
        if (!byWrites && kind == "economy" && !record.contains("refused"))
          for (long long n = writes - 2; n <= writes + 4; ++n)
            if (n >= 1) moneyWrites.push_back(n);
      }
      if (kind == "strike") last.gold += record.value("gold", 0LL);
      if (kind != "save" || !record.contains("key")) continue;
      reported[record["key"].get<std::string>()] = Text(record["value"]);
    }
    if (moneyWrites.size() > 4000) moneyWrites.erase(moneyWrites.begin(), moneyWrites.begin() + 2000);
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
      std::printf("crash-loop: run %d: the save file cannot be read: %s (trace %s, data %s)\n", run,
                  error.c_str(), trace.c_str(), data.c_str());
      ++failures;
      continue;
    }
    if (integrity != "ok") {
      std::printf("crash-loop: run %d: integrity check says '%s' (data %s)\n", run, integrity.c_str(),
                  data.c_str());
      ++failures;
    }
    int inFlight = 0;
    for (auto& [key, value] : expected) {
      ++writesChecked;
      auto row = rows.find(key);
      if (row == rows.end()) {
        std::printf(
            "crash-loop: run %d: \"%s\" was reported saved as %s but is not in the store (trace %s)\n", run,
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
      std::printf("crash-loop: run %d: \"%s\" holds %s, but %s was reported saved (trace %s)\n", run,
                  key.c_str(), row->second.value.c_str(), value.c_str(), trace.c_str());
      ++failures;
    }
    // The economy, all values together: the last state reported, the one before it (a kill
    // before the operation's commit), or the last with one strike's gold not yet traced.
    const Economy stored = FromRows(rows);
    ++economyChecked;
    const bool strikeInFlight =
        stored.SameButGold(last) && stored.gold > last.gold && stored.gold <= last.gold + kMaxStrikeGold;
    if (!rows.empty() && !(stored == last || (before && stored == *before) || strikeInFlight)) {
      std::printf(
          "crash-loop: run %d: the save file holds %s, which no economy record reported (the last said "
          "%s%s%s; "
          "trace %s, data %s)\n",
          run, stored.Text().c_str(), last.Text().c_str(), before ? ", the one before " : "",
          before ? before->Text().c_str() : "", trace.c_str(), data.c_str());
      ++failures;
    }
    economy = stored;
    if (failuresBefore != failures)
      std::printf("crash-loop: run %d plays again with: vorrin-dash --replay %s\n", run, replay.c_str());
    if (failuresBefore == failures && !o.keep) {
      fs::remove(trace);
      fs::remove(replay);
    }
  }
  std::printf(
      "crash-loop: %d kills (%d at a save write), %d stored values and %d economies checked, %d failures\n",
      o.kills, writeKills, writesChecked, economyChecked, failures);
  if (failures == 0 && !o.keep) fs::remove_all(o.work);
  return failures == 0 ? 0 : 1;
}
