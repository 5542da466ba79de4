// Renders the stage shows' scenes at a few moments of each show through the real window shell under a private
// Xvfb and keeps them as PNGs in this build folder, for a person to look at (concert_*.png, magic_*.png,
// diving_*.png). Each scene is the show's own stage painting with the character drawn as the figure painter draws
// it during the show (pose, tilt, costume and held things). The test checks only that each scene rendered and
// that the stage put ink on it. Skipped when Xvfb is not installed.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "shell/options.h"
#include "shell/shell.h"
#include "tests/support/frame_capture.h"
#include "src/acts/kit/show_geometry.h"
#include "src/acts/shows/bandit.h"
#include "src/acts/shows/bmx.h"
#include "src/acts/shows/cannon.h"
#include "src/acts/shows/concert.h"
#include "src/acts/shows/eagle.h"
#include "src/acts/shows/kaiju.h"
#include "src/acts/shows/rocket.h"
#include "src/acts/shows/stone.h"
#include "src/acts/shows/swing.h"
#include "src/acts/shows/tightrope.h"
#include "src/acts/shows/tornado.h"
#include "src/acts/shows/diving.h"
#include "src/acts/shows/magic.h"
#include "src/acts/skydive.h"
#include "src/figure/figure.h"
#include "tests/acts/shows/fake_show_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb.h"

