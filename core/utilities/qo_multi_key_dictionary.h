#pragma once
// A two-level dictionary: an outer key leads to an inner dictionary of second keys and values.
#include <cstddef>
#include <unordered_map>

namespace Vexa::VexaCore::Scripts::Collections {

template <class T1, class T2, class T3>
class QoMultiKeyDictionary {
 public:
  using Inner = std::unordered_map<T2, T3>;

  // The inner dictionary of key1; an absent key gets an empty one, which stays.
  Inner& operator[](const T1& key1) { return outer_[key1]; }

  bool ContainsKey(const T1& key1) const { return outer_.contains(key1); }
  // True when key1 has an inner dictionary that holds key2; creates nothing.
  bool ContainsKey(const T1& key1, const T2& key2) const {
    auto inner = outer_.find(key1);
    return inner != outer_.end() && inner->second.contains(key2);
  }
  bool Remove(const T1& key1) { return outer_.erase(key1) > 0; }
  std::size_t Count() const { return outer_.size(); }

  auto begin() { return outer_.begin(); }
  auto end() { return outer_.end(); }
  auto begin() const { return outer_.begin(); }
  auto end() const { return outer_.end(); }

 private:
  std::unordered_map<T1, Inner> outer_;
};

}  // namespace Vexa::VexaCore::Scripts::Collections
