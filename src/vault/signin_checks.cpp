/*
 * Decides whether a web page belongs to a saved login's site, which browser to use, and which form
 * elements are the user name, password and sign-in button. Addresses are reduced to a plain
 * lower-case host, and hosts are compared on whole domain labels. Form elements are handled by
 * their index in a list: those from other sites are blanked in place, and the search gives back
 * positions. Label tests compare bytes with lower-case word lists, so labels have to arrive in
 * lower case.
 */
#include "src/vault/signin_checks.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "src/vault/errors.h"

namespace zeppik::vault {

namespace {

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The dot test keeps the match on a label boundary: "badexample.com" ends with "example.com", but
// the character before that is "d", so it is refused.
bool is_subdomain_or_same(std::string_view host, std::string_view domain) {
  if (host == domain) return true;
  return host.size() > domain.size() && ends_with(host, domain) && host[host.size() - domain.size() - 1] == '.';
}

std::string ascii_lower(std::string_view s) {
  std::string o(s);
  for (char& c : o)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return o;
}

// Words: runs of Unicode letters, digits and "-".
std::vector<std::string> words_of(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const int32_t n = static_cast<int32_t>(s.size());
  int32_t i = 0;
  while (i < n) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(p, i, n, c);
    // U8_NEXT gives a negative c for malformed UTF-8, which ends the word just as a space does.
    if (c == '-' || (c >= 0 && (u_isalpha(c) || u_isdigit(c)))) {
      cur.append(s.substr(start, i - start));
    } else if (!cur.empty()) {
      out.push_back(cur);
      cur.clear();
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

const std::vector<std::string_view> kUserHints = {"email", "e-mail", "user", "login", "account",
                                                  "phone", "identifier", "sign in", "id"};
const std::vector<std::string_view> kSignInWords = {"sign in", "signin", "log in",  "login", "log on",
                                                    "logon",   "sign on", "continue", "next", "submit"};
// Matched as substrings anywhere in a button label, so a short entry added here can rule out many
// labels.
const std::vector<std::string_view> kExcluded = {"with",   "google", "apple",    "facebook", "microsoft", "github",
                                                 "sso",    "passkey", "code",    "sign up",  "signup",    "register",
                                                 "create", "forgot", "reset",    "help",     "guest",     "cancel"};

bool carries_user_hint(const std::string& label) {
  auto words = words_of(label);
  for (auto hint : kUserHints) {
    for (const auto& w : words)
      if (w == hint) return true;
    // Longer hints also count inside a word, so "username" matches "user". "id" has to be a whole
    // word, or "video" would match. "sign in" can match only here, because words_of splits at the
    // space.
    if (hint.size() > 3 && label.find(hint) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> https_host_of(std::string_view address) {
  std::string_view a = base::trim_unicode(address);
  if (a.size() < 8 || ascii_lower(a.substr(0, 8)) != "https://") return std::nullopt;
  a.remove_prefix(8);
  const std::size_t end = a.find_first_of("/?#");
  std::string_view auth = a.substr(0, end);
  // With an "@" the text in front is user information and not the host, so the address is refused.
  if (auth.find('@') != std::string_view::npos) return std::nullopt;
  const std::size_t colon = auth.find(':');
  if (colon != std::string_view::npos) {
    bool digits = true;
    for (char c : auth.substr(colon + 1)) digits = digits && c >= '0' && c <= '9';
    // Only a port of digits, or an empty one, is cut off. With anything else the colon stays and
    // the character check below refuses the host.
    if (digits) auth = auth.substr(0, colon);
  }
  while (!auth.empty() && auth.back() == '.') auth.remove_suffix(1);
  std::string host = ascii_lower(auth);
  // A host needs a dot after trailing dots are gone, so "localhost" is refused.
  if (host.empty() || host.find('.') == std::string::npos) return std::nullopt;
  for (char c : host)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.')) return std::nullopt;
  if (host.front() == '.' || host.find("..") != std::string::npos) return std::nullopt;
  return host;
}

// One-way: a login for "example.com" covers "accounts.example.com", but not the reverse. The order
// of the arguments therefore matters.
bool host_matches_domain(std::string_view login, std::string_view page) {
  if (is_subdomain_or_same(page, login)) return true;
  if (login.size() > 4 && login.compare(0, 4, "www.") == 0) {
    std::string_view rest = login.substr(4);
    if (rest.find('.') != std::string_view::npos && is_subdomain_or_same(page, rest)) return true;
  }
  return false;
}

const std::vector<std::string_view>& supported_browsers() {
  static const std::vector<std::string_view> ids = {
      "com.apple.Safari",      "com.google.Chrome",  "com.google.Chrome.beta",
      "com.google.Chrome.dev", "com.microsoft.edgemac", "com.brave.Browser",
      "company.thebrowser.Browser", "com.vivaldi.Vivaldi", "org.chromium.Chromium"};
  return ids;
}

// Picks one id: the default browser if it is on the supported list and installed, then two fixed
// fallbacks in order. The result has the list's spelling, whatever the case of def.
std::optional<std::string> browser_bundle_ids(const std::optional<std::string>& def,
                                              const std::function<bool(std::string_view)>& installed) {
  if (def) {
    for (auto id : supported_browsers())
      if (ascii_lower(id) == ascii_lower(*def) && installed(id)) return std::string(id);
  }
  if (installed("com.google.Chrome")) return std::string("com.google.Chrome");
  if (installed("com.apple.Safari")) return std::string("com.apple.Safari");
  return std::nullopt;
}

std::vector<FormElement> keep_same_site_elements(std::string_view login_host, const std::vector<FormElement>& els) {
  std::vector<FormElement> out;
  for (const auto& e : els) {
    auto host = https_host_of(e.frame_address);
    if (!host || !host_matches_domain(login_host, *host)) {
      FormElement blank;
      blank.kind = FormElement::Kind::Button;
      blank.frame_address = e.frame_address;
      out.push_back(blank);
    } else {
      out.push_back(e);
    }
  }
  return out;
}

bool classify_button_label(const FormElement& e) {
  if (e.kind != FormElement::Kind::Button) return false;
  std::string label(base::trim_unicode(e.label));
  // Trailing marks come off one at a time until none is left. Each of the two longer marks is
  // three bytes of UTF-8. "continue >" becomes "continue " here and "continue" after the trim.
  for (;;) {
    if (!label.empty() && (label.back() == '.' || label.back() == '>')) {
      label.pop_back();
    } else if (ends_with(label, "\xE2\x80\xA6") || ends_with(label, "\xE2\x86\x92")) {
      label.resize(label.size() - 3);
    } else {
      break;
    }
  }
  label = std::string(base::trim_unicode(label));
  std::size_t words = 0;
  bool in_word = false;
  for (char c : label) {
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!space && !in_word) ++words;
    in_word = !space;
  }
  if (words > 3) return false;
  bool matches = false;
  for (auto w : kSignInWords) {
    // The phrase must be the whole label or be followed by a space, so "log in now" matches and
    // "log into" doesn't.
    if (label == w || (label.size() > w.size() && label.compare(0, w.size(), w) == 0 && label[w.size()] == ' '))
      matches = true;
  }
  if (!matches) return false;
  // Runs after the match because a label can pass both tests: "continue with google" has three
  // words and starts with "continue", but contains "with".
  for (auto x : kExcluded)
    if (label.find(x) != std::string::npos) return false;
  return true;
}

// Results are indexes into els; whatever isn't found stays empty. The first secure text field
// decides how the search goes. In a list of search field, email, password, "sign up", "log in",
// the result is password 2, user name 1 and button 4.
LoginForm find_sign_in_button(const std::vector<FormElement>& els) {
  LoginForm f;
  using K = FormElement::Kind;
  auto first_button_from = [&](std::size_t from) -> std::optional<std::size_t> {
    for (std::size_t i = from; i < els.size(); ++i)
      if (classify_button_label(els[i])) return i;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < els.size(); ++i) {
    if (els[i].kind == K::TextField && els[i].secure) {
      f.password = i;
      break;
    }
  }
  if (f.password) {
    const std::size_t p = *f.password;
    // Walks backwards from the field just before the password, so the nearest one wins. Its
    // position is enough and no user hint is needed. With p at 0 the loop doesn't run.
    for (std::size_t i = p; i-- > 0;) {
      if (els[i].kind == K::TextField && !els[i].secure && els[i].label.find("search") == std::string::npos) {
        f.username = i;
        break;
      }
    }
    f.button = first_button_from(p);
    // Falls back to the whole list for pages whose button comes before the password field.
    if (!f.button) f.button = first_button_from(0);
    return f;
  }
  // With no password field, as on a page that asks for the user name first, position says nothing,
  // so the label must carry a user hint. Without such a field no button is looked for.
  for (std::size_t i = 0; i < els.size(); ++i) {
    const auto& e = els[i];
    if (e.kind == K::TextField && !e.secure && e.label.find("search") == std::string::npos && !e.label.empty() &&
        carries_user_hint(e.label)) {
      f.username = i;
      break;
    }
  }
  if (f.username) {
    f.button = first_button_from(*f.username);
    if (!f.button) f.button = first_button_from(0);
  }
  return f;
}

}  // namespace zeppik::vault