namespace zeppik::acts {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FakeShowHost;

// Builds a picture of each show by playing it, not by setting up a finished state. A Scene holds a
// closure that, once a painter is ready, makes its own host, starts the show, steps it to the
// wanted moment and paints the result, so no scene depends on another. Layers go down from back to
// front: other windows, the stage, props under the figure, the figure, then a speech bubble. The
// sheets of poses and kit pieces skip the playing and paint fixed values. The test at the end runs
// the closures in one window and saves what each one drew.
constexpr float kDt = 1.0f / 60;
// The window's size. Its width equals that of the fake host's display, and the stage painters here
// get an origin of {0, 0}, so show coordinates are also window coordinates.
constexpr int kWidth = 1600, kHeight = 1000;
// A quiet desktop colour behind the transparent stage, so the scene can be seen.
constexpr std::array<float, 4> kBackground = {0.62f, 0.70f, 0.78f, 1.0f};

// ---- the scenes -----------------------------------------------------------------------------------------------

struct Scene {
  // A bare file name, joined to the output folder by the test. It has to be unique, or a later
  // scene would overwrite an earlier picture.
  std::string file;
  // Paints the scene with the toolkit's text measure.
  std::function<void(Painter&, const TextMeasure&)> paint;
  // The least ink the scene puts down: the stages fill much of the display, an eagle or a stone far less.
  std::size_t min_ink = 20000;
};

// The plain look that the scenes start from. Shows with a costume change a copy of it, so the
// stage and the figure can be given different looks.
Look stage_look() {
  Look l = default_look();
  l.hair_style = HairStyle::Short;
  return l;
}

// Draws the character at the host's box, facing and clock. Whatever `under` paints goes down
// first, so the figure covers it; it receives the box's top left corner.
void draw_character(Painter& p, const FakeShowHost& h, const figure::Pose& pose, float tilt, const Look& look,
                    const std::function<void(Painter&, Vec2)>& under = nullptr) {
  // The default is an empty function, and calling one of those throws.
  if (under) under(p, h.origin);
  figure::FigureParams params{look};
  params.facing = h.face;
  params.time = h.clock;
  params.tilt = tilt;
  figure::draw_figure(p, pose, params, h.origin.x, h.origin.y, 150);
}

// The character with something painted under it from the hand point the figure painter reports.
void draw_with_hand(Painter& p, const FakeShowHost& h, const figure::Pose& pose, const Look& look,
                    const std::function<void(Vec2)>& under_hand) {
  figure::FigureParams params{look};
  params.facing = h.face;
  params.time = h.clock;
  // The hand's position is known only after the figure has been drawn, yet the prop must be
  // painted before it. So the figure is drawn twice: once into a painter that is thrown away, to
  // learn the hand point, and then for real on top of the prop. Both passes need the same pose and
  // parameters, or the prop would miss the hand.
  Painter probe;
  const figure::FigurePoints pts = figure::draw_figure(probe, pose, params, h.origin.x, h.origin.y, 150);
  under_hand(pts.hand);
  figure::draw_figure(p, pose, params, h.origin.x, h.origin.y, 150);
}

// Other programs' windows behind a stage, dark with a title bar.
void paint_windows(Painter& p, const WindowList& windows) {
  // Painted in list order, so a later window covers an earlier one where they overlap. The title
  // bar is the top 22 of the window, laid over its body.
  for (const WindowInfo& w : windows) {
    p.rect_filled({w.x, w.y}, {w.x + w.width, w.y + w.height}, 3, Color32::rgb(40, 44, 52));
    p.rect_filled({w.x, w.y}, {w.x + w.width, w.y + 22}, 3, Color32::rgb(90, 96, 110));
  }
}

// Runs a show's frames until `until` says stop (or 120 s pass).
template <typename State, typename Drive, typename Tick>
void play(State& st, FakeShowHost& h, uint8_t act, Drive drive, Tick tick, const std::function<bool()>& until) {
  // The condition is tested before each frame, so a state that already meets it is painted
  // untouched. At the cap of 7200 frames the loop simply ends and the scene is painted as it then
  // stands; a moment that never comes is not reported as a failure here.
  for (int i = 0; i < 60 * 120 && !until(); ++i) {
    h.clock += kDt;
    // The drive moves the character and so needs the act to be in progress; the tick runs
    // regardless. The clock has already moved when either is called.
    if (performs(h, act)) drive(st, h, kDt);
    tick(st, h, kDt);
  }
}

// Plays the concert until the given number has run `into` seconds. The condition also accepts any
// later number, so asking for more seconds than a number lasts stops at the start of the next one
// instead of running to the cap.
Scene concert_scene(const std::string& file, uint8_t number, float into) {
  // Everything is captured by value, because the closure is called long after this function and
  // its arguments are gone.
  return {file, [=](Painter& p, const TextMeasure& measure) {
            FakeShowHost h;
            h.origin.x = 600;
            ConcertState st;
            concert_start(st, h);
            play(st, h, kConcertAct, concert_drive, concert_tick,
                 [&] { return st.number > number || (st.number == number && st.timer >= into); });
            paint_concert_stage(st, StagePainter{p, {0, 0}, measure}, h.clock);
            Look look = stage_look();
            concert_look(look);
            // The guitar is passed as the layer under the figure, so the arms and body are drawn
            // over it.
            draw_character(p, h, concert_pose(st, h.clock, h.walk), concert_tilt(st, h.face, h.clock), look,
                           [&](Painter& q, Vec2 box) { paint_concert_guitar(st, q, box, h.face); });
          }};
}

// Plays the magic show until the given phase has run `into` seconds. With the box at 700 the stage
// centre is 775, clear of both side margins.
Scene magic_scene(const std::string& file, uint8_t phase, float into, std::vector<uint8_t> tricks = {3, 0, 4, 1}) {
  return {file, [=](Painter& p, const TextMeasure& measure) {
            FakeShowHost h;
            h.origin.x = 700;
            MagicState st;
            magic_start(st, h);
            // Replaces the tricks that magic_start drew, before any frame has run. The trick a
            // scene asks for must be in this list, or its phase never comes up and the run goes on
            // to the cap.
            st.tricks = tricks;
            play(st, h, kMagicAct, magic_drive, magic_tick,
                 [&] { return st.phase == phase && st.timer >= into; });
            // The look for the assistant on stage, made different from the magician's so that the
            // two can be told apart in the picture.
            Look max = default_look();
            max.gender = Gender::Male;
            max.top_colour = Colour{60, 160, 80, 255};
            max.hair_colour = Colour{200, 150, 60, 255};
            paint_magic_show(st, StagePainter{p, {0, 0}, measure}, h.screens[0], h.clock, h.origin, max);
            // While the magician has vanished the stage alone is the scene, with neither figure
            // nor wand.
            if (magic_hides_figure(st)) return;
            Look look = stage_look();
            magic_look(look);
            // The wand goes under the figure, from the hand the figure painter reports.
            draw_with_hand(p, h, magic_pose(st, h.walk), look, [&](Vec2 hand) { paint_magic_wand(st, p, hand, h.face); });
          }};
}

// Plays the diving show to one phase of one dive. The dive has to be named as well as the phase,
// since the phases come round again for each dive: the scenes take theirs from dives 0, 1 and 2.
Scene diving_scene(const std::string& file, uint32_t dive, uint8_t phase, float into) {
  return {file, [=](Painter& p, const TextMeasure& measure) {
            FakeShowHost h;
            h.origin.x = 300;
            // A fixed generator state, so the random choices, and with them the picture, are the
            // same on every run.
            h.generator = 31337;
            DivingState st;
            diving_start(st, h);
            play(st, h, kDivingAct, diving_drive, diving_tick,
                 [&] { return st.dive_number == dive && st.phase == phase && st.t >= into; });
            const Look look = stage_look();
            // The stage gets the everyday look, while the suit goes on a copy made for the figure
            // alone.
            paint_diving_stage(st, StagePainter{p, {0, 0}, measure}, h.clock, look);
            if (diving_hides_figure(st)) return;
            Look suit = look;
            dress_for_diving(suit);
            draw_character(p, h, diving_pose(st, h.walk), diving_tilt(st), suit);
          }};
}

// The stone act `after` seconds past its start.
Scene stone_scene(const std::string& file, float after_crack) {
  return {file, [=](Painter& p, const TextMeasure& measure) {
            FakeShowHost h;
            h.origin.x = 500;
            h.generator = 77;
            StoneState st;
            stone_start(st, h);
            // The time is counted from the crack, which stone_start has already settled, so the
            // scene stays at the same point of the act if the crack comes earlier or later. With
            // after_crack at 0.4 the loop stops 0.4 seconds past it.
            const float until = st.crack_time + after_crack;
            // Needs no frame cap, because each pass moves the clock on by kDt and the limit is
            // fixed before the loop. The stone act is stepped by its drive alone, so play is not
            // used.
            while (h.clock - st.start_time < until) {
              h.clock += kDt;
              stone_drive(st, h);
            }
            paint_stone_overlay(st, StagePainter{p, {0, 0}, measure}, 0, h.clock);
            draw_character(p, h, stone_pose(st, h.clock, h.origin), 0, stage_look());
          }};
}

Scene stone_flight_scene(const std::string& file, float e) {
  // Here `e` counts from the start of the act, not from the crack.
  return {file, [=](Painter& p, const TextMeasure& measure) {
            FakeShowHost h;
            h.origin.x = 500;
            h.generator = 77;
            StoneState st;
            stone_start(st, h);
            while (h.clock - st.start_time < e) {
              h.clock += kDt;
              stone_drive(st, h);
            }
            // The path so far, faintly, to see the bounces.
            std::vector<Vec2> trail;
            // The path is read as 60 points a second beginning 1.5 seconds into the act: at e =
            // 3.0 that is (3.0 - 1.5) * 60 = 90 points, or the whole path if it is shorter. `e`
            // must not be below 1.5, since converting a negative float to an unsigned size is
            // undefined.
            for (std::size_t i = 0; i < st.path.size() && i < static_cast<std::size_t>((e - 1.5f) * 60); ++i)
              trail.push_back(st.path[i]);
            // A line needs two points, and just after the start of the flight there may be fewer.
            if (trail.size() > 1) p.line(trail, {1, premultiplied(255, 255, 255, 90)});
            paint_stone_overlay(st, StagePainter{p, {0, 0}, measure}, 0, h.clock);
            draw_character(p, h, stone_pose(st, h.clock, h.origin), 0, stage_look());
          }};
}

// The eagle until phase `phase` has run `into` seconds.
Scene eagle_scene(const std::string& file, uint8_t phase, float into) {
  // Runs its own loop because update_eagle_act does all the stepping in one call, on every frame,
  // whether or not the character has been picked up.
  return {file, [=](Painter& p, const TextMeasure& measure) {
            FakeShowHost h;
            h.origin.x = 400;
            h.generator = 5;
            EagleState st;
            eagle_start(st, h);
            // The time spent in the current phase is counted here. It goes back to 0 on the frame
            // in which the phase changes, so 2.0 seconds of carrying means about 120 frames after
            // the pick-up.
            float in_phase = 0;
            // Stops after 1800 frames, or 30 seconds, if the phase doesn't last long enough to
            // satisfy the condition.
            for (int i = 0; i < 60 * 30 && !(st.phase == phase && in_phase >= into); ++i) {
              h.clock += kDt;
              const uint8_t before = st.phase;
              update_eagle_act(st, h, kDt);
              in_phase = st.phase == before ? in_phase + kDt : 0;
            }
            paint_eagle_view(st, StagePainter{p, {0, 0}, measure}, h.screens[0], h.clock);
            // Performing the act means that the eagle has the character. Before that the figure
            // stands in its neutral pose with no tilt.
            const bool carried = performs(h, kEagleAct);
            draw_character(p, h, carried ? eagle_pose(h.clock) : figure::neutral_pose,
                           carried ? eagle_tilt(st, h.clock) : 0, stage_look());
            // Paint the eagle again over the character while it carries it (its talons hold the shoulders).
            if (carried) {
              // Filled from the same state and clock as the view painted above, so the wing lands
              // exactly on the eagle that is already there.
              EagleLook e{true, st.pos.x, st.pos.y, st.facing, st.wing, 1, st.vel.x, st.vel.y, h.clock};
              paint_eagle_wing(p, e, 1);
            }
          }};
}

// Six wing positions side by side, 250 apart from x 160 to 1410, with flap going from 0 to 5.25 in
// steps of 1.05. The upper row faces right and the lower row left, with the first flag switched.
// Two larger birds below show a steep dive and a slight climb.
Scene eagle_sheet() {
  return {"eagle_sheet.png", [](Painter& p, const TextMeasure&) {
            for (int k = 0; k < 6; ++k) {
              const float flap = static_cast<float>(k) * 1.05f;
              paint_eagle(p, {false, 160 + 250.0f * static_cast<float>(k), 200, 1, flap, 1.4f, 300, 0, 0});
              paint_eagle(p, {true, 160 + 250.0f * static_cast<float>(k), 500, -1, flap, 1.4f, 300, 200, 1});
            }
            paint_eagle(p, {false, 400, 800, 1, 1.57f, 2.5f, 0, 900, 0});
            paint_eagle(p, {true, 1000, 800, -1, 0.5f, 2.5f, 420, -100, 0});
          }};
}

// The bandit in each of his phases, a row at a time; the hiding one half behind a window's right edge.
Scene bandit_sheet() {
  // Sets the bandit's state by hand for each shot instead of playing the act, so a phase that is
  // rare or short in a real run still gets its picture.
  return {"bandit_sheet.png", [](Painter& p, const TextMeasure& measure) {
            struct Shot {
              uint8_t phase;
              float jump_time;
              const char* speech;
              bool loot;
            };
            // The two jump_up rows differ in the sign of the jump's time: -0.1 is before the leap
            // begins and 0.3 is during it.
            const Shot poses[] = {
                {bandit_phase::entering, 0, "Hehehe... nobody's looking...", true},
                {bandit_phase::fleeing, 0, "Uh oh!", true},
                {bandit_phase::jump_up, -0.1f, nullptr, true},
                {bandit_phase::jump_up, 0.3f, "Hup!", true},
                {bandit_phase::taunting, 0, "Nyah nyah!", true},
                {bandit_phase::waiting, 0, nullptr, true},
                {bandit_phase::stumbled, 0, "Whoa! Oof!", true},
                {bandit_phase::hiding, 0, nullptr, true},
                {bandit_phase::caught, 0, "Okay, okay! You got me!", false},
                {bandit_phase::leaving, 0, "I'll be back!", false},
            };
            for (std::size_t k = 0; k < std::size(poses); ++k) {
              BanditState st;
              st.idle = false;
              st.phase = poses[k].phase;
              st.jump.time = poses[k].jump_time;
              st.loot = poses[k].loot;
              st.facing = k % 2 ? -1.0f : 1.0f;
              st.run_cycle = 0.9f * static_cast<float>(k);
              // Speech is set only where there is a line. It lasts until 10 and the painting is
              // done at 1.3, so the bubble has not run out.
              if (poses[k].speech) {
                st.speech = poses[k].speech;
                st.speech_until = 10;
              }
              // Five shots to a row, 300 apart, with the rows 380 apart. Shot 7, for example, is
              // column 2 of row 1, at x 660 and y 500.
              const Vec2 at{60 + 300.0f * static_cast<float>(k % 5), 120 + 380.0f * static_cast<float>(k / 5)};
              st.pos = at;
              if (st.phase == bandit_phase::hiding) {
                // The hiding edge, at.x + 80, must equal the right side of the dark window painted
                // on the next line, or the bandit would be cut off where there is nothing in front
                // of him.
                st.hide = {at.x + 80, 1, 100, 100, std::nullopt};
                p.rect_filled({at.x - 60, at.y - 20}, {at.x + 80, at.y + 200}, 3, Color32::rgb(40, 44, 52));
              }
              p.line_segment({at.x - 20, at.y + 166}, {at.x + 170, at.y + 166}, {2, Color32::rgb(90, 96, 110)});
              paint_bandit(st, p, at, 1.3f, measure);
            }
          }};
}

// The bandit taunting from a window top while the character stands below.
Scene bandit_ledge_scene() {
  // Places everything by hand. The ledge runs from 500 to 1020 at height 520, which is the top of
  // the Editor window (500 + 520 = 1020). The bandit's box starts 165 above it, so that his feet
  // touch the ledge. He stands at 700 facing left and the character at 560 facing right, so they
  // look at each other.
  return {"bandit_ledge.png", [](Painter& p, const TextMeasure& measure) {
            FakeShowHost h;
            h.window_list = {{"Editor", 1, 500, 520, 520, 420}, {"Files", 2, 1100, 380, 380, 300}};
            paint_windows(p, h.window_list);
            BanditState st;
            st.idle = false;
            st.phase = bandit_phase::taunting;
            st.place = {true, 500, 1020, 520};
            st.pos = {700, 520 - 165};
            st.facing = -1;
            st.speech = "Over here, slowpoke!";
            st.speech_until = 10;
            h.origin = {560, h.ground_y()};
            h.face = 1;
            draw_character(p, h, figure::neutral_pose, 0, stage_look());
            paint_bandit(st, p, st.pos, 2.0f, measure);
          }};
}

// The speech bubble as the app lays it out over the character's box at `origin` (one line of `text`, its tail to
// the box's middle): painted after the stage, which is told where it is.
struct StageBubble {
  std::string text;
  // The width is the text plus 10 on either side, but at least 50, centred on the middle of the
  // box, which is 75 in from its left. The lower edge reaches 26 below the top of the box. Text
  // 100 wide over a box at (600, 700) gives x from 615 to 735 and y from 680 to 726.
  ClipRect area(Vec2 origin, const TextMeasure& measure) const {
    const float w = std::max(measure(text, 14) + 20, 50.0f), h = 16 + 30;
    const float x = origin.x + 75 - w / 2, y = origin.y + 26 - h;
    return {{x, y}, {x + w, y + h}};
  }
  // Takes the area already worked out, so the bubble sits exactly where the stage was told it
  // would be. The white panel stops 11 short of the area's lower edge, which leaves out the strip
  // for the tail.
  void paint(Painter& p, const ClipRect& a) const {
    p.rect_filled({a.min.x + 1, a.min.y + 1}, {a.max.x - 1, a.max.y - 11}, 10, Color32::rgb(255, 255, 255));
    p.rect_stroke({a.min.x + 1, a.min.y + 1}, {a.max.x - 1, a.max.y - 11}, 10, {1.5f, Color32::rgb(60, 60, 60)});
    p.text({a.min.x + 10, a.min.y + 10}, TextAlign::LeftTop, text, 14, Color32::rgb(0, 0, 0));
  }
};

// Plays the rocket launch to the given phase, with a speech bubble over the character if one is
// passed.
Scene rocket_scene(const std::string& file, uint8_t phase, float into, std::optional<StageBubble> bubble = {}) {
  return {file, [=](Painter& p, const TextMeasure& measure) {
            FakeShowHost h;
            h.origin.x = 600;
            h.generator = 11;
            RocketState st;
            start_rocket_launch(st, h);
            play(st, h, kRocketAct, drive_rocket_launch, rocket_tick, [&] { return st.phase == phase && st.t >= into; });
            const Look look = stage_look();
            std::optional<ClipRect> above;
            // Worked out after the run, since the box has moved with the character, and before the
            // stage is painted, since the stage has to know which area the bubble will cover.
            if (bubble) above = bubble->area(h.origin, measure);
            paint_rocket_stage(st, StagePainter{p, {0, 0}, measure, above}, h.screens[0], h.clock, h.origin, look);
            if (!rocket_hides_figure(st)) {
              // The costume depends on how far the show has got, so it goes on a copy once the run
              // has stopped; the stage was given the plain look.
              Look dressed = look;
              dress_for_rocket(st, dressed);
              draw_with_hand(p, h, rocket_pose(st, h.walk), dressed,
                             [&](Vec2 hand) { paint_moon_rock(st, p, hand); });
            }
            // Painted last, over the stage and the figure. `above` is filled exactly when there is
            // a bubble, so reading it here is sound.
            if (bubble) bubble->paint(p, *above);
          }};
}

// Plays the cannon show to one phase of one shot. The same phases occur with `loaded` false, for
// the dummy, and with it true, for the character, so the phase alone would always stop at the
// first of the two.
Scene cannon_scene(const std::string& file, bool loaded, uint8_t phase, float into,
                   std::optional<StageBubble> bubble = {}) {
  return {file, [=](Painter& p, const TextMeasure& measure) {
            FakeShowHost h;
            h.origin.x = 300;
            h.generator = 21;
            CannonState st;
            cannon_start(st, h);
            play(st, h, kCannonAct, cannon_drive, cannon_tick,
                 [&] { return st.loaded == loaded && st.phase == phase && st.t >= into; });
            std::optional<ClipRect> above;
            if (bubble) above = bubble->area(h.origin, measure);
            paint_cannon(st, StagePainter{p, {0, 0}, measure, above}, h.screens[0], h.clock);
            // While the character is out of sight only the stage is painted, but a bubble still
            // goes on top of it.
            if (!cannon_hides_figure(st)) {
              Look look = stage_look();
              cannon_look(look);
              draw_character(p, h, cannon_pose(st, h.walk, h.origin), cannon_tilt(st, h.face), look);
            }
            if (bubble) bubble->paint(p, *above);
          }};
}

// Skydiving until `until` says so: the banner stays clear of the parachutist on its way down and once it landed.
Scene skydive_scene(const std::string& file, std::function<bool(const SkydiveState&)> until) {
  return {file, [=](Painter& p, const TextMeasure& measure) {
            FakeShowHost h;
            h.origin.x = 500;
            h.generator = 7;
            SkydiveState st;
            skydive_start(h, st);
            // The skydive functions take the host first and the state second, the reverse of what
            // play passes, so two small lambdas swap them.
            play(
                st, h, 8, [](SkydiveState& s, FakeShowHost& w, float dt) { skydive_drive(w, s, dt); },
                [](SkydiveState& s, FakeShowHost& w, float dt) { skydive_tick(w, s, dt); },
                [&] { return until(st); });
            paint_skydive(StagePainter{p, {0, 0}, measure}, st, h.clock, h.origin);
            if (skydive_hides_figure(st)) return;
            Look look = stage_look();
            skydive_look(look);
            draw_character(p, h, skydive_pose(st, h.clock), skydive_tilt(st, h.face, h.clock), look);
          }};
}

// The BMX Show over two windows until `until` says so.
Scene bmx_scene(const std::string& file, std::function<bool(const BmxState&, float)> until) {
  // The two windows must be in the host's list before bmx_start, which is handed the host and can
  // plan the ride over them. The same list is painted behind the stage afterwards, so the ride and
  // the picture agree.
  return {file, [=](Painter& p, const TextMeasure& measure) {
            FakeShowHost h;
            h.origin.x = 500;
            h.generator = 3;
            h.window_list = {{"xterm", 10, 300, 620, 420, 300}, {"xterm", 11, 850, 560, 500, 300}};
            BmxState st;
            bmx_start(st, h);
            // bmx_tick takes no time step, so a lambda drops it. The run also stops when the show
            // has ended, and `until` is given the seconds since the start, which is how some
            // scenes are chosen by time alone.
            play(st, h, kBmxAct, bmx_drive, [](BmxState& s, FakeShowHost& host, float) { bmx_tick(s, host); },
                 [&] { return !st.running() || until(st, h.clock - st.start_time); });
            paint_windows(p, h.window_list);
            paint_bmx_stage(st, StagePainter{p, {0, 0}, measure}, h.screens[0], true, h.clock);
            draw_character(p, h, bmx_pose(st, h.clock), bmx_tilt(st), stage_look(),
                           [&](Painter& q, Vec2 box) { paint_bmx_bike(st, q, box, h.face); });
          }};
}

// Zeppik Swing over three windows (or none) until `until` says so.
Scene swing_scene(const std::string& file, bool windows, std::function<bool(const SwingState&)> until) {
  return {file, [=](Painter& p, const TextMeasure& measure) {
            FakeShowHost h;
            h.origin.x = 300;
            h.generator = 17;
            // Without this list the host keeps the windows it has by default, and the scene shows
            // the swing between lamp posts.
            if (windows)
              h.window_list = {{"Files", 1, 150, 420, 420, 300}, {"Notes", 2, 800, 380, 500, 320},
                               {"Mail", 3, 1350, 450, 240, 260}};
            SwingState st;
            swing_start(st, h);
            play(st, h, kSwingAct, swing_drive, swing_tick_update, [&] { return !st.running() || until(st); });
            paint_windows(p, h.window_list);
            swing_paint(st, StagePainter{p, {0, 0}, measure}, h.screens[0], h.clock, h.origin);
            Look look = stage_look();
            // The suit goes on only once the state says that it has been put on, so a scene from
            // the start of the act can still show everyday clothes.
            if (swing_suited(st)) swing_look(look);
            draw_character(p, h, swing_pose(st, h.clock, h.walk), swing_tilt(st), look);
          }};
}

// The Tightrope Walk between two windows of one program (or poles) until `until` says so.
Scene rope_scene(const std::string& file, bool windows, uint64_t seed, std::function<bool(const TightropeState&)> until) {
  // The seed is a parameter because the draws steer the walk. A phase that a seed doesn't bring
  // leaves the picture at the end of the show, so a new scene needs a seed that reaches its
  // moment.
  return {file, [=](Painter& p, const TextMeasure& measure) {
            FakeShowHost h;
            h.origin.x = 300;
            h.generator = seed;
            // Both windows carry the same name and number, which makes them two windows of one
            // program. With no list the rope is strung between poles.
            if (windows) h.window_list = {{"Files", 1, 100, 420, 400, 300}, {"Files", 1, 1150, 380, 380, 300}};
            TightropeState st;
            start_tightrope_walk(st, h);
            play(st, h, kTightropeAct, drive_tightrope_walk, tightrope_tick,
                 [&] { return !st.running() || until(st); });
            paint_windows(p, h.window_list);
            paint_tightrope_stage(st, StagePainter{p, {0, 0}, measure}, h.screens[0], h.clock);
            draw_character(p, h, tightrope_pose(st, h.clock, h.walk), tightrope_tilt(st, h.clock), stage_look(),
                           [&](Painter& q, Vec2 box) { paint_pole_and_balls(st, q, box, h.face, h.clock); });
          }};
}

// The Kaiju Attack until phase `phase` has run `into` seconds.
Scene kaiju_scene(const std::string& file, uint8_t phase, float into) {
  // Plays the attack to the given phase; finish_kaiju_fade takes the tick's place in play. The
  // cookie is painted from the hand point and lies under the figure.
  return {file, [=](Painter& p, const TextMeasure& measure) {
            FakeShowHost h;
            h.origin.x = 300;
            h.generator = 8;
            KaijuState st;
            kaiju_start(st, h);
            play(st, h, kKaijuAct, update_kaiju_show, finish_kaiju_fade,
                 [&] { return st.phase == phase && st.timer >= into; });
            paint_kaiju_view(st, StagePainter{p, {0, 0}, measure}, h.screens[0], h.clock, h.origin);
            draw_with_hand(p, h, kaiju_pose(st, h.clock, h.walk), stage_look(),
                           [&](Vec2 hand) { paint_kaiju_cookie_in_hand(st, p, hand); });
          }};
}

// The tornado over two windows until `until` says so.
Scene tornado_scene(const std::string& file, std::function<bool(const TornadoState&)> until) {
  return {file, [=](Painter& p, const TextMeasure& measure) {
            FakeShowHost h;
            h.origin.x = 200;
            h.generator = 4;
            h.window_list = {{"Files", 1, 300, 300, 500, 300}, {"Notes", 2, 900, 400, 400, 300}};
            TornadoState st;
            tornado_start(st, h);
            // Can't use play, because the order is reversed here: the tornado's own update comes
            // first, and the flight follows only once the character is caught up in it. Ends after
            // 40 seconds if `until` is never met.
            for (int i = 0; i < 60 * 40 && st.running() && !until(st); ++i) {
              h.clock += kDt;
              tornado_tick_update(st, h, kDt);
              if (performs(h, kTornadoAct)) tornado_flight(st, h, kDt);
            }
            paint_windows(p, h.window_list);
            tornado_paint(st, StagePainter{p, {0, 0}, measure}, h.screens[0], h.clock);
            // The act is performed only while the tornado has the character; outside it the figure
            // stands in its neutral pose, untilted.
            const bool held = performs(h, kTornadoAct);
            draw_character(p, h, held ? tornado_pose(st, h.clock) : figure::neutral_pose, held ? tornado_tilt(st) : 0,
                           stage_look());
          }};
}

// The kit's own pieces on one sheet: every particle kind through its life, parachutes at three tilts and scales,
// the title banner with and without a subtitle, a crowd at rest and cheering, the tightrope props, a rope, a net,
// ramps, a springboard and the water line.
Scene kit_sheet() {
  return {"kit_sheet.png", [](Painter& p, const TextMeasure& measure) {
            const StagePainter sp{p, {0, 0}, measure};
            std::vector<Particle> ps;
            for (uint32_t kind = 0; kind < 7; ++kind)
              for (int age = 0; age < 5; ++age) {
                // The kinds go down the sheet and the ages across it. Each particle has a life of
                // 1 and is born 0.2 earlier than the one to its left, so painting at clock 10
                // shows them at 0, 0.2, 0.4, 0.6 and 0.8 of their lives; the last one has not yet
                // expired.
                Particle q;
                q.kind = kind;
                q.color = hue_colour(0.14f * static_cast<float>(kind), 0.3f);
                q.x = 80 + 70.0f * static_cast<float>(age);
                q.y = 60 + 60.0f * static_cast<float>(kind);
                q.born = 10 - 0.2f * static_cast<float>(age);
                q.life = 1;
                q.size = 1.2f;
                q.spin = 2;
                ps.push_back(q);
              }
            paint_particles(ps, sp, 10);
            paint_parachute(sp, Color32::rgb(230, 60, 60), Color32::rgb(250, 250, 250), {560, 260}, 1, 0);
            paint_parachute(sp, Color32::rgb(60, 120, 230), Color32::rgb(250, 220, 60), {800, 260}, 0.6f, 0.4f);
            paint_parachute(sp, Color32::rgb(40, 170, 90), Color32::rgb(250, 250, 250), {1040, 300}, 1.4f, -0.3f);
            // Dots on the very points given to the three parachutes, to show whether the lines
            // still meet there at each tilt and scale.
            for (Vec2 h : {Vec2{560, 260}, Vec2{800, 260}, Vec2{1040, 300}}) p.circle_filled(h, 4, Color32::rgb(20, 20, 20));
            paint_title_banner(sp, "Skydiving", "", {1350, 80});
            paint_title_banner(sp, "Human Cannonball", "Distance: 1,240 points!", {1350, 160});
            paint_crowd(sp, 60, 700, 560, 0.3f, 0, 1);
            paint_crowd(sp, 760, 1500, 560, 0.3f, 1, 2);
            stroke_polyline(sp, rope_points({80, 640}, {700, 610}, 0, 20), Color32::rgb(120, 90, 60), 2);
            stroke_polyline(sp, net_points(1000, 640, 30, 0, 16), Color32::rgb(60, 60, 60), 2);
            p.line(quarter_pipe_points(300, 900, 1, 1, 12, 0, 12, {0, 0}), {4, Color32::rgb(150, 100, 60)});
            p.line(quarter_pipe_points(520, 900, -1, 0.6f, 12, 0, 12, {0, 0}), {4, Color32::rgb(150, 100, 60)});
            p.line(diving_board_points(700, 900, 760, 14, 0, 12, {0, 0}), {6, Color32::rgb(70, 130, 200)});
            p.line(water_surface_points(1000, 1500, 860, 0.5f, 0, 40, {0, 0}), {2, Color32::rgb(40, 120, 220)});
            stroke_polyline(sp, facing_arc_points({1300, 700}, 1, 30, 0, 8), Color32::rgb(200, 40, 50), 3);
            stroke_polyline(sp, ring_points({1420, 700}, 25, 1.3f, 0, 21, nullptr, {1420, 700}, 0.3f),
                            Color32::rgb(30, 30, 30), 3);
            for (uint8_t phase : {0, 1, 4}) {
              // The phases 0, 1 and 4 are not evenly spaced, so they are mapped to columns 0, 1
              // and 2, putting the boxes at x 1100, 1230 and 1360.
              const Vec2 box{1100 + 130.0f * static_cast<float>(phase == 0 ? 0 : phase == 1 ? 1 : 2), 380};
              figure::FigureParams params{default_look()};
              figure::draw_figure(p, figure::neutral_pose, params, box.x, box.y, 150);
              paint_tightrope_props(p, {phase, 0.7f, 0.4f, -100, box, 1});
            }
          }};
}

// An event act's scene: a character and a small prop or an overlay's thin lines.
Scene small(Scene s) {
  // Lowers the bar from 20000 pixels of ink to 3000. Without it a sound scene that holds only a
  // figure and a thin prop could fail.
  s.min_ink = 3000;
  return s;
}

// The order here is the order of capture, and the index ties each scene to its captured frame. The
// concert, magic and diving scenes and the kit sheet keep the full ink limit; the others are
// wrapped in small.
std::vector<Scene> all_scenes() {
  return {
      kit_sheet(),
      concert_scene("concert_rising.png", 0, 0.5f),
      concert_scene("concert_riff.png", 1, 1.0f),
      concert_scene("concert_knee_slide.png", 2, 1.0f),
      concert_scene("concert_drum_solo.png", 3, 2.0f),
      concert_scene("concert_guitar_solo.png", 4, 2.1f),
      concert_scene("concert_crowd_surf.png", 6, 2.0f),
      concert_scene("concert_encore.png", 8, 0.5f),
      magic_scene("magic_introduction.png", magic_phase::introduction, 2.0f),
      magic_scene("magic_sawing.png", magic_phase::sawing, 3.2f),
      magic_scene("magic_top_hat.png", magic_phase::top_hat, 3.0f),
      magic_scene("magic_card.png", magic_phase::card, 3.6f),
      magic_scene("magic_doves.png", magic_phase::doves, 2.8f),
      magic_scene("magic_vanished.png", magic_phase::vanished, 0.3f),
      diving_scene("diving_board.png", 0, 3, 1.0f),
      diving_scene("diving_flight.png", 0, 5, 0.35f),
      diving_scene("diving_splash.png", 1, 6, 0.2f),
      diving_scene("diving_swim.png", 1, 7, 0.8f),
      diving_scene("diving_cards.png", 2, 9, 0.5f),
      small(stone_flight_scene("stone_flight.png", 3.0f)),
      small(stone_scene("stone_crack.png", 0.4f)),
      small(stone_scene("stone_tape.png", 6.0f)),
      small(stone_scene("stone_fading.png", 9.6f)),
      small(eagle_sheet()),
      small(bandit_sheet()),
      small(bandit_ledge_scene()),
      small(eagle_scene("eagle_circling.png", eagle_phase::circling, 3.0f)),
      small(eagle_scene("eagle_swoop.png", eagle_phase::swooping, 0.3f)),
      small(eagle_scene("eagle_carrying.png", eagle_phase::carrying, 2.0f)),
      small(rocket_scene("rocket_building.png", 1, 3.0f)),
      small(rocket_scene("rocket_built.png", 1, 6.0f)),
      small(rocket_scene("rocket_countdown.png", 3, 3.0f)),
      small(rocket_scene("rocket_liftoff.png", 4, 1.5f)),
      small(rocket_scene("rocket_countdown_bubble.png", 3, 3.0f, StageBubble{"T-minus 3..."})),
      small(rocket_scene("rocket_liftoff_bubble.png", 4, 1.5f, StageBubble{"We have liftoff!"})),
      small(rocket_scene("rocket_parachute.png", 6, 3.0f)),
      small(rocket_scene("rocket_landed.png", 7, 1.0f)),
      small(skydive_scene("skydive_canopy_low.png",
                          [](const SkydiveState& s) { return s.phase == 4 && s.jumper_y > s.landing_floor - 330; })),
      small(skydive_scene("skydive_landed.png", [](const SkydiveState& s) { return s.score_shown; })),
      small(cannon_scene("cannon_dummy_seated.png", false, cannon_phase::to_cannon, 1.0f)),
      small(cannon_scene("cannon_countdown.png", false, cannon_phase::countdown, 2.0f)),
      small(cannon_scene("cannon_countdown_bubble.png", true, cannon_phase::countdown, 2.0f,
                         StageBubble{"Three... two... one..."})),
      small(cannon_scene("cannon_dummy_flight.png", false, cannon_phase::flight, 0.5f)),
      small(cannon_scene("cannon_climb_in.png", true, cannon_phase::climb_in, 0.5f)),
      small(cannon_scene("cannon_flight.png", true, cannon_phase::flight, 0.6f)),
      small(cannon_scene("cannon_landed.png", true, cannon_phase::landed, 1.0f)),
      small(swing_scene("swing_suit_up.png", true, [](const SwingState& s) { return s.t > 0.8f; })),
      small(swing_scene("swing_throw.png", true, [](const SwingState& s) { return s.phase == swing_phase::throw_line && s.t > 0.2f; })),
      small(swing_scene("swing_swing.png", true,
                        [](const SwingState& s) { return s.phase == swing_phase::swing && s.t > 0.5f * s.swing_duration; })),
      small(swing_scene("swing_hop.png", true, [](const SwingState& s) { return s.phase == swing_phase::hop && s.t > 0.2f; })),
      small(swing_scene("swing_perch.png", true, [](const SwingState& s) { return s.phase == swing_phase::on_window && s.t > 0.5f; })),
      small(swing_scene("swing_hang.png", true, [](const SwingState& s) { return s.move == swing_move::hang; })),
      small(swing_scene("swing_crawl.png", true, [](const SwingState& s) { return s.move == swing_move::crawl; })),
      small(swing_scene("swing_climb.png", true,
                        [](const SwingState& s) { return s.move == swing_move::climb && s.move_timer < 1.8f; })),
      small(swing_scene("swing_lamp_posts.png", false,
                        [](const SwingState& s) { return s.phase == swing_phase::swing && s.t > 0.4f; })),
      small(tornado_scene("tornado_chase.png", [](const TornadoState& s) { return s.warned; })),
      small(tornado_scene("tornado_carry.png", [](const TornadoState& s) { return s.stage == 1 && s.timer > 1.5f; })),
      small(tornado_scene("tornado_pinball.png", [](const TornadoState& s) { return s.flight && s.flight->bounces >= 2; })),
      small(kaiju_scene("kaiju_flee.png", 1, 3.3f)),
      small(kaiju_scene("kaiju_cornered.png", 2, 0.5f)),
      small(kaiju_scene("kaiju_cookie.png", 3, 0.9f)),
      small(kaiju_scene("kaiju_nom.png", 4, 1.0f)),
      small(rope_scene("tightrope_banner.png", true, 1, [](const TightropeState& s) { return s.phase == 4; })),
      small(rope_scene("tightrope_walk.png", true, 1, [](const TightropeState& s) { return s.phase == 5 && s.progress > 0.2f; })),
      small(rope_scene("tightrope_juggling.png", true, 1, [](const TightropeState& s) { return s.phase == 0 && s.t > 1; })),
      small(rope_scene("tightrope_one_leg.png", true, 1, [](const TightropeState& s) { return s.phase == 1 && s.t > 1; })),
      small(rope_scene("tightrope_hanging.png", true, 3, [](const TightropeState& s) { return s.phase == 7 && s.t > 1; })),
      small(rope_scene("tightrope_bow.png", true, 1, [](const TightropeState& s) { return s.phase == 8 && s.t > 0.9f; })),
      small(rope_scene("tightrope_poles.png", false, 1, [](const TightropeState& s) { return s.phase == 5 && s.progress > 0.5f; })),
      small(bmx_scene("bmx_rising.png", [](const BmxState&, float e) { return e > 0.5f; })),
      small(bmx_scene("bmx_rolling.png", [](const BmxState&, float e) { return e > 2.2f; })),
      small(bmx_scene("bmx_trick.png",
                      [](const BmxState& s, float) {
                        // Waits for a jump that has a trick in it and is past 45 percent of its
                        // flight, so the picture shows the trick well under way. Jumps without a
                        // trick are passed over.
                        return s.phase == bmx_phase::airborne && s.flight.trick != 0 &&
                               s.flight.time > 0.45f * s.flight.duration;
                      })),
      small(bmx_scene("bmx_pipe.png", [](const BmxState& s, float) { return s.phase == bmx_phase::pipe && s.pipe_angle > 1; })),
      small(bmx_scene("bmx_above_lip.png",
                      [](const BmxState& s, float) { return s.phase == bmx_phase::above_lip && s.flight.time > 0.3f; })),
      small(bmx_scene("bmx_popup.png", [](const BmxState& s, float) { return s.popups.size() >= 2; })),
      small(bmx_scene("bmx_last_run.png", [](const BmxState& s, float e) { return e > 51; })),
  };
}

// ---- the test --------------------------------------------------------------------------------------------------

using testing_support::FrameCapture;

// Paints every scene in one window run, then saves and checks the frames one by one.
TEST(StageRender, RendersEachShowsStageAtSeveralMomentsToPng) {
  testing_support::PrivateScreen screen;
  // A screen without its root folder is a failure, whereas a machine without Xvfb only skips the
  // test.
  ASSERT_FALSE(screen.root().empty());
  const auto display = screen.start(testing_support::find_xvfb());
  if (!display) GTEST_SKIP() << "Xvfb is not available";

  const std::vector<Scene> scenes = all_scenes();
  // One slot per scene, sized up front, so that the index passed to the paint callback means the
  // same scene in both lists.
  std::vector<FrameCapture> caps(scenes.size());
  NativeOptions options = testing_support::scene_window_options(Vec2{kWidth, kHeight}, "Stage scenes");
  // The text sizes that the window is given fonts for. The speech bubbles here, for instance,
  // measure and paint at 14.
  options.fonts = {{10, false}, {12, false}, {13, false}, {14, false}, {15, false}, {16, false}};
  const RunResult result = testing_support::capture_scenes(
      "stage scenes", std::move(options), caps,
      [&scenes](Context& ctx, Painter& p, std::size_t i) {
        // Built afresh for each call because it needs that frame's context. It holds the context
        // by reference, so a scene must not keep it after painting. Only the width is returned,
        // which is what the banners and bubbles are laid out from.
        const TextMeasure measure = [&ctx](std::string_view text, float size) {
          return testing_support::measured_text(ctx, text, size).x;
        };
        scenes[i].paint(p, measure);
      },
      kBackground);
  ASSERT_TRUE(result.ok()) << (result.error ? result.error->text() : std::string("refused"));
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    // An ASSERT, because without a captured frame there is nothing to write or count.
    ASSERT_TRUE(caps[i].done) << scenes[i].file << ": the frame was never read back";
    const fs::path out = fs::path(STAGE_RENDER_DIR) / scenes[i].file;
    // Written before the ink is counted, so a scene that turns out too empty still leaves its
    // picture to look at.
    ASSERT_TRUE(testing_support::write_opaque_png(out, caps[i])) << out;
    std::printf("stage scene: %s\n", out.c_str());
    // Counts the pixels that differ from the background the window was given, so both calls must
    // use the same colour. This is an EXPECT, so one thin scene doesn't keep the rest from being
    // saved.
    EXPECT_GT(testing_support::inked_pixels(caps[i], kBackground), scenes[i].min_ink) << scenes[i].file;
  }
}

}  // namespace
}  // namespace zeppik::acts
