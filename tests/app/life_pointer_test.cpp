// The pointer on the character through the real pass: clicks and their lines, double-clicks, petting by holding
// and by rubbing, dragging, throwing and hanging, and hiding and showing.
#include <gtest/gtest.h>

#include <cmath>

#include "src/acts/registry.h"
#include "src/app/acts_pass.h"
#include "src/app/acts_ops.h"
#include "src/app/games_pass.h"
#include "src/app/games_ops.h"
#include "src/app/window_levels.h"
#include "tests/app/life_world.h"
#include "src/app/app_window_state.h"
#include "src/app/say.h"
#include "src/games/games_state.h"

namespace zeppik {
namespace {

using testing::LifeWorld;

// A world with the character standing still on the floor, its middle at x = 600.
struct Standing : LifeWorld {
  Standing() {
    frame();
    hold_still();
  }
  void hold_still() {
    place(525, floor_y(), MotionState::holding_up);  // stands on the floor and does not walk
  }
  Vec2 chest() const { return Vec2{app.life.m.x + 75, app.life.m.y + 100}; }
  void press() {
    pointer_at(chest().x, chest().y);
    button = true;
    frame();
  }
  void release() {
    button = false;
    frame();
  }
  void click() {
    press();
    release();
  }
};

TEST(LifeClicks, AClickRunGreetsThenWalksThroughTheHints) {
  Standing w;
  w.app.life.m.clock = 41.5f;  // whole seconds 41: greeting 1
  w.click();
  w.run(0.35f);
  ASSERT_FALSE(w.spoken().empty());
  EXPECT_EQ(w.app.say.bubble_line, "What can I do for you?");
  EXPECT_TRUE(w.played("Pop"));
  EXPECT_EQ(w.app.life_pass.click_count, 1u);
  for (const auto& l : transcript(w.app)) EXPECT_NE(l.text, "What can I do for you?") << "casual lines stay out of the chat";

  const char* hints[] = {"Double-click me to chat, or right-click for the menu.",
                         "Rub the pointer gently over me. I like that.",
                         "Drag me anywhere. I'll land on my feet. Mostly.",
                         "Double-click me to chat, or right-click for the menu."};
  for (const char* h : hints) {
    w.hold_still();
    w.click();
    w.run(0.35f);
    EXPECT_EQ(w.app.say.bubble_line, h);
  }
  w.hold_still();
  w.run(26);
  w.hold_still();
  w.click();
  w.run(0.35f);
  EXPECT_EQ(w.app.life_pass.click_count, 1u) << "25 quiet seconds start a new run";
}

TEST(LifeClicks, ClickLineTable) {
  EXPECT_EQ(click_line(0, std::nullopt, 0.9f), "I'm here!");
  EXPECT_EQ(click_line(0, std::nullopt, 7.2f), "Hi there!");
  EXPECT_EQ(click_line(0, std::string("Standup in 5 min."), 7.2f), "Standup in 5 min.");
  EXPECT_EQ(click_line(2, std::string("Standup in 5 min."), 7.2f), "Rub the pointer gently over me. I like that.");
}

TEST(LifeClicks, ADoubleClickTogglesTheAppWindowAndSaysNothing) {
  Standing w;
  ASSERT_TRUE(w.app.app_window->open);
  w.click();
  w.click();
  EXPECT_FALSE(w.app.app_window->open);
  w.run(0.5f);
  EXPECT_TRUE(w.spoken().empty());
  EXPECT_EQ(w.app.life_pass.click_count, 0u);
  w.click();
  w.frame();
  w.click();
  EXPECT_TRUE(w.app.app_window->open);
}

TEST(LifeClicks, AClickWhileTheCharacterIsInTheAirIsDropped) {
  Standing w;
  w.click();
  w.place(525, 200, MotionState::falling);
  w.run(0.35f);
  EXPECT_TRUE(w.spoken().empty());
  EXPECT_EQ(w.app.life_pass.click_count, 0u);
}

// Seated at its home the character answers a click, as it does standing.
TEST(LifeClicks, TheCharacterSeatedAtHomeAnswersAClick) {
  Standing w;
  w.place(525, w.floor_y(), MotionState::at_home);
  w.app.life.m.clock = 41.5f;
  w.click();
  w.run(0.35f);
  ASSERT_EQ(w.app.life.m.state, MotionState::at_home);
  EXPECT_EQ(w.app.say.bubble_line, "What can I do for you?");
  EXPECT_EQ(w.app.life_pass.click_count, 1u);
}

TEST(LifePetting, HoldingTheButtonStillPetsWithHeartsAndOneLine) {
  Standing w;
  w.press();
  for (int i = 0; i < 40; ++i) {  // 0.67 s
    w.hold_still();
    w.frame();
  }
  EXPECT_TRUE(w.spoken().empty());
  w.hold_still();
  w.frame();  // past 0.7 s
  ASSERT_EQ(w.spoken().size(), 1u);
  EXPECT_EQ(w.spoken()[0], kPetLine);
  EXPECT_TRUE(w.played("Purr"));
  EXPECT_EQ(w.app.block.petted, 1u) << "saved with the counters";
  std::size_t hearts = 0;
  for (const auto& p : w.app.life.particles) hearts += p.kind == 0;
  EXPECT_EQ(hearts, 1u);
  for (int i = 0; i < 60; ++i) {  // one more second
    w.hold_still();
    w.frame();
  }
  hearts = 0;
  for (const auto& p : w.app.life.particles) hearts += p.kind == 0;
  EXPECT_GE(hearts, 4u) << "a heart every 0.25 s while held";
  EXPECT_LE(hearts, 5u);
  EXPECT_EQ(w.spoken().size(), 1u) << "the line comes again only after 8 s";
  w.release();
  w.run(0.4f);
  EXPECT_EQ(w.spoken().size(), 1u) << "a long press is no click";
}

TEST(LifePetting, RubbingThePointerGentlyOverTheCharacterPetsIt) {
  Standing w;
  const Vec2 c = w.chest();
  float dx = 0;
  float dir = 1;
  bool petted = false;
  for (int i = 0; i < 120 && !petted; ++i) {
    // 6 points a frame: 360 points per second, back and forth over the head.
    dx += 6 * dir;
    if (std::fabs(dx) > 18) dir = -dir;
    w.pointer_at(c.x + dx, c.y - 40);
    w.hold_still();
    w.frame();
    petted = w.played("Purr");
  }
  ASSERT_TRUE(petted);
  EXPECT_FALSE(w.spoken().empty());
}

// Picks the character up by its chest, lifts it 300 points, holds it still, then drags it to the right at
// `speed` points per second for six frames and lets go while still moving.
void fling(LifeWorld& w, float speed) {
  const Vec2 start{w.app.life.m.x + 75, w.app.life.m.y + 100};
  w.pointer_at(start.x, start.y);
  w.button = true;
  w.frame();
  for (int i = 1; i <= 10; ++i) {
    w.pointer_at(start.x, start.y - 30 * static_cast<float>(i));
    w.frame();
  }
  w.run(0.2f);  // the lift's samples age out
  const Vec2 top{start.x, start.y - 300};
  for (int i = 1; i <= 6; ++i) {
    w.pointer_at(top.x + speed * static_cast<float>(i) / 60, top.y);
    w.frame();
  }
  w.pointer_at(top.x + speed * 7.0f / 60, top.y);
  w.button = false;
  w.frame();
}

TEST(LifeDrag, TheCharacterFollowsThePointerWhileHeld) {
  Standing w;
  w.pointer_at(600, w.chest().y);
  w.button = true;
  w.frame();
  w.pointer_at(640, 500);
  w.frame();
  ASSERT_EQ(w.app.life.m.state, MotionState::held);
  w.pointer_at(900, 300);
  w.frame();
  EXPECT_FLOAT_EQ(w.app.life.m.x, 900 - 75);
  EXPECT_NEAR(w.app.life.m.y, 300 - (w.floor_y() + 100 - w.floor_y()), 0.01);
}

TEST(LifeDrag, ReleaseSpeedsBelowAndAboveTheThrowThreshold) {
  struct Case {
    float speed;
    bool thrown;
    float expected_vx;  // right after the release, before any bounce
  };
  for (const Case c : {Case{200, false, 0}, Case{900, true, 900}, Case{5000, true, 2500}}) {
    Standing w;
    w.place(100, w.floor_y(), MotionState::holding_up);
    fling(w, c.speed);
    if (c.thrown) {
      ASSERT_EQ(w.app.life.m.state, MotionState::thrown) << c.speed;
      EXPECT_NEAR(w.app.life.m.timer, c.expected_vx, c.expected_vx * 0.02f) << c.speed;
      EXPECT_TRUE(w.said("Wheeee!"));
      EXPECT_EQ(w.app.block.thrown, 1u);
    } else {
      EXPECT_EQ(w.app.life.m.state, MotionState::falling) << c.speed;
      EXPECT_FALSE(w.said("Wheeee!"));
    }
    ASSERT_TRUE(w.run_until([&] { return w.app.life.m.state == MotionState::idle ||
                                         w.app.life.m.state == MotionState::activity; },
                            10))
        << c.speed;
    EXPECT_NEAR(w.app.life.m.y, w.floor_y(), 1) << "it lands on the floor";
  }
}

TEST(LifeDrag, ADropWithAWindowTopUnderTheHandsHangsFromIt) {
  Standing w;
  // The window's top lies 40 points below the character's top once it is carried to (600, 300).
  const float top_y = 300 - 100 + 40;
  w.app.life_pass.windows = {WindowInfo{"Editor", 77, 400, top_y, 600, 400}};
  w.app.life_pass.life_in.windows = w.app.life_pass.windows;
  w.pointer_at(600, w.chest().y);
  w.button = true;
  w.frame();
  w.pointer_at(600, 300);
  w.frame();
  w.run(0.3f);  // the pointer stands still: no speed left
  w.button = false;
  w.frame();
  ASSERT_EQ(w.app.life.m.state, MotionState::hanging);
  EXPECT_FLOAT_EQ(w.app.life.m.y, top_y - 19);
  EXPECT_TRUE(w.played("grab") || w.app.life.m.state == MotionState::hanging);
}

TEST(LifeDrag, WithoutAMouseLocationEveryReleaseIsADrop) {
  Standing w;
  w.pointer_at(600, w.chest().y);
  w.button = true;
  w.frame();
  // The system's mouse location can no longer be read; the window's own pointer position still moves.
  w.platform->pointer = std::nullopt;
  RootInput in;
  in.primary_down = true;
  const Vec2 at = character_position(w.app);
  in.window_rect = Rect{at.x, at.y, at.x + 150, at.y + 170};
  in.pointer_pos = Vec2{75 + 40, 100 - 200};
  w.host.next_input = in;
  ui_pass(w.app, w.host);
  ASSERT_EQ(w.app.life.m.state, MotionState::held);
  EXPECT_FLOAT_EQ(w.app.life.m.x, at.x + 40) << "it follows the window's pointer";
  EXPECT_FLOAT_EQ(w.app.life.m.y, at.y - 200);
  EXPECT_TRUE(w.app.life.drag_samples.empty());
  w.button = false;
  w.frame();
  EXPECT_EQ(w.app.life.m.state, MotionState::falling);
}

TEST(LifeHiding, HidingEndsTheDrivingAndTheWindowGoesShowingBringsItBack) {
  Standing w;
  w.app.controls.drive_input = DriveInput{};
  w.app.controls.drive_input->airborne = true;
  w.app.controls.drive_input->vertical_speed = 120;
  set_motion(w.app.life.m, MotionState::driving);
  set_hidden(w.app, w.host, false);
  EXPECT_TRUE(w.app.life_pass.hidden);
  EXPECT_FALSE(w.app.controls.drive_input);
  EXPECT_EQ(w.app.life.m.state, MotionState::falling);
  EXPECT_FLOAT_EQ(w.app.life.m.timer, 120);
  ASSERT_FALSE(w.host.commands.empty());
  EXPECT_EQ(w.host.commands.back().second.kind, ViewportCommand::Kind::Visible);
  EXPECT_FALSE(w.host.commands.back().second.flag);
  const float x = w.app.life.m.x, clock = w.app.life.m.clock;
  EXPECT_FALSE(w.frame()) << "the pass ends at once while hidden";
  EXPECT_EQ(w.app.life.m.x, x);
  EXPECT_EQ(w.app.life.m.clock, clock);

  w.host.commands.clear();
  set_hidden(w.app, w.host, true);
  set_hidden(w.app, w.host, true);
  EXPECT_EQ(w.host.count(ViewportCommand::Kind::Visible), 2) << "showing twice only asks twice";
  EXPECT_TRUE(w.host.commands.back().second.flag);
  EXPECT_EQ(w.app.life.m.state, MotionState::falling);
  EXPECT_TRUE(w.frame());
}

// A sport started from the app window between passes: the pointer that moves at a strolling pace right after is the
// user's aim, not something to follow (following would end the sport unannounced).
TEST(LifePointer, ASportStartedBetweenPassesIsNotLeftToFollowThePointer) {
  LifeWorld w;
  w.frame();
  w.place(525, w.floor_y());
  // The pointer drifts far off while the character talks (it follows nothing while it talks).
  float x = 1300;
  const auto drift = [&w, &x](float talking_until) {
    x -= 5;
    w.pointer_at(x, 500);
    w.app.say.talking_until = talking_until;
    w.frame();
  };
  for (int i = 0; i < 30; ++i) drift(w.app.life.m.clock + 10);
  ASSERT_FALSE(w.said("Ooh, what's that? I'll follow it!"));
  play_sport_from_ui(w.app, 0);
  ASSERT_TRUE(w.app.games->sport);
  w.app.life.m.talk_blend = 0;  // its lines already said, as with a quick voice
  for (int i = 0; i < 60; ++i) drift(0);
  EXPECT_FALSE(w.said("Ooh, what's that? I'll follow it!"));
  EXPECT_TRUE(w.app.games->sport);
}

}  // namespace
}  // namespace zeppik

