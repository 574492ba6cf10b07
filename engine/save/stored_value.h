#pragma once
// One value as the save file keeps it: its kind ("int", "datetime", "list", or a prefs kind) and
// its text.
#include <string>

namespace engine {

struct StoredValue {
  std::string kind;
  std::string value;
};

}  // namespace engine
