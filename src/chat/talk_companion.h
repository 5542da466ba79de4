#pragma once
// Playing with the character in plain words: flying, names, outfits, hide and seek, the day so far, tag, the
// friend Max, pets, small acts, random events, held props, acts by name, the Dock prank, the desk, and
// fetching an app.
#include <optional>
#include <string_view>
#include <vector>

#include "src/chat/talk_common.h"

namespace zeppik::chat {

StepResult fly_step(std::string_view text, const Words& words, float r);
// `typed` is the message as the user wrote it (names keep their capitals).
StepResult character_name_step(std::string_view typed, std::string_view text);
// The reply chosen by the first of the outfit reader's changes, with ChangeLook carrying them all.
StepResult outfit_step(const LookChange& changes);
StepResult hide_and_seek_step(std::string_view text, const Words& words, float r);
StepResult day_so_far_step(std::string_view text, const Words& words, float r);
StepResult tag_step(std::string_view text, const Words& words, float r);
StepResult friend_step(std::string_view text, const Words& words, float r);
StepResult pet_step(std::string_view text, const Words& words, float r);
// The small act a message asks for (PlayQuirk kind), or none.
std::optional<std::uint8_t> small_act_kind(std::string_view text, const Words& words);
StepResult small_acts_step(std::string_view text, const Words& words, float r);
StepResult user_name_step(std::string_view typed, std::string_view text);
StepResult random_event_step(std::string_view text, const Words& words, float r);
StepResult held_props_step(std::string_view text, const Words& words, float r);
// `act` is the act registry's answer for the working text; `chat_lines` are that act's lines.
StepResult acts_by_name_step(std::optional<std::size_t> act, const std::vector<std::string_view>& chat_lines, float r);
StepResult dock_prank_step(std::string_view text, const Words& words, float r);
StepResult desk_step(std::string_view text, const Words& words, float r);
StepResult mail_step(std::string_view text, const Words& words, float r);
StepResult open_app_step(std::string_view text, const Words& words, float r);

}  // namespace zeppik::chat
