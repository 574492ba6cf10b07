/*
 * Finds the level files of a folder, parses each one and registers a scene for every good level.
 * ReadLevelFolder does the reading for both users: RegisterLevelScenes, which logs bad files and
 * hands the good levels to the engine, and CheckLevelFiles, which only prints what is wrong and
 * returns an exit code. A file that fails still gets its entry in the result, with an error in
 * place of a level. The names of the registered scenes are kept in one static list, refilled by
 * each registration and read by LevelSceneNames.
 */
#include "content/levels/level_scenes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/levels/level_builder.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/platform/application/whole_file.h"
#include "engine/resources/resources.h"

namespace content {

namespace {

// A function-local static, so the list is built on first use, whatever the order in which other
// statics start.
std::vector<std::string>& Registered() {
  static std::vector<std::string> names;
  return names;
}

// The level number of a file name such as "03.json", or -1.
int LevelNumber(const std::string& stem) {
  // The limit of three characters also keeps std::stoi well within int. "3", "03" and "003" all
  // give 3, and "00" gives -1, as levels count from 1.
  if (stem.empty() || stem.size() > 3) return -1;
  if (!std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) return -1;
  int n = std::stoi(stem);
  return n >= 1 ? n : -1;
}

}  // namespace

std::vector<LevelFileResult> ReadLevelFolder(const std::filesystem::path& folder, std::string* folderError) {
  // With an error code the iterator does not throw when the folder can't be opened: it equals the
  // end, the loop is skipped and `ec` tells why.
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) {
    if (folderError) *folderError = "cannot be read: " + ec.message();
    return {};
  }
  if (files.empty()) {
    if (folderError) *folderError = "holds no level files (*.json)";
    return {};
  }
  // A directory lists its files in no set order; sorting makes it predictable which of two files
  // for the same level is refused.
  std::sort(files.begin(), files.end());

  // The chapters beside the folder. Without the file every level takes the default look, and a
  // level that names a chapter is refused.
  std::vector<Chapter> chapters;
  std::string chaptersError;
  const std::filesystem::path chaptersFile = folder.parent_path() / "chapters.json";
  if (std::filesystem::exists(chaptersFile, ec)) {
    // Read whole through the size and regular-file checks: a pipe or a device in its place would
    // otherwise hang the start.
    engine::WholeFile text = engine::ReadWholeFile(chaptersFile);
    // With exceptions turned off, bad JSON comes back as a discarded value, which is tested below.
    nlohmann::json data = text.bytes ? nlohmann::json::parse(*text.bytes, nullptr, false) : nlohmann::json();
    if (!text.bytes)
      chaptersError = text.error;
    else if (data.is_discarded())
      chaptersError = "not valid JSON";
    else if (auto parsed = ParseChapters(data, &chaptersError))
      chapters = std::move(*parsed);
  } else {
    chaptersError = "there is no such file";
  }
  // Call only with r.level set. A level that names no chapter keeps the default look when no
  // chapters were loaded, even if chapters.json is broken; one that names a chapter is then
  // refused, with its level reset so that `error` and `level` are not both set.
  const auto chapterOf = [&](LevelFileResult& r) {
    if (chapters.empty() && r.level->chapter.empty()) return;
    if (!chaptersError.empty()) {
      r.error = fmt::format("chapter: '{}' cannot be read: {}", chaptersFile.string(), chaptersError);
      r.level.reset();
      return;
    }
    if (r.level->chapter.empty()) {
      // The list can't be empty here: the first test has already returned for that case.
      r.chapter = chapters.front();
      return;
    }
    for (const Chapter& c : chapters)
      if (c.id == r.level->chapter) {
        r.chapter = c;
        return;
      }
    std::string known;
    for (const Chapter& c : chapters) known += (known.empty() ? "" : ", ") + c.id;
    r.error = fmt::format("chapter: '{}' is not a chapter of chapters.json ({})", r.level->chapter, known);
    r.level.reset();
  };

  std::vector<LevelFileResult> out;
  std::set<int> numbers;
  for (const auto& file : files) {
    LevelFileResult r;
    r.file = file;
    r.chapter = DefaultChapter();
    const std::string stem = file.stem().string();
    r.number = LevelNumber(stem);
    if (r.number < 0) {
      r.error = "(file name): must be the level's number, like 03.json";
    } else if (!numbers.insert(r.number).second) {
      // The number is taken before the file is read, so a broken 03.json still holds it and
      // 3.json, which sorts later, is refused as the second.
      r.error = fmt::format("(file name): a second file for level {}", r.number);
    } else {
      r.scene = fmt::format("Level{:02}", r.number);
      engine::WholeFile text = engine::ReadWholeFile(file);
      nlohmann::json data =
          text.bytes ? nlohmann::json::parse(*text.bytes, nullptr, false) : nlohmann::json();
      if (!text.bytes)
        r.error = "(file): " + text.error;
      else if (data.is_discarded())
        r.error = "(file): not valid JSON";
      else
        r.level = ParseLevelFile(data, &r.error);
      if (r.level) chapterOf(r);
    }
    out.push_back(std::move(r));
  }
  return out;
}

void RegisterLevelScenes(engine::Engine& engine) {
  // Cleared before anything can return early, so a folder that can't be read leaves no names from
  // an earlier registration.
  Registered().clear();
  const std::filesystem::path folder = engine::Resources::ContentRoot() / "levels";
  std::string folderError;
  std::vector<LevelFileResult> files = ReadLevelFolder(folder, &folderError);
  if (!folderError.empty()) {
    engine::Log::Errorf("level folder '{}': {}; there are no levels to play", folder.string(), folderError);
    return;
  }
  std::vector<std::pair<int, std::string>> good;
  for (LevelFileResult& r : files) {
    if (!r.level) {
      engine::Log::Errorf("level file '{}': {}; the level is left out", r.file.string(), r.error);
      continue;
    }
    good.emplace_back(r.number, r.scene);
    // The callback owns its level and look, as `files` is gone once this function returns.
    // BuildLevel takes both by const reference, so the scene can be built again from the same data
    // without reading the file.
    engine.RegisterScene(r.scene, -1, [built = std::move(*r.level), look = r.chapter](engine::Scene) {
      BuildLevel(built, look);
    });
  }
  if (good.empty())
    engine::Log::Errorf("level folder '{}': no level file is good; there are no levels to play",
                        folder.string());
  // Name order is not play order: 10.json sorts before 9.json, so the scenes are sorted again by
  // number.
  std::sort(good.begin(), good.end());
  for (const auto& [number, scene] : good) Registered().push_back(scene);
}

std::vector<std::string> LevelSceneNames() {
  return Registered();
}

int CheckLevelFiles(const std::filesystem::path& contentRoot) {
  const std::filesystem::path folder = contentRoot / "levels";
  std::string folderError;
  std::vector<LevelFileResult> files = ReadLevelFolder(folder, &folderError);
  if (!folderError.empty()) {
    std::fprintf(stderr, "vorrin-dash: level folder '%s': %s\n", folder.string().c_str(),
                 folderError.c_str());
    return 1;
  }
  int bad = 0;
  // Levels refused for their file name or their chapter count as bad too, as they also have no
  // level.
  for (const LevelFileResult& r : files) {
    if (r.level) continue;
    ++bad;
    std::fprintf(stderr, "level file '%s': %s\n", r.file.string().c_str(), r.error.c_str());
  }
  std::printf("%s: %d level files, %d bad\n", folder.string().c_str(), static_cast<int>(files.size()), bad);
  return bad > 0 ? 1 : 0;
}

}  // namespace content
