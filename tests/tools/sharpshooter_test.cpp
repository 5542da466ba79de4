// The Sharpshooter over the fake desktop: a close is one volley at the close button and the window really goes,
// the rifle fires three shots 0.24 s apart, an exit closes every window before the quit, the save prompt a close
// raises is answered from the request or put to the user, a window that stays open with nothing to answer is left
// to the user, a silent job gives up after 12 s; the arrow, the overlay's marks and the shooting pose.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include "platform/window_moves.h"
#include "src/acts/kit/shot_trail.h"
#include "src/tools/sharpshooter.h"
#include "tests/fakes/fake_platform.h"

namespace zeppik::tools {
namespace {

using fakes::FakePlatform;

// Fixture for the runs over the fake desktop. The run's clock `now`, the facing and the recorded
// lines and sounds live here and not in Host, because a Host is built afresh for most frames; what
// one frame records is still there for the next, and for a second run in the same test.
struct Shooting : ::testing::Test {
  std::shared_ptr<FakePlatform> platform = std::make_shared<FakePlatform>();
  float facing = 1;
  float now = 0;
  std::vector<std::string> said;
  std::vector<std::string> casual;  // said casually
  bool done = false;
  std::vector<Weapon> sounds;

  void SetUp() override {
    platform->window_desk = true;
    // Each entry is name, pid, x, y, width, height. Notes is at index 0, the default target of
    // begin(), and it lies to the right of the character at x 200. Mail is the bystander that must
    // survive.
    platform->windows = WindowList{{"Notes", 41, 600, 200, 500, 400}, {"Mail", 42, 100, 100, 400, 300}};
  }
  // The run's host over this fixture: lines, sounds and the end are recorded; every draw is 0.5.
  struct Host final : ShotHost {
    // `now` is copied when the Host is built, so a Host kept over several frames shows a stale
    // time unless its `now` is set again. `facing` is a pointer into the fixture, so a turn made
    // during one frame outlasts the Host.
    explicit Host(Shooting& t) : t(t) {
      platform = t.platform;
      now = t.now;
      character = {200, 560};
      facing = &t.facing;
    }
    // A fixed draw makes the choice among several wordings repeatable; the exact sentences
    // expected below depend on it.
    float random() override { return 0.5f; }
    void say(std::string s) override { t.said.push_back(std::move(s)); }
    void say_casually(std::string s) override { t.casual.push_back(std::move(s)); }
    void shot_sound(Weapon w) override { t.sounds.push_back(w); }
    void done() override { t.done = true; }
    Shooting& t;
  };
  Host host() { return Host(*this); }
  // `window` is an index into the fake's current list, so the list must be set before the call.
  // The Host is a local that is gone on return: the run may use it only during begin_shot, and
  // later frames bring their own.
  ShotRun begin(ShotRequest r, Weapon w, std::size_t window = 0) {
    Host h = host();
    return begin_shot(r, platform->windows->at(window), w, h);
  }
  // Frames of 1/60 s, with a little real time for the workers, until the run ends or `seconds` pass.
  void run_to_end(ShotRun& run, float seconds = 20) {
    // The limit is counted in frames, so 20 s is 1200 frames. A call with 1.0f / 60 gives exactly
    // one frame, which the tests use to stop at a phase instead of at the end of the run.
    for (int i = 0; i < static_cast<int>(seconds * 60) && !run.finished; ++i) {
      // The clock moves before host() is called, since the Host copies it; the other way round the
      // run would see the time of the previous frame.
      now += 1.0f / 60;
      Host h = host();
      aim_shot(run, h, 1.0f / 60);
      // A frame stands for 16.7 ms of the run but sleeps only about 0.3 ms, so the run's clock
      // goes much faster than the workers. A worker that needs 3 ms of real time answers some ten
      // frames later.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }
  // Counts the close actions on all windows since window_acts was last cleared, so a test that
  // goes through several runs has to clear the list to count each one alone.
  std::size_t closes() const {
    std::size_t n = 0;
    for (const auto& [w, a] : platform->window_acts) n += a == WindowAction::close;
    return n;
  }
};

TEST_F(Shooting, APlainCloseIsOneArrowAndTheWindowGoes) {
  ShotRun run = begin({std::string("notes"), false, {}}, Weapon::bow);
  // The request says "notes" in lower case; the name the run keeps, and later speaks, is the one
  // the window carries.
  EXPECT_EQ(run.app_name, "Notes");
  run_to_end(run);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(closes(), 1u);
  EXPECT_EQ(platform->windows->size(), 1u);
  EXPECT_EQ(platform->windows->front().owner_name, "Mail");
  // One sound and one impact together show that a single arrow was shot and that it landed.
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_EQ(run.impacts.size(), 1u);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "Got it! Notes's window is closed.");
  EXPECT_TRUE(done);
  EXPECT_EQ(facing, 1);  // the close button is to the right
}

// Steps the frames itself instead of calling run_to_end, because it needs the time at which each
// shot sounds.
TEST_F(Shooting, VolleysByWeapon) {
  for (auto [weapon, shots] : {std::pair{Weapon::bow, 1u}, {Weapon::slingshot, 2u}, {Weapon::rifle, 3u}}) {
    // The close in the previous round took Notes away, so SetUp is called again to put it back. It
    // restores only the desktop: the recorded acts and sounds are cleared by hand below, and `now`
    // simply runs on.
    SetUp();
    platform->window_acts.clear();
    sounds.clear();
    ShotRun run = begin({std::string("notes"), false, {}}, weapon);
    std::vector<float> fired;
    for (int i = 0; i < 600 && !run.finished; ++i) {
      now += 1.0f / 60;
      Host h = host();
      // A shot is noticed by the list of sounds growing during one frame. Two shots in the same
      // frame would give one entry, and the count checked after the loop would then fail.
      const std::size_t before = sounds.size();
      aim_shot(run, h, 1.0f / 60);
      if (sounds.size() > before) fired.push_back(now);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ASSERT_EQ(fired.size(), shots) << static_cast<int>(weapon);
    // Starts at the second shot, so the bow with its single arrow has no gap to check. Shots fall
    // on whole frames: 0.24 s is 14.4 frames, seen as 14 or 15 (0.233 or 0.25 s), which the
    // tolerance of one and a half frames (0.025 s) takes in.
    for (std::size_t i = 1; i < fired.size(); ++i)
      EXPECT_NEAR(fired[i] - fired[i - 1], weapon_spec(weapon).shot_interval, 1.5f / 60);
    // However many shots the volley has, the window gets one close.
    EXPECT_EQ(closes(), 1u);
  }
}

// Three windows share pid 41 and one belongs to another program. The exit has to go through the
// three one after the other, hence the longer limit of 30 s.
TEST_F(Shooting, AnExitClosesEveryWindowThenQuits) {
  platform->windows = WindowList{{"Notes", 41, 600, 200, 500, 400}, {"Notes", 41, 300, 150, 400, 300},
                                 {"Notes", 41, 50, 50, 300, 200}, {"Mail", 42, 100, 100, 400, 300}};
  ShotRun run = begin({std::string("notes"), true, {}}, Weapon::rifle);
  run_to_end(run, 30);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(closes(), 3u);
  // The quit goes out once for the program, not once for each window, and it names the process by
  // its pid.
  ASSERT_EQ(platform->quits.size(), 1u);
  EXPECT_EQ(platform->quits[0], 41);
  // The windows closed on the way get no line of their own; only the end of the program is
  // announced.
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "Notes's down! Target neutralized.");
}

TEST_F(Shooting, AWindowThatStaysOpenIsLeftToTheUser) {
  // With this set the fake records the close but keeps the window in its list, so the run has to
  // find out for itself that the shot changed nothing.
  platform->windows_stay_open = true;
  ShotRun run = begin({std::string("notes"), false, {}}, Weapon::bow);
  run_to_end(run, 30);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(closes(), 1u);  // shot once, never again in the same run
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "Notes is still open, with nothing on screen for me to answer. I'll leave it to you!");
  // A program that publishes no accessibility tree is said to be one.
  said.clear();
  platform->window_acts.clear();
  platform->dialog_trouble = "no accessibility tree";
  // Notes is still at index 0 because it never closed, so a second run can aim at it. This time
  // reading its dialog fails with the trouble set above, and that changes the closing line.
  ShotRun blind = begin({std::string("notes"), false, {}}, Weapon::bow);
  run_to_end(blind, 30);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0],
            "Notes is still open: it may be asking you something, but it doesn't show its buttons to other programs "
            "(it has no accessibility tree), so that one's yours.");
}

