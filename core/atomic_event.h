#pragma once
// An event whose subscriber list may be changed from any thread: subscribing and unsubscribing
// replace the whole list with a compare-and-exchange in a retry loop; raising reads the current
// list once and calls it in subscription order. Raising is meant for the main thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

template <class... Args>
class AtomicEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using SubscriptionId = std::uint64_t;

  AtomicEvent() : handlers_(std::make_shared<const List>()) {}

  SubscriptionId Subscribe(Handler handler) {
    const SubscriptionId id = nextId_.fetch_add(1, std::memory_order_relaxed);
    auto entry = std::make_shared<const Entry>(Entry{id, std::move(handler)});
    auto current = handlers_.load();
    std::shared_ptr<const List> next;
    do {
      auto copy = std::make_shared<List>(*current);
      copy->push_back(entry);
      next = std::move(copy);
    } while (!handlers_.compare_exchange_weak(current, next));
    return id;
  }

  void Unsubscribe(SubscriptionId id) {
    auto current = handlers_.load();
    std::shared_ptr<const List> next;
    do {
      auto copy = std::make_shared<List>();
      for (const auto& entry : *current)
        if (entry->id != id) copy->push_back(entry);
      if (copy->size() == current->size()) return;  // not subscribed
      next = std::move(copy);
    } while (!handlers_.compare_exchange_weak(current, next));
  }

  bool HasSubscribers() const { return !handlers_.load()->empty(); }

  // Calls the handlers of the list as it is now; does nothing when it is empty.
  void Raise(Args... args) const {
    const auto list = handlers_.load();
    for (const auto& entry : *list) entry->handler(args...);
  }

  void Clear() { handlers_.store(std::make_shared<const List>()); }

 private:
  struct Entry {
    SubscriptionId id;
    Handler handler;
  };
  using List = std::vector<std::shared_ptr<const Entry>>;

  std::atomic<std::shared_ptr<const List>> handlers_;
  std::atomic<SubscriptionId> nextId_{1};
};
