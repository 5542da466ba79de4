/*
 * Decodes, trims, changes the case of and wraps UTF-8 text, and fits window names into spoken
 * lines. Decoding rests on one helper that advances a byte index and reports ill-formed input as a
 * negative value; callers replace it, reject it or keep it as ordinary text. Functions that return
 * string views point into the caller's text, which must outlive the result.
 */
#include "src/base/text.h"

#include <cctype>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <climits>
#include <cstdint>

namespace zeppik::base {

namespace {

bool all_ascii(std::string_view s) {
  for (unsigned char ch : s)
    if (ch >= 0x80) return false;
  return true;
}

// ICU indexes with int32_t; a longer text is read through a window that starts at the current byte.
constexpr std::size_t kWindow = static_cast<std::size_t>(INT32_MAX) - 8;

// The code point at i, negative when ill-formed; advances i as U8_NEXT does.
UChar32 decode_at(std::string_view s, std::size_t& i) {
  // Text that fits the window keeps base 0 and starts at j = i. Longer text moves base to i and
  // starts at j = 0; either way the new j is added back to base. U8_NEXT reads a byte without
  // checking for the end, so callers must ensure i < s.size().
  const std::size_t base = s.size() > kWindow ? i : 0;
  const std::string_view w = s.substr(base, kWindow);
  const auto* p = reinterpret_cast<const uint8_t*>(w.data());
  const auto n = static_cast<int32_t>(w.size());
  auto j = static_cast<int32_t>(i - base);
  UChar32 c = 0;
  U8_NEXT(p, j, n, c);
  i = base + static_cast<std::size_t>(j);
  return c;
}

icu::UnicodeString to_icu(std::string_view s) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

}  // namespace

char32_t next_code_point(std::string_view s, std::size_t& i) {
  // At or past the end nothing is read and i is set to the size, so a loop has to test i itself:
  // the returned character alone does not tell the end from bad input.
  if (i >= s.size()) {
    i = s.size();
    return kReplacementChar;
  }
  const UChar32 c = decode_at(s, i);
  return c < 0 ? kReplacementChar : static_cast<char32_t>(c);
}

void append_utf8(std::string& out, char32_t c) {
  // Surrogates and values above 0x10FFFF have no UTF-8 form, so they are swapped for the
  // replacement character first.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementChar;
  uint8_t buf[U8_MAX_LENGTH];
  int32_t n = 0;
  UBool error = false;
  U8_APPEND(buf, n, U8_MAX_LENGTH, static_cast<UChar32>(c), error);
  if (error) {
    out += "\xEF\xBF\xBD";
    return;
  }
  out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

bool is_valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    if (decode_at(s, i) < 0) return false;
  }
  return true;
}

std::string decode_utf8_lossy(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);
  std::string out;
  // A lone bad byte grows from one byte to three, so the 16 spare bytes cover eight of them. For
  // example, "a", 0xFF, "b" goes from three bytes to five.
  out.reserve(bytes.size() + 16);
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t at = i;
    if (decode_at(bytes, i) < 0)
      out += "\xEF\xBF\xBD";
    else
      out.append(bytes, at, i - at);
  }
  return out;
}

std::size_t code_point_count(std::string_view s) {
  std::size_t n = 0;
  // next_code_point moves i, and the loop step counts; each ill-formed sequence counts as one.
  for (std::size_t i = 0; i < s.size(); ++n) next_code_point(s, i);
  return n;
}

// Cuts between code points, never inside one: two code points of "héllo" are three bytes. A
// shorter text comes back whole.
std::string_view first_code_points(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < n && i < s.size(); ++k) next_code_point(s, i);
  return s.substr(0, i);
}

bool is_white_space(char32_t c) { return c <= 0x10FFFF && u_isUWhiteSpace(static_cast<UChar32>(c)) != 0; }

// Zero covers the end, ill-formed bytes and any other character, so the result serves both as a
// test and as the step to skip.
std::size_t white_space_length_at(std::string_view s, std::size_t i) {
  if (i >= s.size()) return 0;
  std::size_t j = i;
  const UChar32 c = decode_at(s, j);
  return c >= 0 && u_isUWhiteSpace(c) ? j - i : 0;
}

