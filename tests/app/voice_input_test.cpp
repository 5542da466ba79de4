// Voice input through the real pass over a scripted listening session: what shows in the chat field, when the
// microphone closes, and what is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/app/chat_side.h"
#include "src/app/voice_input.h"
#include "src/app/voice_input_ops.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_dir.h"
#include "src/tasks/day/day_state.h"

namespace zeppik {
namespace {

// Drives the app's voice input frame by frame against a scripted recogniser and checks the chat
// field, the microphone and the transcript. A test toggles the microphone, writes recognised text
// into the fake session with hear(), then runs frames so that the app picks it up. The chat
// engine's input and transcript are the shared state: typed and heard words meet in the input, and
// sent messages and replies land in the transcript. Nothing heard shows before a frame has run, so
// hear() comes before frame() or run_for(). The environment registered here is owned by GoogleTest
// and is set up before the first test runs.
const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

struct VoiceFixture : testing::AppFixture {
  void SetUp() override {
    app = build_app_state(platform, host.wall, host.mono);
    app->day->day_started = true;
    app->block.voice = false;
    app->block.sound = false;
    // Marked as seen so that an introduction of the modes does not add a line to the transcript,
    // where some tests expect no answer at all.
    app->block.modes_intro_seen = true;
    // Seconds of unchanged text after which a session stops by itself; 0 turns this off.
    app->block.voice_send_after = 5;
  }
  std::string& field() { return app->chat_side->engine.chat.input; }
  // Picks the user's lines (who is 1) from the whole transcript, oldest first. Lines pile up
  // during a test, so the tests that loop over cases clear the transcript at the start of each
  // one.
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    for (const auto& l : app->chat_side->engine.chat.transcript)
      if (l.who == 1) out.push_back(l.text);
    return out;
  }
  std::vector<std::string> said() {
    std::vector<std::string> out;
    for (const auto& l : app->chat_side->engine.chat.transcript)
      if (l.who == 0) out.push_back(l.text);
    return out;
  }
  // The newest session. One must have been started already, because back() on an empty list is
  // undefined.
  fakes::FakeHearing& hearing() { return *platform->hearings.back(); }
  // Replaces the whole guess rather than adding to it, as a recogniser revises its text. Text and
  // done change under one lock, so a reader holding it never sees a final flag with the previous
  // words.
  void hear(const std::string& text, bool done = false) {
    std::lock_guard<std::mutex> lock(hearing().m);
    hearing().heard.text = text;
    hearing().heard.done = done;
  }
  // Counts the stops of the newest session only, so a new session has its own count.
  int stops() {
    std::lock_guard<std::mutex> lock(hearing().m);
    return hearing().stops;
  }
  // Steps in frames of 0.05 s, so 0.4 s is 8 frames. The small margin keeps rounding in the summed
  // floats from adding one frame too many.
  void run_for(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.05f) frame(0.05f);
  }
  ui::VoiceState state() { return voice_input_state(*app->voice_input); }
};

TEST_F(VoiceFixture, TypedWordsThenSpokenWordsShowLiveAndAreSentAsOneMessage) {
  // The spaces around the typed word check the joining: "  add " and "buy milk" must give "add buy
  // milk", with one space between and none in front.
  field() = "  add ";
  toggle_voice_input(*app);
  ASSERT_EQ(state(), ui::VoiceState::Listening);
  EXPECT_TRUE(app->chat_side->engine.chat.input_focus_request);
  hear("buy milk");
  frame();
  EXPECT_EQ(field(), "add buy milk");
  hear("buy milk to my list");
  frame();
  EXPECT_EQ(field(), "add buy milk to my list");
  toggle_voice_input(*app);  // the mic again
  EXPECT_EQ(stops(), 1);
  EXPECT_EQ(state(), ui::VoiceState::Sending);
  hear("buy milk to my list", true);
  frame();
  EXPECT_EQ(state(), ui::VoiceState::Off);
  EXPECT_TRUE(hearing().ended);
  EXPECT_EQ(sent(), std::vector<std::string>{"add buy milk to my list"});
}

TEST_F(VoiceFixture, SilenceEndsTheSessionOnlyOnceSomethingWasHeard) {
  toggle_voice_input(*app);
  // Longer than the 5 s limit, so a limit that counted from the start of listening would already
  // have stopped the session.
  run_for(8);  // silence before the first word never closes the microphone
  EXPECT_EQ(stops(), 0);
  hear("what time is it");
  // This frame lets the app see the new text, and the silence is counted from there: 4.8 s is
  // still under the limit, and 0.4 s more makes 5.2 s.
  frame();
  run_for(4.8f);
  EXPECT_EQ(stops(), 0);
  run_for(0.4f);  // five whole seconds since the text last changed
  EXPECT_EQ(stops(), 1);
  // The recogniser never says it is done: what was heard goes out 1.5 s after the stop.
  run_for(1.3f);
  EXPECT_TRUE(sent().empty());
  run_for(0.4f);
  EXPECT_EQ(sent(), std::vector<std::string>{"what time is it"});
}

