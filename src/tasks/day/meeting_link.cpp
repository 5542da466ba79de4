/*
 * Picks out or checks an https link whose host is on a fixed list. The finder blanks out breaker
 * characters, splits on white space and tests each piece. The checker refuses breakers, blanks and
 * control characters, then applies the same test to the whole text.
 */
#include "src/tasks/day/meeting_link.h"

#include <array>

#include "src/base/text.h"

namespace zeppik::day {

namespace {

constexpr std::array<std::string_view, 12> kMeetingHosts = {
    "zoom.us",         "zoom.com",       "meet.google.com", "teams.microsoft.com", "teams.live.com", "webex.com",
    "gotomeeting.com", "meet.goto.com",  "whereby.com",     "bluejeans.com",       "chime.aws",      "meet.jit.si"};

constexpr std::string_view kBreakers = "<>\"'()[]{},;";
constexpr std::string_view kScheme = "https://";

bool known_host(std::string_view host) {
  for (std::string_view h : kMeetingHosts) {
    if (host == h) return true;
    // The dot before the suffix is required: us02web.zoom.us passes, while notzoom.us has a 't' in
    // that place and fails.
    if (host.size() > h.size() + 1 && host.ends_with(h) && host[host.size() - h.size() - 1] == '.') return true;
  }
  return false;
}

std::string host_of(std::string_view token) {
  std::string_view rest = token.substr(kScheme.size());
  // With none of these characters, end is npos and substr takes the whole rest. A port stays in
  // the host, so zoom.us:443 matches no entry.
  std::size_t end = rest.find_first_of("/?#");
  return base::to_lower(rest.substr(0, end));
}

bool token_is_link(std::string_view token) {
  return token.size() >= 8 && token.starts_with(kScheme) && known_host(host_of(token));
}

}  // namespace

std::optional<std::string> find_meeting_link(std::string_view text) {
  std::string spaced(text);
  for (char& c : spaced)
    if (kBreakers.find(c) != std::string_view::npos) c = ' ';
  for (std::string_view token : base::split_white_space(spaced)) {
    while (!token.empty() && std::string_view(".!?:").find(token.back()) != std::string_view::npos)
      token.remove_suffix(1);
    if (token_is_link(token)) return std::string(token);
  }
  return std::nullopt;
}

bool is_meeting_link(std::string_view link) {
  for (unsigned char c : link)
    if (c <= 0x20 || c == 0x7F || kBreakers.find(static_cast<char>(c)) != std::string_view::npos) return false;
  return token_is_link(link);
}

}  // namespace zeppik::day
