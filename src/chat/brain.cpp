#include "src/chat/brain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/mathx.h"
#include "src/chat/by_name.h"
#include "src/chat/clause.h"
#include "src/chat/clause_kind.h"
#include "src/chat/interpret.h"
#include "src/chat/phrases.h"
#include "src/chat/plain_answers.h"
#include "src/chat/task_commands.h"
#include "src/chat/talk_sticky.h"
#include "src/chat/talk_windows.h"
#include "src/chat/talk_reflect.h"
#include "src/chat/talk_small.h"
#include "src/chat/undo.h"

namespace zeppik::chat {

namespace {

constexpr std::uint8_t kWatchQuirk = 5;           // the quirk that checks the watch and says the time
constexpr std::uint8_t kCheckWatchActivity = 26;  // the timed activity of a look at the watch

struct KnockJoke { std::string_view name, punchline; };
constexpr KnockJoke kKnockJokes[] = {{"Lettuce", "Lettuce in, it's cold out here!"},
                                     {"Boo", "Aww, don't cry! It's only a joke."},
                                     {"Interrupting cow", "MOO!"},
                                     {"Atch", "Bless you!"},
                                     {"Tank", "You're welcome!"},
                                     {"Olive", "Olive you! Hehe."}};

struct Riddle { std::string_view question; std::vector<std::string_view> answers; std::string_view answer_text; };
const std::vector<Riddle>& riddles() {
  static const std::vector<Riddle> r = {
      {"What has keys but can't open locks?", {"keyboard", "piano"}, "A keyboard!"},
      {"What gets wetter the more it dries?", {"towel"}, "A towel!"},
      {"What has a face and two hands, but no arms or legs?", {"clock", "watch"}, "A clock!"},
      {"What can you catch, but not throw?", {"cold"}, "A cold!"},
      {"What goes up but never comes down?", {"age"}, "Your age!"},
      {"I'm tall when I'm young and short when I'm old. What am I?", {"candle"}, "A candle!"},
      {"What has many windows but no walls?", {"computer", "mac", "desktop", "screen"}, "Your computer screen! Hehe."}};
  return r;
}

constexpr std::string_view kJokes[] = {
    "Why don't skeletons fight each other? They don't have the guts!",
    "What do you call a fake noodle? An impasta!",
    "Why did the scarecrow win an award? He was outstanding in his field!",
    "Why do programmers prefer dark mode? Because light attracts bugs!",
    "What do you call a bear with no teeth? A gummy bear!",
    "Why did the window go to therapy? It had too many panes.",
    "I'm reading a book about anti-gravity. It's impossible to put down!",
    "Why don't eggs tell jokes? They'd crack each other up.",
    "What did the ocean say to the beach? Nothing, it just waved.",
    "How does a computer get drunk? It takes screenshots!",
    "Why was the math book sad? It had too many problems.",
    "I told my computer I needed a break. It said: no problem, I'll go to sleep."};

std::string_view trim_non_alnum(std::string_view w) {
  while (!w.empty() && !is_letter_or_digit(static_cast<unsigned char>(w.front())) && static_cast<unsigned char>(w.front()) < 0x80)
    w.remove_prefix(1);
  while (!w.empty() && !is_letter_or_digit(static_cast<unsigned char>(w.back())) && static_cast<unsigned char>(w.back()) < 0x80)
    w.remove_suffix(1);
  return w;
}

BrainReply reply_only(std::string text) { return BrainReply{std::move(text), {}}; }
BrainReply reply_with(std::string text, Command c) {
  BrainReply b{std::move(text), {}};
  b.commands.push_back(std::move(c));
  return b;
}

std::optional<std::uint8_t> mood_from(const Words& w) {
  for (auto x : w) {
    std::string_view d = x;
    if (!d.empty() && d[0] == '+') d.remove_prefix(1);
    if (!all_ascii_digits(d)) continue;
    auto v = parse_unsigned(d);
    if (!v || *v > 255) continue;
    if (*v >= 1 && *v <= 5) return static_cast<std::uint8_t>(*v);
    break;
  }
  if (any_word_of(w, {"great", "amazing", "awesome", "fantastic", "excellent"})) return 5;
  if (any_word_of(w, {"good", "fine", "well", "happy"})) return 4;
  if (any_word_of(w, {"okay", "ok", "meh", "alright", "so-so"})) return 3;
  if (any_word_of(w, {"bad", "tired", "stressed", "sad", "rough", "down"})) return 2;
  if (any_word_of(w, {"terrible", "awful", "horrible", "miserable"})) return 1;
  return std::nullopt;
}

bool is_quick_task_arm(const Command& c) {
  switch (c.number()) {
    case 17: case 19: case 47: case 48: case 50: case 55: return true;
    default: return false;
  }
}


// What a sweeping command would do, as the question before it is carried out; none for any other command.
std::optional<std::string_view> sweeping_action(const Command& c) {
  if (c.as<cmd::CancelAllReminders>()) return "cancel all your reminders";
  if (c.as<cmd::StopEverything>()) return "stop everything";
  if (const auto* s = c.as<cmd::Shoot>()) return s->request.quit ? "quit that" : "close that";
  if (const auto* p = c.as<cmd::Presentation>()) {
    if (p->action == 2) return "tidy your Desktop";
    if (p->action == 3) return "tidy your Downloads folder";
  }
  if (const auto* d = c.as<cmd::DeskItems>())
    if (d->request.kind == static_cast<std::uint8_t>(DeskItemKind::RemoveStickies)) return "take the stickies down";
  if (const auto* w = c.as<cmd::WindowSetups>())
    if (w->request.setup && w->request.setup->kind == SetupOrder::Kind::DeleteSetup) return "delete that setup";
  return std::nullopt;
}

// A word one typo away from one of the listed long words (and not that word itself).
bool near_word_of(const Words& w, WordList list) {
  for (auto x : w)
    for (auto l : list)
      if (l.size() >= 6 && x != l && edit_distance(x, l) == 1) return true;
  return false;
}

// The answer to "Which one: A or B?": the chosen program's index, or -1 for neither; none when the message names
// neither one nor the other (or both). A program is named by a word of its name the other's name lacks, or by its
// place in the question ("the first", "2").
std::optional<int> which_window_answer(const Words& w, std::string_view c, const std::vector<std::string>& choices) {
  if (choices.size() < 2) return std::nullopt;
  const bool neither = w.size() <= 4 && (any_word_of(w, {"neither", "cancel", "none", "nevermind", "nothing"}) ||
                                         has_any_phrase(c, {"never mind", "forget it", "leave it", "leave them"}));
  if (neither) return -1;
  if (w.size() > 6) return std::nullopt;
  std::optional<int> by_place;
  if (any_word_of(w, {"first", "1", "1st", "former"})) by_place = 0;
  if (any_word_of(w, {"second", "2", "2nd", "latter"})) by_place = by_place ? -2 : 1;
  if (w.size() == 1 && w[0] == "one") by_place = 0;
  if (w.size() == 1 && w[0] == "two") by_place = 1;
  std::vector<Words> names;
  std::vector<std::string> folded;
  for (const auto& n : choices) folded.push_back(keep_word_characters(to_lower(n)));
  for (const auto& f : folded) {
    Words ws;
    for (auto p : split_white(f)) ws.push_back(p);
    names.push_back(std::move(ws));
  }
  std::optional<int> by_name;
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    bool named = false;
    for (auto x : w) {
      if (!word_in_list(x, names[i])) continue;
      bool shared = false;
      for (int j = 0; j < static_cast<int>(names.size()); ++j)
        if (j != i && word_in_list(x, names[j])) shared = true;
      if (!shared) named = true;
    }
    if (named) by_name = by_name ? -2 : i;
  }
  if (by_name && *by_name >= 0 && (!by_place || *by_place == *by_name)) return by_name;
  if (!by_name && by_place && *by_place >= 0 && *by_place < static_cast<int>(choices.size())) return by_place;
  // A plain no, naming neither one ("no", "nope").
  if (w.size() <= 2 && any_word_of(w, {"no", "nope", "nah"})) return -1;
  return std::nullopt;
}

}  // namespace

