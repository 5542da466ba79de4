// The same requests typed into the chat and carried out by the app's real passes.
#include <gtest/gtest.h>

#include "tests/chat/named_requests_fixture.h"

namespace zeppik {
namespace {

using namespace named_requests;

// The same requests typed into the chat and carried out by real passes: what the reply announces happens, and
// every message gets a line.
struct NamedRequestsCarriedOut : NamedRequests {
  // Types the message, runs the passes for a few seconds and gives the character's lines since.
  std::vector<std::string> type(const std::string& text) {
    return type_and_run(text, 60);
  }
  // As type, for an answer that comes from a worker: on a busy machine it may come after those frames, so frames go
  // on (a few seconds at most) until a line holds `words`.
  std::vector<std::string> type_until(const std::string& text, std::string_view words) {
    const std::size_t from = app->chat_side->engine.chat.transcript.size();
    std::vector<std::string> out = type(text);
    for (int i = 0; i < 500 && !has(out, words); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      frame(0.1f);
      out = lines_since(from);
    }
    return out;
  }
};

TEST_F(NamedRequestsCarriedOut, PagesOpenTheProgramsOwnWindow) {
  for (const auto& [phrase, page] : std::vector<std::pair<std::string, std::uint8_t>>{
           {"open settings", ui::kSettingsPage}, {"what's new", ui::kWhatsNewPage}, {"open the help page", ui::kHelpPage}}) {
    app->app_window->open = false;
    app->app_window->tab = ui::kHomePage;
    const auto lines = type(phrase);
    EXPECT_TRUE(app->app_window->open) << phrase;
    EXPECT_EQ(app->app_window->tab, page) << phrase;
    EXPECT_TRUE(has(lines, "Opening ")) << phrase << ": " << all(lines);
    EXPECT_FALSE(has(lines, "in your apps")) << phrase << ": " << all(lines);
  }
  EXPECT_TRUE(platform->apps_opened.empty()) << "no desktop entry was searched for a page of the program";
}

TEST_F(NamedRequestsCarriedOut, AHelpTopicByItsTitleOpensHelpOnIt) {
  const auto lines = type("desktop gadgets");
  EXPECT_TRUE(app->app_window->open);
  EXPECT_EQ(app->app_window->tab, ui::kHelpPage);
  EXPECT_EQ(app->app_window->help_search, "Desktop gadgets");
  EXPECT_TRUE(has(lines, "Opening Help on Desktop gadgets.")) << all(lines);
}

TEST_F(NamedRequestsCarriedOut, TheLauncherSaysHeresOnlyForAnEntryItStarted) {
  platform->open_app_answer = Result<void>(Error{"no such application"});
  const auto missing = type_until("open zzqwriter", "I couldn't find zzqwriter");
  EXPECT_TRUE(has(missing, "I couldn't find zzqwriter")) << all(missing);
  EXPECT_FALSE(has(missing, "Here's")) << all(missing);
  platform->open_app_answer = Result<void>{};
  const auto found = type_until("open gimp", "Here's your gimp!");
  EXPECT_TRUE(has(found, "Here's your gimp!")) << all(found);
}

TEST_F(NamedRequestsCarriedOut, AHomeByItsNameBecomesTheHome) {
  const auto lines = type("set your home to the moon swing");
  EXPECT_EQ(app->block.home, std::optional<std::string>("moon"));
  EXPECT_FALSE(lines.empty());
}

TEST_F(NamedRequestsCarriedOut, TheWatchTellsTheTime) {
  const auto lines = type("what time is it");
  EXPECT_TRUE(has(lines, "It's 9:")) << all(lines);
}

TEST_F(NamedRequestsCarriedOut, TheVolumeIsNeverDoneThenBusy) {
  type("do the magic show");
  const auto lines = type("volume up");
  EXPECT_TRUE(has(lines, "Done!")) << all(lines);
  for (int i = 0; i < 100; ++i) frame(0.1f);  // past the wait for the show to end
  const auto& t = app->chat_side->engine.chat.transcript;
  for (const auto& l : t) EXPECT_NE(l.text, "Not right now, I'm busy!");
}

// A sweeping request read through a typo waits for a yes; a no leaves the reminders alone.
TEST_F(NamedRequestsCarriedOut, ANearMatchAsksBeforeItSweeps) {
  type("remind me in 20 minutes to call mum");
  ASSERT_EQ(app->chat_side->engine.reminders.reminders.size(), 1u);
  auto ask = [&](const char* answer) {
    ChatCall call(*app);
    const BrainReply q = chat::think_reply(call.cx, "cancel all remiders");
    EXPECT_TRUE(q.commands.empty());
    EXPECT_NE(q.reply.find("(yes or no)"), std::string::npos) << q.reply;
    return chat::think_reply(call.cx, answer);
  };
  const BrainReply no = ask("no");
  EXPECT_TRUE(no.commands.empty()) << shown(no);
  const BrainReply yes = ask("yes");
  ASSERT_EQ(yes.commands.size(), 1u) << shown(yes);
  EXPECT_EQ(yes.commands[0], Command(cmd::RunConfirmed{chat::BoxedCommand(Command(cmd::CancelAllReminders{}))}));
  EXPECT_EQ(app->chat_side->engine.reminders.reminders.size(), 1u) << "nothing ran while the question waited";
}

// A dated "remind me" goes on the list; cancelling it by name says where it went, not that there is none.
TEST_F(NamedRequestsCarriedOut, ADatedReminderIsSetAndCancelledByItsTask) {
  const auto set = type("remind me tomorrow at 9am to pay rent");
  EXPECT_TRUE(has(set, "I'll remind you tomorrow at 9:00 am.")) << all(set);
  const auto& list = app->chat_side->engine.reminders.reminders;
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].text, "Time to pay rent!");
  // Due at 9:00 tomorrow; the reply (and with it the command) comes a moment after the message was read.
  EXPECT_NEAR(static_cast<double>(list[0].due), static_cast<double>(kWednesday9am + 86400), 2.0);
  for (const Todo& t : app->block.todos) EXPECT_EQ(t.title.find("rent"), std::string::npos) << "no dated to-do as well";
  const auto lines = type("cancel the rent reminder");
  EXPECT_TRUE(has(lines, "Okay, cancelled: Time to pay rent!")) << all(lines);
  EXPECT_TRUE(app->chat_side->engine.reminders.reminders.empty());
}

