/*
 * Turns relative paths into absolute ones below the data folder and takes paths apart as text.
 * Conversion trims the path, checks its ".." components and only then prefixes the folder. The
 * existence queries, GetExtension and the file name methods go through that conversion, so they
 * throw std::invalid_argument for a path that climbs out. GetDirectoryPath,
 * GetDirectoriesOutOfPath and GetPathDirectoryName work on the text alone and skip the check.
 */
#include "core/utilities/vexa_path_util.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/platform/application/application.h"

namespace VX {
namespace {

// Refuses a path whose ".." components reach above its start. Empty and "." components stay at
// the same depth, as the file system reads them.
void CheckStaysInside(std::string_view original, std::string_view normalised) {
  int depth = 0;
  std::size_t start = 0;
  while (start <= normalised.size()) {
    std::size_t end = normalised.find('/', start);
    if (end == std::string_view::npos) end = normalised.size();
    const std::string_view part = normalised.substr(start, end - start);
    if (part == "..") {
      // Depth is tested at each component, not just at the end: "a/../../b" runs 1, 0, -1 and is
      // refused, and so is "../a", although its final depth would be 0.
      if (--depth < 0) {
        throw std::invalid_argument(
            fmt::format("path \"{}\" climbs out of the persistent data folder with \"..\"", original));
      }
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
}

std::string_view LastComponent(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string VexaPathUtil::PersistentDataFolder() {
  std::string folder = engine::Application::PersistentDataPath().generic_string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string VexaPathUtil::FixRelativePath(std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

std::string VexaPathUtil::ConvertRelativeToAbsolutePath(std::string_view relativePath) {
  const std::string normalised = FixRelativePath(relativePath);
  CheckStaysInside(relativePath, normalised);
  return PersistentDataFolder() + std::string(FOLDER_SEPARATOR) + normalised;
}

bool VexaPathUtil::IsFileExists(std::string_view path) {
  // The error code keeps file system failures from throwing; they count as "no such file".
  std::error_code error;
  const auto status = std::filesystem::status(ConvertRelativeToAbsolutePath(path), error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

bool VexaPathUtil::IsDirectoryExists(std::string_view path) {
  std::error_code error;
  return std::filesystem::is_directory(ConvertRelativeToAbsolutePath(path), error);
}

std::string VexaPathUtil::GetExtension(std::string_view filePath) {
  const std::string absolute = ConvertRelativeToAbsolutePath(filePath);
  const std::string_view name = LastComponent(absolute);
  const std::size_t dot = name.rfind('.');
  // Searching only the last component keeps dots in folder names out: "v1.2/readme" has no
  // extension, while "a.tar.gz" gives ".gz".
  if (dot == std::string_view::npos || dot + 1 == name.size()) return "";
  return std::string(name.substr(dot));
}

std::string VexaPathUtil::GetFileName(std::string_view filePath) {
  return std::string(LastComponent(ConvertRelativeToAbsolutePath(filePath)));
}

std::string VexaPathUtil::GetFileNameWithoutExtension(std::string_view filePath) {
  const std::string name = GetFileName(filePath);
  const std::size_t dot = name.rfind('.');
  // Cuts at the last dot, so "a.tar.gz" gives "a.tar" and ".config" gives an empty string.
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string VexaPathUtil::GetDirectoryPath(std::string_view path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return "";
  while (slash > 0 && path[slash - 1] == '/') --slash;
  // Reached when only slashes precede the last component, as in "/x" or "//x".
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::vector<std::string> VexaPathUtil::GetDirectoriesOutOfPath(std::string_view path) {
  std::vector<std::string> folders;
  std::string accumulated;
  std::size_t slash;
  while ((slash = path.find('/')) != std::string_view::npos) {
    accumulated.append(path.substr(0, slash + 1));
    // The accumulated text keeps its slash so the next folder can be appended directly; only the
    // stored copy drops it. A leading "/" therefore yields an empty first entry.
    folders.push_back(accumulated.substr(0, accumulated.size() - 1));
    path.remove_prefix(slash + 1);
  }
  return folders;
}

std::string VexaPathUtil::GetPathDirectoryName(std::string_view folderPath) {
  return std::string(LastComponent(FixRelativePath(folderPath)));
}

}  // namespace VX