std::string pick_random(ChatContext& cx, std::initializer_list<std::string_view> lines) {
  float r = cx.draw();
  std::size_t n = lines.size();
  std::size_t i = static_cast<std::size_t>(std::floor(static_cast<double>(r) * static_cast<double>(n))) % n;
  return std::string(*(lines.begin() + i));
}

std::string tell_joke(ChatState& chat) {
  std::string j(kJokes[chat.joke_counter % 12]);
  ++chat.joke_counter;
  return j;
}

bool is_like_statement(std::string_view c) {
  return has_any_phrase(c, {"i really like ", "i really love ", "i like ", "i love ", "i enjoy "});
}

std::optional<BrainReply> small_talk(ChatContext& cx, std::string_view t, std::string_view c, const Words& w,
                                     bool tells) {
  SmallTalkScene scene = cx.host.small_talk_scene();
  scene.tells = tells;
  scene.riddle_questions.clear();
  for (const Riddle& rd : riddles()) scene.riddle_questions.push_back(rd.question);
  return small_talk_reply(cx, t, c, w, scene, cx.chat().fact_counter);
}

std::optional<std::string> polite_reply(const PersistentBlock& block, const Words& w) { return polite_edit_reply(block, w); }
std::optional<std::string> refusal_reply(const Words& w) { return refusal_line(w); }
std::string reflect_reply(ChatContext& cx, std::string_view c, const Words& w, bool asks) {
  return reflection_line(cx, c, w, asks);
}

