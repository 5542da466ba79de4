#pragma once
// Presentation mode on the Linux desktops: the setting that shows the desktop's icons, read and kept as a text,
// changed to hide them and later put back. xfdesktop (xfconf), Nemo and Caja (gsettings), GNOME's desktop icons
// extension (gnome-extensions) and PCManFM's desktop.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace zeppik {

// The desktops this knows, as $XDG_CURRENT_DESKTOP names them (names joined by ":"), in its order, each once.
enum class DesktopKind { xfce, nemo, mate, gnome, pcmanfm };
std::vector<DesktopKind> desktops_named(std::string_view current_desktop);

// Runs a tool to its end: its trimmed output, or the error (the start failure or its error output).
using IconToolRunner = std::function<Result<std::string>(const std::vector<std::string>& argv)>;

// The kept setting of the desktop that shows the icons. `current_desktop` is $XDG_CURRENT_DESKTOP (names joined
// by ":"); the desktops it names are asked first, and only those when it names one this knows; otherwise each in
// turn. not_available when none answers.
Result<std::string> read_desktop_icons_setting(const IconToolRunner& run, std::string_view current_desktop);

// The tools, each run to its end, that hide the icons of the desktop a kept setting names, or put the setting back; an error for a
// kept text that names no setting this knows (the state file is outside input).
Result<std::vector<std::vector<std::string>>> desktop_icons_commands(const std::string& kept, bool hide);

}  // namespace zeppik
