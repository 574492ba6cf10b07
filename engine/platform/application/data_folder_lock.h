#pragma once
// One game per data folder. Two games on one folder would each write back what they read at
// start (every round one of them plays is lost) and wait for each other's choices, so the game
// takes an advisory lock (flock) on a file in the folder before it touches anything there. The
// kernel lets the lock go when the holder ends, also when it is killed, so a crash never locks
// the player out; the file itself stays and holds the holder's process id for the message.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  // The lock file's name inside the data folder.
  static constexpr const char* kFileName = "vorrin-dash.lock";

  // Takes the lock on `folder` (made when missing). Nothing, with the reason in `error`, when
  // another process holds it ("... is in use by another game (process 1234)") or the file cannot
  // be made. Never waits.
  static std::optional<DataFolderLock> Take(const std::filesystem::path& folder, std::string& error);

  DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine
