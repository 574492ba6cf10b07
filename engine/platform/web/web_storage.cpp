#include "engine/platform/web/web_storage.h"

#include <emscripten.h>
#include <sqlite3.h>

#include "engine/core/log.h"

namespace engine::web {

namespace {
bool g_changed = false;
sqlite3_vfs g_vfs{};
sqlite3_vfs* g_base = nullptr;
// SQLite's file methods for the base file system, and the same with watched writes. The base
// file system has one kind of file here, so one copy serves all.
const sqlite3_io_methods* g_baseMethods = nullptr;
sqlite3_io_methods g_watchedMethods{};

// Every write marks the folder changed, not only the syncs: in WAL mode with synchronous=NORMAL a
// commit appends to the log without asking for a sync.
int WatchedWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  int rc = g_baseMethods->xWrite(file, data, amount, offset);
  if (rc == SQLITE_OK) g_changed = true;
  return rc;
}

int WatchedTruncate(sqlite3_file* file, sqlite3_int64 size) {
  int rc = g_baseMethods->xTruncate(file, size);
  if (rc == SQLITE_OK) g_changed = true;
  return rc;
}

int WatchedOpen(sqlite3_vfs* /*vfs*/, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  int rc = g_base->xOpen(g_base, name, file, flags, outFlags);
  if (rc != SQLITE_OK || file->pMethods == nullptr) return rc;
  if (g_baseMethods == nullptr) {
    g_baseMethods = file->pMethods;
    g_watchedMethods = *g_baseMethods;
    g_watchedMethods.xWrite = WatchedWrite;
    g_watchedMethods.xTruncate = WatchedTruncate;
  }
  if (file->pMethods == g_baseMethods) file->pMethods = &g_watchedMethods;
  return rc;
}

int WatchedDelete(sqlite3_vfs* /*vfs*/, const char* name, int syncDir) {
  int rc = g_base->xDelete(g_base, name, syncDir);
  if (rc == SQLITE_OK) g_changed = true;  // a rollback journal deleted: a commit has finished
  return rc;
}
}  // namespace

void InstallStorageWatch() {
  if (g_base != nullptr) return;
  g_base = sqlite3_vfs_find(nullptr);
  if (g_base == nullptr) {
    Log::Errorf("storage: SQLite has no file system; saves will not reach the browser's storage");
    return;
  }
  g_vfs = *g_base;
  g_vfs.zName = "vorrin-web";
  g_vfs.pNext = nullptr;
  g_vfs.xOpen = WatchedOpen;
  g_vfs.xDelete = WatchedDelete;
  sqlite3_vfs_register(&g_vfs, 1);
}

bool StorageChanged() {
  return g_changed;
}
void MarkStorageChanged() {
  g_changed = true;
}

void SyncStorage() {
  g_changed = false;
  // The JavaScript below stays out of the formatter, which would split its operators (!== into != =).
  // clang-format off
  EM_ASM({
    if (Module['vorrinSyncStorage']) Module['vorrinSyncStorage']();
  });
  // clang-format on
}

bool SyncStorageIfChanged() {
  if (!g_changed) return false;
  SyncStorage();
  return true;
}

}  // namespace engine::web
