#include "src/web/address.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <optional>

#include "src/base/text.h"

namespace zeppik::web {

namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// One part of the parsed address; nothing when the address has none.
std::optional<std::string> part_of(CURLU* u, CURLUPart what) {
  char* v = nullptr;
  if (curl_url_get(u, what, &v, 0) != CURLUE_OK || !v) return std::nullopt;
  std::string out(v);
  curl_free(v);
  return out;
}

}  // namespace

bool is_loopback_host(std::string_view host) {
  const std::string h = base::ascii_lower(host);
  if (h == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') {
    const std::string inner = h.substr(1, h.size() - 2);
    in6_addr v6{};
    return inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
  }
  return false;
}

std::variant<CheckedAddress, std::string> check_web_address(std::string_view address) {
  const std::string refused = "The address has to start with https:// (plain http only to this computer: http://localhost).";
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  if (!u) return std::string("I couldn't read that address.");
  const std::string text(address);
  if (text.find('\0') != std::string::npos || curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
    return refused;
  const auto scheme = part_of(u.get(), CURLUPART_SCHEME);
  const auto host = part_of(u.get(), CURLUPART_HOST);
  const auto url = part_of(u.get(), CURLUPART_URL);
  if (!scheme || !host || !url || host->empty()) return refused;
  // The host follows the two slashes at once ("https:///x" names none, whatever the parser makes of it).
  const std::size_t slashes = text.find("://");
  if (slashes == std::string::npos || slashes + 3 >= text.size() || text[slashes + 3] == '/' || text[slashes + 3] == '\\')
    return refused;
  const auto user = part_of(u.get(), CURLUPART_USER), password = part_of(u.get(), CURLUPART_PASSWORD);
  // An empty "@" before the host names no one, but is no address to send either.
  if ((user && user->empty() && !password) || text[slashes + 3] == '@') return refused;
  if (user || password || part_of(u.get(), CURLUPART_OPTIONS))
    return std::string(
        "The address has a name or password before its host (the part before @): I won't send that. Put a key in "
        "a header instead.");
  CheckedAddress out;
  out.url = *url;
  out.host = base::ascii_lower(*host);
  const std::string s = base::ascii_lower(*scheme);
  if (s == "https") return out;
  // A zone (an interface name after the IPv6 address) is not this computer's own loopback name.
  if (s == "http" && !part_of(u.get(), CURLUPART_ZONEID) && is_loopback_host(out.host)) {
    out.local = true;
    return out;
  }
  return refused;
}

}  // namespace zeppik::web
