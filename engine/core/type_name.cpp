/*
 * Turns a C++ qualified name into the engine's dotted form: "A::B" becomes "A.B", while a single
 * colon is kept.
 */
#include "engine/core/type_name.h"

namespace engine::detail {

std::string DottedName(std::string_view cppName) {
  std::string out;
  out.reserve(cppName.size());
  for (std::size_t i = 0; i < cppName.size(); ++i) {
    if (cppName[i] == ':' && i + 1 < cppName.size() && cppName[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += cppName[i];
    }
  }
  return out;
}

}  // namespace engine::detail
