#pragma once
// The engine's small prefs store: integers and strings by key, for settings-like values of the
// older prototype scenes ("current_level", "current_score"). It lives in its own table of the save
// file (SaveStore::Current()), so a prefs key never meets a save-store key of the same name. Each
// write is its own transaction; failures are error lines, never exceptions. Main thread only.
#include <string>
#include <string_view>

namespace engine {

class PrefsStore {
 public:
  // The default when the key is absent or holds a string (the latter with an error line).
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  // The default when the key is absent or holds an integer (the latter with an error line).
  static std::string GetString(std::string_view key, std::string defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  // Every prefs key; the save store's values stay.
  static void DeleteAll();
};

}  // namespace engine
