#pragma once
// A notification with ordered subscribers. Subscribing returns an id for unsubscribing; raising
// walks a snapshot, so a handler may subscribe or unsubscribe (itself included) while it runs.
// A handler that throws is reported on the error channel and the others still run.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
void ReportHandlerFailure(const char* what);  // an error line
}  // namespace detail

using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionId Subscribe(Handler handler) {
    auto id = nextId_++;
    handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }
  void Unsubscribe(SubscriptionId id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void Raise(Args... args) const {
    if (handlers_.empty()) return;
    // The snapshot of up to kInlineHandlers subscribers lives on the stack, so raising an event
    // allocates nothing in the common case (pointer and gesture events are raised every frame).
    if (handlers_.size() <= kInlineHandlers) {
      std::array<Entry, kInlineHandlers> snapshot;
      const std::size_t count = handlers_.size();
      std::copy(handlers_.begin(), handlers_.end(), snapshot.begin());
      for (std::size_t i = 0; i < count; ++i) Call(snapshot[i], args...);
      return;
    }
    auto snapshot = handlers_;
    for (const auto& entry : snapshot) Call(entry, args...);
  }
  bool IsSubscribed(SubscriptionId id) const {
    for (const auto& e : handlers_)
      if (e.id == id) return true;
    return false;
  }
  std::size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  static constexpr std::size_t kInlineHandlers = 8;
  struct Entry {
    SubscriptionId id = 0;
    std::shared_ptr<Handler> handler;
  };
  void Call(const Entry& entry, Args... args) const {
    if (!IsSubscribed(entry.id)) return;
    try {
      (*entry.handler)(args...);
    } catch (const std::exception& e) {
      detail::ReportHandlerFailure(e.what());
    }
  }
  std::vector<Entry> handlers_;
  SubscriptionId nextId_ = 1;
};

}  // namespace engine
