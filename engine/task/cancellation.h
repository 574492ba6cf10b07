#pragma once
// Cancellation of waiting work. Cancelling resumes every wait registered with the token at once,
// and the awaiting code sees OperationCanceled thrown from its co_await.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace engine {

class OperationCanceled : public std::runtime_error {
 public:
  OperationCanceled() : std::runtime_error("the operation was cancelled") {}
};

namespace detail {
struct CancellationState {
  bool cancelled = false;
  std::uint64_t nextId = 1;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
};
}  // namespace detail

class CancellationToken {
 public:
  CancellationToken() = default;  // a token that is never cancelled
  bool CanBeCancelled() const { return state_ != nullptr; }
  bool IsCancellationRequested() const { return state_ && state_->cancelled; }
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceled();
  }
  // Runs `callback` when cancelled (at once when already cancelled); returns an id for Unregister.
  std::uint64_t Register(std::function<void()> callback) const;
  void Unregister(std::uint64_t id) const;

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::CancellationState> state_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}
  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const { return state_->cancelled; }
  // Idempotent; callbacks run once, in registration order.
  void Cancel();

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine
