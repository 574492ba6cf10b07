/*
 * Looks up texts by key in per-language tables that are loaded on first use and kept in one shared
 * `State`. `Get` resolves the current language, then its table, then the fallbacks. `SetLanguage`
 * replaces only the language, while `Reload` also drops the tables; both finish by calling the
 * listeners. `Get` returns references into that state, so they must not be kept across `Reload` or
 * `ResetStatics`.
 */
#include "core/settings/vexa_strings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "core/boot/static_state.h"
#include "core/boot/vexa_log.h"
#include "engine/resources/resources.h"
#include "engine/save/prefs_store.h"

namespace {

constexpr std::string_view kTag = "VexaStrings";

using Table = std::map<std::string, std::string, std::less<>>;

struct State {
  std::optional<std::string> language;  // unset until first use
  // Map nodes do not move, so loading a second language leaves references to the first one's texts
  // valid.
  std::map<std::string, Table, std::less<>> tables;
  std::set<std::string, std::less<>> reported;  // keys already reported missing
  std::vector<std::pair<std::uint64_t, std::function<void()>>> listeners;
  std::uint64_t nextId = 1;
};

State& S() {
  static State state;
  return state;
}

[[maybe_unused]] const bool kRegistered =
    (vexa_detail::RegisterStaticReset(&VexaStrings::ResetStatics), true);

bool Known(std::string_view language) {
  const auto& all = VexaStrings::Languages();
  return std::find(all.begin(), all.end(), language) != all.end();
}

Table LoadTable(std::string_view language) {
  const std::filesystem::path path =
      engine::Resources::ContentRoot() / "strings" / (std::string(language) + ".json");
  Table table;
  std::ifstream in(path);
  if (!in) {
    VexaLog::LogError(
        kTag, fmt::format("strings file '{}' is missing; its texts fall back to English", path.string()));
    return table;
  }
  // The `false` turns parse exceptions off; malformed input comes back as a discarded value,
  // tested next.
  nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  if (data.is_discarded() || !data.is_object()) {
    VexaLog::LogError(
        kTag, fmt::format("strings file '{}' is not a JSON object of key to text; its texts fall back "
                          "to English",
                          path.string()));
    return table;
  }
  for (const auto& [key, value] : data.items()) {
    if (!value.is_string()) {
      VexaLog::LogError(kTag,
                        fmt::format("strings file '{}': key '{}' is a JSON {}, not a text; it is left out",
                                    path.string(), key, value.type_name()));
      continue;
    }
    table.emplace(key, value.get<std::string>());
  }
  return table;
}

const Table& TableOf(std::string_view language) {
  State& s = S();
  auto it = s.tables.find(language);
  // A failed load is stored too, as an empty table, so its file is not tried again and its error
  // is not repeated until the tables are cleared.
  if (it == s.tables.end()) it = s.tables.emplace(std::string(language), LoadTable(language)).first;
  return it->second;
}

std::string ChosenLanguage() {
  std::string chosen = engine::PrefsStore::GetString(VexaStrings::kPrefsKey, "");
  if (Known(chosen)) return chosen;
  if (!chosen.empty())
    VexaLog::LogError(kTag, fmt::format("prefs key '{}' holds '{}', not a language of the game; the system "
                                        "language is used",
                                        VexaStrings::kPrefsKey, chosen));
  // The bad value stays in the store, so a stored "fr" is reported again at the next `Reload`.
  return VexaStrings::SystemLanguage();
}

const std::string& Current() {
  State& s = S();
  if (!s.language) s.language = ChosenLanguage();
  return *s.language;
}

void Notify() {
  // A copy: a listener may subscribe or unsubscribe while it is called.
  const auto listeners = S().listeners;
  for (const auto& [id, onChanged] : listeners) {
    const auto& live = S().listeners;
    // Checked against the live list before each call: if listener 1 unsubscribes listener 2, then
    // 2 is skipped and 3 still runs. A listener added during the pass is not in the copy and waits
    // for the next change.
    const bool stillThere =
        std::any_of(live.begin(), live.end(), [id = id](const auto& entry) { return entry.first == id; });
    if (stillThere && onChanged) onChanged();
  }
}

}  // namespace

const std::vector<std::string>& VexaStrings::Languages() {
  static const std::vector<std::string> languages = {kEnglish, kRussian};
  return languages;
}

const std::string& VexaStrings::Get(std::string_view key) {
  const Table& table = TableOf(Current());
  if (auto it = table.find(key); it != table.end()) return it->second;
  State& s = S();
  // `second` is true only for a key not yet in the set. The set ignores the language, so a key
  // already reported in "ru" is not reported again after a switch to "en".
  if (s.reported.insert(std::string(key)).second)
    VexaLog::LogError(kTag, fmt::format("no text for key '{}' in language '{}'", key, Current()));
  const Table& english = TableOf(kEnglish);
  if (auto it = english.find(key); it != english.end()) return it->second;
  // The key itself shows: kept in the reported set, so the reference stays valid.
  return *s.reported.find(key);
}

// Looks at the current table alone, so this can be false for a key that `Get` still answers in
// English.
bool VexaStrings::Has(std::string_view key) {
  return TableOf(Current()).contains(key);
}

std::string VexaStrings::Translate(std::string_view english) {
  // A linear scan in key order: if "a.ok" and "b.ok" both read "OK", "a.ok" decides the
  // translation.
  for (const auto& [key, text] : TableOf(kEnglish))
    if (text == english) return Get(key);
  return std::string(english);
}

const std::string& VexaStrings::Language() {
  return Current();
}

void VexaStrings::SetLanguage(std::string_view language) {
  if (!Known(language)) {
    VexaLog::LogError(
        kTag, fmt::format("'{}' is not a language of the game (en, ru); the language stays '{}'", language,
                          Current()));
    return;
  }
  // Must come before `Notify`, since listeners that call `Get` read the language from here.
  S().language = std::string(language);
  Notify();
}

void VexaStrings::Reload() {
  State& s = S();
  s.tables.clear();
  s.reported.clear();
  // Replaces a language that `SetLanguage` chose but nobody wrote to the prefs store.
  s.language = ChosenLanguage();
  Notify();
}

std::string VexaStrings::SystemLanguage() {
  // The first variable that is set and not empty decides alone: LC_ALL "C" with LANG "ru_RU.UTF-8"
  // gives "en", because LANG is not reached.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view locale(value);
    return locale.substr(0, 2) == kRussian ? kRussian : kEnglish;
  }
  return kEnglish;
}

std::vector<std::pair<std::string, std::string>> VexaStrings::Entries(std::string_view language) {
  const Table& table = TableOf(language);
  return {table.begin(), table.end()};
}

std::uint64_t VexaStrings::Subscribe(std::function<void()> onChanged) {
  State& s = S();
  const std::uint64_t id = s.nextId++;
  s.listeners.emplace_back(id, std::move(onChanged));
  return id;
}

void VexaStrings::Unsubscribe(std::uint64_t id) {
  auto& listeners = S().listeners;
  std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

// `nextId` is left running, so an id from before the reset cannot remove a listener added after
// it.
void VexaStrings::ResetStatics() {
  State& s = S();
  s.language.reset();
  s.tables.clear();
  s.reported.clear();
  s.listeners.clear();
}

void VexaStrings::BadFormat(std::string_view key, const char* reason) {
  VexaLog::LogError(kTag, fmt::format("text of key '{}' in language '{}' does not fit its values: {}", key,
                                      Current(), reason));
}
