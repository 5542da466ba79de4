// The app over the fake platform that answers requests as people type them through its own chat host, and what a
// reply to one of them must hold.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "fakes/fake_platform.h"
#include "src/acts/registry.h"
#include "src/acts/trip.h"
#include "src/app/acts_pass.h"
#include "src/app/acts_ops.h"
#include "src/app/app.h"
#include "src/app/chat_side.h"
#include "src/chat/brain.h"
#include "src/chat/talk_gadgets.h"
#include "src/chat/talk_play.h"
#include "src/chat/talk_sticky.h"
#include "src/tools/gadgets.h"
#include "src/ui/app_window.h"
#include "tests/app/app_fixture.h"
#include "src/app/app_window_state.h"
#include "src/tasks/day/day_state.h"

namespace zeppik::named_requests {

namespace cmd = chat::cmd;
using chat::BrainReply;
using chat::Command;

// Wednesday 7 January 2026, 09:00:00 UTC.
inline constexpr std::int64_t kWednesday9am = 1767776400;

// What a reply must hold: a check and the words the failure report shows.
struct Want {
  std::function<bool(const BrainReply&)> ok;
  std::string what;
};

inline std::string shown(const BrainReply& b) {
  std::string s = "\"" + b.reply + "\"";
  for (const Command& c : b.commands) {
    s += " {" + std::string(chat::command_name(c));
    if (const auto* d = c.as<cmd::DeskItems>()) s += " " + std::to_string(d->request.kind) + " " + d->request.text.value_or("-");
    if (const auto* r = c.as<cmd::AddReminder>()) s += " \"" + r->text + "\" " + std::to_string(r->seconds);
    if (const auto* n = c.as<cmd::AddNote>()) s += " \"" + n->text + "\"";
    s += "}";
  }
  return s;
}

inline Want does(Command c) {
  const std::string name(chat::command_name(c));
  return {[c](const BrainReply& b) { return b.commands.size() == 1 && b.commands[0] == c; }, "exactly " + name};
}
template <typename Arm>
inline Want arm(std::string label) {
  return {[](const BrainReply& b) { return b.commands.size() == 1 && b.commands[0].as<Arm>() != nullptr; }, label};
}
inline Want act(std::uint8_t n) { return does(cmd::StartAct{n}); }
inline Want game(std::uint8_t g) { return does(cmd::PlayGame{g}); }
inline Want sport(std::uint8_t s) { return does(cmd::PlaySport{s}); }
inline Want ride(std::uint8_t r) { return does(cmd::StartRide{r}); }
inline Want weather(std::uint8_t e) { return does(cmd::StartWeather{e}); }
inline Want home(std::string_view id) {
  const std::string want(id);
  return {[want](const BrainReply& b) {
            const auto* h = b.commands.size() == 1 ? b.commands[0].as<cmd::SetHome>() : nullptr;
            return h && h->home == want;
          },
          "SetHome " + want};
}
inline Want gadget(chat::GadgetKind k, std::uint32_t seconds = 0) {
  return does(cmd::MacJob{chat::GadgetJob{static_cast<std::uint8_t>(k), seconds}});
}
inline Want desk(chat::DeskItemKind k, std::optional<std::string> text = std::nullopt) {
  return does(cmd::DeskItems{chat::DeskItemsRequest{static_cast<std::uint8_t>(k), std::move(text)}});
}
inline Want page(std::string title) { return does(cmd::FetchDockApp{std::move(title)}); }
// A reminder with this text, due in this many seconds.
// Whether it follows the wall clock or the time that passes is clock_reminder's to check.
inline Want reminder(std::string text, float seconds) {
  const std::string label = "AddReminder \"" + text + "\" in " + std::to_string(seconds) + " s";
  return {[text, seconds](const BrainReply& b) {
            const auto* r = b.commands.size() == 1 ? b.commands[0].as<cmd::AddReminder>() : nullptr;
            return r && r->text == text && r->seconds == seconds;
          },
          label};
}
// A reminder for a clock time ("at 4pm"): it follows the wall clock.
inline Want clock_reminder(std::string text, float seconds) {
  return does(cmd::AddReminder{std::move(text), seconds, true});
}
// A reply that holds these words and carries no command.
inline Want says(std::string words) {
  return {[words](const BrainReply& b) { return b.commands.empty() && b.reply.find(words) != std::string::npos; },
          "a reply holding \"" + words + "\""};
}
// The time said plainly as the reply, and at most a glance at the watch (no quirk that would say it again).
inline Want time_with_a_glance() {
  return {[](const BrainReply& b) {
            return b.reply.rfind("It's 9:00", 0) == 0 && b.reply.back() == '.' && b.commands.size() == 1 &&
                   b.commands[0] == Command(cmd::StartActivity{26, 0});
          },
          "the time (\"It's 9:00...\") and a glance at the watch"};
}
// A trip of this kind (0 by car, 1 by plane, 2 swimming, 3 by balloon).
inline Want trip(std::uint8_t kind) { return does(cmd::StartAct{acts::act::trip, kind}); }
// The pet: the dog or the cat.
inline Want pet() {
  return {[](const BrainReply& b) {
            const auto* p = b.commands.size() == 1 ? b.commands[0].as<cmd::PetCommand>() : nullptr;
            return p && p->action <= 1 && !b.reply.empty();
          },
          "PetCommand bringing the dog or the cat"};
}
// A question before a sweeping command: nothing runs until it is answered.
inline Want asks_first() {
  return {[](const BrainReply& b) { return b.commands.empty() && b.reply.find("(yes or no)") != std::string::npos; },
          "a yes-or-no question and no command"};
}

struct Row {
  const char* family;
  const char* phrase;
  Want want;
};

struct NamedRequests : testing::AppFixture {
  void SetUp() override {
    host.wall = WallTime{} + std::chrono::seconds(kWednesday9am);
    app = build_app_state(platform, host.wall, host.mono);
    app->day->day_started = true;
    app->block.voice = false;
    app->block.sound = false;
    app->block.reminder_chime = false;
    app->block.modes_intro_seen = true;
    frame();
  }
  BrainReply think(const std::string& phrase) {
    app->chat_side->engine.chat.question.reset();
    app->chat_side->engine.chat.riddle.reset();
    ChatCall call(*app);
    return chat::think_reply(call.cx, phrase);
  }
  // The character's lines in the transcript from entry `from` on.
  std::vector<std::string> lines_since(std::size_t from) const {
    std::vector<std::string> out;
    const auto& t = app->chat_side->engine.chat.transcript;
    for (std::size_t i = from; i < t.size(); ++i)
      if (t[i].who == 0 && !t[i].text.empty()) out.push_back(t[i].text);
    return out;
  }
  // Types the message into the chat, runs the app's real passes for `frames` frames of 0.1 s and gives the
  // character's lines since.
  std::vector<std::string> type_and_run(const std::string& text, int frames) {
    const std::size_t from = app->chat_side->engine.chat.transcript.size();
    {
      ChatCall call(*app);
      chat::send_chat_text(call.cx, text);
    }
    for (int i = 0; i < frames; ++i) frame(0.1f);
    return lines_since(from);
  }
  // The lines as one text for a failure report: each in brackets.
  static std::string all(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "[" + l + "] ";
    return s;
  }
  // Whether one of the lines holds the words.
  static bool has(const std::vector<std::string>& lines, std::string_view words) {
    for (const auto& l : lines)
      if (l.find(words) != std::string::npos) return true;
    return false;
  }
  // Runs the table, prints the score of each family and reports every row that failed.
  void run(const std::vector<Row>& rows, const char* title) {
    std::map<std::string, std::pair<int, int>> score;  // family: passed, all
    std::vector<std::string> order;
    for (const Row& r : rows) {
      if (!score.count(r.family)) order.push_back(r.family);
      auto& s = score[r.family];
      ++s.second;
      const BrainReply b = think(r.phrase);
      if (r.want.ok(b)) ++s.first;
      else ADD_FAILURE() << "[" << r.family << "] \"" << r.phrase << "\" gave " << shown(b) << ", wanted " << r.want.what;
    }
    std::cout << title << ":\n";
    for (const std::string& f : order)
      std::cout << "  " << f << ": " << score[f].first << "/" << score[f].second << "\n";
  }
};

}  // namespace zeppik::named_requests
