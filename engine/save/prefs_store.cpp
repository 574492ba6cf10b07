/*
 * Saves integers and strings as text rows tagged with their kind, in the prefs table of the
 * current save file. Getters go through Read, where a closed store, a failed read, an absent key
 * or another kind all come out as nothing, so the caller's default is used. Setters go through
 * Write, which logs a failure and returns nothing to the caller. The table is asked for anew in
 * each call, and a change that succeeded is also traced when tracing is on.
 */
#include "engine/save/prefs_store.h"

#include <array>
#include <charconv>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/save/internal/key_value_table.h"
#include "engine/save/save_store.h"

namespace engine {

namespace {

// Both texts are stored in the rows' kind column, so changing one would make existing rows read as
// the wrong kind.
constexpr std::string_view kInt = "int";
constexpr std::string_view kString = "string";

// The prefs table of the current save file; null (with an error line naming `key` and `what`)
// when the store is closed.
KeyValueTable* Table(std::string_view key, std::string_view what) {
  KeyValueTable* table = SaveStore::Current().PrefsTable();
  // Reads pass an empty `what` and so fall back silently when the store is closed; writes name
  // their action and get an error line.
  if (table == nullptr && !what.empty())
    Log::Errorf("prefs store: \"{}\" was not {}: the save file '{}' is not open", key, what,
                SaveStore::Current().File().string());
  return table;
}

std::optional<KeyValueTable::Row> Read(std::string_view key, std::string_view kind) {
  KeyValueTable* table = Table(key, {});
  if (table == nullptr) return std::nullopt;
  std::string error;
  std::optional<KeyValueTable::Row> row = table->Get(key, error);
  // Get returns nothing for an absent key as well; only a non-empty `error` marks a failed read
  // worth logging.
  if (!error.empty()) {
    Log::Errorf("prefs store: \"{}\" could not be read: {}; using the default", key, error);
    return std::nullopt;
  }
  if (row && row->kind != kind) {
    Log::Errorf("prefs store: \"{}\" holds a value of kind \"{}\", not \"{}\"; using the default", key,
                row->kind, kind);
    return std::nullopt;
  }
  return row;
}

void Write(std::string_view key, std::string_view kind, std::string_view text, const nlohmann::json& traced) {
  KeyValueTable* table = Table(key, "saved");
  if (table == nullptr) return;
  std::string error;
  if (!table->Put(key, kind, text, error)) {
    Log::Errorf("prefs store: \"{}\" was not saved: {}", key, error);
    return;
  }
  // Reached only after the row is committed, so the trace shows no value that was not saved.
  if (Trace::Enabled()) Trace::Write("prefs", {{"key", key}, {"valueKind", kind}, {"value", traced}});
}

}  // namespace

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
  std::optional<KeyValueTable::Row> row = Read(key, kInt);
  if (!row) return defaultValue;
  int value = 0;
  const char* end = row->value.data() + row->value.size();
  const auto [ptr, ec] = std::from_chars(row->value.data(), end, value);
  // The whole text must be one number in range: "12x" stops before the end and "99999999999"
  // overflows a 32-bit int, so both give the default.
  if (ec == std::errc() && ptr == end && !row->value.empty()) return value;
  Log::Errorf("prefs store: \"{}\" holds \"{}\", which is not an integer; using the default", key,
              row->value);
  return defaultValue;
}

void PrefsStore::SetInt(std::string_view key, int value) {
  // Sixteen characters are enough for a 32-bit int, whose longest text, "-2147483648", has 11, so
  // the conversion cannot run out of room.
  std::array<char, 16> text{};
  const char* end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  // With tracing off, an empty JSON value is passed, since Write does not look at it then.
  Write(key, kInt, std::string_view(text.data(), static_cast<std::size_t>(end - text.data())),
        Trace::Enabled() ? nlohmann::json(value) : nlohmann::json());
}

std::string PrefsStore::GetString(std::string_view key, std::string defaultValue) {
  std::optional<KeyValueTable::Row> row = Read(key, kString);
  return row ? std::move(row->value) : std::move(defaultValue);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  // The trace is JSON: text that is not UTF-8 is shown with replacement characters there only.
  Write(key, kString, value, Trace::Enabled() ? nlohmann::json(value) : nlohmann::json());
}

bool PrefsStore::HasKey(std::string_view key) {
  KeyValueTable* table = Table(key, {});
  if (table == nullptr) return false;
  std::string error;
  const bool has = table->Has(key, error);
  if (!error.empty()) Log::Errorf("prefs store: \"{}\" could not be read: {}", key, error);
  // Also false when the lookup failed, so a caller cannot tell that case from a missing key.
  return has;
}

void PrefsStore::DeleteKey(std::string_view key) {
  KeyValueTable* table = Table(key, "deleted");
  if (table == nullptr) return;
  std::string error;
  if (!table->Delete(key, error)) {
    Log::Errorf("prefs store: \"{}\" was not deleted: {}", key, error);
    return;
  }
  // Deleting a key that was not there counts as success and is traced too.
  if (Trace::Enabled()) Trace::Write("prefs", {{"key", key}, {"deleted", true}});
}

void PrefsStore::DeleteAll() {
  KeyValueTable* table = SaveStore::Current().PrefsTable();
  // Set in advance, because with no table the condition below skips DeleteAll, which would
  // otherwise supply the reason.
  std::string error = table == nullptr ? "the save file is not open" : "";
  if (table == nullptr || !table->DeleteAll(error)) {
    Log::Errorf("prefs store: the keys were not deleted: {}", error);
    return;
  }
  if (Trace::Enabled()) Trace::Write("prefs", {{"deletedAll", true}});
}

}  // namespace engine