// Asked the time, the character says it once, as the reply, and looks at its watch.
TEST_F(NamedRequestsCarriedOut, TheTimeIsSaidOnceAndPlainly) {
  const auto lines = type("what time is it");
  ASSERT_EQ(lines.size(), 1u) << all(lines);
  EXPECT_EQ(lines[0].rfind("It's 9:00", 0), 0u) << all(lines);
}

// A trip asked for by its kind is that kind of trip, under way.
TEST_F(NamedRequestsCarriedOut, ATripByItsKindIsThatTrip) {
  for (const auto& [phrase, kind] : std::vector<std::pair<std::string, std::uint8_t>>{
           {"take a plane trip", 1}, {"go for a drive", 0}, {"take a balloon ride", 3}, {"go for a long swim", 2}}) {
    {
      ChatCall call(*app);
      chat::send_chat_text(call.cx, phrase);
    }
    std::optional<std::uint8_t> seen;
    for (int i = 0; i < 40 && !seen; ++i) {
      frame(0.1f);
      if (const auto* s = app->acts->slots.running<acts::TripState>(acts::act::trip)) seen = s->run->kind;
    }
    ASSERT_TRUE(seen.has_value()) << phrase << ": no trip started";
    EXPECT_EQ(*seen, kind) << phrase;
    act_stop(*app, acts::act::trip);
    for (int i = 0; i < 100 && app->life.m.state != MotionState::idle; ++i) frame(0.1f);
    ASSERT_EQ(app->life.m.state, MotionState::idle) << "the character is back on its feet after " << phrase;
  }
}

