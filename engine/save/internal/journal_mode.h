#pragma once
// The journal mode of every connection to the save file, as PRAGMA journal_mode sets and reports
// it. WAL on the desktop (writers never block readers). The browser build uses the rollback journal:
// its file system has no shared memory for WAL's index (a mapped file is a copy there, so two
// connections would each see their own index) and a stored copy of the index would be stale after
// a reload.
#include <string_view>

namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr std::string_view kSaveJournalMode = "delete";
inline constexpr const char* kSaveJournalPragma = "PRAGMA journal_mode = DELETE";
#else
inline constexpr std::string_view kSaveJournalMode = "wal";
inline constexpr const char* kSaveJournalPragma = "PRAGMA journal_mode = WAL";
#endif

}  // namespace engine
