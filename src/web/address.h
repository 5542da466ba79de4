#pragma once
// Web addresses as curl itself reads them: every address a call or the maker's server is sent to is parsed with
// libcurl's URL parser, checked by its parsed parts, and handed to curl in the parser's own normal form, so the
// host that was checked is the host that is reached.
#include <string>
#include <string_view>
#include <variant>

namespace zeppik::web {

struct CheckedAddress {
  std::string url;   // the normal form, as curl is given it
  std::string host;  // lower case; an IPv6 address in brackets
  bool local = false;  // plain http to this computer
};

// The host is this computer: "localhost", an IPv4 address in 127.0.0.0/8 or the IPv6 address ::1.
bool is_loopback_host(std::string_view host);

// The address parsed: https to any host, plain http only to this computer, never with a user name or password
// before the host. Otherwise the line that says why it is refused.
std::variant<CheckedAddress, std::string> check_web_address(std::string_view address);

}  // namespace zeppik::web
