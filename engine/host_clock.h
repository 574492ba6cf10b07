#pragma once
// Where the host's time comes from: the real clock in a window, a simulated one when headless.
namespace engine {

class HostClock {
 public:
  virtual ~HostClock() = default;
  virtual double Now() const = 0;  // seconds since an arbitrary start
};

class RealClock : public HostClock {
 public:
  RealClock();
  double Now() const override;

 private:
  double origin_;
};

// Advances only when told to: headless runs and tests are deterministic.
class SimulatedClock : public HostClock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

}  // namespace engine
