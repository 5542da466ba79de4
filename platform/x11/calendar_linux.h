#pragma once
// The desktop's calendars: Evolution Data Server's (GNOME Calendar, Evolution and the online accounts keep theirs
// there) and the .ics files and addresses of Zeppik's calendar folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/calendar_files.h"
#include "platform/result.h"

namespace zeppik {

// The occurrences of every enabled calendar of Evolution Data Server overlapping [from, to). Blocking (D-Bus).
// not_available when no session bus is there to ask; an error when the service cannot be reached.
Result<std::vector<CalendarOccurrence>> eds_occurrences(int64_t from, int64_t to);

// The secret store's account name for an address's user name and password: "address " and the SHA-256 of the
// address in hex, so that the address itself (often a private link) never reaches the secret tool's arguments.
std::string calendar_secret_account(const std::string& address);

// The calendar reading's answer (calendar_answer_text) for the events from `now` to `now + horizon` of Evolution
// Data Server and of the folder. Sources that fail are left out while another one reads; when none reads, the
// error says why; when there is no source at all, not_available says which are missing. Blocking.
// The user names and passwords of the folder's addresses are first moved into `secrets`; each address is fetched by
// curl with the address and its credentials in the configuration on standard input, never on its command line.
Result<std::string> read_desktop_calendars(const std::filesystem::path& folder, int64_t now, int64_t horizon,
                                           const CalendarSecretStore& secrets);

}  // namespace zeppik