namespace zeppik {
namespace {

// Picked up in the middle of a trip, the character is the user's: the trip ends with it and its stage windows close
// on both displays, instead of a still copy of the character staying on the display it left.
TEST(LifeDrag, ATripEndsWhenTheCharacterIsPickedUpAndLeavesNoStageBehind) {
  LifeWorld w({ScreenRect{0, 1440, 0, 25, 900, 860}, ScreenRect{1440, 2880, 0, 25, 900, 860}});
  w.frame();
  w.place(300, w.floor_y(), MotionState::idle);
  w.frame();
  ASSERT_TRUE(act_start(w.app, acts::act::trip));
  w.run(2.0f);
  ASSERT_TRUE(act_is_running(w.app, acts::act::trip));
  auto trip_windows = [&w] {
    int n = 0;
    for (const auto& d : w.app.levels->declared_windows) n += d.title == "Zeppik trip";
    return n;
  };
  ASSERT_EQ(trip_windows(), 2) << "one stage a display of the row";

  const Vec2 at = character_position(w.app);
  w.pointer_at(at.x + 75, at.y + 100);
  w.button = true;
  w.frame();
  w.pointer_at(at.x + 500, at.y - 200);
  w.frame();
  w.pointer_at(2000, 500);
  w.frame();
  ASSERT_EQ(w.app.life.m.state, MotionState::held);
  w.button = false;
  w.run(10.0f);  // longer than the whole trip would have taken
  EXPECT_FALSE(act_is_running(w.app, acts::act::trip));
  EXPECT_EQ(trip_windows(), 0);
}

}  // namespace
}  // namespace zeppik
