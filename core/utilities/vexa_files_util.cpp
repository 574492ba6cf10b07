/*
 * Turns relative paths into absolute ones through VexaPathUtil and then works on the disk with
 * streams and std::filesystem. Writes first go through FixRelativePath, which rejects bad paths,
 * normalises the text and can create the folders, and then through WriteBytes. Reads check that
 * the file exists before ReadBytes loads it whole. Stream failures become filesystem_error through
 * ThrowIo, so callers catch one exception type for both kinds of failure. No state is kept between
 * calls.
 */
#include "core/utilities/vexa_files_util.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/utilities/vexa_path_util.h"

namespace VX {
namespace {

namespace fs = std::filesystem;

// The generic category fits because the codes passed in are errno values such as ENOENT.
[[noreturn]] void ThrowIo(const char* what, const std::string& path, int error) {
  throw fs::filesystem_error(what, fs::path(path), std::error_code(error, std::generic_category()));
}

void WriteBytes(const std::string& absolute, std::string_view bytes) {
  std::ofstream out(absolute, std::ios::binary | std::ios::trunc);
  if (!out) ThrowIo("cannot open the file for writing", absolute, errno);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk may only show up here. The test must follow the
  // close, since the stream's destructor would swallow that failure.
  out.close();
  // A stream can fail without setting errno; EIO then keeps the exception from carrying a code
  // that means success.
  if (!out) ThrowIo("cannot write the file", absolute, errno == 0 ? EIO : errno);
}

std::string ReadBytes(const std::string& absolute) {
  std::ifstream in(absolute, std::ios::binary);
  if (!in) ThrowIo("cannot open the file for reading", absolute, errno);
  // Stream-buffer iterators keep whitespace and line breaks as they are. The extra parentheses
  // stop the line from being parsed as a function declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) ThrowIo("cannot read the file", absolute, errno == 0 ? EIO : errno);
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (std::string_view(text).starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
  return text;
}

// The path with its leading S replaced by D (paths below S all start with S).
std::string Rebase(const std::string& path, const std::string& from, const std::string& to) {
  return to + path.substr(from.size());
}

}  // namespace

std::string VexaFilesUtil::FixRelativePath(std::string_view path, bool createFolders) {
  // Refuses a path that climbs out, by the name it was given, before any of its folders is made.
  VexaPathUtil::ConvertRelativeToAbsolutePath(path);
  std::string normalised = VexaPathUtil::FixRelativePath(path);
  if (createFolders) CreatePathFolders(normalised);
  return normalised;
}

void VexaFilesUtil::CreatePathFolders(std::string_view path) {
  for (const std::string& folder : VexaPathUtil::GetDirectoriesOutOfPath(path)) {
    const std::string absolute = VexaPathUtil::ConvertRelativeToAbsolutePath(folder);
    // create_directory makes a single level, so the list has to name parents before their
    // children.
    if (!fs::is_directory(absolute)) fs::create_directory(absolute);
  }
}

void VexaFilesUtil::CreateFile(std::string_view path) {
  WriteBytes(VexaPathUtil::ConvertRelativeToAbsolutePath(FixRelativePath(path, true)), "");
}

void VexaFilesUtil::DeleteFile(std::string_view path) {
  if (IsFileExists(path)) fs::remove(VexaPathUtil::ConvertRelativeToAbsolutePath(path));
}

bool VexaFilesUtil::IsFileExists(std::string_view path) { return VexaPathUtil::IsFileExists(path); }

bool VexaFilesUtil::IsDirectoryExists(std::string_view path) { return VexaPathUtil::IsDirectoryExists(path); }

void VexaFilesUtil::Write(std::string_view path, std::string_view contents) {
  WriteBytes(VexaPathUtil::ConvertRelativeToAbsolutePath(FixRelativePath(path, true)), contents);
}

// Joins everything in memory first, so the file is opened and replaced once; an empty list leaves
// an empty file.
void VexaFilesUtil::WriteAllLines(std::string_view path, const std::vector<std::string>& contents) {
  std::string text;
  for (const std::string& line : contents) {
    text += line;
    text += '\n';
  }
  Write(path, text);
}

std::string VexaFilesUtil::Read(std::string_view path) {
  if (!IsFileExists(path)) return "";
  return ReadBytes(VexaPathUtil::ConvertRelativeToAbsolutePath(path));
}

std::vector<std::string> VexaFilesUtil::ReadAllLines(std::string_view path) {
  if (!IsFileExists(path)) return {};
  const std::string text = ReadBytes(VexaPathUtil::ConvertRelativeToAbsolutePath(path));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // For "a\r\n\nb" the first break is at 1, giving "a"; the "\n" at 2 belongs to it and is
    // skipped. The break at 3 gives an empty line, and "b" is the unterminated rest.
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

void VexaFilesUtil::CopyFile(std::string_view srcPath, std::string_view destPath) {
  if (!IsFileExists(srcPath) || srcPath == destPath) return;
  const std::string source = VexaPathUtil::ConvertRelativeToAbsolutePath(FixRelativePath(srcPath, false));
  const std::string dest = VexaPathUtil::ConvertRelativeToAbsolutePath(FixRelativePath(destPath, true));
  std::error_code same_error;
  // Catches two spellings or links that lead to one file. The error_code overload matters: a
  // destination that does not exist yet yields false instead of an exception, and the copy goes
  // ahead.
  if (fs::equivalent(source, dest, same_error)) return;  // copying a file onto itself leaves it as it is
  fs::copy_file(source, dest, fs::copy_options::overwrite_existing);
}

void VexaFilesUtil::CopyDirectory(std::string_view srcPath, std::string_view destPath) {
  const std::string source = VexaPathUtil::ConvertRelativeToAbsolutePath(FixRelativePath(srcPath, true));
  const std::string dest = VexaPathUtil::ConvertRelativeToAbsolutePath(FixRelativePath(destPath, true));
  // Both lists are taken before anything is created, so a destination inside the source is not
  // walked into.
  std::vector<std::string> folders;
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
    if (entry.is_directory()) {
      folders.push_back(entry.path().string());
    } else {
      files.push_back(entry.path().string());
    }
  }
  fs::create_directories(dest);
  // Folders come before files because copy_file does not create missing parents.
  for (const std::string& folder : folders) fs::create_directories(Rebase(folder, source, dest));
  for (const std::string& file : files) {
    fs::copy_file(file, Rebase(file, source, dest), fs::copy_options::overwrite_existing);
  }
}

void VexaFilesUtil::CreateDirectory(std::string_view path) {
  // A folder that already exists is no error; create_directory just returns false.
  fs::create_directory(VexaPathUtil::ConvertRelativeToAbsolutePath(FixRelativePath(path, true)));
}

void VexaFilesUtil::DeleteDirectory(std::string_view folderPath) {
  const std::string absolute = VexaPathUtil::ConvertRelativeToAbsolutePath(folderPath);
  // symlink_status does not follow links, so a link to a folder is refused with ENOTDIR and its
  // target stays untouched.
  const fs::file_status status = fs::symlink_status(absolute);
  if (!fs::exists(status)) ThrowIo("cannot delete the folder", absolute, ENOENT);
  if (!fs::is_directory(status)) ThrowIo("cannot delete the folder", absolute, ENOTDIR);
  // remove_all would quietly return zero for a missing path, hence the checks above.
  fs::remove_all(absolute);
}

std::vector<std::string> VexaFilesUtil::GetDirectories(std::string_view folderPath) {
  std::vector<std::string> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(VexaPathUtil::ConvertRelativeToAbsolutePath(folderPath))) {
    if (entry.is_directory()) folders.push_back(entry.path().string());
  }
  // Directory iteration order is unspecified; sorting makes the result repeatable.
  std::sort(folders.begin(), folders.end());
  return folders;
}

}  // namespace VX
