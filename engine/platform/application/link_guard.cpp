/*
 * Renames a symbolic link standing at a file's name, leaving that name free for the caller to
 * create a real file.
 */
#include "engine/platform/application/link_guard.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/platform/application/date_time.h"

namespace engine {

bool MoveLinkAside(const std::filesystem::path& file, std::string_view owner) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link is caught too, while a missing
  // file counts as no link.
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec))) return true;
  const std::string stamp = DateTime::UtcNow().Format("yyyyMMdd'T'HHmmss'Z'");
  std::filesystem::path base = file;
  base += ".link-" + stamp;
  std::filesystem::path aside = base;
  // A rename would replace a file already at the target, so a free name is sought first.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
    aside = std::filesystem::path(base.string() + fmt::format("-{}", n));
  std::filesystem::rename(file, aside, ec);  // moves the link, not what it names
  if (ec) {
    Log::Errorf(
        "{}: '{}' is a symbolic link and could not be moved aside ({}); nothing is written through it", owner,
        file.string(), ec.message());
    return false;
  }
  Log::Errorf("{}: '{}' was a symbolic link; it was moved to '{}' and a fresh file is made in its place",
              owner, file.string(), aside.string());
  return true;
}

}  // namespace engine
