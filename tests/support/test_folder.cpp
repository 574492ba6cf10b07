#include "support/test_folder.h"

#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/platform/application/application.h"
#include "engine/save/save_store.h"

namespace testing_support {

std::string TestFolderName(const std::string& prefix) {
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix + "-" + std::to_string(::getpid()) + "-" +
                     (test ? std::string(test->test_suite_name()) + "-" + test->name() : "outside-a-test");
  std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests: "Prefix/Suite.Name/0"
  return name;
}

TestFolder::TestFolder(const std::string& prefix)
    : path_(std::filesystem::temp_directory_path() / TestFolderName(prefix)) {
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TestFolder::~TestFolder() {
  std::error_code ec;  // a test may have made part of it unreadable; what can go, goes
  std::filesystem::remove_all(path_, ec);
}

ScopedDataPath::ScopedDataPath(const std::filesystem::path& folder)
    : previous_(engine::Application::PersistentDataPath()) {
  engine::SaveStore::CloseCurrent();  // a store still open on the previous folder
  engine::Application::SetPersistentDataPath(folder);
}

ScopedDataPath::~ScopedDataPath() {
  engine::SaveStore::CloseCurrent();
  engine::Application::SetPersistentDataPath(previous_);
}

}  // namespace testing_support