// Builds a prompt with its buttons side by side, each 128 wide: three of them start at x 657, 785
// and 913, so a shot at one has a different aim point from a shot at the next. `names` is this
// function's own copy, so the strings can be moved out. `text_field` is what tells a save panel
// from a plain prompt.
DialogReading save_prompt(std::vector<std::string> names, bool text_field = false) {
  DialogReading d;
  d.title = "Question";
  d.x = 650, d.y = 300, d.width = 385, d.height = 112;
  float x = 657;
  for (auto& n : names) {
    d.buttons.push_back({std::move(n), x, 378, 128, 34});
    x += 128;
  }
  d.has_text_field = text_field;
  return d;
}

// A request to close Notes without quitting it. Left without an answer, a prompt raised by the
// close has to be put to the user; with one, the run can shoot the button at once.
ShotRequest close_notes(std::optional<DialogAnswer> answer = std::nullopt) {
  ShotRequest r{std::string("notes"), false, {}};
  r.dialog_answer = std::move(answer);
  return r;
}

TEST_F(Shooting, CloseWithoutSavingShootsTheDontSaveButtonWithoutAsking) {
  platform->windows_stay_open = true;
  platform->dialog_on_close = save_prompt({"Don\u2019t Save", "Cancel", "Save"});
  // Pressing one of these makes the window go although windows_stay_open is set. Cancel is not
  // among them, so a press on the wrong button would leave Notes in the list and fail the last
  // check.
  platform->closing_buttons = {"Don\u2019t Save", "Save"};
  ShotRun run = begin(close_notes(DialogAnswer{DialogButtonKind::dont_save, {}}), Weapon::rifle);
  std::size_t shots_at_button = 0;
  for (int i = 0; i < 1800 && !run.finished; ++i) {
    now += 1.0f / 60;
    Host h = host();
    const std::size_t before = sounds.size();
    aim_shot(run, h, 1.0f / 60);
    // target_button is set only while the run aims at a button of the dialog, so the three shots
    // at the close button are left out of the count.
    if (sounds.size() > before && run.target_button) ++shots_at_button;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(closes(), 1u);
  EXPECT_EQ(shots_at_button, 2u) << "a button takes two rifle shots";
  ASSERT_EQ(platform->pressed_buttons.size(), 1u);
  // The answer was given as a kind, but the press goes out under the button's own name, curly
  // apostrophe included, to the process that owns the dialog.
  EXPECT_EQ(platform->pressed_buttons[0], (std::pair<int32_t, std::string>{41, "Don\u2019t Save"}));
  ASSERT_EQ(said.size(), 1u) << "nothing asked";
  EXPECT_EQ(said[0], "Got it! Notes's window is closed.");
  EXPECT_EQ(platform->windows->size(), 1u);
}

TEST_F(Shooting, APromptWithoutAnAnswerIsPutToTheUserAndTheirAnswerIsShot) {
  platform->windows_stay_open = true;
  platform->dialog_on_close = save_prompt({"Don\u2019t Save", "Cancel", "Save"});
  ShotRun run = begin(close_notes(), Weapon::bow);
  // run_to_end stops only at the end of a run, and a waiting run has not ended. So it is called
  // for one frame at a time, up to 600 frames (10 s), with the phase checked in between.
  for (int i = 0; i < 600 && run.phase != ShotPhase::waiting; ++i) run_to_end(run, 1.0f / 60);
  ASSERT_EQ(run.phase, ShotPhase::waiting);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0],
            "Notes wants to know if you want to save. Click it yourself, or tell me: \"save\", \"don't save\" or "
            "\"cancel\".");
  // It keeps waiting (reading the dialog again) without asking twice.
  run_to_end(run, 5);
  EXPECT_EQ(run.phase, ShotPhase::waiting);
  EXPECT_EQ(said.size(), 1u);
  // Built after the 5 s of waiting so that its `now` is the current one; the answer starts a new
  // shot, which is timed from there.
  Host h = host();
  ASSERT_TRUE(deliver_dialog_answer(run, h, DialogAnswer{DialogButtonKind::cancel, {}}));
  // The answer picks its button inside the call, before another frame has run.
  EXPECT_EQ(run.target_button, std::optional<std::string>("Cancel"));
  run_to_end(run, 30);
  ASSERT_TRUE(run.finished);
  // No closing button is named in this test, so Notes stays open after the press; a cancel ends
  // the run all the same.
  ASSERT_EQ(platform->pressed_buttons.size(), 1u);
  EXPECT_EQ(platform->pressed_buttons[0].second, "Cancel");
  EXPECT_EQ(said.back(), "Cancelled! Standing down.");
  EXPECT_FALSE(deliver_dialog_answer(run, h, DialogAnswer{DialogButtonKind::save, {}})) << "nothing waits now";
}

