/*
 * Gives seconds on the steady clock, counted from construction.
 */
#include "engine/host_clock.h"

#include <chrono>

namespace engine {

RealClock::RealClock() : origin_(0) {
  // Now() subtracts origin_, so it must still be 0 for this reading.
  origin_ = Now();
}

double RealClock::Now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count() - origin_;
}

}  // namespace engine
