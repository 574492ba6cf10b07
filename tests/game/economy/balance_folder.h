#pragma once
// A content folder holding only a balance file, made the content folder while the object lives:
// the balance in use (KoBalance::InUse) is read from it. Each folder of a test needs its own name.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/resources.h"
#include "support/program_run.h"
#include "support/test_folder.h"

namespace testing_support {

// The shipped content/data/balance.json.
inline nlohmann::json ShippedBalanceJson() {
  return nlohmann::json::parse(Slurp(std::filesystem::path(VORRIN_SOURCE_DIR) / "content/data/balance.json"));
}

class BalanceFolder {
 public:
  // `text` is written as balance.json as it is (a damaged file, too).
  BalanceFolder(const std::string& name, const std::string& text)
      : folder_("vorrin-balance-" + name), previous_(engine::Resources::ContentRoot()) {
    std::ofstream(folder_ / "balance.json") << text;
    engine::Resources::SetContentRoot(folder_.Path());
  }
  BalanceFolder(const std::string& name, const nlohmann::json& balance)
      : BalanceFolder(name, balance.dump(2)) {}
  ~BalanceFolder() { engine::Resources::SetContentRoot(previous_); }
  BalanceFolder(const BalanceFolder&) = delete;
  BalanceFolder& operator=(const BalanceFolder&) = delete;

  const std::filesystem::path& Folder() const { return folder_.Path(); }

 private:
  TestFolder folder_;
  std::filesystem::path previous_;
};

}  // namespace testing_support