TEST_F(Shooting, OtherPromptsListTheirButtonsAndANamedAnswerIsMatched) {
  platform->windows_stay_open = true;
  // Neither name is a save, a refusal to save or a cancel, so the question can't be the one about
  // saving; it lists the buttons instead, in lower case and in their order on screen.
  platform->dialog_on_close = save_prompt({"Replace", "Keep Both"});
  platform->closing_buttons = {"Keep Both"};
  ShotRun run = begin(close_notes(), Weapon::slingshot);
  for (int i = 0; i < 600 && run.phase != ShotPhase::waiting; ++i) run_to_end(run, 1.0f / 60);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "Notes is asking you something. Click it yourself, or tell me which: \"replace\", \"keep both\".");
  Host h = host();
  // An answer with no kind is matched by its words: "both" is a whole word of "Keep Both" and of
  // no other button here.
  ASSERT_TRUE(deliver_dialog_answer(run, h, DialogAnswer{std::nullopt, "both"}));
  run_to_end(run, 30);
  ASSERT_EQ(platform->pressed_buttons.size(), 1u);
  EXPECT_EQ(platform->pressed_buttons[0].second, "Keep Both");
  EXPECT_EQ(said.back(), "Got it! Notes's window is closed.");
}

TEST_F(Shooting, ASecondSaveOnlyInASavePanelAndLongWaitsEnd) {
  // Saved once already: a save panel (it has a file name field) gets its Save too, said casually.
  platform->dialogs[41] = {save_prompt({"Cancel", "Save"}, true)};
  ShotRun run = begin(close_notes(DialogAnswer{DialogButtonKind::save, {}}), Weapon::bow);
  // Set by hand to stand for a Save pressed earlier in the same run. From then on the same answer
  // is used again only in a save panel, so that a prompt that keeps coming back isn't answered in
  // a loop.
  run.saves = 1;
  // One Host is kept for the whole loop here, so its `now` has to be brought up to date in each
  // frame.
  Host h = host();
  // Stops as soon as the button is chosen, before the arrow is on its way. So nothing has been
  // pressed yet, and the check for no presses at the end of the test holds for the second run too.
  for (int i = 0; i < 600 && !run.target_button; ++i) {
    now += 1.0f / 60;
    h.now = now;
    aim_shot(run, h, 1.0f / 60);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  EXPECT_EQ(run.target_button, std::optional<std::string>("Save"));
  EXPECT_EQ(casual, (std::vector<std::string>{"And... save!"}));
  // A plain prompt after a save is the user's to answer, and after two minutes it is left to them.
  platform->dialogs[41] = {save_prompt({"Cancel", "Save"}, false)};
  ShotRun again = begin(close_notes(DialogAnswer{DialogButtonKind::save, {}}), Weapon::bow);
  again.saves = 1;
  // 125 s is 7500 frames, just past the two minutes, so the run must end by its own limit and not
  // by that of the loop.
  run_to_end(again, 125);
  ASSERT_TRUE(again.finished);
  EXPECT_TRUE(platform->pressed_buttons.empty());
  EXPECT_EQ(said.back(), "I'll leave that one to you!");
}

TEST_F(Shooting, AnswerOnlyWithoutADialog) {
  ShotRequest r = close_notes(DialogAnswer{DialogButtonKind::cancel, {}});
  // With answer_only the run is there for a dialog and not for the window: finding none, it ends
  // with a line and must not fall back to closing Notes.
  r.answer_only = true;
  ShotRun run = begin(r, Weapon::bow);
  run_to_end(run);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(closes(), 0u);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "I don't see anything asking to be shot!");
}

