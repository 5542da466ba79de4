#pragma once
// The act registry: the 31 acts in their fixed order (an act's index is its number everywhere: the motion record
// while it performs, its state slot, commands and menus), what each one is (key, card, category, weight, flags,
// chat lines), how a message asks for one, and the spontaneous pick among them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/chat/text.h"

namespace zeppik::acts {

inline constexpr std::size_t kActCount = 31;

// Act numbers the program names.
namespace act {
inline constexpr uint8_t bmx = 0, tornado = 1, eagle = 2, bandit = 3, diving = 4, tightrope = 5, cannon = 6, magic = 7,
                         skydive = 8, concert = 9, rocket = 10, kaiju = 11, trip = 12, stone = 13, first_visitor = 14,
                         last_visitor = 22, weather = 23, sharpshooter = 24, window_hand = 25, gadgets = 26,
                         broom = 27, desk_items = 28, swing = 29, custom_show = 30;
}

// What an act reports for the spontaneous pick and the busy question.
enum class ActCategory : uint8_t { tool = 0, visitor = 1, trip_or_sport_visitor = 2, show = 3, weather_or_desk = 4, toss = 5 };

// The title and one-line description shown in the Shows list and the stop-show banner.
struct ActCard {
  std::string_view title;
  std::string_view description;
};

// When an act may be picked by the character itself: 0 any time, 1 06:00 to before 20:00, 2 the other hours.
enum class TimeOfDay : uint8_t { any = 0, day = 1, night = 2 };

struct ActIdentity {
  std::string_view key;
  std::optional<ActCard> card;
  ActCategory category = ActCategory::show;
  float weight = 0;  // in the spontaneous pick; 0 never picked on its own
  bool weather_like = false;
  bool exclusive = true;
  bool stopped_with_games = false;
  bool watches = false;  // the character only watches the act happen
  std::vector<std::string_view> chat_lines;
  TimeOfDay time_of_day = TimeOfDay::any;
};

// The visitors' records (acts 14 to 22): one shared implementation reads them.
enum class VisitorKind : uint8_t { bird = 0, butterfly, airplane, spider, phone, friend_max, ball, sport, toss };
inline constexpr std::size_t kVisitorCount = 9;
struct VisitorAct {
  std::string_view key;
  std::vector<std::string_view> keywords;
  std::vector<std::string_view> exclusion_words;
  std::vector<std::string_view> lines;
  float weight = 0;
  VisitorKind kind = VisitorKind::bird;
  TimeOfDay time_of_day = TimeOfDay::any;
};
const std::array<VisitorAct, kVisitorCount>& visitor_records();
// The visitor record of act n, or none for an act that is no visitor.
const VisitorAct* visitor_of(std::size_t n);

// An index of 31 or more counts as act 0.
inline std::size_t act_index(std::size_t n) { return n >= kActCount ? 0 : n; }

// The identity of act n (act_index applies). The weather entry's weight is the caller's (weather_weight below).
const ActIdentity& act_identity(std::size_t n);
// act_identity(n).weight, except the weather entry, which weighs `weather_weight` (the sum over the weather
// effects whose time of day allows them now).
float spontaneous_weight(std::size_t n, float weather_weight);

// A keyword without a space must equal one of the words; one with a space is looked for as a substring.
bool text_mentions_keyword(std::string_view text, const chat::Words& words,
                           const std::vector<std::string_view>& keywords);
// The message words: maximal runs of letters and digits.
chat::Words act_message_words(std::string_view text);
// Does the (lower-cased) message ask for act n?
bool matches_message(std::size_t n, std::string_view text, const chat::Words& words);
// The first act in table order whose message rule takes the text.
std::optional<std::size_t> find_act_for_message(std::string_view text);

// Lower case, runs of letters and digits joined by "_": "Bandit Chase (watch)" gives bandit_chase_watch.
std::string name_to_key(std::string_view name);

// Everything the spontaneous pick is told.
enum class PickMode : uint8_t { companion = 0, work = 1, play = 2 };
struct PickContext {
  bool requested = false;
  PickMode mode = PickMode::companion;
  bool in_meeting = false;
  bool quiet_time = false;
  bool lively = false;
  bool pranks = false;
  bool calm_start = false;
  bool weather_on = false;
  std::optional<std::size_t> previous;
  float r = 0;             // uniform in [0, 1)
  int local_hour = 12;     // 0 to 23
  float weather_weight = 0;  // the weather entry's weight now
};
// The weighted pick over the acts, table order; none when nothing may come now.
std::optional<std::size_t> pick_spontaneous_act(const PickContext& c);

}  // namespace zeppik::acts
