#pragma once
// Relative paths under the engine's persistent data folder, with "/" as the only separator.
//
// A relative path is normalised by dropping at most one leading and one trailing "/"; nothing else
// changes ("//" stays, "." and ".." get no special meaning). Its absolute path is the persistent
// data folder, "/", and the normalised path. A relative path whose ".." components would climb
// above the data folder is refused with std::invalid_argument naming the path, so no file
// operation can be led outside the folder.
#include <string>
#include <string_view>
#include <vector>

namespace VX {

class VexaPathUtil {
 public:
  VexaPathUtil() = delete;

  static constexpr std::string_view FOLDER_SEPARATOR = "/";

  // The folder that relative paths live in, without a trailing "/".
  static std::string PersistentDataFolder();
  // Points relative paths somewhere else (tests, tools); an empty path goes back to the engine's.
  static void SetPersistentDataFolder(std::string folder);

  static std::string FixRelativePath(std::string_view path);
  static std::string ConvertRelativeToAbsolutePath(std::string_view relativePath);
  static bool IsFileExists(std::string_view path);
  static bool IsDirectoryExists(std::string_view path);
  // Extension of the absolute path with its ".", "" when the file name has none or ends in ".".
  static std::string GetExtension(std::string_view filePath);
  static std::string GetFileName(std::string_view filePath);
  static std::string GetFileNameWithoutExtension(std::string_view filePath);
  // The folder part of path as passed: the text before the last "/" without the "/"s that end it,
  // "/" for a path right under the root, "" when path holds no "/".
  static std::string GetDirectoryPath(std::string_view path);
  // Every folder prefix: "a/b/c.txt" gives "a" and "a/b"; "c.txt" gives nothing.
  static std::vector<std::string> GetDirectoriesOutOfPath(std::string_view path);
  // The last component of the normalised path: "levels/forest/" gives "forest".
  static std::string GetPathDirectoryName(std::string_view folderPath);
};

}  // namespace VX
