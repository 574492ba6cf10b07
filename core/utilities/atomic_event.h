#pragma once
// An event whose subscriber list may be changed from any thread: subscribing and unsubscribing
// replace the whole list with a compare-and-exchange in a retry loop; raising reads the current
// list once and calls it in subscription order. Raising is meant for the main thread.
//
// The list is swapped with the shared_ptr atomic free functions: g++ 12's std::atomic<shared_ptr>
// reads the control block outside its lock in compare_exchange (ThreadSanitizer reports it), while
// the free functions guard each access with the library's mutex pool.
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
  AtomicEvent(const AtomicEvent&) = delete;
  AtomicEvent& operator=(const AtomicEvent&) = delete;

  SubscriptionId Subscribe(Handler handler) {
    const SubscriptionId id = nextId_.fetch_add(1, std::memory_order_relaxed);
    auto entry = std::make_shared<const Entry>(Entry{id, std::move(handler)});
    auto current = Load();
    std::shared_ptr<const List> next;
    do {
      auto copy = std::make_shared<List>(*current);
      copy->push_back(entry);
      next = std::move(copy);
    } while (!Exchange(current, next));
    return id;
  }

  void Unsubscribe(SubscriptionId id) {
    auto current = Load();
    std::shared_ptr<const List> next;
    do {
      auto copy = std::make_shared<List>();
      for (const auto& entry : *current)
        if (entry->id != id) copy->push_back(entry);
      if (copy->size() == current->size()) return;  // not subscribed
      next = std::move(copy);
    } while (!Exchange(current, next));
  }

  bool HasSubscribers() const { return !Load()->empty(); }

  // Calls the handlers of the list as it is now; does nothing when it is empty.
  void Raise(Args... args) const {
    const auto list = Load();
    for (const auto& entry : *list) entry->handler(args...);
  }

  void Clear() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    std::atomic_store(&handlers_, std::shared_ptr<const List>(std::make_shared<const List>()));
#pragma GCC diagnostic pop
  }

 private:
  struct Entry {
    SubscriptionId id;
    Handler handler;
  };
  using List = std::vector<std::shared_ptr<const Entry>>;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  std::shared_ptr<const List> Load() const {
    return std::atomic_load(&handlers_);
  }
  bool Exchange(std::shared_ptr<const List>& expected, const std::shared_ptr<const List>& desired) {
    return std::atomic_compare_exchange_weak(&handlers_, &expected, desired);
  }
#pragma GCC diagnostic pop

  std::shared_ptr<const List> handlers_;
  std::atomic<SubscriptionId> nextId_{1};
};