namespace {

// The name a command is shown under: its feature's name, or the words it was read from.
std::string feature_label(ChatContext& cx, const Command& c, std::string_view words) {
  for (const NamedFeature& f : cx.host.play_catalogues().named_features())
    if (f.command == c) return to_lower(f.name);
  return std::string(trim(words));
}

// A reading through a typo is weak when nothing else in the clause bears it out: one word alone ("fireworx"), with
// no verb or lead of a request around it.
bool weak_reading(const Words& w, const ClauseReading& reading) {
  if (reading.marked_request) return false;
  std::size_t content = 0;
  for (auto x : w)
    if (!word_in_list(x, {"please", "pls", "plz", "thanks", "now", "zeppik", "hey", "ok", "okay", "some", "a", "the"}))
      ++content;
  return content <= 1;
}

BrainReply did_you_mean(ChatContext& cx, std::string_view name, Command c) {
  cx.chat().question = PendingQuestion{question_kinds::busy_command, {}, BoxedCommand(std::move(c))};
  return reply_only("Did you mean " + std::string(name) + "? (yes or no)");
}

// A page of this program (Help and its topics, Settings): showing it changes nothing.
bool own_page(ChatContext& cx, const Command& c) {
  if (!c.is<cmd::FetchDockApp>()) return false;
  for (const NamedFeature& f : cx.host.play_catalogues().named_features())
    if (f.command == c) return true;
  return false;
}

// What the user tells of themselves that the organiser keeps: a to-do finished ("i finished my taxes"), a glass of
// water drunk, a name, a journal line, a presentation about to begin. A statement may carry these and nothing else.
bool is_user_record(const Command& c) {
  if (const auto* p = c.as<cmd::Presentation>()) return p->action != 2 && p->action != 3;
  return c.is<cmd::TickOffTodo>() || c.is<cmd::LogWater>() || c.is<cmd::SetUserName>() ||
         c.is<cmd::SetCharacterName>() || c.is<cmd::AddJournalEntry>();
}

// A question may be answered by a command that only answers; a statement the user makes of themselves (or of the
// character: "your name is Biscuit") may carry the record it tells, and nothing else.
// A joke, riddle, fact or story is told when asked for, or asked after of the character ("know any jokes?"); a
// line about other people's, or one said before ("my dad always tells jokes", "was that a joke"), gets none.
bool may_tell(const ClauseReading& reading) {
  switch (reading.kind) {
    case ClauseKind::Request:
    case ClauseKind::Refusal: return true;
    case ClauseKind::Question:
      return reading.subject == ClauseSubject::None || reading.subject == ClauseSubject::Character;
    case ClauseKind::Statement: return false;
  }
  return true;
}

bool only_answers(ChatContext& cx, const BrainReply& b, const ClauseReading& reading) {
  const bool statement = reading.kind == ClauseKind::Statement;
  const bool own = reading.subject == ClauseSubject::User || reading.subject == ClauseSubject::Character;
  for (const Command& c : b.commands) {
    if (statement) {
      // A to-do reported done ("milk is done") is the user's own, whoever the sentence names.
      if (!(own && is_user_record(c)) && !c.is<cmd::TickOffTodo>()) return false;
    } else if (!is_answer_only(c) && !own_page(cx, c)) {
      return false;
    }
  }
  return true;
}

// The character's movements, visitors, costumes, shows, games and weather: never the reading of a clause that holds
// a reminder, a time or a number with its unit.
bool is_feature_action(const Command& c) {
  if (const auto* a = c.as<cmd::StartActivity>()) return a->kind != 26;
  return c.is<cmd::Run>() || c.is<cmd::Walk>() || c.is<cmd::Jump>() || c.is<cmd::TurnAround>() ||
         c.is<cmd::HoldProp>() || c.is<cmd::ThrowProp>() || c.is<cmd::GetUp>() || c.is<cmd::Stroll>() ||
         c.is<cmd::PeekWindow>() || c.is<cmd::ClimbWindow>() || c.is<cmd::HopWindows>() ||
         c.is<cmd::ChasePointer>() || c.is<cmd::PlayBall>() || c.is<cmd::PlayQuirk>() || c.is<cmd::PlayQuirkAny>() ||
         c.is<cmd::PetCommand>() || c.is<cmd::FriendCommand>() || c.is<cmd::PlayTagWithFriend>() ||
         c.is<cmd::ChangeLook>() || c.is<cmd::FlyAcross>() || c.is<cmd::GoHome>() || c.is<cmd::SetHome>() ||
         c.is<cmd::HideAndSeek>() || c.is<cmd::WindowKick>() || c.is<cmd::StartAct>() || c.is<cmd::StartWeather>() ||
         c.is<cmd::StartRide>() || c.is<cmd::PlaySport>() || c.is<cmd::PlayGame>() || c.is<cmd::DockPrank>() ||
         c.is<cmd::RandomEvent>() || c.is<cmd::DustPuff>() || c.is<cmd::Lookout>() || c.is<cmd::GoToDesk>() ||
         c.is<cmd::PushWindow>() || c.is<cmd::LiftWindow>() || c.is<cmd::LiftAllTheWay>();
}

// A reminder, a clock time, a day, or a number with a unit, a sum or a percentage.
bool holds_time_or_number(const Words& w, std::string_view t) {
  if (any_word_of(w, {"remind", "reminder", "reminders", "timer", "timers", "alarm", "o'clock", "oclock", "noon",
                      "midday", "midnight", "am", "pm", "tomorrow", "tmrw", "tonight", "2nite", "later",
                      "afterwards", "minutes", "minute",
                      "mins", "min", "hours", "hour", "hrs", "seconds", "secs", "percent", "per", "plus", "minus",
                      "times", "divided", "squared", "cubed", "root"}) ||
      has_any_phrase(t, {"half past", "quarter past", "quarter to", "twenty past", "twenty to", "ten past", "ten to",
                         "five past", "five to", "remind me", "%"}))
    return true;
  for (auto x : w)
    if (!x.empty() && x[0] >= '0' && x[0] <= '9' && (x.size() > 1 || w.size() > 1))
      for (auto y : w)
        if (y != x && (word_in_list(y, {"at", "in", "by", "for", "of", "until", "till", "from", "to", "on"}))) return true;
  return false;
}

// A stop request ("turn off the fireworks", "get rid of the fog") that a chain step read as a start: the stop of
// that kind of thing.
bool names_weather(ChatContext& cx, const Words& w);

std::optional<BrainReply> stop_instead(ChatContext& cx, const ClauseReading& reading, const BrainReply& b,
                                       const Words& w) {
  if (!reading.stops) return std::nullopt;
  // "kill the fog": a stop that names a weather is the weather's stop, whatever a step read into it.
  // A reminder, a timer or a setting named beside it ("cancel the rain reminder") keeps its own reading.
  const bool misread = b.commands.empty() ||
                       (b.commands.size() == 1 && (is_feature_action(b.commands[0]) || b.commands[0].is<cmd::Shoot>()));
  if (misread && names_weather(cx, w)) return reply_with("Okay, the weather's off.", cmd::StopWeather{});
  // "no more jokes", "enough riddles": nothing runs to stop, and nothing more is told.
  if (b.commands.empty())
    for (const auto& [said, told] : {std::pair{"joke", "jokes"}, {"jokes", "jokes"}, {"riddle", "riddles"},
                                     {"riddles", "riddles"}, {"story", "stories"}, {"stories", "stories"},
                                     {"fact", "facts"}, {"facts", "facts"}})
      if (word_in_list(said, w)) return reply_only("Okay, no more " + std::string(told) + ".");
  if (b.commands.size() != 1) return std::nullopt;
  const Command& c = b.commands[0];
  if (c.is<cmd::StartWeather>()) return reply_with("Okay, the weather's off.", cmd::StopWeather{});
  if (c.is<cmd::PlayBall>()) return reply_with("Okay, ball's away.", cmd::StopBall{});
  // A show, a game, a sport, a ride or a dance started by "turn off ...": stopped instead. Sending a visitor or the
  // pet away ("send max away") is that request's own reading and stands.
  const auto* activity = c.as<cmd::StartActivity>();
  if (c.is<cmd::StartAct>() || c.is<cmd::PlayGame>() || c.is<cmd::PlaySport>() || c.is<cmd::StartRide>() ||
      c.is<cmd::ChasePointer>() || c.is<cmd::HopWindows>() || (activity && activity->kind != 26))
    return reply_with("Okay, I'll stop.", cmd::StopEverything{});
  return std::nullopt;
}

// A weather effect named by its name, as a whole word ("thunder", "bubbles").
bool names_weather(ChatContext& cx, const Words& w) {
  if (any_word_of(w, {"thunder", "lightning", "thunderstorm", "storm", "fog", "mist", "sunshine", "hail", "clouds",
                      "wind", "snowing", "raining"}))
    return true;
  for (const NamedFeature& f : cx.host.play_catalogues().named_features()) {
    if (!f.command.is<cmd::StartWeather>()) continue;
    const std::string name = keep_word_characters(to_lower(f.name));
    for (auto x : w)
      if (x == name || (x.size() == name.size() + 1 && x.back() == 's' && x.substr(0, name.size()) == name)) return true;
  }
  return false;
}

// A question about the weather happening: "will it rain", "is it going to snow", "is it sunny outside".
bool asks_about_the_weather(const Words& w) {
  for (std::size_t i = 0; i + 1 < w.size(); ++i)
    if (word_in_list(w[i], {"will", "is", "does", "did", "was", "gonna", "going", "isn't", "won't", "would"}) &&
        word_in_list(w[i + 1], {"it", "there", "we", "to", "be"}))
      return true;
  return any_word_of(w, {"forecast", "outside", "tomorrow", "tonight", "weekend", "monday", "tuesday", "wednesday",
                         "thursday", "friday", "saturday", "sunday", "later"});
}

// What a weather effect makes, as the character says it: "rain", "it sunny", "a rainbow".
std::string weather_made(ChatContext& cx, const Command& c) {
  if (!c.is<cmd::StartWeather>()) return "weather";
  const std::string name = feature_label(cx, c, "weather");
  static const std::pair<std::string_view, std::string_view> kSaid[] = {
      {"sunny", "it sunny"}, {"wind", "it windy"},   {"fog", "fog"},           {"storm", "a storm"},
      {"flood", "a flood"},  {"rainbow", "a rainbow"}, {"earthquake", "an earthquake"}, {"ufo", "a ufo"},
      {"leaves", "the leaves fall"}, {"meteors", "meteors"}};
  for (const auto& [n, said] : kSaid)
    if (name == n) return std::string(said);
  return name;
}

// The name a request for this command goes by, where it has one: a feature's name, or the setting it switches.
std::optional<std::string> feature_called(ChatContext& cx, const Command& c) {
  for (const NamedFeature& f : cx.host.play_catalogues().named_features())
    if (f.command == c) return to_lower(f.name);
  if (c.is<cmd::SetQuietMode>()) return "quiet mode";
  if (c.is<cmd::StartFocus>()) return "focus mode";
  if (c.is<cmd::SetCalm>()) return "calm mode";
  if (c.is<cmd::SetDarkMode>()) return "the dark look";
  if (c.is<cmd::SetTalking>()) return "my voice";
  if (c.is<cmd::PlayBall>()) return "ball";
  return std::nullopt;
}

bool is_weather_command(const Command& c) { return c.is<cmd::StartWeather>() || c.is<cmd::StopWeather>(); }

// A Help topic whose title the clause names in whole words ("what does quiet mode do").
const NamedFeature* help_topic_named(ChatContext& cx, const Words& w) {
  const NamedFeature* best = nullptr;
  std::size_t best_words = 0;
  for (const NamedFeature& f : cx.host.play_catalogues().named_features()) {
    if (!f.unclaimed_only) continue;
    std::string name = keep_word_characters(to_lower(f.name));
    auto parts = split_white(name);
    if (parts.empty()) continue;
    bool all = true;
    for (auto p : parts)
      if (!word_in_list(p, w)) all = false;
    if (all && parts.size() > best_words) best = &f, best_words = parts.size();
  }
  if (best_words == 1 && best && best->name.size() < 5) return nullptr;
  return best;
}

// Small talk for a clause that asks for nothing: its line, without any action; a line that would announce one gives
// way to the reflection.
BrainReply talk_without_action(ChatContext& cx, const std::string& T, const std::string& C, const Words& W,
                               const ClauseReading& reading) {
  const std::optional<PendingQuestion> question = cx.chat().question;
  if (auto talk = small_talk(cx, T, C, W, may_tell(reading))) {
    bool plain = true;
    for (const Command& c : talk->commands)
      if (!c.is<cmd::DustPuff>() && !c.is<cmd::PlayQuirk>() && !is_answer_only(c)) plain = false;
    if (plain && !talk->reply.empty()) {
      talk->commands.clear();
      return std::move(*talk);
    }
    cx.chat().question = question;
  }
  cx.chat().hold_still = false;
  return reply_only(reflection_line(cx, C, W, has_phrase(T, "?"), T));
}

}  // namespace

BrainReply chain_reply(ChatContext& cx, const std::string& T, const std::string& C, const Words& W,
                       const std::vector<std::string>& setups, const ClauseReading& reading);

