// The automation script parser: any text either parses or gives one "FILE:LINE: reason" error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/automation/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::ScriptParse parsed = engine::ParseScript(text, "fuzz.script");
  // Exactly one of the two: a script, or an error that names the file.
  if (parsed.script.has_value() == !parsed.error.empty()) std::abort();
  if (!parsed.script && parsed.error.rfind("fuzz.script:", 0) != 0) std::abort();
  return 0;
}
