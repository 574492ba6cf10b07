#include "engine/platform/application/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fmt/format.h>

namespace engine {

std::optional<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / kFileName;
  // No link is followed: a link planted in the folder must not make the game write elsewhere.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    // A folder that cannot be written is still played read-only (the save store says so); only a
    // lock file that exists and cannot be opened is in the way.
    if (errno == EACCES || errno == EROFS) {
      const int reader = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      if (reader < 0 && errno == ENOENT) return DataFolderLock(-1);
      if (reader >= 0) {
        if (::flock(reader, LOCK_SH | LOCK_NB) == 0) return DataFolderLock(reader);
        ::close(reader);
        error = fmt::format("the data folder '{}' is in use by another game", folder.string());
        return std::nullopt;
      }
    }
    error = fmt::format("the data folder's lock file '{}' cannot be opened: {}", file.string(),
                        errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    return std::nullopt;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    std::string_view holder(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.remove_suffix(1);
    const bool digits = !holder.empty() && holder.find_first_not_of("0123456789") == std::string_view::npos;
    if (reason == EWOULDBLOCK)
      error = digits ? fmt::format("the data folder '{}' is in use by another game (process {})",
                                   folder.string(), holder)
                     : fmt::format("the data folder '{}' is in use by another game", folder.string());
    else
      error = fmt::format("the data folder's lock file '{}' cannot be locked: {}", file.string(),
                          std::strerror(reason));
    return std::nullopt;
  }
  // The holder's id, for the message a second game prints.
  const std::string pid = fmt::format("{}\n", ::getpid());
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return DataFolderLock(fd);
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // the kernel lets the lock go
}

}  // namespace engine