TEST_F(Shooting, AnswerOnlyShootsTheNamedButtonOfTheDialogOnScreen) {
  platform->dialogs[41] = {save_prompt({"Don't Save", "Cancel", "Save"})};
  // The answer comes as text without a kind. "Don't Save" stands first and has the word "save" in
  // it, so taking the first button that contains the word would throw the user's work away; an
  // exact name has to win.
  ShotRequest r = close_notes(DialogAnswer{std::nullopt, "save"});
  r.answer_only = true;
  ShotRun run = begin(r, Weapon::bow);
  run_to_end(run);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(closes(), 0u) << "no window is closed";
  ASSERT_EQ(platform->pressed_buttons.size(), 1u);
  EXPECT_EQ(platform->pressed_buttons[0].second, "Save") << "the exact name before one that contains it";
  // A Save counts as one even when it was asked for by name, which is what keeps the limit on a
  // second save working.
  EXPECT_EQ(run.saves, 1u);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "Bullseye!");
}

TEST(DialogButtons, KindsAndNamedAnswers) {
  // All buttons get the same place and size, so only their names can decide the match.
  auto buttons = [](std::vector<std::string> names) {
    std::vector<DialogButton> out;
    for (auto& n : names) out.push_back({std::move(n), 0, 0, 10, 10});
    return out;
  };
  // `pressed` is the name of the button that must be chosen; nullopt means that no button fits and
  // the question stays with the user.
  struct Case {
    std::vector<std::string> names;
    DialogAnswer answer;
    std::optional<std::string> pressed;
  };
  using K = DialogButtonKind;
  const Case cases[] = {
      {{"Don't Save", "Cancel", "Save"}, {K::save, {}}, "Save"},
      {{"Save\u2026", "Cancel"}, {K::save, {}}, "Save\u2026"},
      {{"Save All", "Cancel"}, {K::save, {}}, "Save All"},
      {{"Save as PDF", "Cancel"}, {K::save, {}}, std::nullopt},
      {{"Close without Saving", "Cancel", "Save"}, {K::dont_save, {}}, "Close without Saving"},
      {{"Discard changes", "Save"}, {K::dont_save, {}}, "Discard changes"},
      {{"Discarded", "Save"}, {K::dont_save, {}}, std::nullopt},
      {{"Revert", "Save"}, {K::dont_save, {}}, "Revert"},
      {{"Do Not Save\u2019", "Cancel"}, {K::cancel, {}}, "Cancel"},
      {{"Cancel upload", "OK"}, {K::cancel, {}}, std::nullopt},
      {{"Keep Both", "Replace"}, {std::nullopt, "replace"}, "Replace"},
      {{"Keep Both", "Replace"}, {std::nullopt, "both"}, "Keep Both"},
      {{"OK", "Look"}, {std::nullopt, "ok"}, "OK"},
      {{"Book", "Look"}, {std::nullopt, "ok"}, std::nullopt},
      {{"Keep Both"}, {std::nullopt, ""}, std::nullopt},
  };
  for (const auto& c : cases) {
    auto b = match_dialog_button(c.answer, buttons(c.names));
    EXPECT_EQ(b ? std::optional<std::string>(b->name) : std::nullopt, c.pressed) << c.names[0] << " / " << c.answer.text;
  }
  // Names are put in quotes and lower case, the form in which the question reads them out.
  EXPECT_EQ(quote_button_names(buttons({"Don't Save", "OK"})), (std::vector<std::string>{"\"don't save\"", "\"ok\""}));
}

