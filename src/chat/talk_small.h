#pragma once
// The character's conversation: feelings, compliments, questions about itself, the things it remembers about the
// user (name, likes, favourites, the day they met), and its jokes, riddles, facts, songs and stories.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/chat/brain.h"
#include "src/chat/state.h"

namespace zeppik::chat {

struct SceneWindow {
  std::string app;
  float left = 0;
  float width = 0;
};

// What small talk reads of the rest of the program for one message.
struct SmallTalkScene {
  std::vector<SceneWindow> windows;  // other applications' windows
  float character_x = 0;             // left of the character's 150-point window
  std::uint8_t motion_state = 0;     // 0 idle or walking, 7 activity, 17 riding, 25 at home
  std::uint8_t activity_kind = 0;
  bool perched = false;
  bool running_pace = false;
  bool strolling = false;
  bool walking_home = false;  // a home visit in its walking-home phase
  float flood_depth = 0;
  bool weather_running = false;
  std::optional<std::string> weather_description;  // the running effect's line, when it has one
  std::vector<std::string_view> riddle_questions;   // the reply brain's riddles, in order
  // Whether a joke, riddle, fact or story may be told: not for a line that only speaks of them ("my dad always
  // tells jokes", "was that a joke").
  bool tells = true;
};

// T: the message lower-cased and trimmed; C: T with only letters, digits, apostrophes and white space; W: the
// words of C. `fact_counter` lives as long as the program runs.
std::optional<BrainReply> small_talk_reply(ChatContext& cx, std::string_view t, std::string_view c, const Words& w,
                                           const SmallTalkScene& scene, std::uint32_t& fact_counter);

const SceneWindow* nearest_window(const std::vector<SceneWindow>& windows, float character_x);
std::optional<std::pair<std::string, std::string>> split_at_is(std::string_view text);
std::string name_prefix(std::string_view name);
void drop_favourite_entries(std::vector<std::string>& likes, std::string_view topic);
std::string doing_line(const SmallTalkScene& scene);

}  // namespace zeppik::chat
