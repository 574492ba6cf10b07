#pragma once
// The texts a player reads, in the player's language: one flat JSON file per language under
// content/data/strings/ ("en.json", "ru.json"), the same keys in each, mapping a key such as
// "lobby.play" to its text. Texts may hold fmt-style places ("Level {0}"), filled by Format.
//
// The language is read at first use: the prefs key "Settings_Language" ("en" or "ru") when the
// player has chosen one, otherwise the system locale (LC_ALL, then LC_MESSAGES, then LANG; "ru..."
// gives Russian, anything else English). SetLanguage switches at once and tells every listener,
// so screens can rewrite their labels; it does not write the prefs store (the settings panel
// does). A key missing from the current language falls back to English, then to the key itself,
// with one error line per key, so a gap in a file shows, but never stops the game.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

class VexaStrings {
 public:
  static constexpr const char* kPrefsKey = "Settings_Language";
  static constexpr const char* kEnglish = "en";
  static constexpr const char* kRussian = "ru";
  // Every language the game ships, in the order the settings panel steps through them.
  static const std::vector<std::string>& Languages();

  // The current language's text for `key` (see the fallbacks above).
  static const std::string& Get(std::string_view key);
  // True when the current language's file has `key`.
  static bool Has(std::string_view key);
  // The current language's text of the key whose English text is `english`, or `english` itself
  // when no key has it: for texts that designer data holds in English (a level's hints).
  static std::string Translate(std::string_view english);
  // The text with its places filled: Format("hud.level", 3) -> "Level 3". A text whose places do
  // not match the arguments is returned unfilled, with an error line.
  template <class... Args>
  static std::string Format(std::string_view key, const Args&... args) {
    const std::string& text = Get(key);
    try {
      return fmt::format(fmt::runtime(text), args...);
    } catch (const fmt::format_error& e) {
      BadFormat(key, e.what());
      return text;
    }
  }

  static const std::string& Language();
  // Switches to `language` ("en" or "ru"; anything else is refused with an error line) and calls
  // every listener, also when it is the current language.
  static void SetLanguage(std::string_view language);
  // Reads the language again from the prefs store (or the locale) and the files from disk, then
  // calls every listener. The settings panel calls it after writing "Settings_Language".
  static void Reload();
  // The language the system locale asks for: "ru" for a Russian locale, "en" otherwise.
  static std::string SystemLanguage();

  // Every key and text of one language's file, as loaded (empty when the file is missing).
  static std::vector<std::pair<std::string, std::string>> Entries(std::string_view language);

  // Listeners of a language change; Subscribe returns the id that Unsubscribe takes.
  static std::uint64_t Subscribe(std::function<void()> onChanged);
  static void Unsubscribe(std::uint64_t id);

  // Back to the state before first use (tests, a fresh boot).
  static void ResetStatics();

 private:
  static void BadFormat(std::string_view key, const char* reason);
};
