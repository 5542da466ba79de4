#pragma once
// Buffers for secrets: every allocation is zero-filled before it goes back to the heap, so a reallocation or a
// drop never leaves a copy behind. SecretText holds typed passphrases, recovery keys and item texts.
#include <sodium.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace zeppik::vault {

template <typename T>
struct WipeAllocator {
  using value_type = T;
  WipeAllocator() = default;
  template <typename U>
  WipeAllocator(const WipeAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) {
    sodium_memzero(p, n * sizeof(T));
    ::operator delete(p);
  }
  template <typename U>
  bool operator==(const WipeAllocator<U>&) const { return true; }
  template <typename U>
  bool operator!=(const WipeAllocator<U>&) const { return false; }
};

// Public bytes (file contents, headers).
using Bytes = std::vector<uint8_t>;
// Bytes that may hold key material or decrypted data.
using SecureBytes = std::vector<uint8_t, WipeAllocator<uint8_t>>;

inline void wipe(SecureBytes& b) {
  if (b.capacity() > 0) sodium_memzero(b.data(), b.capacity());
  b.clear();
}

// A fixed-size key buffer that zeroes itself on drop.
template <std::size_t N>
struct KeyBytes {
  std::array<uint8_t, N> b{};
  KeyBytes() = default;
  KeyBytes(const KeyBytes&) = default;
  KeyBytes& operator=(const KeyBytes&) = default;
  KeyBytes(KeyBytes&& o) noexcept : b(o.b) { o.wipe(); }
  KeyBytes& operator=(KeyBytes&& o) noexcept {
    if (this != &o) {
      b = o.b;
      o.wipe();
    }
    return *this;
  }
  ~KeyBytes() { wipe(); }
  void wipe() { sodium_memzero(b.data(), N); }
  uint8_t* data() { return b.data(); }
  const uint8_t* data() const { return b.data(); }
  static constexpr std::size_t size() { return N; }
  // Constant-time equality.
  bool same_as(const KeyBytes& o) const { return sodium_memcmp(b.data(), o.b.data(), N) == 0; }
};

using Key32 = KeyBytes<32>;

// UTF-8 text whose storage is wiped on every reallocation and on drop. Always NUL-terminated so a text field can
// edit it in place (data() and capacity() with resize()).
class SecretText {
 public:
  SecretText() { buf_.push_back('\0'); }
  explicit SecretText(std::string_view s) {
    buf_.reserve(s.size() + 1);
    buf_.insert(buf_.end(), s.begin(), s.end());
    buf_.push_back('\0');
  }
  SecretText(const char* s) : SecretText(std::string_view(s)) {}
  SecretText(const SecretText&) = default;
  SecretText& operator=(const SecretText&) = default;
  SecretText(SecretText&& o) noexcept : buf_(std::move(o.buf_)) { o.reset_empty(); }
  SecretText& operator=(SecretText&& o) noexcept {
    if (this != &o) {
      wipe();
      buf_ = std::move(o.buf_);
      o.reset_empty();
    }
    return *this;
  }
  ~SecretText() { wipe_storage(); }

  std::string_view view() const { return std::string_view(buf_.data(), buf_.size() - 1); }
  const char* c_str() const { return buf_.data(); }
  char* data() { return buf_.data(); }
  std::size_t size() const { return buf_.size() - 1; }
  bool empty() const { return size() == 0; }
  // Room for text, not counting the terminator.
  std::size_t capacity() const { return buf_.capacity() - 1; }
  // Sets the length (for in-place editors); new bytes are zero.
  void resize(std::size_t n) {
    buf_.resize(n + 1, '\0');
    buf_[n] = '\0';
  }
  void reserve(std::size_t n) { buf_.reserve(n + 1); }
  void assign(std::string_view s) {
    wipe();
    append(s);
  }
  void append(std::string_view s) { buf_.insert(buf_.end() - 1, s.begin(), s.end()); }
  void push_back(char c) { buf_.insert(buf_.end() - 1, c); }
  // Zero-fills the whole buffer and makes the text empty.
  void wipe() {
    wipe_storage();
    buf_.clear();
    buf_.push_back('\0');
  }
  bool operator==(const SecretText& o) const { return view() == o.view(); }
  bool operator!=(const SecretText& o) const { return !(*this == o); }

 private:
  void wipe_storage() {
    if (buf_.capacity() > 0) sodium_memzero(buf_.data(), buf_.capacity());
  }
  void reset_empty() {
    buf_.clear();
    buf_.push_back('\0');
  }
  std::vector<char, WipeAllocator<char>> buf_;
};

}  // namespace zeppik::vault
