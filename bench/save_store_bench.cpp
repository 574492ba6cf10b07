// The save store's cost per value, each beside the same work done straight on SQLite in the same
// run (same file layout, same pragmas, one transaction per write, a kept prepared statement):
//   ./build/release/bench/save_store_bench
// Files go to a fresh folder under the system's temporary folder (TMPDIR), removed afterwards.
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "engine/save/save_store.h"

namespace {

// A folder of its own for one benchmark, removed when it ends.
struct Folder {
  std::filesystem::path path;
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorrin-save-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path = pattern;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// The store's table and pragmas, written straight on SQLite.
struct RawStore {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;

  RawStore(const std::filesystem::path& file, const char* synchronous) {
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::string setup =
        std::string("PRAGMA journal_mode = WAL; PRAGMA synchronous = ") + synchronous +
        "; CREATE TABLE save_values (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, "
        "value TEXT NOT NULL) WITHOUT ROWID";
    sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
    sqlite3_prepare_v3(
        db,
        "INSERT INTO save_values (key, kind, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO UPDATE "
        "SET kind = excluded.kind, value = excluded.value",
        -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    sqlite3_prepare_v3(db, "SELECT kind, value FROM save_values WHERE key = ?1", -1,
                       SQLITE_PREPARE_PERSISTENT, &select, nullptr);
  }
  ~RawStore() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(select);
    sqlite3_close(db);
  }

  bool SetInt(std::string_view key, std::int32_t value) {
    std::array<char, 16> text{};
    const char* end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
    sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(end - text.data()), SQLITE_STATIC);
    const bool done = sqlite3_step(upsert) == SQLITE_DONE;
    sqlite3_reset(upsert);
    return done;
  }

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) {
    sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::int32_t value = defaultValue;
    if (sqlite3_step(select) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
      std::from_chars(text, text + sqlite3_column_bytes(select, 1), value);
    }
    sqlite3_reset(select);
    return value;
  }
};

// A store with a handful of other keys, as the game's is.
void FillOthers(engine::SaveStore& store) {
  for (const char* key : {"PlayerGems", "ChestNormal", "ChestGold", "CurrentLevel", "Vexa_load_i"})
    store.SetInt(key, 1);
}
void FillOthers(RawStore& store) {
  for (const char* key : {"PlayerGems", "ChestNormal", "ChestGold", "CurrentLevel", "Vexa_load_i"})
    store.SetInt(key, 1);
}

// The measured loop, the same for every store: one key written again and again among a few others.
template <class Store>
void WriteGoldOverAndOver(benchmark::State& state, Store& store) {
  FillOthers(store);
  std::int32_t gold = 0;
  for (auto _ : state) {
    if (!store.SetInt("PlayerGold", ++gold)) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations());
}

void SaveStoreSetInt(benchmark::State& state) {
  Folder folder;
  engine::SaveStore store(folder.path / "save.sqlite");
  WriteGoldOverAndOver(state, store);
}
BENCHMARK(SaveStoreSetInt)->UseRealTime();

void RawUpsertSetInt(benchmark::State& state) {
  Folder folder;
  RawStore store(folder.path / "save.sqlite", "NORMAL");
  WriteGoldOverAndOver(state, store);
}
BENCHMARK(RawUpsertSetInt)->UseRealTime();

// What synchronous = FULL (an fsync per write) would cost on this disk; for the record only.
void RawUpsertSetIntFullSync(benchmark::State& state) {
  Folder folder;
  RawStore store(folder.path / "save.sqlite", "FULL");
  WriteGoldOverAndOver(state, store);
}
BENCHMARK(RawUpsertSetIntFullSync)->Iterations(2000)->UseRealTime();

void SaveStoreGetInt(benchmark::State& state) {
  Folder folder;
  engine::SaveStore store(folder.path / "save.sqlite");
  FillOthers(store);
  store.SetInt("PlayerGold", 1234);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("PlayerGold"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SaveStoreGetInt);

void RawSelectGetInt(benchmark::State& state) {
  Folder folder;
  RawStore store(folder.path / "save.sqlite", "NORMAL");
  FillOthers(store);
  store.SetInt("PlayerGold", 1234);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("PlayerGold", 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RawSelectGetInt);

}  // namespace

BENCHMARK_MAIN();