namespace {

// What a request's reading may not do: a clause holding a reminder or a time never reaches a movement, visitor or
// costume (a reminder whose time could not be read asks for it); a stop never starts what it stops.
BrainReply guarded_request(ChatContext& cx, BrainReply b, const std::string& T, const Words& W,
                           const ClauseReading& reading) {
  if (auto stop = stop_instead(cx, reading, b, W)) return std::move(*stop);
  bool acts = false;
  for (const Command& c : b.commands)
    if (is_feature_action(c)) acts = true;
  if (!acts || !holds_time_or_number(W, T)) return b;
  cx.chat().question.reset();
  if (any_word_of(W, {"remind", "reminder", "remidn", "remnd", "rmind"}) || has_phrase(T, "remind"))
    return reply_only(
        "When should I remind you? Say it all at once, like \"remind me at 3:20 pm to ring the vet\" or \"remind me "
        "in 10 minutes to check the oven\".");
  return reply_only(
      "I can only do that right away, not at a set time. Ask me without the time, or say \"remind me at ... to "
      "...\" and I'll remind you.");
}

// Only a request reaches the chain's actions. A refusal does nothing and says so; a question gets its answer where
// one exists (a command that only answers may come with it) and otherwise an honest line or small talk; a statement
// gets small talk and never an action.
BrainReply gated_reply(ChatContext& cx, const std::string& T, const std::string& C, const Words& W,
                       const std::vector<std::string>& setups, const ClauseReading& reading) {
  ChatState& chat = cx.chat();
  if (reading.obligation) {
    ParsedMessage m = interpret_message("add " + *reading.obligation + " to my list", cx.draw(), cx.clock, setups,
                                        cx.host.play_catalogues());
    Command todo = m.command && m.command->is<cmd::AddTodo>() ? std::move(*m.command) : Command(cmd::AddTodo{*reading.obligation});
    std::string line = m.command ? std::move(m.reply) : added_to_list_reply(*reading.obligation, cx.clock);
    if (line.empty()) line = added_to_list_reply(todo.as<cmd::AddTodo>()->text, cx.clock);
    return reply_with(line + " Say \"undo\" to take it back.", std::move(todo));
  }
  // What needs the live list or the running timer to answer: "how long is left on the timer", "remove the milk from
  // my list" (it asks first), "the ironing is done" when the list holds it.
  if (reading.kind != ClauseKind::Refusal)
    if (auto turn = organiser_turn(cx, T)) return std::move(*turn);
  // One secret the user asks for ("i forgot my amazon login", "whats my netflix password"): the vault's own reading
  // holds over the clause's kind, and the vault only opens on a search, saying nothing of the secret.
  if (reading.kind != ClauseKind::Refusal)
    if (auto m = vault_request_phrase(T); m && m->command)
      if (const auto* v = m->command->as<cmd::OpenVault>(); v && v->action == 1)
        return reply_with(std::move(m->reply), std::move(*m->command));
  switch (reading.kind) {
    case ClauseKind::Request:
      if (reading.request_part) {
        // Only the asking clauses go on: "i dont want any snow, make it rain" is rain alone.
        const std::string t(trim(*reading.request_part));
        const std::string c = keep_word_characters(t);
        Words w;
        for (auto p : split_white(c)) w.push_back(p);
        return guarded_request(cx, chain_reply(cx, t, c, w, setups, reading), t, w, reading);
      }
      return guarded_request(cx, chain_reply(cx, T, C, W, setups, reading), T, W, reading);
    case ClauseKind::Refusal: {
      chat.hold_still = false;
      // "don't talk out loud", "dont speak": told not to use its voice, the character switches it off.
      if (word_in_list(reading.negated, {"talk", "speak", "talk out loud", "speak out loud", "talk aloud",
                                         "speak aloud", "talk so loud", "say things out loud", "read out loud"}))
        return reply_with("Shh... I'll be quiet.", cmd::SetTalking{false});
      // A feature refused by its name is said as the program shows it: "Okay, no Catch the Stars."
      ClauseReading shown = reading;
      for (const NamedFeature& f : cx.host.play_catalogues().named_features())
        if (!shown.negated.empty() && keep_word_characters(to_lower(f.name)) == shown.negated && f.name.size() > 4) {
          shown.negated = f.name;
          break;
        }
      return reply_only(refusal_ack(shown));
    }
    case ClauseKind::Question:
    case ClauseKind::Statement: break;
  }
  const std::optional<PendingQuestion> question = chat.question;
  const std::optional<PendingRiddle> riddle = chat.riddle;
  BrainReply b = chain_reply(cx, T, C, W, setups, reading);
  if (only_answers(cx, b, reading) && (!b.reply.empty() || !b.commands.empty())) return b;
  chat.question = question;
  chat.riddle = riddle;
  if (reading.kind == ClauseKind::Question) {
    const Command* dropped = nullptr;
    for (const Command& c : b.commands)
      if (!is_answer_only(c)) dropped = &c;
    // "will it rain on sunday", "is it going to snow": the weather can be made here, not foretold.
    if (dropped && is_weather_command(*dropped) && asks_about_the_weather(W))
      return reply_only("I can't check the forecast: I don't go online for that. I can make " +
                        weather_made(cx, *dropped) + " here on your screen, though: just ask me to.");
    if (const NamedFeature* topic = help_topic_named(cx, W))
      return reply_only("Help has a page on " + topic->name + " (the ? at the top): its examples show what to say.");
    // "what does quiet mode do", "how does skiing work": what it is, honestly, and where to read more.
    if (dropped && !W.empty() &&
        word_in_list(W[0], {"what", "what's", "whats", "how", "how's", "hows", "which", "wat", "wot"}))
      if (auto label = feature_called(cx, *dropped)) {
        std::string name = *label;
        if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
        return reply_only(name + "? That's something I can do here: just ask me to. Help (the ? at the top) says "
                                 "more about it.");
      }
  }
  return talk_without_action(cx, T, C, W, reading);
}

}  // namespace

namespace {

bool keeps_a_card(const Command& c) {
  return c.is<cmd::AddReminder>() || c.is<cmd::AddTodo>() || c.is<cmd::AddNote>() || c.is<cmd::TickOffTodo>() ||
         c.is<cmd::CancelAllReminders>() || c.is<cmd::CancelReminder>() || c.is<cmd::RunConfirmed>();
}

// A setting the chat switched, switched back, with the words for what it was.
std::optional<std::pair<std::string, Command>> setting_switched_back(const Command& c) {
  auto state = [](bool on) { return std::string(on ? "on" : "off"); };
  if (const auto* t = c.as<cmd::SetTalking>()) return std::pair{"my voice is " + state(!t->on), Command(cmd::SetTalking{!t->on})};
  if (const auto* q = c.as<cmd::SetQuietMode>())
    return std::pair{"quiet mode is " + state(!q->on), Command(cmd::SetQuietMode{!q->on})};
  if (const auto* n = c.as<cmd::SetHealthNudge>())
    return std::pair{"those nudges are " + state(!n->on), Command(cmd::SetHealthNudge{n->which, !n->on})};
  if (const auto* w = c.as<cmd::WatchCalendar>())
    return std::pair{"calendar watching is " + state(!w->on), Command(cmd::WatchCalendar{!w->on})};
  if (const auto* h = c.as<cmd::SetHelperOption>())
    return std::pair{"that helper is " + state(!h->on), Command(cmd::SetHelperOption{h->key, !h->on})};
  if (const auto* k = c.as<cmd::SetCalm>())
    return std::pair{std::string(k->playful ? "calm mode is back" : "playful mode is back"), Command(cmd::SetCalm{!k->playful})};
  return std::nullopt;
}

// "undo", "cancel that", "scratch that": the chat's last action taken back, and what it was said.
BrainReply undo_reply(ChatContext& cx) {
  ChatState& chat = cx.chat();
  const Command* last = chat.last_commands.empty() ? nullptr : &chat.last_commands.back();
  if (last)
    if (auto back = setting_switched_back(*last)) {
      chat.last_commands.clear();
      return reply_with("Undone: " + back->first + " again.", std::move(back->second));
    }
  if (!last || keeps_a_card(*last)) {
    if (auto card = newest_undoable_card(chat)) {
      const std::string what = undo_description(*chat.cards[*card].undo);
      take_back_card(cx, *card);
      if (*card < chat.cards.size() && chat.cards[*card].detail == kNothingToTakeBack)
        return reply_only(std::string(kNothingToTakeBack));
      return reply_only("Undone: I took back " + what + ".");
    }
    return reply_only("There's nothing for me to undo.");
  }
  // A tidy of the desktop or the downloads is put back; presenting ends (the executor says so).
  if (const auto* p = last->as<cmd::Presentation>()) {
    if (p->action == 2 || p->action == 3) return reply_with("", cmd::Presentation{4});
    if (p->action == 1) return reply_with("", cmd::Presentation{0});
  }
  if (last->is<cmd::StartWeather>()) return reply_with("Undone: the weather's off.", cmd::StopWeather{});
  if (last->is<cmd::PlayBall>()) return reply_with("Undone: ball's away.", cmd::StopBall{});
  return reply_with("Okay, I'll stop that.", cmd::StopEverything{});
}

}  // namespace

