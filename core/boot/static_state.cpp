/*
 * Keeps a list of reset functions, normally filled during static initialisation, and runs them in
 * registration order when a boot begins.
 */
#include "core/boot/static_state.h"

#include <algorithm>
#include <vector>

namespace vexa_detail {
namespace {
// Built on first use, so a static initialiser in any file can register safely.
std::vector<StaticReset>& Resets() {
  static std::vector<StaticReset> resets;
  return resets;
}
}  // namespace

void RegisterStaticReset(StaticReset reset) {
  auto& resets = Resets();
  if (std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
}

void ResetAllStatics() {
  // A reset must not register a new one: growing the vector would invalidate this loop.
  for (StaticReset reset : Resets()) reset();
}

}  // namespace vexa_detail