// A gadget asked for by the name its drawing shows starts that gadget, through the tools' own catalogue.
TEST_F(NamedRequestsCarriedOut, AGadgetByItsNameStartsThatGadget) {
  using TK = tools::GadgetKind;
  for (const auto& [phrase, kind] : std::vector<std::pair<std::string, TK>>{{"magnifying glass", TK::magnifying_glass},
                                                                           {"camera", TK::camera},
                                                                           {"filing cabinet", TK::filing_cabinet},
                                                                           {"coffee", TK::coffee}}) {
    {
      ChatCall call(*app);
      chat::send_chat_text(call.cx, phrase);
    }
    std::optional<TK> seen;
    for (int i = 0; i < 40 && !seen; ++i) {
      frame(0.1f);
      if (const auto* g = app->acts->slots.running<tools::GadgetsState>(acts::act::gadgets)) seen = g->run->request.kind;
    }
    ASSERT_TRUE(seen.has_value()) << phrase << ": no gadget started";
    EXPECT_EQ(*seen, kind) << phrase;
    act_stop(*app, acts::act::gadgets);
    auto busy = [&] {
      return app->life.m.state != MotionState::idle || app->acts->slots.is_running<tools::GadgetsState>(acts::act::gadgets);
    };
    for (int i = 0; i < 200 && busy(); ++i) frame(0.1f);
    ASSERT_FALSE(busy()) << "the character is free again after " << phrase;
  }
}

// "get a pet" brings one out.
TEST_F(NamedRequestsCarriedOut, GetAPetBringsOne) {
  const auto lines = type("get a pet");
  EXPECT_FALSE(lines.empty());
  EXPECT_NE(app->block.pet, PetKind::None);
}

// The vault says how a sign-in goes in the bubble only (a site's name stays out of the transcript).
TEST_F(NamedRequestsCarriedOut, ASignInTypedInTheChatIsAnswered) {
  app->say.bubble_line.reset();
  {
    ChatCall call(*app);
    chat::send_chat_text(call.cx, "sign me in to github");
  }
  frame(0.1f);
  ASSERT_TRUE(app->say.bubble_line.has_value());
  EXPECT_FALSE(app->say.bubble_line->empty());
}

TEST_F(NamedRequestsCarriedOut, EveryMessageGetsALineAndNoMangledEcho) {
  for (const char* phrase : {"tell me about https://example.com/ping now", "hourglass 1 minute",
                             "spotlight", "coffee", "go for a drive", "get a pet", "volume"}) {
    const auto lines = type(phrase);
    EXPECT_FALSE(lines.empty()) << phrase;
    EXPECT_FALSE(has(lines, "httpsexample")) << phrase << ": " << all(lines);
  }
}

}  // namespace
}  // namespace zeppik

