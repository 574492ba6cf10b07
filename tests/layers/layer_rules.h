#pragma once
// The layers the tree keeps, checked from the #include lines of its files: engine < core < services
// < game < content < app, each folder of the tree's root one layer (docs/architecture.md, "Layers").
//
// - A file of a layer includes no header of a layer above its own.
// - A header in an `internal/` folder is its library's own: only files of the same top folder
//   include it.
// - A few third-party headers belong to one layer (<sqlite3.h>: the engine's save store and the
//   services it lends its file to); no other layer includes them.
// - The engine's own tests (tests/engine/) test the engine alone and include no layer above it.
// Everything else under tests/, bench/ and tools/ is free to include what it needs.
//
// Only #include lines are read (a line whose first word is #include); an include inside a block
// comment counts as well, which errs on the safe side.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

// The layers from the bottom up; a layer's rank is its index.
inline constexpr std::string_view kLayers[] = {"engine", "core", "services", "game", "content", "app"};

struct Violation {
  std::string file;     // relative to the tree's root, with forward slashes
  int line = 0;         // 1-based
  std::string include;  // as written between the quotes or brackets
  std::string reason;
};

// "engine/save/save_store.h:27 includes "game/x.h": <reason>".
std::string Describe(const Violation& violation);

// The rank of the layer whose rules the file at `path` (relative to the root) keeps; nothing for a
// file that is free (tests other than the engine's, benches, tools, anything outside the layers).
std::optional<std::size_t> LayerOf(std::string_view path);

// The violations in one file's text.
std::vector<Violation> CheckFile(std::string_view path, std::string_view text);

struct TreeReport {
  std::size_t filesChecked = 0;
  std::vector<Violation> violations;  // in path order
};

// Checks every C++ source and header (.h, .hpp, .cpp, .cc, .inl) under the layer folders and
// tests/engine/ of the tree at `root`.
TreeReport CheckTree(const std::filesystem::path& root);

}  // namespace layers
