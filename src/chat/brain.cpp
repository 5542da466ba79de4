#include "src/chat/brain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/mathx.h"
#include "src/chat/by_name.h"
#include "src/chat/clause.h"
#include "src/chat/interpret.h"
#include "src/chat/plain_answers.h"
#include "src/chat/talk_sticky.h"
#include "src/chat/talk_windows.h"
#include "src/chat/talk_reflect.h"
#include "src/chat/talk_small.h"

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

std::optional<BrainReply> small_talk(ChatContext& cx, std::string_view t, std::string_view c, const Words& w) {
  SmallTalkScene scene = cx.host.small_talk_scene();
  scene.riddle_questions.clear();
  for (const Riddle& rd : riddles()) scene.riddle_questions.push_back(rd.question);
  return small_talk_reply(cx, t, c, w, scene, cx.chat().fact_counter);
}

std::optional<std::string> polite_reply(const PersistentBlock& block, const Words& w) { return polite_edit_reply(block, w); }
std::optional<std::string> refusal_reply(const Words& w) { return refusal_line(w); }
std::string reflect_reply(ChatContext& cx, std::string_view c, const Words& w, bool asks) {
  return reflection_line(cx, c, w, asks);
}

BrainReply think_reply(ChatContext& cx, std::string_view M) {
  ChatState& chat = cx.chat();
  std::string T(trim(to_lower(M)));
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
      if ((more || any_word_of(W, {"again", "encore"}) || has_phrase(C, "one more time")) && !negated) repeat = true;
      else if (tryit && !negated) repeat = true;
      else if ((any_word_of(W, {"stop", "enough", "cancel", "halt", "freeze"}) ||
                has_any_phrase(C, {"knock it off", "cut it out", "quit it", "give it a rest", "settle down"})) &&
               !any_word_of(W, {"reminder", "reminders", "timer", "timers", "alarm", "alarms", "snow", "rain", "weather", "ball", "music", "stopwatch",
                                "focus", "calendar", "nudge", "nudges", "nudging", "reminding", "water", "stretch",
                                "stretching", "posture", "eye", "breaks", "talking", "voice", "snowing", "raining",
                                "storm", "storming"}) &&
               // "cancel all remiders" means the reminders: the request goes on, and asks before it sweeps
               !near_word_of(W, {"reminder", "reminders", "timers", "alarms", "weather", "stopwatch", "calendar"}))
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
      if (pieces.size() >= 2 && commands.size() >= 2) {
        BrainReply b;
        b.reply = std::string(commands.size() == 2 ? "Okay! First that, then the other." : "Okay! One thing at a time.") +
                  " " + first_reply;
        b.commands = std::move(commands);
        return b;
      }
    }
  }

  // 13. Small talk.
  if (auto talk = small_talk(cx, T, C, W)) {
    if (likes) talk->commands.clear();
    return std::move(*talk);
  }

  // 14. The whole text as one clause.
  {
    ParsedMessage m = interpret_clause(T, cx.rng, cx.clock, setups, cx.host.play_catalogues());
    if (likes) m.command.reset();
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
  if (kind == VaultAnswer::Neither && (message_holds_secret(checked) || message_holds_secret(input))) kind = VaultAnswer::Secret;
  wipe(checked);
  if (kind != VaultAnswer::Neither) {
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

}  // namespace zeppik::chat