std::string_view trim_unicode(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    const std::size_t n = white_space_length_at(s, begin);
    if (n == 0) break;
    begin += n;
  }
  // The end of the last character that is not white space.
  std::size_t end = begin;
  // Decoding only goes forward, so the end is found by scanning everything and remembering the
  // last character that counts. In "  a b " begin is 2 and end moves to 3, then 5, which gives "a
  // b". Ill-formed bytes count as text and are kept.
  std::size_t i = begin;
  while (i < s.size()) {
    const UChar32 c = decode_at(s, i);
    if (c < 0 || !u_isUWhiteSpace(c)) end = i;
  }
  return s.substr(begin, end - begin);
}

std::string_view trim_ascii(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && is_ascii_space(s[a])) ++a;
  while (b > a && is_ascii_space(s[b - 1])) --b;
  return s.substr(a, b - a);
}

std::string to_lower(std::string_view s) {
  if (all_ascii(s)) return ascii_lower(s);
  icu::UnicodeString u = to_icu(s);
  // The root locale keeps the result the same whatever the user's language; Turkish rules would
  // turn "I" into a dotless i.
  u.toLower(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

std::string to_upper(std::string_view s) {
  icu::UnicodeString u = to_icu(s);
  u.toUpper(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

std::string fold_case(std::string_view s) {
  if (all_ascii(s)) return ascii_lower(s);
  icu::UnicodeString u = to_icu(s);
  // Folding is for comparing, not for showing, and can change the length: "ß" becomes "ss".
  u.foldCase(U_FOLD_CASE_DEFAULT);
  std::string out;
  u.toUTF8String(out);
  return out;
}

std::string capitalize_first(std::string_view s) {
  if (s.empty()) return {};
  std::size_t i = 0;
  next_code_point(s, i);
  // Only the first code point goes through ICU; the remaining bytes are appended unchanged. The
  // capital can be longer than the original, as "ß" becomes "SS".
  icu::UnicodeString u = to_icu(s.substr(0, i));
  u.toUpper(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  out.append(s.substr(i));
  return out;
}

bool is_readable_name(std::string_view s) {
  const std::string_view t = trim_unicode(s);
  // A name with any ill-formed bytes is refused whole, even if it also has letters. Otherwise one
  // visible character is enough.
  if (t.empty() || !is_valid_utf8(t)) return false;
  for (std::size_t i = 0; i < t.size();) {
    const char32_t c = next_code_point(t, i);
    const auto type = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(c)));
    // Format characters (zero-width spaces, direction marks) and private-use points show nothing readable.
    if (u_isgraph(static_cast<UChar32>(c)) && type != U_FORMAT_CHAR && type != U_PRIVATE_USE_CHAR) return true;
  }
  return false;
}

std::string window_name(std::string_view app) {
  return is_readable_name(app) ? std::string(trim_unicode(app)) : std::string("that window");
}

std::string window_name_first(std::string_view app) {
  return is_readable_name(app) ? std::string(trim_unicode(app)) : std::string("That window");
}

std::string window_of(std::string_view app) {
  return is_readable_name(app) ? std::string(trim_unicode(app)) + "'s window" : std::string("that window");
}

std::string with_window_name(std::string_view pattern, std::string_view app) {
  std::string line(pattern);
  // The fallback already contains the word "window", so the pattern's own wording goes first:
  // "Close the {} window" becomes "Close {}" and then "Close that window". The "a new {} window"
  // case fills the gap itself and returns at the check below.
  if (!is_readable_name(app)) {
    if (const auto at = line.find("the {} window"); at != std::string::npos) line.replace(at, 13, "{}");
    else if (const auto at2 = line.find("{}'s window"); at2 != std::string::npos) line.replace(at2, 11, "{}");
    else if (const auto at3 = line.find("a new {} window"); at3 != std::string::npos)
      line.replace(at3, 15, "that new window");
  }
  const auto at = line.find("{}");
  if (at == std::string::npos) return line;
  // Only the first gap is filled, and a gap at position 0 begins the sentence, so it takes the
  // capitalized fallback.
  line.replace(at, 2, at == 0 ? window_name_first(app) : window_name(app));
  return line;
}

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  // Bytes of multi-byte characters lie outside A to Z, so UTF-8 text stays intact.
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return out;
}

std::vector<std::string_view> split_white_space(std::string_view s) {
  std::vector<std::string_view> out;
  // npos means no word is open, so runs of white space give no empty words. A word still open at
  // the end is added after the loop.
  std::size_t i = 0, start = std::string_view::npos;
  while (i < s.size()) {
    const std::size_t n = white_space_length_at(s, i);
    if (n > 0) {
      if (start != std::string_view::npos) out.push_back(s.substr(start, i - start));
      start = std::string_view::npos;
      i += n;
      continue;
    }
    if (start == std::string_view::npos) start = i;
    next_code_point(s, i);
  }
  if (start != std::string_view::npos) out.push_back(s.substr(start));
  return out;
}

std::string shown_text(std::string_view s, std::size_t limit) {
  std::size_t i = 0, count = 0;
  while (i < s.size() && count < limit) {
    next_code_point(s, i);
    ++count;
  }
  // The ellipsis comes on top of the limit: "abc" with limit 2 becomes "ab…", and with limit 3 it
  // stays whole.
  if (i >= s.size()) return std::string(s);
  std::string out(s.substr(0, i));
  out += "\u2026";
  return out;
}

namespace {
// Punctuation and quotes with no letter or digit: "...", "\"", "!?".
bool only_marks(std::string_view word) {
  // Any non-ASCII byte makes the answer false, so typographic quotes and the single-character
  // ellipsis are treated as ordinary words.
  if (word.empty()) return false;
  for (char ch : word)
    if (std::isalnum(static_cast<unsigned char>(ch)) || (static_cast<unsigned char>(ch) & 0x80)) return false;
  return true;
}
}  // namespace

// Fills each paragraph word by word. With every character 1 wide and wrap 7, "one two three" gives
// "one two" (3 + 1 + 3 = 7) and "three".
std::vector<std::string_view> wrap_lines(std::string_view text, float wrap, const TextWidth& width) {
  std::vector<std::string_view> lines;
  const float space = width(" ");
  std::size_t para_start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', para_start);
    const std::size_t para_end = nl == std::string_view::npos ? text.size() : nl;
    std::size_t line_start = para_start, line_end = para_start;  // the line so far: [line_start, line_end)
    float line_w = 0;
    bool line_has_word = false;
    std::size_t i = para_start;
    while (true) {
      std::size_t j = text.find(' ', i);
      if (j == std::string_view::npos || j > para_end) j = para_end;
      const std::string_view word = text.substr(i, j - i);
      const float word_w = word.empty() ? 0.0f : width(word);
      if (line_has_word && line_w + space + word_w > wrap) {  // the word goes on a new line
        // With the same widths, "one two ..." would need 11, so "one" is closed at the last space,
        // and "two" moves down and is measured again as 3; with the space and the marks the new
        // line is 7 wide.
        const std::size_t last = text.substr(line_start, line_end - line_start).rfind(' ');
        if (only_marks(word) && last != std::string_view::npos && last > 0) {
          // Marks alone (an ellipsis, a closing quote) never start a line: the word before them goes along.
          lines.push_back(text.substr(line_start, last));
          line_start = line_start + last + 1;
          line_w = width(text.substr(line_start, line_end - line_start));
        } else {
          lines.push_back(text.substr(line_start, line_end - line_start));
          line_start = line_end = i;
          line_w = 0;
          // Without this, the width of a leading space would be charged to the new line.
          line_has_word = false;
        }
      }
      if (line_has_word) line_w += space;
      if (line_w + word_w <= wrap) {
        line_w += word_w;
      } else {
        // Wider than what is left of the line: broken between characters, a line at a time.
        std::size_t k = i;
        while (k < j) {
          std::size_t next = k;
          next_code_point(text.substr(0, j), next);
          const float cw = width(text.substr(k, next - k));
          // The k > line_start test puts at least one character on each line, even one wider than
          // the wrap. With wrap 4, ten characters of width 1 split into 4, 4 and 2, and the last
          // two stay open for the next word.
          if (line_w + cw > wrap && k > line_start) {
            lines.push_back(text.substr(line_start, k - line_start));
            line_start = k;
            line_w = 0;
          }
          line_w += cw;
          k = next;
        }
      }
      line_end = j;
      line_has_word = true;
      if (j >= para_end) break;
      i = j + 1;
    }
    // Always adds the paragraph's last line, so an empty paragraph gives an empty line: "a"
    // followed by a newline yields "a" and "".
    lines.push_back(text.substr(line_start, line_end - line_start));
    if (nl == std::string_view::npos) break;
    para_start = nl + 1;
  }
  return lines;
}

}  // namespace zeppik::base
