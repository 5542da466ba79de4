#pragma once
// Every failure of a vault operation is one VaultError; its user text is part of the interface.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "src/vault/secret.h"

#include "platform/runners.h"
#include "src/base/text.h"

namespace zeppik::vault {

enum class VaultErrorKind : int {
  WrongSecret = 0,
  NotAVault = 1,
  NewerVersion = 2,
  UnknownFormat = 3,
  Damaged = 4,
  TooLarge = 5,
  NoRandom = 6,
  Io = 7,
  ChangedElsewhere = 8,
  AlreadyExists = 9,
  NoVault = 10,
  Message = 11,
};

struct VaultError {
  VaultErrorKind kind;
  std::string detail;  // the reason of Damaged, the text of Io and Message

  static VaultError of(VaultErrorKind k) { return VaultError{k, {}}; }
  static VaultError damaged(std::string reason) { return VaultError{VaultErrorKind::Damaged, std::move(reason)}; }
  static VaultError io(std::string text) { return VaultError{VaultErrorKind::Io, std::move(text)}; }
  static VaultError message(std::string text) { return VaultError{VaultErrorKind::Message, std::move(text)}; }
  int code() const { return static_cast<int>(kind); }
  bool operator==(const VaultError& o) const { return kind == o.kind && detail == o.detail; }
};

// An answer or a VaultError.
template <typename T>
class [[nodiscard]] VaultResult {
 public:
  VaultResult(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  VaultResult(VaultError e) : v_(std::in_place_index<1>, std::move(e)) {}
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() { return value(); }
  const VaultError& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, VaultError> v_;
};

// Success (no value) or a VaultError.
using VaultStatus = std::optional<VaultError>;

void vault_error_text(const VaultError& e, std::string& sink);
std::string vault_error_string(const VaultError& e);

// Words for a failed file operation, from its errno value.
std::string io_failure_text(int err);
VaultError io_error(int err);

// Name order: full Unicode lower-casing, then UTF-8 byte order, a prefix first.
bool name_before(std::string_view a, std::string_view b);

// Full Unicode lower-case mapping of UTF-8 text (invalid bytes become U+FFFD). Intermediate buffers are wiped.
SecretText lower_utf8(std::string_view s);

// Keeps every Unicode letter or number, in order, case kept.
SecretText letters_and_digits(std::string_view s);

// Two lower-case hexadecimal digits per byte.
std::string hex_string(const uint8_t* p, std::size_t n);
void append_hex(const uint8_t* p, std::size_t n, std::string& out);

}  // namespace zeppik::vault
