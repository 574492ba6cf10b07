#pragma once
// File and folder operations on relative paths under the persistent data folder (see
// VexaPathUtil for the path rules). Writing operations create missing parent folders first.
//
// Errors of the file system (a missing source folder, no permission, a file in use) are thrown as
// std::filesystem::filesystem_error naming the path; only DeleteFile, Read, ReadAllLines and
// CopyFile treat a missing file as a quiet case. Text is UTF-8; a byte-order mark at the start of
// a file is skipped when reading, and none is written.
#include <string>
#include <string_view>
#include <vector>

namespace VX {

class VexaFilesUtil {
 public:
  VexaFilesUtil() = delete;

  // Creates (or empties) the file and closes it.
  static void CreateFile(std::string_view path);
  static void DeleteFile(std::string_view path);
  static bool IsFileExists(std::string_view path);
  static bool IsDirectoryExists(std::string_view path);
  // Replaces the file's content.
  static void Write(std::string_view path, std::string_view contents);
  // Replaces the file's content by the lines, each followed by "\n".
  static void WriteAllLines(std::string_view path, const std::vector<std::string>& contents);
  // The whole file, or "" when there is no file.
  static std::string Read(std::string_view path);
  // The lines split at "\n", "\r\n" or "\r" (a final line break ends the last line and adds no
  // empty one), or nothing when there is no file.
  static std::vector<std::string> ReadAllLines(std::string_view path);
  // Copies over an existing destination. Nothing happens when the source file is missing or when
  // both paths are the same text as passed.
  static void CopyFile(std::string_view srcPath, std::string_view destPath);
  // Copies every folder and file below srcPath to the same place below destPath, overwriting
  // files; the destination folder is created even when the source has no subfolders.
  static void CopyDirectory(std::string_view srcPath, std::string_view destPath);
  static void CreateDirectory(std::string_view path);
  // Deletes the folder with everything in it; a missing folder is an error.
  static void DeleteDirectory(std::string_view folderPath);
  // Absolute paths of the folder's immediate subfolders, sorted.
  static std::vector<std::string> GetDirectories(std::string_view folderPath);

 private:
  static std::string FixRelativePath(std::string_view path, bool createFolders);
  static void CreatePathFolders(std::string_view path);
};

}  // namespace VX