// "remind me at like 4", "in about 10 mins": the hedge before a reminder's time is no part of it, nor of its text.
std::string without_time_hedges(std::string t) {
  if (!has_any_phrase(t, {"remind", "timer", "alarm", "nudge me", "ping me", "wake me"})) return t;
  for (std::string_view lead : {" at ", " in ", " for "})
    for (std::string_view hedge : {"like ", "about ", "around ", "roughly ", "approximately ", "approx ", "say "}) {
      const std::string from = std::string(lead) + std::string(hedge);
      for (std::size_t at = t.find(from); at != std::string::npos; at = t.find(from, at + 1)) {
        // Only where a time follows: "about the meeting" stays.
        const std::size_t next = at + from.size();
        const bool time_follows = next < t.size() && ((t[next] >= '0' && t[next] <= '9') ||
                                                      t.compare(next, 2, "a ") == 0 || t.compare(next, 3, "an ") == 0 ||
                                                      t.compare(next, 4, "half") == 0 || t.compare(next, 7, "quarter") == 0 ||
                                                      t.compare(next, 4, "noon") == 0 || t.compare(next, 3, "ten") == 0 ||
                                                      t.compare(next, 4, "five") == 0 || t.compare(next, 6, "twenty") == 0);
        if (time_follows) t.replace(at, from.size(), lead);
      }
    }
  return t;
}

// Texting shorthand read as the words it stands for ("wat time is it", "stp the snow", "remind me 2 call mum",
// "how r u"). Only spellings that stand for one word are read; a word the dictionary knows is left alone.
std::string texting_read(const std::string& t) {
  static const std::pair<std::string_view, std::string_view> kShort[] = {
      {"stp", "stop"},       {"wat", "what"},         {"wot", "what"},       {"wht", "what"},
      {"wats", "what's"},    {"wots", "what's"},      {"whts", "what's"},    {"2day", "today"},
      {"2nite", "tonight"},  {"2night", "tonight"},   {"2moro", "tomorrow"}, {"2morrow", "tomorrow"},
      {"nite", "night"},     {"gnight", "good night"}, {"gnite", "good night"}, {"goodnite", "good night"},
      {"ty", "thank you"},   {"tyvm", "thank you"},   {"cya", "bye"},        {"gtg", "bye"},
      {"g2g", "bye"},        {"ttyl", "bye"},         {"gm", "good morning"}};
  static const std::string_view kUnits[] = {"min", "mins", "minute", "minutes", "hour", "hours", "hr", "hrs", "h",
                                            "m", "sec", "secs", "seconds", "pm", "am", "o'clock", "oclock", "days",
                                            "day", "weeks", "week", "and", "or", "to", "of", "more", "times"};
  const std::vector<std::string_view> w = split_white(t);
  if (w.empty()) return t;
  // A whole message that only greets.
  if (word_in_list(strip_trailing(t, "?!. "), {"sup", "wassup", "wasup", "whassup", "whats up", "what's up", "wuu2"}))
    return "how are you";
  std::string out;
  for (std::size_t i = 0; i < w.size(); ++i) {
    std::string_view word = w[i];
    std::string_view bare = strip_trailing(word, ",.!?");
    std::string_view tail = word.substr(bare.size());
    std::string read(bare);
    for (const auto& [from, to] : kShort)
      if (bare == from) read = std::string(to);
    // "ur the best", "ur so funny": "ur" opening a line about the character is "you're".
    if (i == 0 && bare == "ur" && i + 1 < w.size() &&
        word_in_list(strip_trailing(w[i + 1], ",.!?"), {"the", "so", "a", "an", "very", "really", "too", "my", "amazing",
                                                        "awesome", "great", "cute", "funny", "annoying", "welcome"}))
      read = "you're";
    // "how r u", "r u there": "r" between a question word or before "u"/"you".
    if (bare == "r" && ((i > 0 && word_in_list(w[i - 1], {"how", "what", "where", "who", "why", "when"})) ||
                        (i + 1 < w.size() && word_in_list(strip_trailing(w[i + 1], ",.!?"), {"u", "you"}))))
      read = "are";
    // "are u", "r u": the "u" of a question to the character.
    if (bare == "u" && i > 0 && word_in_list(w[i - 1], {"r", "are", "how", "thank"})) read = "you";
    // "remind me 2 call mum", "in 5 min 2 check the pasta": a "2" between the asking and a verb is "to".
    if (bare == "2" && i > 0 && i + 1 < w.size() &&
        word_in_list(w[i - 1], {"me", "min", "mins", "minutes", "hour", "hours"}) &&
        std::find(std::begin(kUnits), std::end(kUnits), strip_trailing(w[i + 1], ",.!?")) == std::end(kUnits) &&
        !w[i + 1].empty() && w[i + 1][0] >= 'a' &&
        w[i + 1][0] <= 'z')
      read = "to";
    if (!out.empty()) out += ' ';
    out += read;
    out += tail;
  }
  return out;
}

// A request wrapped in the words people put round one ("any chance you could set a timer", "i was wondering if you
// could remind me at 3", "if you could add eggs to my list that would be great"): the request itself. "maybe" and
// "how about" lead a request only before a verb that asks or a thing asked for.
std::string indirect_request_read(const std::string& t) {
  std::string_view core = strip_trailing(t, " !.?");
  bool found = false;
  for (std::string_view lead :
       {"any chance you could ", "any chance u could ", "any chance you can ", "would it be possible to ",
        "would it be possible for you to ", "i was wondering if you could ", "i was wondering if u could ",
        "i was wondering if you can ", "i wonder if you could ", "do you think you could ", "think you could ",
        "it would be great if you could ", "it would be nice if you could ", "it'd be great if you could ",
        "itd be great if you could ", "would be great if you could ", "if you could ", "if u could ",
        "i need you to ", "i need u to ", "i'd like you to ", "id like you to ", "i would like you to "})
    if (starts_with(core, lead) && core.size() > lead.size()) {
      // "do you think you could ever dance" asks whether it could.
      if (starts_with(core.substr(lead.size()), "ever ")) break;
      core = core.substr(lead.size());
      found = true;
      break;
    }
  if (found)
    for (std::string_view tail : {" that would be great", " that would be nice", " that would be amazing",
                                  " that'd be great", " thatd be great", " that would be lovely", " for me"})
      if (ends_with(core, tail)) core = trim(core.substr(0, core.size() - tail.size()));
  if (!found)
    for (std::string_view lead : {"maybe ", "perhaps ", "could you maybe ", "can you maybe "})
      if (starts_with(core, lead) && core.size() > lead.size()) {
        const std::string_view rest = core.substr(lead.size());
        const ClauseReading r = read_clause(rest);
        if (r.kind == ClauseKind::Request && r.marked_request) {
          core = rest;
          found = true;
        }
        break;
      }
  if (!found)
    for (std::string_view lead : {"how about ", "what about ", "fancy ", "up for ", "maybe ", "perhaps "})
      if (starts_with(core, lead)) {
        const std::string_view rest = core.substr(lead.size());
        // "how about a game": a game is played. Other things asked for this way are read where they stand
        // ("fancy a swim").
        const std::vector<std::string_view> rw = split_white(rest);
        if (rw.size() == 2 && word_in_list(rw[0], {"a", "another", "some"}) &&
            word_in_list(rw[1], {"game", "games", "round"}))
          return "please play " + std::string(rest);
        if (word_in_list(lead, {"maybe ", "perhaps "}) && !rw.empty() && word_in_list(rw[0], {"a", "an", "some"})) {
          core = rest;
          found = true;
        }
        break;
      }
  return found ? "please " + std::string(trim(core)) : t;
}

