#pragma once
// A notification with ordered subscribers. Subscribing returns an id for unsubscribing; raising
// walks a snapshot, so a handler may subscribe or unsubscribe (itself included) while it runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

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
    auto snapshot = handlers_;
    for (const auto& entry : snapshot) {
      if (IsSubscribed(entry.id)) (*entry.handler)(args...);
    }
  }
  bool IsSubscribed(SubscriptionId id) const {
    for (const auto& e : handlers_)
      if (e.id == id) return true;
    return false;
  }
  std::size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  struct Entry {
    SubscriptionId id;
    std::shared_ptr<Handler> handler;
  };
  std::vector<Entry> handlers_;
  SubscriptionId nextId_ = 1;
};

}  // namespace engine
