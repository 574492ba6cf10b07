#pragma once
// Fully qualified type names ("KO.Scripts.KoGameController") for naming objects after their types.
#include <string>
#include <string_view>

namespace engine {

namespace detail {
// The C++ name of T as the compiler spells it, e.g. "KO::Scripts::KoGameController".
template <class T>
constexpr std::string_view RawTypeName() {
  constexpr std::string_view fn = __PRETTY_FUNCTION__;  // "... RawTypeName() [with T = X; ...]"
  constexpr std::string_view key = "T = ";
  constexpr auto start = fn.find(key) + key.size();
  constexpr auto end = fn.find_first_of(";]", start);
  return fn.substr(start, end - start);
}
std::string DottedName(std::string_view cppName);
}  // namespace detail

// The namespace path of T joined with ".", as the engine names types: "KO.Scripts.KoUi".
template <class T>
const std::string& TypeName() {
  static const std::string name = detail::DottedName(detail::RawTypeName<T>());
  return name;
}

// The name without its namespace path: "KoUi".
template <class T>
std::string_view ShortTypeName() {
  const std::string& full = TypeName<T>();
  std::string_view view = full;
  auto template_start = view.find('<');
  auto dot = view.substr(0, template_start).rfind('.');
  return dot == std::string_view::npos ? view : view.substr(dot + 1);
}

}  // namespace engine
