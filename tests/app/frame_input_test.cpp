/*
 * Checks how one frame's raw keys and pointer turn into actions: the quit on a second Esc, the
 * context menu, driving, and the shift of deadlines after the machine has slept. Raw input goes
 * through build_frame_input into a frame record, which the quit step reads, while the menu and
 * driving steps take the raw input directly. No passes run here. Each test or table case makes its
 * own AppState and sets the run clock by hand, so time moves only where a test says so. While
 * driving, the frame record has to be built with the driving flag before the quit step sees it, or
 * Esc would arm the quit.
 */
#include "src/app/frame_input.h"
#include "src/app/app_state.h"

#include <gtest/gtest.h>

#include "src/app/chat_side.h"
#include "src/app/tasks_pass.h"
#include "src/app/say.h"

namespace zeppik {
namespace {

// Pressed and held are separate sets, as a key can go down in this frame or stay down from before.
// A key given only as pressed does not count as held, so tests that need both list it twice.
RootInput keys_pressed(std::initializer_list<Key> pressed, std::initializer_list<Key> held = {}) {
  RootInput in;
  for (Key k : pressed) in.pressed.set(key_index(k));
  for (Key k : held) in.held.set(key_index(k));
  in.any_key_held = held.size() > 0;
  return in;
}

// The limit is exclusive. The first Esc at 100 sets the deadline to 105; a second at 104.9 quits,
// while one at exactly 105 arms again with a new deadline of 110.
TEST(DoubleEsc, SecondEscWithinFiveSecondsQuitsLaterRearms) {
  struct Case {
    float gap;
    EscOutcome second;
  } cases[] = {{0.0f, EscOutcome::Quit}, {4.9f, EscOutcome::Quit}, {5.0f, EscOutcome::Armed}, {5.1f, EscOutcome::Armed}};
  for (const auto& c : cases) {
    AppState app;
    app.life.m.clock = 100;
    // Nothing clears this flag between the two calls, so the second call sees another press.
    app.controls.input.esc_pressed = true;
    ASSERT_EQ(handle_double_esc(app), EscOutcome::Armed);
    EXPECT_EQ(app.say.bubble_line.value_or(""), kQuitQuestion);
    EXPECT_FLOAT_EQ(app.say.bubble_until, 105.0f);
    EXPECT_TRUE(transcript(app).empty()) << "the question is not logged";
    app.life.m.clock += c.gap;
    EXPECT_EQ(handle_double_esc(app), c.second) << c.gap;
    if (c.second == EscOutcome::Armed) {
      EXPECT_FLOAT_EQ(app.controls.quit_deadline, app.life.m.clock + 5.0f);
    }
  }
}

// Without a press the step must leave the quit unarmed, or a later single Esc could close the app.
TEST(DoubleEsc, NoEscDoesNothing) {
  AppState app;
  EXPECT_EQ(handle_double_esc(app), EscOutcome::None);
  EXPECT_FALSE(app.controls.quit_armed);
}

TEST(FrameInputRecord, KeysAreReadByTheirRules) {
  // Activity keys in their priority order; F wins over K; Esc and jump vanish while driving; ArrowUp only
  // counts while a window is lifted.
  FrameInput f = build_frame_input(keys_pressed({Key::G, Key::Y, Key::H, Key::F, Key::K, Key::Escape, Key::J}), false,
                                   false);
  // Several activity keys are down at once, and just one activity comes out of them.
  EXPECT_EQ(f.activity_key.kind, 5);
  EXPECT_EQ(f.activity_key.sub_kind, 0);
  EXPECT_EQ(f.kick_key, 1);
  EXPECT_TRUE(f.esc_pressed);
  EXPECT_TRUE(f.jump_pressed);
  EXPECT_FALSE(f.up_pressed);

  // The first flag says that the character is driving, the second that a window is lifted. Here
  // both are set, so Up counts while Esc, jump and kick do not.
  FrameInput d = build_frame_input(keys_pressed({Key::Escape, Key::Space, Key::K, Key::Up}), true, true);
  EXPECT_FALSE(d.esc_pressed);
  EXPECT_FALSE(d.jump_pressed);
  EXPECT_EQ(d.kick_key, 0);
  EXPECT_TRUE(d.up_pressed);
  // 255 stands for no activity key; 0 would not do, as kinds are plain numbers.
  EXPECT_EQ(d.activity_key.kind, 255);

  RootInput slow;
  slow.dt = 2.0f;
  // A frame's step is capped at 0.1 s, so a 2 s stall does not reach the motion as one huge step.
  EXPECT_FLOAT_EQ(build_frame_input(slow, false, false).dt, 0.1f);
}

TEST(RightClick, OpensTheMenuOnlyWithAKnownPointer) {
  AppState app;
  app.life.m.clock = 7;
  RootInput in;
  in.secondary_clicked = true;
  in.window_rect = Rect{300, 400, 450, 570};
  // The click comes without a pointer position, so there is no place to put the menu and it stays
  // closed.
  open_context_menu_on_right_click(app, in);
  EXPECT_FALSE(app.controls.context_menu.open);
  in.pointer_pos = Vec2{20, 30};
  open_context_menu_on_right_click(app, in);
  EXPECT_TRUE(app.controls.context_menu.open);
  // The pointer is relative to the window, and the window's corner is added: 300 + 20 + 8 = 328
  // across, 400 + 30 = 430 down. The extra 8 applies across only.
  EXPECT_EQ(app.controls.context_menu.point, (Vec2{328, 430}));
  EXPECT_FLOAT_EQ(app.controls.context_menu.opened_at, 7);
}

// The run clock stands still during sleep, so deadlines kept on it are moved earlier by the time
// slept.
TEST(WallClockCatchUp, DeadlinesMoveByTheTimeSlept) {
  AppState app;
  WallTime t0 = WallTime{} + std::chrono::hours(500000);
  app.life.m.clock = 1000;
  wall_clock_catch_up(app, t0, 5000.0);  // the first check only stamps
  app.tasks.live_timers.push_back({"stretch", 0, 1000 + 900, 0});
  app.tasks.focus_session = FocusSession{1600};
  app.chat_side->engine.reminders.last_water_nudge = 900;  // the water-nudge time is the chat reminders'
  app.tasks.calendar_events = {"standup"};
  app.tasks.calendar_meeting = true;
  app.tasks.calendar_read_countdown = 40;

  // Ten minutes asleep while one frame of run clock passed: the boot clock counts them.
  app.life.m.clock += 0.016f;
  // The boot clock moved 600.016 s and the run clock 0.016 s, which leaves a gap of 600. The timer
  // due at 1900 moves to 1300, the session's end from 1600 to 1000 and the last water nudge from
  // 900 to 300.
  float gap = wall_clock_catch_up(app, t0 + std::chrono::seconds(600) + std::chrono::milliseconds(16), 5600.016);
  EXPECT_NEAR(gap, 600, 0.01);
  EXPECT_NEAR(app.tasks.live_timers[0].due - app.life.m.clock, 300, 0.05) << "5 of 15 minutes left";
  EXPECT_NEAR(app.tasks.focus_session->end, 1000, 0.05);
  EXPECT_NEAR(app.chat_side->engine.reminders.last_water_nudge, 300, 0.05);
  // Events read before the sleep may be out of date, so they are dropped and the countdown goes to
  // zero for a fresh reading.
  EXPECT_TRUE(app.tasks.calendar_events.empty());
  EXPECT_FALSE(app.tasks.calendar_meeting);
  EXPECT_EQ(app.tasks.calendar_read_countdown, 0);
}

// Sleep is measured by the boot clock against the run clock, and a gap of exactly 5 s is not yet
// enough. The wall clock alone moves no deadline.
TEST(WallClockCatchUp, SmallGapsBackwardClocksAndWallClockJumpsMoveNoDeadline) {
  struct Case {
    const char* name;
    std::chrono::milliseconds wall_step;
    double boot_step;
    float run_step;
    bool calendar_read_again;
  } cases[] = {{"exactly 5 s", std::chrono::milliseconds(5000), 5, 0, false},
               {"backwards", std::chrono::milliseconds(-60000), 0.016, 0, true},
               {"run clock kept up", std::chrono::milliseconds(30000), 30, 30, false},
               // The wall clock set forward (NTP, the user, a time zone read wrongly): nobody slept.
               {"wall clock 11 minutes on", std::chrono::milliseconds(660000), 0.016, 0.016f, true},
               {"wall clock an hour on", std::chrono::milliseconds(3600000), 0.016, 0.016f, true}};
  for (const auto& c : cases) {
    AppState app;
    WallTime t0 = WallTime{} + std::chrono::hours(500000);
    wall_clock_catch_up(app, t0, 100.0);
    app.tasks.live_timers.push_back({"x", 0, 50, 0});
    app.tasks.focus_session = FocusSession{600};
    app.tasks.calendar_events = {"standup"};
    app.life.m.clock += c.run_step;
    EXPECT_EQ(wall_clock_catch_up(app, t0 + c.wall_step, 100.0 + c.boot_step), 0) << c.name;
    EXPECT_EQ(app.tasks.live_timers[0].due, 50) << c.name;
    EXPECT_EQ(app.tasks.focus_session->end, 600) << c.name;
    // The calendar depends on the time of day. Its events are dropped when the wall clock's step
    // differs from the boot clock's, as with -60 s against 0.016 s, and kept when the two agree.
    EXPECT_EQ(app.tasks.calendar_events.empty(), c.calendar_read_again) << c.name;
  }
}

TEST(Driving, ArrowsStartItAndEscapeEndsItWithoutArmingTheQuit) {
  AppState app;
  app.life.m.clock = 10;
  feed_driving_keys(app, keys_pressed({}, {Key::Right}));
  ASSERT_TRUE(app.controls.drive_input.has_value());
  EXPECT_EQ(app.life.m.state, MotionState::driving);
  EXPECT_TRUE(app.controls.focus_request);
  EXPECT_TRUE(app.controls.drive_input->right);

  // Puts the character in mid-air, so that ending the drive has to hand over to a fall and not to
  // standing.
  app.controls.drive_input->airborne = true;
  app.controls.drive_input->vertical_speed = 120;
  app.life.m.run = true;
  RootInput esc = keys_pressed({Key::Escape}, {Key::Escape});
  // Built with the driving flag set, so the Esc is left out of the record and the quit step finds
  // nothing. The driving step then reads the same Esc from the raw input.
  app.controls.input = build_frame_input(esc, true, false);
  EXPECT_EQ(handle_double_esc(app), EscOutcome::None);
  feed_driving_keys(app, esc);
  EXPECT_FALSE(app.controls.drive_input.has_value());
  EXPECT_FALSE(app.life.m.run);
  EXPECT_EQ(app.life.m.state, MotionState::falling);
  // In the falling state the timer field carries the vertical speed, so the fall goes on at the
  // 120 the drive had.
  EXPECT_FLOAT_EQ(app.life.m.timer, 120);
  EXPECT_EQ(app.say.bubble_line.value_or(""), kDrivingEscLine);
  EXPECT_FALSE(app.controls.quit_armed);
}

TEST(Driving, EndsAfter45SecondsWithoutKeysButShiftKeepsItOn) {
  AppState app;
  app.life.m.clock = 0;
  feed_driving_keys(app, keys_pressed({}, {Key::Left}));
  ASSERT_TRUE(app.controls.drive_input);

  // The last key was 60 s ago, past the limit, yet driving goes on: a key held in this frame is
  // counted before the idle time is judged.
  app.life.m.clock = 60;
  feed_driving_keys(app, keys_pressed({}, {Key::Shift}));
  EXPECT_TRUE(app.controls.drive_input) << "Shift held counts as a key";

  // The idle time now runs from the Shift at 60, not from the arrow at 0.
  app.life.m.clock = 60 + 45;
  feed_driving_keys(app, RootInput{});
  EXPECT_TRUE(app.controls.drive_input) << "exactly 45 s is not past the limit";
  app.life.m.clock = 60 + 45.5f;
  feed_driving_keys(app, RootInput{});
  EXPECT_FALSE(app.controls.drive_input);
  // The character was on the ground, so it ends idle here and not falling.
  EXPECT_EQ(app.life.m.state, MotionState::idle);
  EXPECT_EQ(app.say.bubble_line.value_or(""), kDrivingIdleLine);
}

// The same key is fed twice and only the lifted window differs, so that flag alone decides whether
// Up starts the drive.
TEST(Driving, ArrowUpStartsItOnlyWithoutALiftedWindow) {
  AppState app;
  app.controls.lifted_window = true;
  feed_driving_keys(app, keys_pressed({Key::Up}, {Key::Up}));
  EXPECT_FALSE(app.controls.drive_input);
  app.controls.lifted_window = false;
  feed_driving_keys(app, keys_pressed({Key::Up}, {Key::Up}));
  EXPECT_TRUE(app.controls.drive_input);
}

}  // namespace
}  // namespace zeppik
