#pragma once
// Failures are values: a Result holds either the answer or an error text.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zeppik {

struct Error {
  std::string text;
  // True when the operation has no counterpart on this system; text is then the short reason.
  bool not_available = false;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error e) : v_(std::move(e)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const std::string& error() const { return std::get<1>(v_).text; }
  bool not_available() const { return !ok() && std::get<1>(v_).not_available; }
  T value_or(T fallback) const { return ok() ? value() : std::move(fallback); }

 private:
  std::variant<T, Error> v_;
};

// Result<void>: success or an error text.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error e) : err_(std::move(e)) {}
  bool ok() const { return !err_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return err_->text; }
  bool not_available() const { return err_ && err_->not_available; }

 private:
  std::optional<Error> err_;
};

inline Error err(std::string text) { return Error{std::move(text)}; }

// The answer of an operation this system cannot do, with a short reason.
inline Error not_available(std::string reason) { return Error{std::move(reason), true}; }

}  // namespace zeppik
