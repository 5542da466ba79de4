#pragma once
// Readers for the character's body language and the things it holds: gestures, dances, activities by name,
// sports and held props, with the texts the chat says about them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/chat/command.h"
#include "src/chat/text.h"

namespace zeppik::chat {

inline constexpr std::size_t kGestureCount = 30;
inline constexpr std::uint8_t kGestureActivity = 31;
inline constexpr std::uint8_t kDanceActivity = 2;

// The gesture names in index order ("shake_hands", "high_five" ...).
const std::array<std::string_view, kGestureCount>& gesture_keys();
// The three chat lines of a gesture (index below 30).
const std::array<std::string_view, 3>& gesture_lines(std::size_t index);
// The gesture names with "_" written as a blank.
std::array<std::string, kGestureCount> gesture_names();
std::string moves_sentence();

struct ActivityChoice {
  std::uint8_t kind = 0;
  std::uint8_t variant = 0;
  friend bool operator==(const ActivityChoice&, const ActivityChoice&) = default;
};
std::optional<std::size_t> gesture_from_message(std::string_view text);
std::optional<ActivityChoice> activity_by_name(std::string_view text);

// Dances: 0 the Backslide, 1 the Arm Shuffle, 2 the groove.
std::optional<std::uint8_t> dance_from_message(std::string_view text);
std::string dance_titles_text();
// A dance's opening lines (2 or 3; the groove's for 2 and above).
const std::vector<std::string_view>& dance_lines(std::uint8_t dance);
const std::vector<std::string_view>& groove_lines();

// Sports: 0 basketball, 1 soccer, 2 golf, 3 bowling.
std::optional<std::uint8_t> sport_from_message(std::string_view text);

struct PropChoice {
  std::int32_t prop = -1;  // -1 puts down what is held
  std::uint32_t extra = 0;
  friend bool operator==(const PropChoice&, const PropChoice&) = default;
};
inline constexpr std::int32_t kPropCount = 24;
inline constexpr std::uint32_t kBalloonExtra = 0xFF4742E6u;
std::string_view prop_key(std::int32_t prop);
std::optional<PropChoice> prop_by_name(std::string_view text);
std::optional<PropChoice> prop_in_message(std::string_view text);
// HoldProp, ThrowProp or ListHeldProps.
std::optional<Command> held_prop_request(std::string_view text, const Words& words);
std::string holdable_props_text();

// The HoldProp arm of a choice (the extra value's bits kept).
cmd::HoldProp hold_prop_command(PropChoice c);

}  // namespace zeppik::chat