TEST_F(Shooting, AWindowGoneBeforeTheShotAndAQuitThatIsRefused) {
  // Copied before the list is replaced: the run is to start from a window that is no longer there,
  // and begin() could only find one that is.
  const WindowInfo notes = platform->windows->at(0);
  platform->windows = WindowList{{"Mail", 42, 100, 100, 400, 300}};
  Host h = host();
  ShotRun run = begin_shot({std::string("notes"), false, {}}, notes, Weapon::bow, h);
  run_to_end(run);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "Looks like it's gone already!");
  EXPECT_EQ(closes(), 0u);
  // This program itself is never quit: the run ends instead of closing and quitting in a loop.
  said.clear();
  platform->windows_stay_open = false;
  platform->windows = WindowList{{"Zeppik", platform->pid, 600, 200, 500, 400}};
  // No name is given, only the window. Its pid is that of the program itself.
  ShotRun own = begin({std::nullopt, true, {}}, Weapon::bow);
  run_to_end(own, 30);
  ASSERT_TRUE(own.finished);
  // The quit is tried once and refused; a second entry here would mean that the run had gone round
  // again.
  EXPECT_EQ(platform->quits.size(), 1u);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "That one stays: I won't quit it.");
}

// Windows of programs that set no _NET_WM_PID: each is its own program (or one with its client leader), found by
// its window id; a close or a quit never reaches another program's window.
TEST_F(Shooting, WindowsWithoutAPidAreEachTheirOwnProgram) {
  // Makes a window with pid 0, so that only its id, leader and class tell it apart. A leader of 0
  // means none: Alpha and Beta both have 0 in the first case and are still two programs.
  auto w = [](const char* name, uint64_t id, uint64_t leader, float x, float y) {
    WindowInfo i{name, 0, x, y, 400, 300};
    i.window_id = id;
    i.leader = leader;
    i.wm_class = name;
    return i;
  };
  struct Case {
    const char* what;
    WindowList windows;
    std::size_t target;
    bool exit;
    std::vector<uint64_t> left;  // the window ids still open afterwards
  };
  // In the second case both windows have the same frame and Beta is listed first, so a search by
  // place would hit the wrong one. In the last, leader 7 ties windows 11 and 14 together, and 12
  // with leader 8 stays.
  const Case cases[] = {
      {"close: only the one named, not the other pid-less window", {w("Alpha", 11, 0, 100, 100), w("Beta", 12, 0, 500, 100)}, 0, false, {12}},
      {"two programs at one spot: the one named goes", {w("Beta", 12, 0, 100, 100), w("Alpha", 11, 0, 100, 100)}, 1, false, {12}},
      {"quit: only that program's windows", {w("Alpha", 11, 0, 100, 100), w("Beta", 12, 0, 500, 100), w("Gamma", 13, 0, 300, 300)}, 0, true, {12, 13}},
      {"quit: the windows of one client leader go together", {w("Alpha", 11, 7, 100, 100), w("Alpha", 14, 7, 200, 200), w("Beta", 12, 8, 500, 100)}, 0, true, {12}},
  };
  for (const auto& c : cases) {
    platform->windows = c.windows;
    platform->window_acts.clear();
    platform->quits.clear();
    said.clear();
    ShotRun run = begin({std::string(c.windows[c.target].owner_name), c.exit, {}}, Weapon::rifle, c.target);
    run_to_end(run, 40);
    EXPECT_TRUE(run.finished) << c.what;
    std::vector<uint64_t> left;
    for (const auto& x : *platform->windows) left.push_back(x.window_id);
    EXPECT_EQ(left, c.left) << c.what;
    // Checks each act and not just the windows left over, so an act that reached another program
    // without closing its window would show as well.
    for (const auto& [x, a] : platform->window_acts) EXPECT_TRUE(same_program(x, c.windows[c.target])) << c.what;
    // With pid 0 there is no process to send a quit to; closing the program's windows is the whole
    // exit.
    EXPECT_TRUE(platform->quits.empty()) << c.what << ": no process to ask";
    ASSERT_EQ(said.size(), 1u) << c.what;
    EXPECT_EQ(said[0], c.exit ? "Alpha's down! Target neutralized." : "Got it! Alpha's window is closed.") << c.what;
  }
}

