#pragma once
// The executor's work for the settings requests: each writes the persistent block (the next save keeps it), or
// asks the desktop for the change.
#include <cstdint>
#include <string_view>

#include "src/app/app_state.h"
#include "src/chat/command.h"

namespace zeppik {

void set_user_name(AppState& app, const std::string& name);
// Off: a line being spoken stops at once.
void set_talking(AppState& app, bool on);
void set_character_name(AppState& app, const std::string& name);
void set_quirks(AppState& app, bool playful);
// The helper setting named by the key; any other key changes nothing. False when the key names none.
bool set_helper_option(AppState& app, std::string_view key, bool on);
// 0 bow and arrow, 1 slingshot, 2 rifle: the setting is written to the state file at once and the choice is said.
void set_close_weapon(AppState& app, uint8_t weapon);
// 0 light, 1 dark, 2 the other one.
void set_dark_mode(AppState& app, uint8_t choice);
// The look changes in list order (a later one wins), then the happy face and the click.
void apply_settings_values(AppState& app, const chat::LookChange& changes);
// The calendar reader on or off.
void set_calendar_watch(AppState& app, bool on);
// Quiet for a meeting, or talking again after one.
void meeting_quiet_command(AppState& app, const chat::cmd::SetQuietMode& c);

inline constexpr std::string_view kTalkingAgainLine = "I'm talking again!";

}  // namespace zeppik