// "reminder: call mum at 6", "reminder - bins out tonight": a line headed as a reminder is one asked for.
std::string reminder_heading_read(std::string t) {
  for (std::string_view head : {"reminder: ", "reminder - ", "reminder:"})
    if (t.rfind(head, 0) == 0 && t.size() > head.size()) return "remind me to " + t.substr(head.size());
  return t;
}

BrainReply think_reply(ChatContext& cx, std::string_view M) {
  ChatState& chat = cx.chat();
  std::string T =
      reminder_heading_read(without_time_hedges(indirect_request_read(texting_read(std::string(trim(to_lower(M)))))));
  const ClauseReading reading = read_clause(T);
  // In a clause that asks in so many words, two letters typed the wrong way round ("catch teh stars") are no guess:
  // every step reads the word they make. Elsewhere only the clause step corrects, and asks first.
  if (reading.marked_request) {
    const std::vector<std::string> names = feature_name_words(cx.host.play_catalogues());
    T = correct_feature_words(correct_swapped_letters(T, names), names);
  }
  std::string C = keep_word_characters(T);
  Words W;
  for (auto p : split_white(C)) W.push_back(p);
  auto setups = cx.host.setup_names();

  // 1. An answer to the save-changes dialog the Sharpshooter waits at.
  if (auto answer = cx.host.save_dialog_answer(C))
    return reply_with(pick_random(cx, {"Roger that!", "On it!", "Say no more!"}), cmd::AnswerSaveDialog{*answer});

  // 2. A web call.
  {
    std::vector<std::string> titles;
    for (auto& t : cx.block.todos)
      if (!t.done && t.api_call) titles.push_back(t.title);
    if (auto req = cx.host.parse_api_call_phrase(M, titles)) {
      std::string reply;
      if (!std::holds_alternative<WebCallMessage>(*req)) reply = pick_random(cx, {"Calling it now!", "On it!", "Ringing it up!"});
      return reply_with(std::move(reply), cmd::CallApi{std::move(*req)});
    }
  }

  // 3. A knock-knock joke in progress.
  {
    KnockKnockState game = std::move(chat.game);
    chat.game = std::monostate{};
    if (std::holds_alternative<AwaitingWhosThere>(game)) {
      if (has_phrase(C, "who")) {
        std::uint32_t idx = chat.joke_counter % 6;
        chat.game = AwaitingNameWho{idx};
        return reply_only(std::string(kKnockJokes[idx].name) + ".");
      }
    } else if (auto* g = std::get_if<AwaitingNameWho>(&game)) {
      if (has_phrase(C, "who")) {
        ++chat.joke_counter;
        chat.smile_until = cx.now + 2.0f;
        return reply_only(std::string(kKnockJokes[g->joke % 6].punchline) + " Hehehe!");
      }
    } else if (std::holds_alternative<UserKnocked>(game)) {
      std::string name(strip_trailing(trim(M), ".!"));
      chat.game = UserGaveName{name};
      return reply_only(name + " who?");
    } else if (std::holds_alternative<UserGaveName>(game)) {
      chat.smile_until = cx.now + 2.0f;
      return reply_with(pick_random(cx, {"Hahaha! Good one!", "Hehe, I didn't see that coming!", "LOL! I'm telling that one to Max."}),
                        cmd::PlayQuirk{10});
    }
  }

  // 4. A knock-knock joke begins.
  if (has_phrase(C, "knock knock")) {
    if (has_any_phrase(C, {"tell", "joke", "know"})) {
      chat.game = AwaitingWhosThere{};
      return reply_only("Knock knock!");
    }
    chat.game = UserKnocked{};
    return reply_only("Who's there?");
  }

  // 5. A riddle answer.
  bool riddle_was_pending = false;
  if (auto riddle = chat.riddle) {
    chat.riddle.reset();
    riddle_was_pending = true;
    const Riddle& rd = riddles()[riddle->index % riddles().size()];
    for (auto a : rd.answers) {
      bool match = false;
      if (a.find(' ') != std::string_view::npos) match = has_phrase(C, a);
      else for (auto w : W) if (trim_non_alnum(w) == a) match = true;
      if (match) {
        chat.smile_until = cx.now + 2.0f;
        return reply_with("Yes! " + std::string(rd.answer_text) + " You're good at this!", cmd::PlayQuirk{10});
      }
    }
    // A request ("what's due?", "flip a coin") is that request, not a wrong answer.
    ParsedMessage asked = interpret_message(T, 0.0f, cx.clock, setups, cx.host.play_catalogues());
    bool request = asked.command.has_value() || !asked.reply.empty();
    bool gives_up = has_any_phrase(C, {"don't know", "dont know", "give up", "tell me", "no idea"}) || has_phrase(C, "idk");
    if (request && !gives_up) {
      riddle_was_pending = false;  // the riddle is dropped and the message handled as if none had been asked
    } else if (gives_up || riddle->tried) {
      return reply_only("It's... " + std::string(rd.answer_text));
    } else if (W.size() < 5) {
      chat.riddle = PendingRiddle{riddle->index, true};
      return reply_only("Nope! Try again, or say \"I give up\".");
    }
  }

  // 6. Yes and no.
  bool yes = false, no = false;
  if (!riddle_was_pending && W.size() < 4) {
    yes = any_word_of(W, {"yes", "yeah", "yep", "sure", "ok", "okay", "please", "yup", "definitely"});
    no = any_word_of(W, {"no", "nope", "nah", "not"});
  }

  // 7. A pending question. A message the interpreter takes as a request is that request, not an answer.
  if (auto q = std::move(chat.question)) {
    chat.question.reset();
    // Which of two programs a window command meant: the answer carries the command out on that one alone.
    if (q->kind == question_kinds::which_window) {
      if (auto pick = which_window_answer(W, C, q->choices)) {
        if (*pick < 0) return reply_only("Okay, I'll leave them both alone.");
        const auto i = static_cast<std::size_t>(*pick);
        if (i < q->choice_commands.size()) return reply_with("", cmd::RunConfirmed{q->choice_commands[i]});
      }
    }
    // A message the interpreter takes as a request is that request, not an answer; but a short answer to the
    // mood question is read as a mood first ("tired" is mood 2, not a request to sleep).
    std::optional<std::uint8_t> mood = q->kind == 0 && W.size() < 4 ? mood_from(W) : std::nullopt;
    bool request = !mood && interpret_message(T, 0.0f, cx.clock, setups, cx.host.play_catalogues()).command.has_value();
    // A question the character asked of itself takes only a reply that reads as an answer: a request, an obligation
    // or a question of the user's own is carried out instead ("cross milk off my list" is no gratitude).
    if (q->kind == question_kinds::gratitude)
      request = reading.marked_request || reading.obligation || reading.kind == ClauseKind::Question;
    if (!request) {
      bool second = true;
      switch (q->kind) {
        case 0:
          if (!mood) mood = mood_from(W);
          if (mood) {
            BrainReply b = reply_only(cx.host.add_mood_entry(*mood));
            if (*mood >= 4) b.commands.push_back(cmd::PlayQuirk{10});
            if (*mood <= 2) chat.question = PendingQuestion{8, {}, std::nullopt};
            return b;
          }
          break;
        case 1:
          if ((no && W.size() < 4) || any_word_of(W, {"nothing", "skip", "pass"}))
            return reply_only("That's okay. Tomorrow's another day!");
          cx.host.add_journal_entry(trim(M));
          return reply_with("That's lovely. I've saved it in your gratitude journal.", cmd::DustPuff{});
        case 2:
        case 3:
          if (yes) {
            if (q->kind == 2) {
              if (!cx.host.open_with_system({"-R", q->text})) return reply_only("I couldn't open that folder.");
              return reply_only("Here it is!");
            }
            if (!cx.host.open_with_system({q->text})) return reply_only("I couldn't open the meeting link.");
            return reply_only("Opening the meeting link. Have a good meeting!");
          }
          if (no) return reply_only("Okay!");
          second = false;
          break;
        default: break;
      }
      if (second) {
        if (yes && !no) {
          switch (q->kind) {
            case 4:
              if (q->command) return reply_with("Okay, here goes!", cmd::RunConfirmed{*q->command});
              break;
            case 6: return reply_with("Yay! Here's my happiest dance!", cmd::StartActivity{2, 2});
            case 7: return reply_with("Got it, I'll remind you in 10 minutes.", cmd::AddReminder{"take a break", 600.0f});
            case 8: return reply_only(tell_joke(chat));
            case 9: return reply_with("Watch this!", cmd::WindowKick{true});
            default: return reply_only("");
          }
        } else if (no) {
          return reply_only(pick_random(cx, {"Okay, maybe later!", "No worries!", "Alright!"}));
        }
      }
    }
  }

  // Taking back what the chat last did.
  if (is_undo_request(T)) return undo_reply(cx);

  // 8. Again and stop.
  {
    std::size_t n = W.size();
    auto exactly = [&](std::initializer_list<std::string_view> ws) {
      if (ws.size() != n) return false;
      std::size_t i = 0;
      for (auto x : ws) if (W[i++] != x) return false;
      return true;
    };
    bool more = exactly({"more"}) || exactly({"do", "more"}) || exactly({"one", "more"}) || exactly({"more", "please"});
    bool tryit = n < 7 && (word_in_list("retry", W) ||
                           has_any_phrase(C, {"try now", "try it now", "try it", "try that", "now try", "try once more"}));
    bool negated = any_word_of(W, {"no", "not", "don't", "dont", "never"});
    bool repeat = false;
    if (n < 5) {
      // "again" asks for a repeat only in a message about repeating ("again", "do that again", "one more time");
      // "talk to me again" names what to do, and the chain reads it.
      const bool about_repeating = std::all_of(W.begin(), W.end(), [](std::string_view w) {
        return word_in_list(w, {"again", "encore", "more", "one", "time", "once", "do", "did", "that", "it", "this",
                                "the", "same", "thing", "please", "pls", "plz", "can", "could", "would", "will",
                                "you", "u", "ya", "go", "lets", "let's", "let", "us", "try", "now", "yes", "yeah",
                                "ok", "okay", "oh", "so", "just", "play", "say", "me", "and", "then", "wow", "cool",
                                "haha", "lol", "fun", "that's", "thats", "hey", "yay"});
      });
      if ((more || any_word_of(W, {"again", "encore"}) || has_phrase(C, "one more time")) && !negated && about_repeating)
        repeat = true;
      else if (tryit && !negated) repeat = true;
      else if (reading.kind == ClauseKind::Request &&
               (any_word_of(W, {"stop", "enough", "cancel", "halt", "freeze"}) ||
                has_any_phrase(C, {"knock it off", "cut it out", "quit it", "give it a rest", "settle down"})) &&
               !any_word_of(W, {"reminder", "reminders", "timer", "timers", "alarm", "alarms", "snow", "rain", "weather", "ball", "music", "stopwatch",
                                "focus", "focusing", "calendar", "nudge", "nudges", "nudging", "reminding", "water", "stretch",
                                "stretching", "posture", "eye", "breaks", "talking", "speaking", "voice", "snowing", "raining",
                                "storm", "storming"}) &&
               // "cancel all remiders" means the reminders: the request goes on, and asks before it sweeps
               !near_word_of(W, {"reminder", "reminders", "timers", "alarms", "weather", "stopwatch", "calendar"}) &&
               // "enough bubbles", "stop the thunder": the weather named is what stops
               !names_weather(cx, W))
        return reply_with(pick_random(cx, {"Okay, okay, I'll stop!", "Stopping!", "Fine, back to walking."}),
                          cmd::StopEverything{});
    } else if (tryit && !negated) {
      repeat = true;
    }
    if (repeat) {
      if (chat.last_commands.empty()) return reply_only("Again what? Ask me to do something first!");
      std::string line = tryit ? pick_random(cx, {"Okay, trying again!", "Here goes!", "Let's see now..."})
                               : pick_random(cx, {"Again? Okay!", "One more time!", "You got it!"});
      BrainReply b = reply_only(std::move(line));
      for (auto& c : chat.last_commands) b.commands.push_back(clone_command(c));
      return b;
    }
  }

  return gated_reply(cx, T, C, W, setups, reading);
}

