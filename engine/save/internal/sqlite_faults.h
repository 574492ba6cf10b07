#pragma once
// Storage faults on demand, for tests and drills: a thin SQLite VFS over the system's one that makes
// the files under a folder read-only, the disk full or the disk fail, as a phone's storage can,
// without root, mounts or a real full disk. Install() makes it SQLite's default VFS for the rest of
// the process; with no fault set it only passes calls on (one relaxed atomic load per call).
//
//   engine::SqliteFaults::Install();
//   engine::SqliteFaults::Set(dataFolder, engine::StorageFault::DiskFull);
//   ... every write of a connection to a file under dataFolder fails with SQLITE_FULL ...
//   engine::SqliteFaults::Clear();
//
// The save store asks the same VFS whether a file or folder can be written (SqliteFaults::CanWrite),
// so a read-only fault is seen as the operating system's read-only folder would be.
#include <filesystem>

namespace engine {

enum class StorageFault {
  None,
  ReadOnly,  // files open read-only, none can be made or deleted, writes fail (SQLITE_READONLY)
  DiskFull,  // every write fails with SQLITE_FULL ("database or disk is full"); a writer cannot map
             // a -shm index it has not mapped yet (opening a WAL file for writing fails)
  IoError,   // every write and sync fails with an I/O error (SQLITE_IOERR_WRITE, _FSYNC)
};

class SqliteFaults {
 public:
  static void Install();
  // `fault` for every file under `folder` (also the folder itself), in connections open now and
  // later; StorageFault::None removes it. Any thread.
  static void Set(const std::filesystem::path& folder, StorageFault fault);
  static void Clear();

  // Whether `path` (a file or a folder) can be written, asked through SQLite's default VFS: the
  // operating system's answer (access(2)), or false under a ReadOnly fault.
  static bool CanWrite(const std::filesystem::path& path);
};

}  // namespace engine
