#include "engine/platform/application/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace engine {

namespace {

std::string Megabytes(std::uintmax_t bytes) {
  return fmt::format("{:.1f} MB", static_cast<double>(bytes) / (1 << 20));
}

std::string TooLarge(std::uintmax_t size, std::uintmax_t limit) {
  return fmt::format("is {}, more than the {} MB a file read whole may be", Megabytes(size), limit >> 20);
}

}  // namespace

WholeFile ReadWholeFile(const std::filesystem::path& path, std::uintmax_t limitBytes) {
  // O_NONBLOCK: opening a FIFO with no writer must not wait; it is refused below as not regular.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {std::nullopt, fmt::format("cannot be opened: {}", std::strerror(errno))};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return {std::nullopt, "is not a regular file (a device, a folder or a pipe)"};
  }
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size > limitBytes) {
    ::close(fd);
    return {std::nullopt, TooLarge(size, limitBytes)};
  }
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  // A file that grows while it is read is read up to the limit and no further.
  for (;;) {
    if (got == bytes.size()) {
      if (bytes.size() > limitBytes) break;
      bytes.resize(std::min<std::uintmax_t>(limitBytes + 1, bytes.size() + 65536));
    }
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int reason = errno;
      ::close(fd);
      return {std::nullopt, fmt::format("cannot be read: {}", std::strerror(reason))};
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > limitBytes) return {std::nullopt, TooLarge(got, limitBytes)};
  bytes.resize(got);
  return {std::move(bytes), {}};
}

}  // namespace engine
