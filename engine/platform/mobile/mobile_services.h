#pragma once
// The mobile-services platform's runtime: started once, before the advertising and notification
// operations may be used. Those operations refuse, with one error line, until it is.
#include <string_view>

namespace engine {

class MobileServices {
 public:
  // Starts the runtime; later calls do nothing. If the runtime's start throws, the runtime stays
  // not initialised and the failure goes to the caller.
  static void Initialize();
  static bool IsInitialized();

  // For the platform's operations: true when the runtime is initialised; otherwise writes
  // "<operation>: refused, the mobile-services runtime is not initialised" and returns false.
  static bool Require(std::string_view operation);
};

}  // namespace engine
