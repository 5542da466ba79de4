/*
 * Turns vault errors and errno values into sentences for the user, and provides the text helpers
 * behind searching, sorting and comparing names. An errno becomes a short phrase in
 * io_failure_text, io_error wraps it in a VaultError, and vault_error_text places the error's
 * detail in a full sentence. The case conversion returns SecretText and uses wiping buffers for
 * its UTF-16 steps, because the text may be secret. A conversion that fails gives an empty text
 * instead of an error.
 */
#include "src/vault/errors.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <cerrno>
#include <cstring>

namespace zeppik::vault {

// Appends to sink without clearing it. The detail is used for Damaged, Io and Message only, and
// for Damaged it lands inside parentheses, so it should be a short phrase such as "wrapped key
// size". With no default case, compilers can warn when a new kind has no text.
void vault_error_text(const VaultError& e, std::string& sink) {
  switch (e.kind) {
    case VaultErrorKind::WrongSecret: sink += "That doesn't unlock this vault."; break;
    case VaultErrorKind::NotAVault: sink += "That isn't a Zeppik vault file."; break;
    case VaultErrorKind::NewerVersion:
      sink += "This vault was saved by a newer version of Zeppik. Update Zeppik to open it (the file is left as it is).";
      break;
    case VaultErrorKind::UnknownFormat:
      sink += "This vault uses a format this version of Zeppik can't read (the file is left as it is).";
      break;
    case VaultErrorKind::Damaged:
      sink += "The vault file is damaged or was changed (";
      sink += e.detail;
      sink += "). It was left as it is: restore a backup if you have one.";
      break;
    case VaultErrorKind::TooLarge: sink += "That's more than a vault can hold."; break;
    case VaultErrorKind::NoRandom:
      sink += "Linux couldn't supply secure random numbers, so nothing was changed. Try again.";
      break;
    case VaultErrorKind::Io:
      sink += "Couldn't read or write the vault file: ";
      sink += e.detail;
      break;
    case VaultErrorKind::ChangedElsewhere:
      sink += "The vault was changed elsewhere (another Zeppik window?) since you opened it. Nothing was saved: lock "
              "and unlock it, then make the change again.";
      break;
    case VaultErrorKind::AlreadyExists: sink += "There's already a vault here. It wasn't touched."; break;
    case VaultErrorKind::NoVault: sink += "There's no vault yet."; break;
    case VaultErrorKind::Message: sink += e.detail; break;
  }
}

std::string vault_error_string(const VaultError& e) {
  std::string s;
  vault_error_text(e, s);
  return s;
}

// The phrases start in lower case and have no full stop, because vault_error_text puts them after
// a colon.
std::string io_failure_text(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return "not found";
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "the disk is read-only";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EEXIST: return "it already exists";
    case EISDIR: return "it is a folder";
    case ELOOP: return "too many symbolic links";
    case ENAMETOOLONG: return "the name is too long";
    case EIO: return "the disk couldn't be read or written";
    case EBUSY: return "it is busy";
    case EMFILE:
    case ENFILE: return "too many open files";
    case ENOMEM: return "out of memory";
    case EXDEV: return "it is on another disk";
    default: {
      std::string s = std::strerror(err);
      // Lower-cased to fit in with the fixed phrases. The cast to unsigned char is needed because
      // tolower is undefined for negative values other than EOF.
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return s;
    }
  }
}

VaultError io_error(int err) { return VaultError::io(io_failure_text(err)); }

namespace {

using U16 = std::vector<UChar, WipeAllocator<UChar>>;

U16 to_utf16(std::string_view s) {
  // UTF-8 never needs more UTF-16 units than it has bytes: a 2-byte letter takes one unit and a
  // 4-byte emoji two. The extra unit leaves room for the terminator.
  U16 out(s.size() + 1);
  int32_t len = 0;
  UErrorCode st = U_ZERO_ERROR;
  // Malformed bytes become U+FFFD instead of failing the whole conversion.
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &len, s.data(), static_cast<int32_t>(s.size()),
                       0xFFFD, nullptr, &st);
  if (U_FAILURE(st)) len = 0;
  out.resize(static_cast<std::size_t>(len));
  return out;
}

SecretText from_utf16(const U16& u) {
  if (u.empty()) return SecretText();
  // One UTF-16 unit takes at most 3 bytes in UTF-8, and a surrogate pair takes 4 for its two
  // units, so this always has room.
  std::vector<char, WipeAllocator<char>> buf(u.size() * 3 + 1);
  int32_t len = 0;
  UErrorCode st = U_ZERO_ERROR;
  u_strToUTF8(buf.data(), static_cast<int32_t>(buf.size()), &len, u.data(), static_cast<int32_t>(u.size()), &st);
  if (U_FAILURE(st)) return SecretText();
  return SecretText(std::string_view(buf.data(), static_cast<std::size_t>(len)));
}

}  // namespace

SecretText lower_utf8(std::string_view s) {
  bool ascii = true;
  for (char c : s) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // ASCII text is lowered in place and needs no UTF-16 round trip.
  if (ascii) {
    SecretText out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
      char& c = out.data()[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  U16 src = to_utf16(s);
  // Lower-casing can lengthen text: U+0130 becomes "i" plus a combining dot, two units from one.
  // The buffer is sized for growth up front because there's no second attempt with a larger one.
  U16 dst(src.size() * 3 + 4);
  UErrorCode st = U_ZERO_ERROR;
  int32_t n = u_strToLower(dst.data(), static_cast<int32_t>(dst.size()), src.data(), static_cast<int32_t>(src.size()),
                           "", &st);
  if (U_FAILURE(st)) n = 0;
  dst.resize(static_cast<std::size_t>(n));
  return from_utf16(dst);
}

// Drops spaces, punctuation and malformed bytes and keeps the rest in order and in its own case:
// "A-b 9!" becomes "Ab9".
SecretText letters_and_digits(std::string_view s) {
  SecretText out;
  // The result can't be longer than the input, so one reservation covers all the appends.
  out.reserve(s.size());
  int32_t i = 0;
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const int32_t n = static_cast<int32_t>(s.size());
  while (i < n) {
    int32_t start = i;
    UChar32 c;
    U8_NEXT(p, i, n, c);
    if (c < 0) continue;
    // ASCII is settled by plain comparisons. For other characters, any numeric type counts as well
    // as letters and digits, so a fraction sign such as U+00BD is kept.
    bool keep = c < 0x80 ? ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
                         : (u_isalpha(c) || u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || u_isdigit(c) ||
                            u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE);
    if (keep) out.append(s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
  }
  return out;
}

bool name_before(std::string_view a, std::string_view b) {
  // Both names are lowered on every call, which is why sort_items_by_title prepares its keys once
  // instead. Byte order puts "zebra" before "éclair", as 0x7A is less than 0xC3.
  SecretText la = lower_utf8(a), lb = lower_utf8(b);
  return la.view() < lb.view();  // byte order; a prefix sorts first
}

void append_hex(const uint8_t* p, std::size_t n, std::string& out) {
  static const char* d = "0123456789abcdef";
  for (std::size_t i = 0; i < n; ++i) {
    // High half first and always two digits, so 0x0F gives "0f" and the length is exactly 2 * n.
    out.push_back(d[p[i] >> 4]);
    out.push_back(d[p[i] & 15]);
  }
}

std::string hex_string(const uint8_t* p, std::size_t n) {
  std::string s;
  append_hex(p, n, s);
  return s;
}

}  // namespace zeppik::vault
