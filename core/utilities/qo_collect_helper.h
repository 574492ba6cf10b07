#pragma once
// Helpers over dictionaries and sequences. They take any dictionary with the standard interface
// (std::map, std::unordered_map) or the framework's QoSerializedDictionary.
#include <stdexcept>
#include <utility>

namespace Vexa::VexaCore::Scripts::Collections {

class QoCollectHelper {
 public:
  QoCollectHelper() = delete;

  // Every pair of dicToAdd goes into dic, replacing values of keys dic already holds.
  template <class Dict, class Source>
  static void AddRangeOverride(Dict& dic, const Source& dicToAdd) {
    for (const auto& [key, value] : dicToAdd) Set(dic, key, value);
  }

  // Only the pairs whose key dic does not hold yet; existing values stay.
  template <class Dict, class Source>
  static void AddRangeNewOnly(Dict& dic, const Source& dicToAdd) {
    for (const auto& [key, value] : dicToAdd) {
      if (!Contains(dic, key)) Set(dic, key, value);
    }
  }

  // Every pair as a new entry. A key dic already holds throws std::invalid_argument at that pair;
  // the pairs before it stay added.
  template <class Dict, class Source>
  static void AddRange(Dict& dic, const Source& dicToAdd) {
    // Not a structured binding: clang 14 (clang-tidy, the browser and fuzz builds) cannot name one
    // inside a requires-expression.
    for (const auto& entry : dicToAdd) {
      const auto& key = entry.first;
      const auto& value = entry.second;
      if constexpr (requires { dic.Add(key, value); }) {
        dic.Add(key, value);
      } else if (!dic.emplace(key, value).second) {
        throw std::invalid_argument("an entry with the same key is already in the dictionary");
      }
    }
  }

  // True when dic holds at least one of keys (checked in order, stopping at the first found).
  template <class Dict, class Keys>
  static bool ContainsKeys(const Dict& dic, const Keys& keys) {
    for (const auto& key : keys) {
      if (Contains(dic, key)) return true;
    }
    return false;
  }

  // Calls action on every element in order; a failure of action passes on to the caller.
  template <class Sequence, class Action>
  static void ForEach(Sequence&& source, Action&& action) {
    for (auto&& element : source) action(element);
  }

  // Calls func on the elements in order until it returns true.
  template <class Sequence, class Func>
  static void ForEachOrBreak(Sequence&& source, Func&& func) {
    for (auto&& element : source) {
      if (func(element)) return;
    }
  }

 private:
  template <class Dict, class K, class V>
  static void Set(Dict& dic, const K& key, const V& value) {
    if constexpr (requires { dic.Set(key, value); }) {
      dic.Set(key, value);
    } else {
      dic.insert_or_assign(key, value);
    }
  }
  template <class Dict, class K>
  static bool Contains(const Dict& dic, const K& key) {
    if constexpr (requires { dic.ContainsKey(key); }) {
      return dic.ContainsKey(key);
    } else {
      return dic.contains(key);
    }
  }
};

}  // namespace Vexa::VexaCore::Scripts::Collections