TEST_F(Shooting, ASilentJobGivesUpAfterTwelveSeconds) {
  ShotRun run = begin({std::string("notes"), false, {}}, Weapon::bow);
  // Takes the place of the job the run began with. Nothing is ever sent into this channel, so the
  // run can only wait.
  run.job = make_channel<ShotJobResult>(1);  // a reading that never answers
  // The 12 s are counted from this time, so it has to be set along with the channel. The 14 s
  // below leave two to spare.
  run.job_started_at = now;
  run_to_end(run, 14);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "Hmm, it's not answering. I'll leave it to you!");
  EXPECT_EQ(closes(), 0u);
}

TEST(ShotPieces, OpeningsMuzzleAndFlight) {
  // The draw chooses between wordings (0.2 and 0.7 fall on different ones), and the last argument
  // switches to the set used for a shot at a button.
  EXPECT_EQ(shot_opening(Weapon::bow, 0.2f), "Ready, aim...");
  EXPECT_EQ(shot_opening(Weapon::slingshot, 0.7f), "Ping, coming right up!");
  EXPECT_EQ(shot_opening(Weapon::rifle, 0.5f), "Stand back, I've got this!");
  EXPECT_EQ(shot_opening(Weapon::bow, 0.2f, true), "Bullseye time!");
  EXPECT_EQ(shot_opening(Weapon::slingshot, 0.7f, true), "One pebble, coming up!");
  EXPECT_EQ(shot_opening(Weapon::rifle, 0.9f, true), "One button, coming right up!");
  // The shoulder is at the character's place plus (75, 62), here (175, 562). The aim is level and
  // to the right, so the muzzle lies 82 further along x and y stays as it is.
  const Vec2 m = muzzle_point(Weapon::rifle, {100, 500}, {175 + 300, 562});
  EXPECT_NEAR(m.x, 175 + 82, 1e-3);
  EXPECT_NEAR(m.y, 562, 1e-3);
  // Aiming at the shoulder itself gives no direction. The shoulder comes back unchanged, where
  // dividing by the zero length would give no usable point.
  EXPECT_EQ(muzzle_point(Weapon::bow, {100, 500}, {175, 562}), (Vec2{175, 562}));
  // The result is the time of arrival, not the length of the flight: the distance is 500, at 1000
  // a second that is 0.5 s, and the shot left at 2.
  EXPECT_NEAR(shot_flight_time({{0, 0}, {300, 400}, 2}, 1000), 2.5f, 1e-5);
  EXPECT_EQ(weapon_spec(Weapon::bow).held_prop, 22);
  EXPECT_EQ(weapon_spec(Weapon::rifle).held_prop, 21);
}

