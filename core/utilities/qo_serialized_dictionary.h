#pragma once
// A dictionary that designer data can store and restore: it keeps two parallel lists, the keys
// and the values, filled before the dictionary is written out and read back after it is loaded.
// Entries enumerate in the order their keys were first inserted; replacing a value keeps the
// key's place, removing a key forgets it. Item tables derive from it with fixed types, e.g.
//   class ItemsPrefabs : public QoSerializedDictionary<int, KoItemAsset> {};
// In a JSON data asset a table is {"keyData": [...], "valueData": [...]}.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <list>
#include <type_traits>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Vexa::VexaCore::Scripts::Collections {

template <class TKey, class TValue>
class QoSerializedDictionary {
  using Entries = std::list<std::pair<const TKey, TValue>>;

 public:
  using key_type = TKey;
  using mapped_type = TValue;
  using value_type = std::pair<const TKey, TValue>;
  using iterator = typename Entries::iterator;
  using const_iterator = typename Entries::const_iterator;

  std::size_t Count() const { return entries_.size(); }
  bool ContainsKey(const TKey& key) const { return index_.contains(key); }

  // The value of key, inserting a default value at the end when the key is new.
  TValue& operator[](const TKey& key) {
    if (auto found = index_.find(key); found != index_.end()) return found->second->second;
    return Append(key, TValue{})->second;
  }
  // The value of key; std::out_of_range when it is absent.
  TValue& At(const TKey& key) { return Find(key)->second; }
  const TValue& At(const TKey& key) const { return Find(key)->second; }

  // Sets the value of key: replaces it in place, or appends the key when it is new.
  void Set(const TKey& key, TValue value) {
    if (auto found = index_.find(key); found != index_.end()) {
      found->second->second = std::move(value);
    } else {
      Append(key, std::move(value));
    }
  }
  // Adds a new key; std::invalid_argument when the key is already present (nothing changes then).
  void Add(const TKey& key, TValue value) {
    if (ContainsKey(key)) throw std::invalid_argument("an entry with the same key is already in the dictionary");
    Append(key, std::move(value));
  }
  bool TryGetValue(const TKey& key, TValue& value) const {
    auto found = index_.find(key);
    if (found == index_.end()) return false;
    value = found->second->second;
    return true;
  }
  bool Remove(const TKey& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return false;
    entries_.erase(found->second);
    index_.erase(found);
    return true;
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  // Called before the dictionary is stored: the lists become its keys and values in order.
  void OnBeforeSerialize() {
    keyData.clear();
    valueData.clear();
    for (const auto& [key, value] : entries_) {
      keyData.push_back(key);
      valueData.push_back(value);
    }
  }
  // Called after the lists were restored: the dictionary becomes the pairs at equal positions, up
  // to the shorter list; a key listed twice keeps its first place and its last value.
  void OnAfterDeserialize() {
    Clear();
    const std::size_t count = std::min(keyData.size(), valueData.size());
    for (std::size_t i = 0; i < count; ++i) Set(keyData[i], valueData[i]);
  }

  // The stored lists, as the last store or restore left them.
  const std::vector<TKey>& KeyData() const { return keyData; }
  const std::vector<TValue>& ValueData() const { return valueData; }

  // The JSON form {"keyData": [...], "valueData": [...]}; nlohmann::json uses these through the
  // serializer below, so `json = table` and `json.get<Table>()` work for every concrete table.
  void WriteJson(nlohmann::json& json) const {
    nlohmann::json keys = nlohmann::json::array();
    nlohmann::json values = nlohmann::json::array();
    for (const auto& [key, value] : entries_) {
      keys.push_back(key);
      values.push_back(value);
    }
    json = nlohmann::json{{"keyData", std::move(keys)}, {"valueData", std::move(values)}};
  }
  // Restores from the JSON form; a missing list is an error of the data (nlohmann::json::exception).
  void ReadJson(const nlohmann::json& json) {
    keyData = json.at("keyData").template get<std::vector<TKey>>();
    valueData = json.at("valueData").template get<std::vector<TValue>>();
    OnAfterDeserialize();
  }

 protected:
  // Only concrete tables exist.
  QoSerializedDictionary() = default;
  QoSerializedDictionary(const QoSerializedDictionary& other)
      : keyData(other.keyData), valueData(other.valueData) {
    for (const auto& [key, value] : other.entries_) Append(key, value);
  }
  QoSerializedDictionary& operator=(const QoSerializedDictionary& other) {
    if (this != &other) {
      QoSerializedDictionary copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  // Moving a list keeps its iterators valid, so the index moves along unchanged.
  QoSerializedDictionary(QoSerializedDictionary&&) noexcept = default;
  QoSerializedDictionary& operator=(QoSerializedDictionary&&) noexcept = default;
  ~QoSerializedDictionary() = default;

 private:
  iterator Append(const TKey& key, TValue value) {
    entries_.emplace_back(key, std::move(value));
    auto last = std::prev(entries_.end());
    index_.emplace(key, last);
    return last;
  }
  const_iterator Find(const TKey& key) const {
    auto found = index_.find(key);
    if (found == index_.end()) throw std::out_of_range("the key is not in the dictionary");
    return found->second;
  }
  iterator Find(const TKey& key) {
    auto found = index_.find(key);
    if (found == index_.end()) throw std::out_of_range("the key is not in the dictionary");
    return found->second;
  }

  Entries entries_;
  std::unordered_map<TKey, iterator> index_;
  std::vector<TKey> keyData;
  std::vector<TValue> valueData;
};

template <class T, class = void>
struct IsQoSerializedDictionary : std::false_type {};
template <class T>
struct IsQoSerializedDictionary<T, std::void_t<typename T::key_type, typename T::mapped_type>>
    : std::bool_constant<
          std::is_base_of_v<QoSerializedDictionary<typename T::key_type, typename T::mapped_type>, T>> {};

}  // namespace Vexa::VexaCore::Scripts::Collections

// Tables are stored as their two lists, not as a JSON object or array of their entries.
template <class T>
struct nlohmann::adl_serializer<T, std::enable_if_t<Vexa::VexaCore::Scripts::Collections::IsQoSerializedDictionary<T>::value>> {
  static void to_json(nlohmann::json& json, const T& table) { table.WriteJson(json); }
  static void from_json(const nlohmann::json& json, T& table) { table.ReadJson(json); }
};
