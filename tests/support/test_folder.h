#pragma once
// Folders of a test's own, so that tests never share files with each other, with another run of
// the suite, or with the player's data on the machine.
//
//   testing_support::TestFolder work("vorrin-replay");   // an empty folder; work.Path()
//   testing_support::TestDataFolder data;                // also the engine's persistent data folder
//   testing_support::ScopedDataPath use(folder);         // the persistent data folder, until it goes
//
// The folders are removed, with everything in them, when the object goes (members of a fixture: at the
// end of the test).
#include <filesystem>
#include <string>

namespace testing_support {

// An empty folder under the temporary folder, named after `prefix`, the process and the running
// test (suite and name), so tests running side by side (ctest -j) or one after another in one
// process (a shuffled run) never meet in one. Any folder left there by an earlier run is emptied.
class TestFolder {
 public:
  explicit TestFolder(const std::string& prefix);
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
};

// engine::Application's persistent data folder (the save store, the prefs, analytics) set to
// `folder` while this lives. When it goes, the save store is closed (it holds its file open) and
// the persistent path set before is set again: the next test finds the process as this one found it.
class ScopedDataPath {
 public:
  explicit ScopedDataPath(const std::filesystem::path& folder);
  ~ScopedDataPath();
  ScopedDataPath(const ScopedDataPath&) = delete;
  ScopedDataPath& operator=(const ScopedDataPath&) = delete;

 private:
  std::filesystem::path previous_;
};

// A TestFolder that is the persistent data folder while it lives (a ScopedDataPath on it); the
// folder is removed after the previous path is back.
class TestDataFolder : public TestFolder {
 public:
  explicit TestDataFolder(const std::string& prefix = "vorrin-data") : TestFolder(prefix), scope_(Path()) {}

 private:
  ScopedDataPath scope_;
};

// The name TestFolder gives for `prefix` in the running test: prefix-pid-suite-test, with the
// slashes of parameterised names replaced.
std::string TestFolderName(const std::string& prefix);

}  // namespace testing_support