TEST_F(VoiceFixture, WithSendAfterOffOnlyTheCapEndsAnUnstoppedSession) {
  app->block.voice_send_after = 0;
  toggle_voice_input(*app);
  hear("flip a coin");
  // The text stays the same throughout, so a silence limit would have ended this long before. The
  // cap falls between 54.5 s and 55.2 s.
  run_for(54.5f);
  EXPECT_EQ(stops(), 0);
  run_for(0.7f);
  EXPECT_EQ(stops(), 1);
  hear("flip a coin", true);
  frame();
  EXPECT_EQ(sent(), std::vector<std::string>{"flip a coin"});
}

TEST_F(VoiceFixture, ClickingTwiceWithoutSpeakingSendsOnlyWhatWasTyped) {
  for (const std::string typed : {"", "hello there"}) {
    SCOPED_TRACE(typed);
    app->chat_side->engine.chat.transcript.clear();
    field() = typed;
    toggle_voice_input(*app);
    toggle_voice_input(*app);
    toggle_voice_input(*app);  // a click while the session is stopped does nothing
    EXPECT_EQ(stops(), 1);
    // One session for each pass: 1 after the empty case, 2 after the typed one. A third click that
    // started a session would make the count larger.
    EXPECT_EQ(platform->hearings.size(), typed.empty() ? 1u : 2u);
    // No final text is ever scripted here, so the run has to outlast the 1.5 s wait that follows a
    // stop.
    run_for(1.6f);
    EXPECT_EQ(state(), ui::VoiceState::Off);
    EXPECT_EQ(sent(), typed.empty() ? std::vector<std::string>{} : std::vector<std::string>{typed});
  }
}

TEST_F(VoiceFixture, ABlankLaterGuessNeverWipesTheField) {
  toggle_voice_input(*app);
  hear("tell me a joke");
  frame();
  hear("");
  frame();
  EXPECT_EQ(field(), "tell me a joke");
}

TEST_F(VoiceFixture, FailuresAreSaidAndLeaveTheFieldAsItWas) {
  struct Case {
    // What the platform answers when listening is asked for. An error means that no session
    // starts; a success lets the case fail later through capture_failure.
    Result<void> answer;
    std::string capture_failure;  // the session started but its microphone gave nothing
    std::string line;
  };
  const std::vector<Case> cases = {
      {not_available("no recogniser"), "", "Voice input isn't available on this computer right now."},
      {err(kVoiceNoLanguage), "", "I can't understand speech in your computer's language yet, sorry."},
      {Result<void>{}, "no microphone", "I can't find a microphone. Is one connected?"},
      {Result<void>{}, "microphone busy", "The microphone wouldn't start. Is another app using it?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    app->chat_side->engine.chat.transcript.clear();
    platform->listening_answer = c.answer;
    field() = "typed";
    toggle_voice_input(*app);
    if (!c.capture_failure.empty()) {
      ASSERT_EQ(state(), ui::VoiceState::Listening);
      {
        std::lock_guard<std::mutex> lock(hearing().m);
        hearing().heard.done = true;
        hearing().heard.failure = c.capture_failure;
      }
    }
    // Shorter than the 1.5 s wait for final words, so a failure has to end the session without
    // using up that wait.
    run_for(0.5f);
    EXPECT_EQ(state(), ui::VoiceState::Off);
    EXPECT_EQ(field(), "typed");
    EXPECT_TRUE(sent().empty());
    // Stops the test here when nothing was said, since back() below needs at least one line.
    ASSERT_FALSE(said().empty());
    EXPECT_EQ(said().back(), c.line);
  }
}

}  // namespace
}  // namespace zeppik

namespace zeppik {
namespace {

// Heard words that would sign in, open the vault or make a web call wait in the field, focused, for the user's own
// Return; everything else is sent as before. A request hidden among several counts too.
TEST_F(VoiceFixture, VaultSignInAndWebCallsWaitInTheFieldForTheUser) {
  struct Case {
    std::string heard;
    bool waits;
  };
  const Case cases[] = {
      {"open my vault", true},
      {"log me into github", true},
      {"get https://example.com/status", true},
      {"tell me a joke and then open my vault", true},
      {"my password is hunter2", true},
      {"tell me a joke", false},
      {"what time is it", false},
      {"remind me to stretch in 20 minutes", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heard);
    app->chat_side->engine.chat.transcript.clear();
    app->chat_side->engine.chat.input_focus_request = false;
    // A waiting case leaves its words in the field. Without this, "open my vault" would stand in
    // front of the next case's heard words as if it had been typed.
    field().clear();
    toggle_voice_input(*app);
    // The final text is set before the stopping click and no frame runs in between, so the single
    // frame below meets the stop and the finished words together.
    hear(c.heard, true);
    toggle_voice_input(*app);
    frame();
    EXPECT_EQ(state(), ui::VoiceState::Off);
    if (c.waits) {
      EXPECT_TRUE(sent().empty());
      EXPECT_EQ(field(), c.heard);
      EXPECT_TRUE(app->chat_side->engine.chat.input_focus_request);
      EXPECT_TRUE(said().empty());  // nothing opened, nothing answered
    } else {
      EXPECT_EQ(sent(), std::vector<std::string>{c.heard});
    }
    // Asks the check directly as well, so its answer and what the session did with the words must
    // agree for each phrase.
    EXPECT_EQ(message_reaches_vault_or_web(*app, c.heard), c.waits);
  }
}

}  // namespace
}  // namespace zeppik
