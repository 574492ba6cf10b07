#pragma once
// A value that tells its subscribers about every assignment. The economy keeps each persisted value
// in one (gold, gems, chests, owned items, current hero), so savers and counters follow it:
//
//   ObservableValue<std::int32_t> gold{"PlayerGold"};
//   gold.SubscribeFuture([](std::int32_t v) { engine::SaveStore::Current().SetInt("PlayerGold", v); });
//   gold.Subscribe(this, [text](std::int32_t v) { text->text = std::to_string(v); });  // ends with `this`
//   gold.Set(gold.Value() + 5);
//
// - Every assignment stores the value and then calls each subscriber synchronously, in the order
//   they subscribed, also when the value equals the one held (a saver writes it again).
// - Subscribe delivers the current value at once and then every later assignment; SubscribeFuture
//   only later assignments.
// - A subscription made for a component ends when that component is destroyed; any subscription
//   can also be ended by hand with the id it returned.
// - A subscriber that throws is written to the error channel (naming the value) and stays
//   subscribed; the others are still called.
// - Subscribing or unsubscribing from inside a notification is safe: a subscriber added during a
//   notification is not called for that assignment (it gets the current value at once instead,
//   if it asked for it); one removed during it is not called again.
//
// Main thread only. Keep the value alive as long as anyone may call Unsubscribe on it; component
// subscriptions need no unsubscribing, so prefer them for components.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace KO::Scripts {

template <class T>
class ObservableValue {
 public:
  using Handler = std::function<void(const T&)>;
  using SubscriptionId = std::uint64_t;  // 0 is never an id

  // `name` appears in error lines ("PlayerGold"); the value starts as `initial`.
  explicit ObservableValue(std::string name, T initial = T{})
      : name_(std::move(name)), value_(std::move(initial)) {}
  ObservableValue(const ObservableValue&) = delete;
  ObservableValue& operator=(const ObservableValue&) = delete;

  const std::string& Name() const { return name_; }
  const T& Value() const { return value_; }

  // Stores `value`, then calls every subscriber with it.
  void Set(T value) {
    value_ = value;
    Notify(value);
  }
  ObservableValue& operator=(T value) {
    Set(std::move(value));
    return *this;
  }

  // The current value at once, then every later assignment.
  SubscriptionId Subscribe(Handler handler) { return Add(nullptr, false, std::move(handler), true); }
  // As above, until `owner` is destroyed (a null or destroyed owner subscribes nothing).
  SubscriptionId Subscribe(engine::Ref<engine::Component> owner, Handler handler) {
    return Add(std::move(owner), true, std::move(handler), true);
  }
  // Later assignments only.
  SubscriptionId SubscribeFuture(Handler handler) { return Add(nullptr, false, std::move(handler), false); }
  SubscriptionId SubscribeFuture(engine::Ref<engine::Component> owner, Handler handler) {
    return Add(std::move(owner), true, std::move(handler), false);
  }

  // Ends a subscription; false when the id is unknown or already ended.
  bool Unsubscribe(SubscriptionId id) {
    for (const auto& entry : entries_) {
      if (entry->id == id && !entry->removed) {
        Remove(*entry);
        return true;
      }
    }
    return false;
  }

  // Live subscriptions (those of destroyed components no longer count).
  std::size_t SubscriberCount() const {
    std::size_t count = 0;
    for (const auto& entry : entries_)
      if (!entry->removed && !OwnerGone(*entry)) ++count;
    return count;
  }

 private:
  struct Entry {
    SubscriptionId id = 0;
    bool owned = false;  // made for a component: ends with it
    engine::Ref<engine::Component> owner;
    Handler handler;
    bool removed = false;
  };

  static bool OwnerGone(const Entry& entry) { return entry.owned && !entry.owner; }

  SubscriptionId Add(engine::Ref<engine::Component> owner, bool owned, Handler handler, bool withCurrent) {
    auto entry = std::make_shared<Entry>();
    entry->id = ++lastId_;
    if (owned && !owner) return entry->id;  // ended before it began
    entry->owned = owned;
    entry->owner = std::move(owner);
    entry->handler = std::move(handler);
    entries_.push_back(entry);
    if (withCurrent) Call(*entry, value_);
    return entry->id;
  }

  void Notify(const T& value) {
    ++depth_;
    // Walk by position up to the count at the start: entries added meanwhile land behind it, and
    // removal only marks an entry until no notification is running.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      std::shared_ptr<Entry> entry = entries_[i];  // the handler may add entries and move the list
      if (entry->removed) continue;
      if (OwnerGone(*entry)) {
        Remove(*entry);
        continue;
      }
      Call(*entry, value);
    }
    if (--depth_ == 0 && needsCompaction_) Compact();
  }

  void Call(Entry& entry, const T& value) {
    try {
      entry.handler(value);
    } catch (const std::exception& e) {
      engine::Log::Errorf("observable value \"{}\": subscriber {} failed: {}; it stays subscribed", name_,
                          entry.id, e.what());
    } catch (...) {
      engine::Log::Errorf(
          "observable value \"{}\": subscriber {} failed with an unknown exception; it "
          "stays subscribed",
          name_, entry.id);
    }
  }

  void Remove(Entry& entry) {
    entry.removed = true;
    entry.owner.Reset();
    needsCompaction_ = true;
    if (depth_ == 0) Compact();
  }

  void Compact() {
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& entry) { return entry->removed; });
    needsCompaction_ = false;
  }

  std::string name_;
  T value_;
  std::vector<std::shared_ptr<Entry>> entries_;
  SubscriptionId lastId_ = 0;
  int depth_ = 0;  // notifications running (a subscriber may assign again)
  bool needsCompaction_ = false;
};

}  // namespace KO::Scripts
