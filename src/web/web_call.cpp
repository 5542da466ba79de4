/*
 * Decides whether a to-do's web call may be kept, and words the call for display. check_api_call
 * is the gate: it checks the address, the headers, the secret header and the body in that order,
 * and returns the first complaint as a sentence for the user, or nothing when the call passes.
 * What looks like a key in plain text is refused with advice to put it in the vault. The label
 * functions do not rely on the gate having run; they show vault items by title or not at all, and
 * leave out header values and body text.
 */
#include "src/web/web_call.h"

#include "src/web/address.h"
#include "src/web/text.h"

namespace zeppik::web {

namespace {

bool item_set(std::string_view item) { return !base::trim_unicode(item).empty(); }

// Looks in two places. Each query part is compared from its start with the key names, so
// "?page=2&Token=abc" is caught at its second part, while "monkey=1" passes although it contains
// "key=". The webhook hosts are refused even without a query, because there the path itself is the
// secret.
bool address_carries_key(std::string_view address) {
  const std::string lower = base::ascii_lower(address);
  const std::size_t q = lower.find('?');
  if (q != std::string::npos) {
    static constexpr const char* kKeys[] = {"token=", "key=",       "secret=", "password=",     "passwd=", "sig=",
                                            "signature=", "apikey=", "api_key=", "access_token=", "auth="};
    std::string_view query = std::string_view(lower).substr(q + 1);
    while (true) {
      const std::size_t amp = query.find('&');
      const std::string_view part = query.substr(0, amp);
      for (const char* k : kKeys)
        if (part.substr(0, std::string_view(k).size()) == k) return true;
      if (amp == std::string_view::npos) break;
      query.remove_prefix(amp + 1);
    }
  }
  static constexpr const char* kHooks[] = {"hooks.slack.com/", "discord.com/api/webhooks/",
                                           "discordapp.com/api/webhooks/", "webhook.office.com/",
                                           "chat.googleapis.com/"};
  for (const char* h : kHooks)
    if (lower.find(h) != std::string::npos) return true;
  return false;
}

// Exact names come first, then looser matches: "X-Goog-Api-Key" is not in the list but ends with
// "api-key". The value is looked at too, so an ordinary name such as "X-Custom" with the value
// "Bearer abc" still counts.
bool header_carries_secret(std::string_view name, std::string_view value) {
  const std::string n = base::ascii_lower(name);
  static constexpr const char* kNames[] = {"cookie",         "apikey",         "api-key",      "x-api-key",
                                           "x-auth-token",   "x-csrf-token",   "authorization", "private-token",
                                           "x-access-token", "proxy-authorization"};
  for (const char* k : kNames)
    if (n == k) return true;
  if (n.find("token") != std::string::npos || n.find("secret") != std::string::npos ||
      n.find("password") != std::string::npos)
    return true;
  auto ends_with = [&](std::string_view s) { return n.size() >= s.size() && n.compare(n.size() - s.size(), s.size(), s) == 0; };
  if (ends_with("api-key") || ends_with("apikey")) return true;
  const std::string v = base::ascii_lower(value);
  return v.rfind("bearer ", 0) == 0 || v.rfind("basic ", 0) == 0;
}

}  // namespace

bool api_call_uses_vault(const ApiCall& call) {
  return item_set(call.url_vault_item) || item_set(call.secret_vault_item);
}

bool method_sends_body(HttpMethod m) {
  return m == HttpMethod::Post || m == HttpMethod::Put || m == HttpMethod::Patch;
}

// An address that fails the check yields a message in place of a CheckedAddress, so it counts as
// not local.
bool is_local_http_address(std::string_view address) {
  const auto checked = check_web_address(address);
  const auto* a = std::get_if<CheckedAddress>(&checked);
  return a && a->local;
}

std::optional<std::string> check_api_address(std::string_view address) {
  bool odd = address.size() > 2000;
  std::size_t i = 0;
  // next_char moves i past the character it reads, so the loop has no step of its own.
  while (!odd && i < address.size()) {
    const char32_t c = next_char(address, i);
    if (base::is_white_space(c) || is_control_char(c) || c == '"' || c == '\\') odd = true;
  }
  if (odd) return "That address has spaces or odd characters in it.";
  const auto checked = check_web_address(address);
  if (const auto* m = std::get_if<std::string>(&checked)) return *m;
  return std::nullopt;
}

bool is_header_name(std::string_view text) {
  if (text.empty() || text.size() > 64) return false;
  for (char c : text)
    if (!is_ascii_alnum(c) && c != '-' && c != '_') return false;
  return true;
}

std::variant<HeaderPairs, std::string> check_api_headers(std::string_view headers) {
  HeaderPairs pairs;
  std::size_t start = 0;
  // The bound is <= so that the end of the text is handled like a line end: lf becomes the size,
  // start goes one past it and the loop stops. Empty text makes one pass over an empty line and
  // gives no pairs.
  while (start <= headers.size()) {
    std::size_t lf = headers.find('\n', start);
    if (lf == std::string_view::npos) lf = headers.size();
    std::string_view raw = headers.substr(start, lf - start);
    start = lf + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = base::trim_unicode(raw);
    if (line.empty()) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
      return "\"" + std::string(line) + "\" isn't a header: write it as Name: value.";
    const std::string_view name = base::trim_unicode(line.substr(0, colon));
    const std::string_view value = base::trim_unicode(line.substr(colon + 1));
    if (!is_header_name(name)) return "\"" + std::string(name) + "\" isn't a header name.";
    // Tested before the value's length, so a long key is answered with the advice about the vault.
    // The message names the header but does not repeat its value.
    if (header_carries_secret(name, value))
      return std::string(name) +
             " carries a secret, so it isn't kept with the task: put the key in your vault and choose it under "
             "\"Secret header\".";
    if (value.size() > 1000 || has_control_char(value))
      return std::string(name) + "'s value is too long or has odd characters.";
    pairs.emplace_back(std::string(name), std::string(value));
  }
  // Counted after the loop: a bad line is reported ahead of too many headers, and blank lines do
  // not count.
  if (pairs.size() > 20) return std::string("At most 20 headers.");
  return pairs;
}

std::optional<std::string> check_api_call(const ApiCall& call) {
  // With the address in the vault, call.url is not looked at and may be empty.
  if (!item_set(call.url_vault_item)) {
    const std::string_view address = base::trim_unicode(call.url);
    if (address.empty()) return "Add the address to call.";
    if (auto m = check_api_address(address)) return m;
    if (address_carries_key(address))
      return "That address carries a key, so it isn't kept with the task: save it in your vault and turn on \"The "
             "address is secret\".";
  }
  auto headers = check_api_headers(call.headers);
  if (auto* m = std::get_if<std::string>(&headers)) return *m;
  const std::string_view name = base::trim_unicode(call.secret_header);
  const std::string_view item = base::trim_unicode(call.secret_vault_item);
  // Either field filled in makes both required: an item without a header name fails, and so does a
  // name without an item.
  if (!name.empty() || !item.empty()) {
    if (!is_header_name(name)) return "Give the secret header a name, like Authorization.";
    if (item.empty()) return "Choose the vault item with the key for the secret header.";
    if (call.secret_prefix.size() > 40 || has_control_char(call.secret_prefix))
      return "What goes before the key is too long.";
  }
  // Bytes, not characters, and whatever the method; exactly 16 * 1024 = 16384 still passes.
  if (call.body.size() > 16384) return "The body is too long (at most 16 KB).";
  return std::nullopt;
}

std::string api_call_short_label(const ApiCall& call) {
  std::string out(api_method_word(call.method));
  out += ' ';
  if (item_set(call.url_vault_item)) return out + "address in vault";
  std::string_view a = call.url;
  const std::size_t scheme = a.find("://");
  if (scheme != std::string_view::npos) a.remove_prefix(scheme + 3);
  out += a.substr(0, a.find_first_of("/?"));
  return out;
}

std::string api_call_chat_label(const ApiCall& call) {
  if (item_set(call.url_vault_item)) return api_call_short_label(call);
  std::string_view a = call.url;
  const std::size_t scheme = a.find("://");
  if (scheme != std::string_view::npos) a.remove_prefix(scheme + 3);
  // The query and fragment go first, so that slashes left at the end of the path can then be
  // trimmed.
  a = a.substr(0, a.find_first_of("?#"));
  while (!a.empty() && a.back() == '/') a.remove_suffix(1);
  std::string out(api_method_word(call.method));
  out += ' ';
  // n counts characters while i is the byte position, so the cut at 60 does not split a multi-byte
  // character.
  std::size_t i = 0, n = 0;
  while (i < a.size() && n < 60) {
    next_char(a, i);
    ++n;
  }
  out += a.substr(0, i);
  if (n == 60) out += "\u2026";
  return out;
}

std::string describe_api_call(const ApiCall& call) {
  std::vector<std::string> parts;
  std::string first(api_method_word(call.method));
  first += ' ';
  if (item_set(call.url_vault_item))
    first += "the address in your vault item \"" + std::string(base::trim_unicode(call.url_vault_item)) + "\" (not shown)";
  else
    first += base::trim_unicode(call.url);
  parts.push_back(first);
  // The headers are parsed again because the call may not have passed the gate; if they fail, this
  // part is left out of the description.
  auto headers = check_api_headers(call.headers);
  if (auto* pairs = std::get_if<HeaderPairs>(&headers); pairs && !pairs->empty()) {
    std::string h = "headers ";
    for (std::size_t k = 0; k < pairs->size(); ++k) {
      if (k > 0) h += ", ";
      h += (*pairs)[k].first;
    }
    parts.push_back(h);
  }
  // A body is mentioned only when the method would send it and it holds more than white space.
  if (method_sends_body(call.method) && !base::trim_unicode(call.body).empty()) {
    const std::size_t n = base::code_point_count(call.body);
    parts.push_back("a body of " + std::to_string(n) + " character" + (n == 1 ? "" : "s"));
  }
  if (item_set(call.secret_vault_item))
    parts.push_back(std::string(base::trim_unicode(call.secret_header)) + " with the key from your vault item \"" +
                    std::string(base::trim_unicode(call.secret_vault_item)) + "\" (not shown)");
  std::string out;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) out += "; ";
    out += parts[k];
  }
  return out;
}

}  // namespace zeppik::web
