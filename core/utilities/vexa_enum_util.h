#pragma once
// Text to enumeration values, for designer data and command lines. C++ enumerations carry no names,
// so an enumeration that is parsed declares its members once, next to its definition:
//
//   enum class KoItemType { Hero, Weapon };
//   template <>
//   struct VexaEnumNames<KoItemType> {
//     static constexpr std::array members{VexaEnumMember<KoItemType>{"Hero", KoItemType::Hero},
//                                         VexaEnumMember<KoItemType>{"Weapon", KoItemType::Weapon}};
//   };
//
//   VexaEnumUtil<KoItemType>::ParseEnum("weapon");  // KoItemType::Weapon
//   VexaEnumUtil<KoItemType>::ParseEnum("1");       // KoItemType::Weapon (by number)
//
// Accepted text, with blanks around it ignored: a member's name in any letter case (the first
// declared member wins if two differ only in case), or a whole number in the range of the
// underlying type with an optional sign, which gives the value with that number even when no member
// has it (as the framework always has). Nothing else: no lists of names, no hexadecimal.
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/type_name.h"

template <class T>
struct VexaEnumMember {
  std::string_view name;
  T value;
};

// Specialise with `static constexpr std::array members{VexaEnumMember<T>{...}, ...};`.
template <class T>
struct VexaEnumNames;

template <class T>
concept VexaEnumHasNames = requires {
  VexaEnumNames<T>::members;
};

template <class T>
class VexaEnumUtil {
  static_assert(std::is_enum_v<T>, "VexaEnumUtil parses enumerations");
  static_assert(
      VexaEnumHasNames<T>,
      "declare the member names of this enumeration with a VexaEnumNames<T> specialisation next to it");

 public:
  VexaEnumUtil() = delete;

  // True when ParseEnum would succeed.
  static bool CanBeParsedToEnum(std::string_view value) {
    std::string error;
    return Parse(value, error).has_value();
  }

  // The parsed value; on failure the warning "Enum Parsing failed: <reason>" and the zero value.
  static T ParseEnum(std::string_view value) {
    std::string error;
    if (auto parsed = Parse(value, error)) return *parsed;
    engine::Log::Warning("Enum Parsing failed: " + error);
    return T{};
  }

  // True and `result` = the parsed value, or false and `result` = the zero value; never a message.
  static bool TryParseEnum(std::string_view value, T& result) {
    std::string error;
    auto parsed = Parse(value, error);
    result = parsed.value_or(T{});
    return parsed.has_value();
  }

 private:
  using Underlying = std::underlying_type_t<T>;

  static bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  }
  static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
  static bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
  }

  static std::optional<T> Parse(std::string_view value, std::string& error) {
    while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
    while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
    if (value.empty()) {
      error = "Must specify valid information for parsing in the string.";
      return std::nullopt;
    }
    const char first = value.front();
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
      std::string_view digits = first == '+' ? value.substr(1) : value;
      Underlying number{};
      auto [end, code] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
      if (code == std::errc() && end == digits.data() + digits.size() && !digits.empty())
        return static_cast<T>(number);
      if (code == std::errc::result_out_of_range) {
        error = "Value '" + std::string(value) + "' is out of range for " + engine::TypeName<T>() + ".";
        return std::nullopt;
      }
      // Not a whole number ("1a", "-x"): no member name starts so either, so the name lookup
      // below reports it as not found.
    }
    for (const auto& member : VexaEnumNames<T>::members)
      if (SameIgnoringCase(member.name, value)) return member.value;
    error = "Requested value '" + std::string(value) + "' was not found.";
    return std::nullopt;
  }
};
