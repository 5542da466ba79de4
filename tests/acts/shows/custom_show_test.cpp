// The set player and the Custom Show's start and stop, stepped against a scripted world.
#include <gtest/gtest.h>

#include <cmath>

#include "src/acts/custom_show.h"
#include "src/shows/samples.h"
#include "tests/acts/shows/fake_set_host.h"

namespace zeppik::acts {
namespace {

using testing::FakeSetHost;

// A script that fails to parse marks the test failed with its text in the message. An empty script
// is then handed back, so the empty result is never dereferenced and the test goes on to its own
// checks.
shows::ShowScript parse(std::string_view text) {
  auto r = shows::parse_show_script(text);
  EXPECT_TRUE(r) << text;
  return r ? *r : shows::ShowScript{};
}

// The origin is the corner of the character's box, and the feet are 75 to the right of it and 165
// below. The start at (-75, 690) therefore puts the feet at (0, 855), and 855 is the floor height
// the tests below expect.
struct World {
  FakeSetHost h;
  CustomShowState s;
  World() {
    h.screens = {{0, 1440, 0, 25, 900, 860}};
    h.origin = {0 - 75, 860 - 170};
  }
  bool begin(std::string_view text) { return begin_custom_show(h, s, parse(text)); }
  // Frames of 1/60 s until the show finishes or `seconds` pass.
  void run(float seconds) {
    const float dt = 1.0f / 60;
    // The loop also stops as soon as the show has finished, so a large argument such as run(30) is
    // a limit and not a duration. A check after it must not assume that the clock moved by
    // `seconds`.
    for (float t = 0; t < seconds && s.active && !s.finished; t += dt) {
      // The clock moves before the player does, so a step sees the time at the end of its frame.
      // frame() keeps the same order, which lets a test mix the two.
      h.clock += dt;
      play_show_script(h, s, dt);
    }
  }
  // Steps once whatever the show's state, unlike run(), for tests that count exact frames.
  void frame(float dt = 1.0f / 60) {
    h.clock += dt;
    play_show_script(h, s, dt);
  }
};

TEST(SetPlayer, WalkToTheRightMarkAndRunToTheEdgeKeepTheMargin) {
  World w;
  ASSERT_TRUE(w.begin("walk right\n"));
  EXPECT_EQ(w.h.state, motion::performing);
  EXPECT_EQ(w.h.act, 30);
  w.run(30);
  EXPECT_TRUE(w.s.finished);
  // The right mark lies at 85 % of the 1440 wide screen: 1440 × 0.85 = 1224.
  EXPECT_NEAR(w.h.feet().x, 1224, 0.5f);
  EXPECT_NEAR(w.h.feet().y, 855, 0.01f);
  EXPECT_EQ(w.h.face, 1);
  World r;
  r.h.origin = {600, 690};
  ASSERT_TRUE(r.begin("run 0%\n"));
  r.frame();
  EXPECT_TRUE(r.h.running);
  r.run(30);
  // 0 % alone would mean x = 0, but the feet stop 25 inside the edge.
  EXPECT_NEAR(r.h.feet().x, 25, 0.5f);
  EXPECT_EQ(r.h.face, -1);
  EXPECT_FALSE(r.h.running);
}

TEST(SetPlayer, GlideEasesAndArrivesOnTime) {
  World w;
  w.h.origin = {100 - 75, 690};
  ASSERT_TRUE(w.begin("glide 50% 2\nwave 1\n"));
  for (int i = 0; i < 60; ++i) w.frame();
  EXPECT_NEAR(w.h.feet().x, 100 + (720 - 100) * 0.5f, 12);  // halfway at half time
  // With the 60 frames above this makes 123 frames or 2.05 s, three frames more than the glide
  // needs, which absorbs rounding in the summed time steps. The wave that follows keeps the show
  // going, so step_index can be read as 1.
  for (int i = 0; i < 63; ++i) w.frame();
  EXPECT_NEAR(w.h.feet().x, 720, 0.5f);
  EXPECT_EQ(w.s.step_index, 1u);
}

TEST(SetPlayer, SayThenMoveWalksOnWithoutWaitingForTheBubble) {
  World w;
  w.h.origin = {500, 690};
  ASSERT_TRUE(w.begin("say Hello there\nwalk 90%\n"));
  w.frame();
  ASSERT_EQ(w.h.said().size(), 1u);
  EXPECT_EQ(w.h.said()[0], "say: Hello there");
  EXPECT_EQ(w.s.step_index, 1u);  // a move starts on the next frame
  w.frame();
  EXPECT_TRUE(w.s.moving);
  // The feet began at 500 + 75 = 575, so any advance shows that the walk is under way one frame
  // after the line was spoken.
  EXPECT_GT(w.h.feet().x, 575.0f);
}

TEST(SetPlayer, HopPeaksAtHalfTimeAndLands) {
  World w;
  ASSERT_TRUE(w.begin("hop 35 0.3\nwait 1\n"));
  const float floor = 855;
  float top = floor;
  // Eighteen frames are the 0.3 s of the hop, with the peak near frame 9. y grows downwards, so
  // the highest point is the smallest feet y seen.
  for (int i = 0; i < 18; ++i) {
    w.frame();
    top = std::min(top, w.h.feet().y);
  }
  EXPECT_NEAR(floor - top, 35, 0.5f);
  // The sum of eighteen float steps may fall just short of 0.3, so a few more frames make sure of
  // the landing. The wait keeps the show from finishing meanwhile.
  for (int i = 0; i < 3; ++i) w.frame();
  EXPECT_EQ(w.s.step_index, 1u);
  EXPECT_NEAR(w.h.feet().y, floor, 0.01f);
}

TEST(SetPlayer, GestureHoldsItsTimeAndFaintTiltsAndSinks) {
  World w;
  ASSERT_TRUE(w.begin("faint 3\n"));
  // One second in, the character lies flat, a quarter turn over with the feet 62 below the floor
  // line. At 2.9 s it is upright again although the step still has 0.1 s to go, and the last 0.2 s
  // carries it past the end.
  w.run(1.0f);
  EXPECT_NEAR(custom_show_tilt(w.s, w.h.face), -3.14159f / 2, 0.01f);
  EXPECT_NEAR(w.h.feet().y, 855 + 62, 0.5f);
  w.run(1.9f);
  EXPECT_NEAR(custom_show_tilt(w.s, w.h.face), 0, 0.01f);
  EXPECT_FALSE(w.s.finished);
  w.run(0.2f);
  EXPECT_TRUE(w.s.finished);
}

TEST(SetPlayer, FaceSfxHoldAndMusic) {
  World w;
  // None of the steps before the wait holds the show up, so one frame must get through them. The
  // music is switched off again in that same frame, which is why the transcript is searched for
  // the sound and not a playing state.
  ASSERT_TRUE(w.begin("face left\nsfx tada\nhold balloon\nmusic riff\nmusic off\nwait 1\n"));
  w.frame();
  EXPECT_EQ(w.h.face, -1);
  EXPECT_EQ(w.s.held_prop_index, 4);
  EXPECT_EQ(w.s.held_tint[0], 230);
  bool effect = false, riff = false;
  for (const auto& t : w.h.transcript) {
    effect = effect || t == "effect: tada 1.00";
    // rfind with position 0 can match at the very start only, so this is a prefix test.
    riff = riff || t.rfind("sound: ", 0) == 0;
  }
  EXPECT_TRUE(effect);
  EXPECT_TRUE(riff);
  // With sound off no music starts.
  World q;
  q.h.sound_on = false;
  ASSERT_TRUE(q.begin("music riff\nwait 1\n"));
  q.frame();
  for (const auto& t : q.h.transcript) EXPECT_NE(t.rfind("sound: ", 0), 0u);
}

TEST(SetPlayer, JumpOntoANamedWindowRidesItAndJumpsDownAtTheEnd) {
  World w;
  w.h.window_list = {{"Terminal", 42, 100, 200, 100, 300}, {"Text Editor", 77, 700, 400, 500, 300}};
  // The title is matched without regard to case: "text editor" finds the second window, not the
  // Terminal listed first.
  ASSERT_TRUE(w.begin("jump text editor\nwait 1\n"));
  w.run(2);
  ASSERT_TRUE(w.s.on_window || w.s.finished);
  ASSERT_FALSE(w.s.finished);
  EXPECT_EQ(w.s.window_pid, 77);
  // The landing is on the window's top edge at its middle: 700 + 500 / 2 = 950.
  EXPECT_NEAR(w.h.feet().y, 400, 0.01f);
  EXPECT_NEAR(w.h.feet().x, 950, 0.01f);
  // The window moves 30 to the right: the character goes along.
  w.h.window_list[1].x = 730;
  w.frame();
  EXPECT_NEAR(w.h.feet().x, 980, 0.01f);
  // Long enough for the rest of the wait and the jump down, which has to be over before the show
  // counts as finished.
  w.run(5);
  EXPECT_TRUE(w.s.finished);
  EXPECT_FALSE(w.s.on_window);
  EXPECT_NEAR(w.h.feet().y, 855, 0.01f);
}

TEST(SetPlayer, JumpWithNoWindowOrLifeOffEndsAtOnceButTheFloorJumpStillHops) {
  World w;
  // A window 100 wide gives the jump no target. The step then ends without using up the frame, so
  // the line after it is spoken in the same frame.
  w.h.window_list = {{"Narrow", 5, 100, 400, 100, 300}};
  ASSERT_TRUE(w.begin("jump front\nsay done\n"));
  w.frame();
  EXPECT_EQ(w.h.said().size(), 1u);
  World off;
  off.h.life_on = false;
  off.h.window_list = {{"Wide", 5, 100, 400, 600, 300}};
  ASSERT_TRUE(off.begin("jump front\nsay done\n"));
  off.frame();
  EXPECT_EQ(off.h.said().size(), 1u);
  World down;
  down.h.life_on = false;
  down.h.origin = {600, 690};
  // A jump down needs no window and is not held back by life_on. From the floor it is a hop 80 to
  // the side, from 600 + 75 = 675 to 755.
  ASSERT_TRUE(down.begin("jump down\nwait 1\n"));
  down.run(1);
  EXPECT_NEAR(down.h.feet().x, 675 + 80, 0.01f);
}

TEST(SetPlayer, LeapLandsOnThePlaceAndLaunchComesBackDown) {
  World w;
  w.h.origin = {100, 690};
  ASSERT_TRUE(w.begin("leap 50% 120\nlaunch 200\nwait 0.5\n"));
  // 900 lies below the floor, so the first frame replaces it. The loop ends when step_index moves
  // on, which measures each flight by itself, and the 200 frames bound a step that would not end.
  float top = 900;
  for (int i = 0; i < 200 && w.s.step_index < 1; ++i) {
    w.frame();
    top = std::min(top, w.h.feet().y);
  }
  EXPECT_NEAR(w.h.feet().x, 720, 0.01f);
  // Heights are sampled once a frame, so the true peak can fall between two samples; hence the
  // tolerance of 3.
  EXPECT_NEAR(top, 855 - 120, 3);
  top = 900;
  for (int i = 0; i < 200 && w.s.step_index < 2; ++i) {
    w.frame();
    top = std::min(top, w.h.feet().y);
  }
  EXPECT_NEAR(top, 855 - 200, 3);
  EXPECT_NEAR(w.h.feet().x, 720, 0.01f);
  EXPECT_NEAR(w.h.feet().y, 855, 0.01f);
}

TEST(SetPlayer, PetStepsDrawTheGeneratorWithOrWithoutAPet) {
  World none;
  const uint64_t g0 = none.h.generator;
  // Without a pet each trick must still take its draw from the generator, so later random choices
  // do not depend on whether a pet is there. Two tricks are checked against a copy advanced twice
  // by hand.
  ASSERT_TRUE(none.begin("pet trick\npet trick\nwait 1\n"));
  none.frame();
  uint64_t g = g0;
  next_uniform(g);
  next_uniform(g);
  EXPECT_EQ(none.h.generator, g);
  World w;
  w.h.comp.pet = companions::PetState{};
  w.h.comp.pet->kind = 1;
  w.h.comp.pet->box_x = 1000;
  ASSERT_TRUE(w.begin("pet go 50%\nwait 0.1\npet hop\nwait 0.1\npet trick\nwait 0.1\npet stay\n"));
  w.frame();
  EXPECT_EQ(w.h.comp.pet->scripted_mode, 1);
  EXPECT_NEAR(w.h.comp.pet->scripted_value, 720, 0.01f);
  // 0.15 s is longer than one wait of 0.1 s and shorter than two, so this run reaches the hop but
  // not yet the trick.
  w.run(0.15f);
  EXPECT_EQ(w.h.comp.pet->scripted_mode, 2);
  w.run(0.15f);
  EXPECT_EQ(w.h.comp.pet->scripted_mode, -1);
  EXPECT_NE(w.h.comp.pet->trick, companions::kNoTrick);
  EXPECT_EQ(w.h.comp.pet->trick_direction, -1);  // the pet is right of the character: it faces left
  w.run(5);
  EXPECT_TRUE(w.s.finished);
  EXPECT_EQ(w.h.comp.pet->scripted_mode, -1);  // set free at the end
}

TEST(SetPlayer, FriendComesIsDirectedAndLeavesAtTheEnd) {
  World w;
  // There is no "friend come" here: the first order brings the friend. The later say and wave
  // leave the walk's target in place, 30 % of 1440 = 432.
  ASSERT_TRUE(w.begin("friend go 30%\nfriend say Hi!\nfriend wave 2\nwait 0.5\n"));
  w.frame();
  ASSERT_TRUE(w.h.comp.friend_max);
  const auto& f = *w.h.comp.friend_max;
  EXPECT_TRUE(w.s.brought_friend);
  EXPECT_EQ(f.script_mode, 3);
  EXPECT_EQ(f.script_gesture, 0);
  EXPECT_EQ(f.line, "Hi!");
  EXPECT_NEAR(f.script_value, 432, 0.01f);
  w.run(2);
  EXPECT_TRUE(w.s.finished);
  EXPECT_EQ(w.h.friend_left, 1);
  // A friend who cannot come: the step ends with nothing else.
  World n;
  n.h.friend_can_come = false;
  ASSERT_TRUE(n.begin("friend hop\nfriend say lost\nwait 0.2\n"));
  n.frame();
  EXPECT_FALSE(n.h.comp.friend_max);
}

TEST(SetPlayer, GuestsComeAreRedirectedSpeakAndLeave) {
  World w;
  // The second "come" redirects the guest already on stage, so the list stays at one. The way out
  // depends on where he stands and not on the 80 % mark: at -60 the left edge is nearest, so he
  // heads for -90. Speaking afterwards does not cancel the leaving.
  ASSERT_TRUE(w.begin("guest basil come 35%\nguest basil come 80%\nguest basil leave\nguest basil say Bye!\n"
                      "guest odette bow\nwait 0.2\n"));
  w.frame();
  ASSERT_EQ(w.h.guest_list.size(), 1u);  // odette is not on stage: her bow does nothing
  const GuestCharacter& b = w.h.guest_list[0];
  EXPECT_EQ(b.kind, 1u);
  EXPECT_NEAR(b.x + 75, -60, 0.01f);  // started outside the left edge
  EXPECT_TRUE(b.leaving);
  EXPECT_EQ(b.speech, "Bye!");
  EXPECT_NEAR(b.speech_until, w.h.clock + 3.2f, 0.01f);
  EXPECT_NEAR(b.target_or_since, -90, 0.01f);
}

TEST(SetPlayer, EffectsSpawnTheirParticles) {
  World w;
  ASSERT_TRUE(w.begin("effect confetti\neffect sparks 50%\neffect smoke\neffect dust\neffect notes\nwait 0.1\n"));
  w.frame();
  EXPECT_EQ(w.s.particles.size(), 60u + 30 + 25 + 18 + 8);
  EXPECT_TRUE(custom_show_has_stage(w.s));
}

TEST(SetPlayer, AtMostSixtyFourStepsRunInOneFrame) {
  World w;
  std::string text;
  // Each line ends at once, so the per-frame limit is what splits them: 64 in the first frame and
  // the other 36 in the second, where the show also finishes.
  for (int i = 0; i < 100; ++i) text += "say line " + std::to_string(i) + "\n";
  ASSERT_TRUE(w.begin(text));
  w.frame();
  EXPECT_EQ(w.h.said().size(), 64u);
  EXPECT_FALSE(w.s.finished);
  w.frame();
  EXPECT_EQ(w.h.said().size(), 100u);
  EXPECT_TRUE(w.s.finished);
  EXPECT_EQ(w.h.state, motion::idle);
}

TEST(SetPlayer, NoDisplaysMeansNothingToDo) {
  World w;
  ASSERT_TRUE(w.begin("say hi\nguest basil come 20%\n"));
  // The display goes only after the show has begun, so an active show is what meets the empty
  // list.
  w.h.screens.clear();
  w.frame();
  EXPECT_TRUE(w.h.said().empty());
  custom_show_stop(w.h, w.s);  // no display to walk the guests off: nothing crashes
  EXPECT_FALSE(w.s.active);
}

TEST(CustomShow, ThePendingSetIsTakenOnlyWhenItsShowBegins) {
  World w;
  std::optional<shows::ShowScript> pending = parse("show Mine\nsay mine\n");
  // The chat asks for Gala Night while another set is pending; the pending one wins, as the name
  // "Mine" shows below.
  std::string chat = "run my show gala night";
  w.h.state = motion::held;  // being dragged: the start refuses
  EXPECT_FALSE(custom_show_start(w.h, w.s, {true, &chat, &pending, std::nullopt}));
  ASSERT_TRUE(pending);
  EXPECT_FALSE(w.s.active);
  w.h.state = motion::idle;
  EXPECT_TRUE(custom_show_start(w.h, w.s, {true, &chat, &pending, std::nullopt}));
  EXPECT_FALSE(pending);
  EXPECT_EQ(w.s.show.name, "Mine");
  // Already running: a second Play keeps its set for later.
  std::optional<shows::ShowScript> second = parse("show Second\nsay two\n");
  EXPECT_FALSE(custom_show_start(w.h, w.s, {true, nullptr, &second, std::nullopt}));
  EXPECT_TRUE(second);
}

TEST(CustomShow, TheStartPicksSamplesByTheLongestTitleAndFallsBackToTheWelcomeAct) {
  struct Case {
    std::string request;
    std::string name;
  };
  // A title is found even with other words before it, and a request that names no title gets Hello
  // Stage. A start that succeeds also empties the chat text.
  const std::vector<Case> cases = {{"run my show gala night", "Gala Night"},
                                   {"run my show wedding gala night", "Gala Night"},
                                   {"run my show", "Hello Stage"}};
  for (const Case& c : cases) {
    World w;
    std::string chat = c.request;
    std::optional<shows::ShowScript> none;
    ASSERT_TRUE(custom_show_start(w.h, w.s, {true, &chat, &none, std::nullopt})) << c.request;
    EXPECT_EQ(w.s.show.name, c.name) << c.request;
    EXPECT_TRUE(chat.empty());
  }
  World off;
  std::string chat = "run my show";
  std::optional<shows::ShowScript> pending = parse("say x\n");
  // With the first field false the start refuses, and it must leave both the chat text and the
  // pending set untouched.
  EXPECT_FALSE(custom_show_start(off.h, off.s, {false, &chat, &pending, std::nullopt}));
  EXPECT_EQ(chat, "run my show");
  EXPECT_TRUE(pending);
}

TEST(CustomShow, StopSetsCompanionsFreeSendsGuestsOffAndDropsTheCharacter) {
  World w;
  w.h.comp.pet = companions::PetState{};
  ASSERT_TRUE(w.begin("pet stay\nguest odette come 50%\nfriend come\nwait 5\n"));
  w.frame();
  ASSERT_EQ(w.h.guest_list.size(), 1u);
  // The stop comes in the middle of the 5 s wait. The guest is not erased at once but stays in the
  // list marked as leaving, so that it can walk off.
  custom_show_stop(w.h, w.s);
  EXPECT_FALSE(w.s.active);
  EXPECT_EQ(w.h.comp.pet->scripted_mode, -1);
  EXPECT_TRUE(w.h.guest_list[0].leaving);
  EXPECT_EQ(w.h.friend_left, 1);
  EXPECT_EQ(w.h.state, motion::falling);
}

TEST(CustomShow, EverySampleParsesAndPlaysToItsEnd) {
  for (const auto& scene : shows::sample_scenes()) {
    World w;
    ASSERT_TRUE(w.begin(scene.text)) << scene.title;
    // run() returns as soon as the sample ends, so the 400 s are spent only on one that hangs.
    w.run(400);
    EXPECT_TRUE(w.s.finished) << scene.title;
  }
}

TEST(Guests, WalkStopFacingTheCharacterAndDropOncePastTheEdge) {
  const ScreenRect d{0, 1440, 0, 25, 900, 860};
  std::vector<GuestCharacter> gs(1);
  gs[0].x = -135;
  gs[0].action = 1;
  gs[0].target_or_since = 25;
  // The guest's middle starts at -135 + 75 = -60 and has two seconds to reach 25. The character at
  // x = 10 is then on its left, hence the facing of -1.
  for (int i = 0; i < 120; ++i) step_guests(gs, d, 10, 0, 1.0f / 60);
  EXPECT_EQ(gs[0].action, 0);
  EXPECT_NEAR(gs[0].x + 75, 25, 1);
  EXPECT_EQ(gs[0].facing, -1);
  EXPECT_EQ(gs[0].y, 690);
  guests_leave(gs, d);
  EXPECT_NEAR(gs[0].target_or_since, -90, 0.01f);
  std::vector<GuestCharacter> mid(1);
  mid[0].x = 720 - 75;
  guests_leave(mid, d);
  float t = 0;
  while (!mid.empty() && t < 20) {
    step_guests(mid, d, 0, t, 1.0f / 60);
    drop_departed_guests(mid, d.left, d.right);
    t += 1.0f / 60;
  }
  EXPECT_TRUE(mid.empty());
  // From the middle both edges are 720 away, so the time is the same whichever way it goes. The
  // guest is dropped just beyond 80 past the edge, before it reaches its target 90 past it.
  EXPECT_NEAR(t, (800.0f + 0.1f) / kGuestWalkSpeed, 0.1f);
  EXPECT_EQ(guest_window_title(2), "Zeppik guest Valentina");
}

TEST(Guests, FaintLastsItsTimeAndHopEndsAfterSixTenths) {
  const ScreenRect d{0, 1440, 0, 25, 900, 860};
  std::vector<GuestCharacter> gs(2);
  gs[0].action = 4;
  gs[0].duration = 3;
  gs[1].action = 2;
  // The time step is 0: the end of an action follows from the time passed in, not from summed
  // steps.
  step_guests(gs, d, 0, 0.59f, 0);
  EXPECT_EQ(gs[1].action, 2);
  step_guests(gs, d, 0, 0.61f, 0);
  EXPECT_EQ(gs[1].action, 0);
  EXPECT_NEAR(faint_tilt(1.0f, 3, 1), -3.14159f / 2, 1e-4f);
  EXPECT_NEAR(faint_tilt(2.95f, 3, 1), 0, 1e-4f);
  step_guests(gs, d, 0, 3.0f, 0);
  EXPECT_EQ(gs[0].action, 0);
}

TEST(CustomStage, PropsAndBackdropPaintInOrder) {
  World w;
  ASSERT_TRUE(w.begin("backdrop neon\nprop podium 0%\nprop curtains\nprop spotlight 50%\nwait 1\n"));
  Painter p;
  StagePainter sp{p, {0, 0}, {}};
  // Painting comes straight after begin with no frame stepped in between, so the pieces must come
  // from the state that begin leaves.
  paint_custom_show(sp, w.h.screens[0], w.s, 0);
  // backdrop 1; podium 3; curtains 2 × (polygon + 3 folds); spotlight cone + pool.
  EXPECT_GE(p.size(), 1u + 3 + 8 + 2);
  World plain;
  ASSERT_TRUE(plain.begin("say hi\nwait 1\n"));
  EXPECT_FALSE(custom_show_has_stage(plain.s));
}

}  // namespace
}  // namespace zeppik::acts
