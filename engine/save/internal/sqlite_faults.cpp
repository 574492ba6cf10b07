/*
 * Puts a shim over SQLite's default VFS that returns error codes for files under chosen folders
 * and forwards other calls to the system. Install copies the system's VFS and replaces its open,
 * delete and access; Open then gives each file the kMethods table, which leads to the wrappers
 * here. The wrappers look the fault up by path at the time of the call, so Set and Clear also act
 * on files that are already open. Install has to come before a connection is opened for its files
 * to pass through the shim.
 */
#include "engine/save/internal/sqlite_faults.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <sqlite3.h>

namespace engine {
namespace {

struct Armed {
  std::string folder;  // without a trailing separator
  StorageFault fault;
};

// Guards gArmed. gAny repeats whether that list has entries, so that calls with no fault set skip
// the lock.
std::mutex gLock;
std::vector<Armed> gArmed;
std::atomic<bool> gAny{false};

sqlite3_vfs* gSystem = nullptr;  // the VFS underneath
// Static, because SQLite keeps the pointer to a registered VFS.
sqlite3_vfs gShim;

StorageFault FaultOf(const char* path) {
  if (path == nullptr || !gAny.load(std::memory_order_relaxed)) return StorageFault::None;
  const std::string_view p(path);
  std::lock_guard guard(gLock);
  for (const Armed& a : gArmed) {
    // The character after the folder must be a separator: "/data/save" covers "/data/save/a.db"
    // but not "/data/save2/a.db". When nested folders are both armed, the earlier entry in the
    // list wins.
    if (p == a.folder || (p.starts_with(a.folder) && p.size() > a.folder.size() && p[a.folder.size()] == '/'))
      return a.fault;
  }
  return StorageFault::None;
}

// A file of the shim: the system's file lives right behind it in the same allocation.
struct FaultFile {
  // Must stay the first member: SQLite hands back a sqlite3_file pointer, which the wrappers cast
  // to FaultFile.
  sqlite3_file base;
  sqlite3_file* real;
  const char* path;  // SQLite keeps the name alive until xClose; null for temporary files
  bool readOnly;     // opened for reading only
  int shmRegions;    // shared-memory regions mapped so far
};

sqlite3_file* Real(sqlite3_file* f) {
  return reinterpret_cast<FaultFile*>(f)->real;
}
StorageFault FaultOf(sqlite3_file* f) {
  return FaultOf(reinterpret_cast<FaultFile*>(f)->path);
}

// Only the system's file is closed; the memory of both belongs to SQLite.
int Close(sqlite3_file* f) {
  sqlite3_file* real = Real(f);
  return real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  switch (FaultOf(f)) {
    case StorageFault::ReadOnly:
      return SQLITE_READONLY;
    case StorageFault::DiskFull:
      return SQLITE_FULL;
    case StorageFault::IoError:
      return SQLITE_IOERR_WRITE;
    case StorageFault::None:
      break;
  }
  return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  // A full disk does not stop a truncate, which needs no new space.
  if (FaultOf(f) == StorageFault::ReadOnly || FaultOf(f) == StorageFault::IoError)
    return SQLITE_IOERR_TRUNCATE;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (FaultOf(f) == StorageFault::IoError) return SQLITE_IOERR_FSYNC;
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  auto* shim = reinterpret_cast<FaultFile*>(f);
  // A full disk cannot grow the -shm index: a writer's connection that has not mapped it yet
  // fails as the system's would (a reader maps what is there).
  if (FaultOf(f) == StorageFault::DiskFull && !shim->readOnly && region >= shim->shmRegions)
    return SQLITE_IOERR_SHMSIZE;
  const int rc = Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
  // Regions count from 0, so mapping region 0 makes this 1. If the disk then becomes full, region
  // 0 can still be asked for, while region 1 is refused to a writer.
  if (rc == SQLITE_OK && region >= shim->shmRegions) shim->shmRegions = region + 1;
  return rc;
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  // After an unmap, even region 0 counts as not yet mapped.
  reinterpret_cast<FaultFile*>(f)->shmRegions = 0;
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// The system's files are of version 3 (shared memory and memory mapping); so are these.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

bool FileExists(const char* path) {
  int exists = 0;
  return gSystem->xAccess(gSystem, path, SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK && exists != 0;
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<FaultFile*>(file);
  // One FaultFile further on is where the system's file starts; Install enlarges szOsFile to make
  // room for it.
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  // Cleared first so that the failure path below can tell whether the system's open set it.
  shim->real->pMethods = nullptr;
  shim->path = name;
  // SQLite calls xClose only on a file whose pMethods is set. While this is null after a failed
  // open, the shim has to close the system's file itself.
  shim->base.pMethods = nullptr;
  shim->shmRegions = 0;
  if (FaultOf(name) == StorageFault::ReadOnly && (flags & SQLITE_OPEN_READWRITE) != 0) {
    // As the system does for a file it may not write: opened for reading when it exists.
    if (!FileExists(name)) return SQLITE_CANTOPEN;
    // CREATE goes together with READWRITE, because SQLite allows it only for files opened for
    // writing.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  shim->readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
  const int rc = gSystem->xOpen(gSystem, name, shim->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    if (shim->real->pMethods != nullptr) shim->real->pMethods->xClose(shim->real);
    shim->real->pMethods = nullptr;
    return rc;
  }
  shim->base.pMethods = &kMethods;
  return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  if (FaultOf(name) == StorageFault::ReadOnly) return SQLITE_IOERR_DELETE;
  return gSystem->xDelete(gSystem, name, syncDir);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  // Only the question about writing is answered here; a check for existence still goes to the
  // system.
  if (flags == SQLITE_ACCESS_READWRITE && FaultOf(name) == StorageFault::ReadOnly) {
    *out = 0;
    return SQLITE_OK;
  }
  return gSystem->xAccess(gSystem, name, flags, out);
}

std::string Normal(const std::filesystem::path& folder) {
  // SQLite passes absolute paths to the VFS, so the folder must be absolute to match: "saves"
  // under "/home/app" becomes "/home/app/saves". Normalizing can leave a trailing separator, which
  // the loop strips.
  std::string text = std::filesystem::absolute(folder).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

void SqliteFaults::Install() {
  static std::once_flag once;
  // A second run would find the shim itself as the default VFS and make it forward to itself
  // without end.
  std::call_once(once, [] {
    // Registers the system's VFS, which the lookup on the next line needs.
    sqlite3_initialize();
    gSystem = sqlite3_vfs_find(nullptr);
    gShim = *gSystem;  // the system's other operations and its own data (pAppData) as they are
    gShim.pNext = nullptr;
    gShim.zName = "vorrin-faults";
    // SQLite allocates this many bytes per open file: the shim's part, then the system's.
    gShim.szOsFile = static_cast<int>(sizeof(FaultFile)) + gSystem->szOsFile;
    gShim.xOpen = Open;
    gShim.xDelete = Delete;
    gShim.xAccess = Access;
    // The 1 makes the shim the default, so connections that name no VFS use it.
    sqlite3_vfs_register(&gShim, 1);
  });
}

void SqliteFaults::Set(const std::filesystem::path& folder, StorageFault fault) {
  const std::string normal = Normal(folder);
  std::lock_guard guard(gLock);
  // Removing the old entry first keeps one fault per folder; with None, this removal is all that
  // happens.
  std::erase_if(gArmed, [&](const Armed& a) { return a.folder == normal; });
  if (fault != StorageFault::None) gArmed.push_back(Armed{normal, fault});
  gAny.store(!gArmed.empty(), std::memory_order_relaxed);
}

void SqliteFaults::Clear() {
  std::lock_guard guard(gLock);
  gArmed.clear();
  gAny.store(false, std::memory_order_relaxed);
}

bool SqliteFaults::CanWrite(const std::filesystem::path& path) {
  // The lookup needs a registered VFS even if no connection was opened before. After Install it
  // finds the shim, so the answer comes from Access above.
  sqlite3_initialize();
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  int writable = 0;
  const std::string text = Normal(path);
  return vfs->xAccess(vfs, text.c_str(), SQLITE_ACCESS_READWRITE, &writable) == SQLITE_OK && writable != 0;
}

}  // namespace engine