namespace zeppik {
namespace {

using namespace named_requests;

struct ChatUndo : NamedRequests {
  std::vector<std::string> type(const std::string& text) {
    return type_and_run(text, 60);
  }
  // A reminder's sign says "Time to <task>!".
  bool has_reminder(std::string_view task) {
    for (const auto& r : app->chat_side->engine.reminders.reminders)
      if (r.text.find(task) != std::string::npos) return true;
    return false;
  }
  bool has_todo(std::string_view title) {
    for (const auto& t : app->block.todos)
      if (t.title == title && !t.done) return true;
    return false;
  }
};

// "cancel that" right after a reminder takes the reminder back, and says so; it stops nothing else.
TEST_F(ChatUndo, CancelThatTakesBackTheReminderJustSet) {
  type("remind me in 10 minutes to move the laundry");
  ASSERT_TRUE(has_reminder("move the laundry"));
  const auto lines = type("cancel that");
  EXPECT_FALSE(has_reminder("move the laundry")) << all(lines);
  EXPECT_TRUE(has(lines, "Undone: I took back the reminder \"move the laundry\"")) << all(lines);
  EXPECT_FALSE(has(lines, "Stopping")) << all(lines);
}

// An obligation is a to-do that "undo" takes back; "scratch that" takes back a note; with nothing left, it says so.
TEST_F(ChatUndo, UndoAndScratchThatTakeBackToDosAndNotes) {
  auto lines = type("i've got to call the plumber");
  ASSERT_TRUE(has_todo("call the plumber")) << all(lines);
  EXPECT_TRUE(has(lines, "\"undo\"")) << all(lines);
  lines = type("undo");
  EXPECT_FALSE(has_todo("call the plumber")) << all(lines);
  EXPECT_TRUE(has(lines, "Undone: I took back the to-do \"call the plumber\"")) << all(lines);

  type("jot this down: buy milk");
  ASSERT_NE(std::find(app->block.notes.begin(), app->block.notes.end(), "buy milk"), app->block.notes.end());
  lines = type("scratch that");
  EXPECT_EQ(std::find(app->block.notes.begin(), app->block.notes.end(), "buy milk"), app->block.notes.end())
      << all(lines);
  EXPECT_TRUE(has(lines, "the note \"buy milk\"")) << all(lines);

  lines = type("undo");
  EXPECT_TRUE(has(lines, "nothing for me to undo")) << all(lines);
}

// A setting the chat switched is switched back (the voice is the sound of the character's talking).
TEST_F(ChatUndo, UndoSwitchesASettingBack) {
  app->block.sound = true;
  type("turn your voice off");
  ASSERT_FALSE(app->block.sound);
  const auto lines = type("undo");
  EXPECT_TRUE(app->block.sound) << all(lines);
  EXPECT_TRUE(has(lines, "Undone: my voice is on again.")) << all(lines);
}

// "undo" after a tidy is the tidy's own take-back: the same command "put it back" gives.
TEST_F(ChatUndo, UndoAfterATidyPutsItBack) {
  auto& chat = app->chat_side->engine.chat;
  chat.last_commands = {Command(cmd::Presentation{2})};
  ChatCall call(*app);
  const BrainReply b = chat::think_reply(call.cx, "undo");
  ASSERT_EQ(b.commands.size(), 1u) << shown(b);
  EXPECT_EQ(b.commands[0], Command(cmd::Presentation{4})) << shown(b);
  const BrainReply same = chat::think_reply(call.cx, "put it back");
  EXPECT_EQ(same.commands, b.commands) << shown(same);
}

// The gratitude question of the character's own takes only a reply that reads as an answer: a request of its own
// is carried out, and nothing reaches the journal.
TEST_F(ChatUndo, TheGratitudeQuestionDoesNotSwallowARequest) {
  const auto journal = [&] { return app->block.journal.size(); };
  const std::size_t before = journal();
  app->chat_side->engine.chat.question = chat::PendingQuestion{chat::question_kinds::gratitude, {}, std::nullopt};
  auto lines = type("remind me in 5 minutes to stretch");
  EXPECT_TRUE(has_reminder("stretch")) << all(lines);
  EXPECT_EQ(journal(), before) << all(lines);
  app->chat_side->engine.chat.question = chat::PendingQuestion{chat::question_kinds::gratitude, {}, std::nullopt};
  lines = type("what's on my list");
  EXPECT_EQ(journal(), before) << all(lines);
  // An answer is kept.
  app->chat_side->engine.chat.question = chat::PendingQuestion{chat::question_kinds::gratitude, {}, std::nullopt};
  lines = type("my family");
  EXPECT_EQ(journal(), before + 1) << all(lines);
}

}  // namespace
}  // namespace zeppik
