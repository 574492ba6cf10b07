/*
 * Takes source text line by line, picks out the #include lines and tests each named path against
 * the layer order, the internal/ rule and the table of owned headers. CheckTree gathers and sorts
 * the files and hands each one's text to CheckFile, which passes every line through ParseInclude
 * and each include through Broken, and records a returned reason as a violation. The rules compare
 * path strings only: no include is looked up on disk, and no state is kept between calls.
 */
#include "layers/layer_rules.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <utility>

#include <fmt/format.h>

namespace layers {

namespace {

// Third-party headers that one layer keeps to itself.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> kOwnedHeaders{{
    {"sqlite3.h", "engine"},
}};

constexpr std::array<std::string_view, 5> kSourceExtensions{".h", ".hpp", ".cpp", ".cc", ".inl"};

std::optional<std::size_t> RankOf(std::string_view folder) {
  for (std::size_t i = 0; i < std::size(kLayers); ++i)
    if (kLayers[i] == folder) return i;
  return std::nullopt;
}

// With no slash, find gives npos and the whole string comes back, so "sqlite3.h" yields itself and
// "engine/save/x.h" yields "engine". The result is a view into the caller's string.
std::string_view FirstFolder(std::string_view path) {
  return path.substr(0, path.find('/'));
}

// Matches a whole folder name at any depth: "engine/internal/x.h" counts, "engine/my_internal/x.h"
// does not.
bool HasInternalFolder(std::string_view path) {
  return path.starts_with("internal/") || path.find("/internal/") != std::string_view::npos;
}

bool IsFree(std::string_view path) {
  return !LayerOf(path).has_value();
}

// The library whose internal/ headers a file may include (the engine's tests: the engine's).
std::string_view LibraryOf(std::string_view path) {
  // The first folder of an engine test is "tests", which names no layer, so without this case
  // Broken would refuse it the engine's internal/ headers.
  return path.starts_with("tests/engine/") ? std::string_view("engine") : FirstFolder(path);
}

struct Include {
  std::string path;
};

// The header named by an #include line, if the line is one.
std::optional<Include> ParseInclude(std::string_view line) {
  auto skipBlanks = [&line] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipBlanks();
  if (!line.starts_with('#')) return std::nullopt;
  line.remove_prefix(1);
  skipBlanks();
  if (!line.starts_with("include")) return std::nullopt;
  // Drops the 7 characters of "include". A longer word such as include_next also gets this far,
  // but its next character is neither a quote nor a bracket, so it is rejected below.
  line.remove_prefix(7);
  skipBlanks();
  if (line.empty() || (line.front() != '"' && line.front() != '<')) return std::nullopt;
  const bool angled = line.front() == '<';
  // The search starts after the opening mark. For "a.h" in quotes the closing mark is at 4, and
  // the 3 characters from 1 are the path.
  const std::size_t end = line.find(angled ? '>' : '"', 1);
  if (end == std::string_view::npos) return std::nullopt;
  return Include{std::string(line.substr(1, end - 1))};
}

// Returns the first rule broken, so an include gives at most one violation; an internal/ header of
// a higher layer is reported as a layer fault.
std::optional<std::string> Broken(std::string_view path, const Include& include) {
  const std::optional<std::size_t> own = LayerOf(path);
  if (!own) return std::nullopt;
  const std::string_view ownName = kLayers[*own];
  const std::string_view target = FirstFolder(include.path);
  if (const std::optional<std::size_t> rank = RankOf(target); rank && *rank > *own)
    return fmt::format("{} is a layer above {}", target, ownName);
  // (An include that names no layer folder is relative to the file's own folder: the same library.)
  if (HasInternalFolder(include.path) && RankOf(target) && LibraryOf(path) != target)
    return fmt::format("a header in an internal/ folder is for {}'s own files", target);
  for (const auto& [header, owner] : kOwnedHeaders)
    if (include.path == header && ownName != owner)
      return fmt::format("only {} includes <{}>", owner, header);
  return std::nullopt;
}

}  // namespace

std::string Describe(const Violation& violation) {
  return fmt::format("{}:{} includes \"{}\": {}", violation.file, violation.line, violation.include,
                     violation.reason);
}

// The fixed rank 0 depends on "engine" staying first in kLayers.
std::optional<std::size_t> LayerOf(std::string_view path) {
  // The engine's tests keep the engine's rules; other tests, benches and tools are free.
  if (path.starts_with("tests/engine/")) return std::size_t{0};
  return RankOf(FirstFolder(path));
}

std::vector<Violation> CheckFile(std::string_view path, std::string_view text) {
  std::vector<Violation> found;
  if (IsFree(path)) return found;
  int number = 0;
  while (!text.empty()) {
    // A last line without a newline makes find return npos, which min turns into the text's
    // length.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    // Skips the newline too, but never more than is left: for a final "ab", end + 1 is 3 and is
    // cut to 2. Removing more than the view holds would be undefined.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Counted before lines without an include are skipped, so the number is the line's place in
    // the file.
    ++number;
    const std::optional<Include> include = ParseInclude(line);
    if (!include) continue;
    if (std::optional<std::string> reason = Broken(path, *include))
      found.push_back(Violation{std::string(path), number, include->path, std::move(*reason)});
  }
  return found;
}

TreeReport CheckTree(const std::filesystem::path& root) {
  std::vector<std::string> roots(std::begin(kLayers), std::end(kLayers));
  roots.emplace_back("tests/engine");
  std::vector<std::string> files;
  for (const std::string& folder : roots) {
    std::error_code ec;
    // The error_code overloads do not throw on a file system error: a folder that cannot be opened
    // sets ec and adds no files.
    for (auto it = std::filesystem::recursive_directory_iterator(root / folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      const std::string extension = it->path().extension().string();
      if (std::find(kSourceExtensions.begin(), kSourceExtensions.end(), extension) == kSourceExtensions.end())
        continue;
      // LayerOf expects a path relative to the root with forward slashes, whatever the platform's
      // separator is.
      files.push_back(it->path().lexically_relative(root).generic_string());
    }
  }
  // Directory iteration has no specified order; sorting gives the report its path order.
  std::sort(files.begin(), files.end());
  TreeReport report;
  for (const std::string& file : files) {
    std::ifstream in(root / file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Violation> found = CheckFile(file, text);
    report.violations.insert(report.violations.end(), found.begin(), found.end());
    ++report.filesChecked;
  }
  return report;
}

}  // namespace layers
