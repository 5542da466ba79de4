#pragma once
// Video-meeting links inside free text (an event's link, location and notes).
#include <optional>
#include <string>
#include <string_view>

namespace zeppik::day {

// The first https link to a known video-meeting host (or a sub-domain of one), as written, less trailing . ! ? :
std::optional<std::string> find_meeting_link(std::string_view text);
// True when the text is one such link and nothing else: safe to hand to the desktop's opener as its one argument.
bool is_meeting_link(std::string_view link);

}  // namespace zeppik::day
