// The save store's decoding of stored values: whatever text sits in the file under a key of each
// kind (a damaged file, a hand edit, an older game), reading it gives the value or the default with
// an error line, never a crash; and a list that reads back saves and reads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "engine/platform/application/date_time.h"
#include "engine/save/date_time_text.h"
#include "engine/save/save_store.h"

namespace {

// A record as the inventory keeps one: a name and a count, both required.
struct Item {
  std::string name;
  int count = 0;
};
void from_json(const nlohmann::json& j, Item& item) {
  j.at("name").get_to(item.name);
  // Checked as the inventory checks its counts: a whole number that fits 32 bits (nlohmann's own
  // conversion of 1e26 to int is undefined).
  const nlohmann::json& count = j.at("count");
  if (!count.is_number_integer())
    throw nlohmann::json::type_error::create(302, "count is not a whole number", &j);
  const auto number = count.get<std::int64_t>();
  if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
    throw nlohmann::json::out_of_range::create(406, "count does not fit 32 bits", &j);
  item.count = static_cast<int>(number);
}

engine::SaveStore& Store() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vorrin-fuzz-save-" + std::to_string(::getpid()));
  static engine::SaveStore* store = [] {
    std::filesystem::create_directories(folder);
    auto* s = new engine::SaveStore(folder / "save.sqlite");
    // A fuzz run writes for minutes: nothing needs to survive a power cut here.
    sqlite3_exec(s->Database(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    std::atexit([] { std::filesystem::remove_all(folder); });
    return s;
  }();
  return *store;
}

// Puts `text` in the file under `key` with `kind`, as a damaged or hand-edited file would hold it.
void Plant(engine::SaveStore& store, const char* key, const char* kind, const std::string& text) {
  sqlite3_stmt* put = nullptr;
  sqlite3_prepare_v2(store.Database(), "INSERT OR REPLACE INTO save_values(key, kind, value) VALUES(?, ?, ?)",
                     -1, &put, nullptr);
  if (put == nullptr) std::abort();  // the table is not what the store made
  sqlite3_bind_text(put, 1, key, -1, SQLITE_STATIC);
  sqlite3_bind_text(put, 2, kind, -1, SQLITE_STATIC);
  sqlite3_bind_blob(put, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  if (sqlite3_step(put) != SQLITE_DONE) std::abort();
  sqlite3_finalize(put);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::SaveStore& store = Store();
  if (!store.IsOpen()) std::abort();
  Plant(store, "int", "int", text);
  Plant(store, "date", "datetime", text);
  Plant(store, "list", "list", text);

  (void)store.GetInt("int", -7);
  (void)store.GetDateTime("date", engine::DateTime());
  (void)engine::ParseSaveDateTime(text);
  nlohmann::json list = store.GetList("list");
  if (!list.is_array()) std::abort();
  (void)store.GetList<Item>("list", {});
  if (!list.empty() && store.SetList("list2", list) && store.GetList("list2") != list) std::abort();
  return 0;
}
