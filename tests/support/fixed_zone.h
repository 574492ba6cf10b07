#pragma once
// Runs code in a fixed time zone (through TZ) and restores the machine's afterwards.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace testing_support {

// Three hours ahead of UTC, like Etc/GMT-3, written as a POSIX rule so that no zone database is needed.
inline constexpr const char* kThreeHoursAhead = "<+03>-3";
// New York's rule (UTC-5, summer time UTC-4 from the second Sunday of March to the first Sunday of
// November, changing at 02:00 local), as a POSIX rule.
inline constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

class FixedZone {
 public:
  explicit FixedZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~FixedZone() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  FixedZone(const FixedZone&) = delete;
  FixedZone& operator=(const FixedZone&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace testing_support
