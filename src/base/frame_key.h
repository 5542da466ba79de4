#pragma once
// A window's frame key: the bytes of the values its picture is made from, so two keys are equal exactly when the
// values are (-0 and 0 differ). Made every frame, so nothing is formatted.
#include <string>
#include <type_traits>

namespace zeppik {

template <typename... T>
void append_value_bytes(std::string& key, const T&... values) {
  static_assert(((std::is_arithmetic_v<T> || std::is_enum_v<T>) && ...), "plain values only: no padding bytes");
  (key.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
}

}  // namespace zeppik