// ---------------------------------------------------------------------------------------------------------------

float thinking_delay(std::size_t n) { return 0.48f + std::min(0.02f * static_cast<float>(n), 1.8f); }

namespace {
void wipe(std::string& s) {
  volatile char* p = s.data();
  for (std::size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}
}  // namespace

void handle_chat_message(ChatContext& cx) {
  ChatState& chat = cx.chat();
  std::string& input = chat.input;

  if (auto site = website_sign_in_request(input)) {
    // The request names a site: it stays in the transcript as the user's line, unless it holds a secret too.
    if (!message_holds_secret(input)) push_chat_line(chat, 1, std::string(trim(input)));
    wipe(input);
    chat.input_focus_request = true;
    cx.host.stop_driving();
    cx.host.sign_in_from_chat(*site);
    return;
  }

  std::string checked = input;
  if (auto req = cx.host.parse_api_call_phrase(input, {})) {
    if (auto* call = std::get_if<ApiCall>(&*req)) checked = std::string(api_method_word(call->method)) + " " + call->url + " " + call->body;
  }
  VaultAnswer kind = vault_phrase_kind(checked);
  const bool holds_secret = message_holds_secret(checked) || message_holds_secret(input);
  if (kind == VaultAnswer::Neither && holds_secret) kind = VaultAnswer::Secret;
  wipe(checked);
  if (kind != VaultAnswer::Neither) {
    // A request for the vault is the user's line like any other; a message holding a secret is never kept.
    if (kind == VaultAnswer::Vault && !holds_secret) push_chat_line(chat, 1, std::string(trim(input)));
    wipe(input);
    chat.input_focus_request = true;
    cx.host.stop_driving();
    cx.host.open_vault_window();
    cx.host.say_line(kind == VaultAnswer::Vault ? kVaultOpenLine : kSecretLine);
    return;
  }

  std::string message(trim(input));
  input.clear();
  if (message.empty()) return;
  cx.host.stop_driving();
  cx.host.desk_screen_text(message, true);
  chat.last_message = to_lower(message);
  chat.hold_still = true;
  cx.block.calm_start = false;

  BrainReply b = think_reply(cx, message);
  if (!b.commands.empty()) {
    chat.last_commands.clear();
    for (auto& c : b.commands) chat.last_commands.push_back(clone_command(c));
  }

  std::string reply = std::move(b.reply);
  float r = cx.draw();
  const auto& name = cx.block.name;
  if (name && !name->empty() && r < 0.15f && !reply.empty() && reply.back() == '!' && reply.find(*name) == std::string::npos) {
    reply = std::string(strip_trailing(reply, "!")) + ", " + *name + "!";
  }
  reply = replace_all(reply, "I'm Zeppik", "I'm " + cx.block.companion);
  if (!reply.empty() && static_cast<unsigned char>(reply[0]) < 0x80 && reply[0] >= 'a' && reply[0] <= 'z')
    reply[0] = static_cast<char>(reply[0] - 'a' + 'A');

  push_chat_line(chat, 1, message);

  float delay = thinking_delay(reply.size());
  if (!b.commands.empty() || (!reply.empty() && chat.hold_still)) {
    chat.talk_until = std::max(chat.talk_until, cx.now + delay + 1.0f);
    chat.quiet_after_talk = std::max(chat.quiet_after_talk, chat.talk_until + 6.0f);
    cx.host.reply_scheduled(delay);
  }
  chat.pending_reply = PendingReply{std::move(reply), cx.now + delay, std::move(b.commands)};
}

void send_chat_text(ChatContext& cx, std::string_view text) {
  cx.chat().input = std::string(text);
  handle_chat_message(cx);
}

std::optional<PendingReply> take_due_reply(ChatState& chat, float run_clock) {
  if (!chat.pending_reply || chat.pending_reply->due > run_clock) return std::nullopt;
  std::optional<PendingReply> out = std::move(chat.pending_reply);
  chat.pending_reply.reset();
  return out;
}

// Steps 9 to 17: the quick task pass, the answers, the names, politeness, refusals, the clause split, small talk,
// the clause itself and the fallbacks.
BrainReply chain_reply(ChatContext& cx, const std::string& T, const std::string& C, const Words& W,
                       const std::vector<std::string>& setups, const ClauseReading& reading) {
  ChatState& chat = cx.chat();
  // Saying what one likes is never a request.
  bool likes = is_like_statement(C);

  // 9. Task phrases, caught whole before anything can take them apart.
  float quick_r = cx.draw();
  ParsedMessage quick = interpret_message(T, quick_r, cx.clock, setups, cx.host.play_catalogues());
  if (!likes && quick.command && is_quick_task_arm(*quick.command)) return reply_with(std::move(quick.reply), std::move(*quick.command));

  // Asked the time, the character says it. Where the question would have had it check its watch, it glances at the
  // watch as it answers: the look alone, not the watch quirk, whose line would say the time a second time.
  if (auto time = time_answer(T, cx.clock)) {
    BrainReply b = reply_only(std::move(*time));
    if (quick.command && *quick.command == Command(cmd::PlayQuirk{kWatchQuirk}))
      b.commands.push_back(cmd::StartActivity{kCheckWatchActivity, 0});
    return b;
  }

  // A question with a plain answer ("how many cm in an inch", "what can you do").
  if (auto plain = plain_answer(T, cx.clock, cx.host.play_catalogues().named_features(), quick.command.has_value()))
    return reply_only(std::move(*plain));

  // A feature asked for by the name the program shows for it. A longer name beats the keyword another step took
  // ("catch the stars" is the game, not ball play); a one-word name only speaks when nothing else understood.
  if (!likes) {
    if (auto named = feature_named(T, cx.host.play_catalogues().named_features())) {
      const NamedFeature& f = *named->feature;
      const bool claimed = quick.command || !quick.reply.empty();
      // The interpreter read the same feature: its reply stands, and no rewrite may take the name apart later.
      if (quick.command && *quick.command == f.command) return reply_with(std::move(quick.reply), std::move(*quick.command));
      // The interpreter's reading came from the words around the name ("turn on the spotlight" is no turn).
      const bool around = quick.command && [&] {
        ParsedMessage without = interpret_message(named->rest, quick_r, cx.clock, setups, cx.host.play_catalogues());
        return without.command && *without.command == *quick.command;
      }();
      const bool same_arm = quick.command && quick.command->number() == f.command.number();
      const bool wins = f.unclaimed_only ? !claimed || same_arm
                                         : !quick.command || named->name_words >= 2 || same_arm || around;
      if (wins && !named->exact && weak_reading(W, reading)) return did_you_mean(cx, f.name, f.command);
      if (wins) {
        std::string line;
        if (!f.lines.empty()) line = std::string(f.lines[pick_index(f.lines.size(), quick_r)]);
        return reply_with(std::move(line), clone_command(f.command));
      }
    }
  }

  // 10. Politeness.
  if (auto polite = polite_reply(cx.block, W)) {
    bool go_on = false;
    if (!word_in_list("reschedule", W) && !word_in_list("postpone", W))
      go_on = interpret_clause(T, cx.rng, cx.clock, setups, cx.host.play_catalogues()).command.has_value();
    if (!go_on) return reply_only(*polite);
  }

  // 11. Refusals.
  if (auto refusal = refusal_reply(W)) return reply_only(*refusal);

  // 12. Several requests in one message.
  if (!has_phrase(C, "my name") && !likes) {
    for (std::string_view sep : {" and then ", ", then ", " then ", " and also ", " and "}) {
      if (!has_phrase(T, sep)) continue;
      std::vector<std::string> pieces;
      std::size_t pos = 0;
      while (true) {
        auto at = T.find(sep, pos);
        pieces.push_back(T.substr(pos, at == std::string::npos ? std::string::npos : at - pos));
        if (at == std::string::npos) break;
        pos = at + sep.size();
      }
      std::vector<Command> commands;
      std::string first_reply;
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        ParsedMessage m = interpret_clause(pieces[i], cx.rng, cx.clock, setups, cx.host.play_catalogues());
        if (i == 0) first_reply = m.reply;
        if (m.command) commands.push_back(std::move(*m.command));
      }
      // "thunder and lightning", "salt and pepper": pieces that all read as the same thing are one name, not
      // several requests.
      const bool one_thing = std::all_of(commands.begin(), commands.end(),
                                         [&](const Command& c) { return c == commands.front(); });
      if (pieces.size() >= 2 && commands.size() >= 2 && !one_thing) {
        BrainReply b;
        b.reply = std::string(commands.size() == 2 ? "Okay! First that, then the other." : "Okay! One thing at a time.") +
                  " " + first_reply;
        b.commands = std::move(commands);
        return b;
      }
    }
  }

