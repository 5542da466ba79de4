#pragma once
// Updates on this desktop: the maker's server tells the newest release and the page it is offered on; a check runs
// shortly after the start and then every 6 hours while automatic checks are on, or when the user asks. A newer
// release is announced (the spoken line, the held sign, the tray row, the strip and the settings card), and
// installing it opens its release page: there is no update framework to hand the download to.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/channel.h"
#include "src/online/account.h"
#include "src/web/maker_answers.h"

namespace zeppik::online {

inline constexpr std::string_view kUpdatesLine = "Updates come with the released app.";
// The Updates section's line under its title.
inline std::string updates_version_line(std::string_view version) {
  return "You have version " + std::string(version) + ".";
}
inline constexpr float kUpdateCheckEvery = 21600;  // 6 hours of run time
inline constexpr std::string_view kMakerDomain = "quorvane.com";

// Each dot-separated part read as an unsigned 32-bit decimal number (spaces around it and one leading + allowed);
// a part that is empty, not decimal or too large counts as 0.
std::vector<std::uint32_t> parse_version(std::string_view text);
// Number by number; a list that is a proper beginning of the other is smaller. Negative, 0 or positive.
int compare_versions(std::string_view a, std::string_view b);

// A release as the server tells it: {"version": "1.0.111", "page": "https://…"}.
struct Release {
  std::string version;
  std::string page;
  friend bool operator==(const Release&, const Release&) = default;
};
// Nothing when the version is not digits and dots or the page is not an https address.
std::optional<Release> parse_release(std::string_view body);

// The check: the request in flight, when the next automatic one is due, what the last answer found, and whether
// the user waits to hear how a check went.
struct UpdateCheck {
  ChannelPtr<web::MakerReply> request;
  float next_check = 0;
  std::optional<Release> found;
  bool user_waits = false;
};

// What a step of the check came to, for the user who asked.
enum class CheckOutcome : std::uint8_t { none, newer, up_to_date, failed };

// Starts a check when one is due (automatic checks on and the run clock past the next time; the first on the first
// step) or asked for; takes its answer without blocking: `found` is the release when newer than `own`, else none.
// A failed check keeps what was found before. The outcome is told only for a check the user asked for.
CheckOutcome update_check_step(UpdateCheck& check, bool automatic, bool asked, float run_clock, std::string_view own,
                               const MakerLink& link);

// The lines.
std::string update_ready_line(std::string_view version);
std::string update_menu_label(std::string_view version, std::string_view own);
std::string up_to_date_line(std::string_view own);
inline constexpr std::string_view kCheckFailedLine =
    "I couldn't reach the Zeppik server to look for a new version. I'll try again later.";
std::string opening_release_line(std::string_view version);

}  // namespace zeppik::online
