#pragma once
// Files the game reads whole into memory (an automation script, an input recording, the designer's
// data files): only regular files, and only up to a size limit, so a device such as /dev/zero or
// /dev/urandom, a pipe that never ends, or a file of gigabytes cannot hang the start or exhaust
// the memory. The limit is far above any real file: the largest shipped data file is a few KB and a
// recording of an hour's play a few MB.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// 64 MiB.
inline constexpr std::uintmax_t kWholeFileLimitBytes = std::uintmax_t{64} << 20;

struct WholeFile {
  std::optional<std::string> bytes;  // the file, when it could be read
  std::string error;                 // otherwise why, in words, without the file's name
};

// Reads `path` whole: "cannot be opened: No such file or directory", "is not a regular file (a
// device, a folder or a pipe)", "is 100.0 MB, more than the 64 MB a file read whole may be".
WholeFile ReadWholeFile(const std::filesystem::path& path, std::uintmax_t limitBytes = kWholeFileLimitBytes);

}  // namespace engine