TEST(ShotTrail, ArrowPiecesAndFade) {
  Painter p;
  // The tip is at (100, 200) and the arrow points right. Seven strokes: the shaft from 30 behind
  // the tip, two for the head going back 6 and out 3, and four for the feathers, in pairs that
  // start 24 and 28 behind the tip.
  acts::paint_shot_trail(p, {0, 0}, {100, 200}, {1, 0}, 1);
  ASSERT_EQ(p.size(), 7u);
  auto seg = [&](std::size_t i) { return p[i].as<LineSegmentShape>(); };
  EXPECT_EQ(seg(0).points[0], (Vec2{70, 200}));
  EXPECT_EQ(seg(0).points[1], (Vec2{100, 200}));
  EXPECT_EQ(seg(1).points[1], (Vec2{94, 203}));
  EXPECT_EQ(seg(2).points[1], (Vec2{94, 197}));
  EXPECT_EQ(seg(3).points[0], (Vec2{76, 200}));
  EXPECT_EQ(seg(3).points[1], (Vec2{72, 203.5f}));
  EXPECT_EQ(seg(4).points[1], (Vec2{72, 196.5f}));
  EXPECT_EQ(seg(6).points[0], (Vec2{72, 200}));
  EXPECT_EQ(seg(6).points[1], (Vec2{68, 196.5f}));
  EXPECT_EQ(seg(0).stroke.color, Color32::rgb(120, 80, 45));
  Painter half;
  acts::paint_shot_trail(half, {0, 0}, {100, 200}, {1, 0}, 0.5f);
  EXPECT_EQ(acts::to_color_byte(0.5f, 1), 127);
  // The colour is premultiplied, so the fade scales all four parts, and fractions are cut off:
  // 120, 80, 45 become 60, 40, 22 (from 22.5), and 127.5 becomes 127.
  EXPECT_EQ(half[0].as<LineSegmentShape>().stroke.color, Color32::rgba_premultiplied(60, 40, 22, 127));
  Painter none;
  acts::paint_shot_trail(none, {0, 0}, {100, 200}, {1, 0}, 0);
  // At zero opacity no shapes are added at all, not even invisible ones.
  EXPECT_EQ(none.size(), 0u);
}