  // 13. Small talk.
  if (auto talk = small_talk(cx, T, C, W, may_tell(reading))) {
    if (likes) talk->commands.clear();
    return std::move(*talk);
  }

  // 14. The whole text as one clause.
  {
    std::optional<std::string> corrected;
    ParsedMessage m = interpret_clause(T, cx.rng, cx.clock, setups, cx.host.play_catalogues(), &corrected);
    if (likes) m.command.reset();
    // A command read only through a spelling correction, in a clause that does not ask in so many words, is a guess:
    // the character asks before it acts.
    if (m.command && corrected && weak_reading(W, reading) && !is_answer_only(*m.command) &&
        !is_quick_task_arm(*m.command))
      return did_you_mean(cx, feature_label(cx, *m.command, *corrected), std::move(*m.command));
    // A sweeping command read from a rewritten or corrected message is a near match: it waits for a yes.
    if (m.command && !(quick.command && *quick.command == *m.command))
      if (auto action = sweeping_action(*m.command)) {
        chat.question = PendingQuestion{question_kinds::busy_command, {}, BoxedCommand(std::move(*m.command))};
        return reply_only("Did you mean I should " + std::string(*action) + "? (yes or no)");
      }
    if (!m.reply.empty() || m.command) {
      BrainReply b = reply_only(std::move(m.reply));
      if (m.command) b.commands.push_back(std::move(*m.command));
      return b;
    }
  }

  // 15 to 17. Nothing to do: canned and reflective answers.
  chat.hold_still = false;
  if (auto fb = fallback_reply(W)) return reply_only(std::move(*fb));
  return reply_only(reflection_line(cx, C, W, has_phrase(T, "?"), T));
}

}  // namespace zeppik::chat