TEST(ShotOverlay, MarkerOnlyWhileAimingAndMarksFadeAfterTheEnd) {
  ShotRun run;
  run.weapon = Weapon::rifle;
  // The second rectangle is the close button. Its middle, (1086, 212), is where the impact below
  // is placed.
  run.target = ShotWindow{{"Notes", 41, 600, 200, 500, 400}, {1078, 204, 16, 16}};
  run.phase = ShotPhase::aiming;
  run.impacts = {{{1086, 212}, 1.0f}};
  Painter aiming;
  paint_sharpshooter(aiming, {0, 0}, run, 5);
  run.phase = ShotPhase::rechecking;
  Painter after;
  paint_sharpshooter(after, {0, 0}, run, 5);
  EXPECT_EQ(aiming.size(), after.size() + 2);  // the red marker
  // The bullet hole stays: five cracks and two discs, painted in the overlay's own coordinates.
  EXPECT_EQ(after.size(), 7u);
  Painter moved;
  paint_sharpshooter(moved, {1024, 0}, run, 5);
  // Index 6 is the last of the seven shapes, a disc centred on the impact. An overlay that begins
  // at x 1024 has to subtract that from the screen position.
  EXPECT_EQ(moved[6].as<CircleShape>().center, (Vec2{1086 - 1024, 212}));
  run.finished = true;
  run.finished_at = 5;
  Painter half;
  paint_sharpshooter(half, {0, 0}, run, 5.5f);
  // The marks fade over the second after finished_at: at 5.5 half is left, and 0.95 * 0.5 * 255 =
  // 121.1 is cut to 121. At 6.0 nothing is painted.
  EXPECT_EQ(half[6].as<CircleShape>().fill.a, static_cast<uint8_t>(0.95f * 0.5f * 255));
  Painter gone;
  paint_sharpshooter(gone, {0, 0}, run, 6.0f);
  EXPECT_EQ(gone.size(), 0u);
}

TEST(ShotPose, AimsAtTheAimPointAndRecoils) {
  // Without a run there is nothing to aim at, and the pose is the neutral one.
  EXPECT_EQ(sharpshooter_pose(nullptr, {0, 0}, 0), figure::neutral_pose);
  ShotRun run;
  run.phase = ShotPhase::firing;
  run.weapon = Weapon::bow;
  run.aim = {200 + 75 - 300, 560 + 62};  // level, to the left: the same pose as to the right
  const figure::Pose level = sharpshooter_pose(&run, {200, 560}, 3);
  EXPECT_NEAR(level.arm1_shoulder, std::numbers::pi_v<float> / 2, 1e-4);
  EXPECT_NEAR(level.arm2_shoulder, std::numbers::pi_v<float> / 2 - 0.2f, 1e-4);
  run.weapon = Weapon::rifle;
  run.shots = {{{0, 0}, {10, 10}, 3.0f}};
  // The pose is asked for at the very time of the shot, 3.0, when the recoil takes 0.3 off the
  // level arm's angle.
  EXPECT_NEAR(sharpshooter_pose(&run, {200, 560}, 3.0f).arm1_shoulder, std::numbers::pi_v<float> / 2 - 0.3f, 1e-4);
  // Raising the weapon: the draw pose at 0.35 s.
  run.phase = ShotPhase::drawing;
  run.phase_time = 0.35f;
  // The pose below is again taken at time 3, so the shot fired at 3.0 has to go, or its recoil
  // could mix into the draw pose.
  run.shots.clear();
  EXPECT_NEAR(sharpshooter_pose(&run, {200, 560}, 3).arm1_elbow, 1.1f, 1e-4);
}

}  // namespace
}  // namespace zeppik::tools
