// Renders the four mouse games of the arcade windows through the real window shell under a private Xvfb and keeps
// them as PNGs in this build folder for a person to look at (bonk_*.png, pump_*.png, fishing_*.png,
// dogfight_*.png, catches.png, planes.png). Each scene is the main arcade window as the game draws it (the game's
// scene, its bursts and texts, the status panel and, at the end, the end panel) over a quiet desktop with the
// other programs' windows, and the character drawn in the game's pose. The test checks only that each scene
// rendered and put ink on the picture. Skipped when Xvfb is not installed.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <png.h>

#include <chrono>
#include <cmath>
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
#include "src/figure/figure.h"
#include "src/games/arcade.h"
#include "src/games/balloon_pump.h"
#include "src/games/bonk.h"
#include "src/games/dogfight.h"
#include "src/games/fishing.h"
#include "src/games/game_drawing.h"
#include "src/games/running.h"
#include "tests/games/world_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb.h"

namespace zeppik::games {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::WorldHost;

// The capture window and the box given to paint_game_window both use this size, so the game's
// scene fills the whole picture.
constexpr int kWidth = 1440, kHeight = 835;
// Simulated time advances in fixed sixtieths of a second, not by the wall clock, so the length of
// a scene does not depend on how fast the machine renders.
constexpr float kDt = 1.0f / 60;
// A quiet desktop colour behind the transparent arcade window.
constexpr std::array<float, 4> kDesk = {0.62f, 0.70f, 0.78f, 1.0f};


// ---- the scenes -----------------------------------------------------------------------------------------------

using Measure = std::function<Vec2(std::string_view, float)>;

// One picture: its file name and the closure that draws it. Scenes that play a game build their
// own WorldHost inside the closure, so they share no state and can be reordered or removed freely.
struct Scene {
  std::string file;
  std::function<void(Painter&, const Measure&)> paint;
};

// The window's top-left on the screen: the display's visible area starts 25 points down.
constexpr Vec2 kOrigin{0, 25};

// Window positions are screen coordinates while the painter works in window coordinates, so y
// loses the 25 points of kOrigin: the Editor at y 260 is drawn at 235. Only y needs shifting
// because kOrigin.x is zero. The second rectangle is a 24-point title bar.
void paint_desktop_windows(Painter& p, const WindowList& windows) {
  for (const WindowInfo& w : windows) {
    const Vec2 a{w.x, w.y - kOrigin.y};
    p.rect_filled(a, a + Vec2{w.width, w.height}, 4, Color32::rgb(40, 44, 52));
    p.rect_filled(a, a + Vec2{w.width, 24}, 4, Color32::rgb(90, 96, 110));
  }
}

// The arcade window of the game in play with the character drawn in its pose.
void paint_arcade(Painter& p, WorldHost& h, const Measure& measure) {
  // Painted first so that the character and everything the game draws lie over the desktop
  // windows.
  paint_desktop_windows(p, h.window_list);
  const GameSession& s = *h.state.game;
  const Game& game = game_entry(s.game);
  Look look;
  figure::FigureParams params{look};
  params.facing = h.face;
  params.time = h.clock;
  params.prop = game.game_held_prop(s, *s.state);
  // The character painter asks the game for the pose only in the game's motion; climbing it has its climb.
  const figure::Pose pose = h.state_ == motion::game ? game.game_pose(h, s, *s.state, h.timer)
                            : h.state_ == 12           ? figure::climb_pose_a
                                                       : figure::neutral_pose;
  // The hand point the game reads is where the figure painter puts the wrist.
  Painter probe;
  // The character's top-left, moved from screen to window coordinates. The hand offset below is
  // relative to this same corner, so it holds in either coordinate system.
  const Vec2 box = h.at - kOrigin;
  // Drawn once into a throwaway painter just to learn where the hand ends up. This has to come
  // before paint_game_window, which takes the host and would otherwise work with the hand point of
  // an earlier pose.
  h.hand_offset = figure::draw_figure(probe, pose, params, box.x, box.y, 150).hand - box;
  figure::draw_figure(p, pose, params, box.x, box.y, 150);
  // The box is local to the window and starts at zero, while kOrigin carries the window's place on
  // the screen. Passing true asks for the main window, with its panels as well as the scene.
  paint_game_window(p, h, {{0, 0}, {kWidth, kHeight}}, true, kOrigin, measure, std::nullopt);
}

// Plays the game for a stretch of simulated time. The callback runs after the host's movement and
// before game_step, so input it writes is seen by the step of the same frame. It stops early once
// the session is gone, since each frame dereferences it. A run of kDt is exactly one frame.
void run(WorldHost& h, float seconds, const std::function<void(GameSession&)>& each = nullptr) {
  for (float t = 0; t < seconds && h.state.game; t += kDt) {
    h.clock += kDt;
    h.move_frame(kDt);
    if (each) each(*h.state.game);
    game_step(h, kDt);
  }
}

// Reaches the game's own state inside the running session. S must be the state type of the game
// that was started, and the reference lasts no longer than that session.
template <typename S>
S& own(WorldHost& h) {
  return own_state_as<S>(*h.state.game->state);
}

// Builds a bandit that peeks over a horizontal edge at height top. The shown position is 50 points
// above the hidden one, and clip_bottom cuts off whatever is below the edge. For x 400, top 260
// and facing 1, it rises from (321.5, 239) to (321.5, 189).
BonkBandit bandit(float x, float top, float now, bool is_max, bool hit, float facing) {
  BonkBandit b;
  b.hidden_pos = {x - 75 - 3.5f * facing, top - 21};
  b.shown_pos = {x - 75 - 3.5f * facing, top - 71};
  b.clip_left = 0, b.clip_top = 0, b.clip_right = 1440, b.clip_bottom = top;
  b.facing = facing;
  // Times are set relative to the host's clock: half a second into a stay of three, the bandit is
  // neither about to appear nor about to leave.
  b.appear_at = now - 0.5f;
  b.stay = 3;
  b.is_max = is_max;
  b.hit = hit;
  b.hit_at = now - 0.05f;
  return b;
}

// Builds the list only; no game is started until a closure is called during the capture. The
// position in this list is also the index of the scene's capture.
std::vector<Scene> all_scenes() {
  std::vector<Scene> out;
  out.push_back({"bonk_play.png", [](Painter& p, const Measure& m) {
                   WorldHost h;
                   h.window_list = {{"Editor", 2, 150, 260, 520, 420}, {"Notes", 3, 900, 420, 380, 300}};
                   EXPECT_TRUE(start_game(h, 2));
                   run(h, 8);
                   BonkState& g = own<BonkState>(h);
                   // The bandits are put in place after the run, and nothing steps the game again
                   // before painting, so the picture shows exactly this arrangement. Two of them
                   // stand on window tops: 260 is the Editor's and 420 the Notes window's.
                   g.next_spawn_at = h.clock + 100;
                   g.bandits = {bandit(400, 260, h.clock, false, false, 1), bandit(1000, 855, h.clock, true, false, -1),
                                bandit(1200, 420, h.clock, false, true, 1)};
                   // A side bandit peeking out of the Editor's right edge.
                   BonkBandit side;
                   // This one moves sideways: x goes from 561.5 to 609.5 while y stays at 459. The
                   // Editor spans 150 to 670, so clip_left at 670 hides the part still behind the
                   // window.
                   side.hidden_pos = {670 - 30 - 75 - 3.5f, 500 - 41};
                   side.shown_pos = {670 + 18 - 75 - 3.5f, 500 - 41};
                   side.clip_left = 670, side.clip_top = 260, side.clip_right = 1440, side.clip_bottom = 530;
                   side.facing = 1, side.appear_at = h.clock - 0.5f, side.stay = 3;
                   g.bandits.push_back(side);
                   h.state.game->pointer = {1000, 800};
                   h.state.game->score = 85;
                   h.state.game->streak = 6;
                   paint_arcade(p, h, m);
                 }});
  out.push_back({"bonk_swing.png", [](Painter& p, const Measure& m) {
                   WorldHost h;
                   EXPECT_TRUE(start_game(h, 2));
                   run(h, 3);
                   BonkState& g = own<BonkState>(h);
                   g.bandits = {bandit(900, 855, h.clock, false, false, -1)};
                   h.state.game->pointer = {900, 805};
                   // The click is queued before the short run so that game_step takes it up, and
                   // 0.1 seconds later the swing it started is still under way.
                   h.state.game->clicks.push_back({900, 805});
                   run(h, 0.1f);
                   h.pointer_at = Vec2{900, 805};
                   paint_arcade(p, h, m);
                 }});
  out.push_back({"bonk_end.png", [](Painter& p, const Measure& m) {
                   WorldHost h;
                   EXPECT_TRUE(start_game(h, 2));
                   h.state.game->score = 140;
                   // The round is left to run out by itself instead of calling finish_game, so the
                   // end panel appears the way it does in play. The session must still exist
                   // afterwards, because paint_arcade reads it.
                   run(h, 46.5f);
                   paint_arcade(p, h, m);
                 }});
  out.push_back({"pump_strain.png", [](Painter& p, const Measure& m) {
                   WorldHost h;
                   h.at.x = 300;
                   EXPECT_TRUE(start_game(h, 3));
                   // Two balloons tied off, then the third pumped close to its bursting size.
                   run(h, 1.2f, [](GameSession& s) { s.button_held = true; });
                   PumpState& g = own<PumpState>(h);
                   for (int i = 0; i < 2; ++i) {
                     // The bursting size is set again before each pumping, so the result does not
                     // hang on the size the game chose. Holding the button inflates the balloon
                     // and the second without it ties it off.
                     g.pop_size = 95;
                     run(h, 0.8f, [](GameSession& s) { s.button_held = true; });
                     run(h, 1.0f, [](GameSession& s) { s.button_held = false; });
                   }
                   run(h, 0.1f, [](GameSession& s) { s.button_held = true; });
                   // A size of 66 against a limit of 70 is about 94 percent, which shows the
                   // strain. The few frames that follow keep the button held so the pose stays
                   // that of pumping.
                   g.pop_size = 70;
                   g.size = 66;
                   run(h, 0.05f, [](GameSession& s) { s.button_held = true; });
                   paint_arcade(p, h, m);
                 }});
  out.push_back({"pump_pop.png", [](Painter& p, const Measure& m) {
                   WorldHost h;
                   h.at.x = 1100;
                   EXPECT_TRUE(start_game(h, 3));
                   run(h, 1.2f, [](GameSession& s) { s.button_held = true; });
                   // The opposite of the strain scene: the limit is lowered to 30 so that the next
                   // second of pumping goes past it and the balloon bursts.
                   own<PumpState>(h).pop_size = 30;
                   run(h, 1.0f, [](GameSession& s) { s.button_held = true; });
                   paint_arcade(p, h, m);
                 }});
  // Makes a scene that plays until the wanted phase begins and then for extra seconds more. The
  // inner closure copies its values because it is called after this function has returned.
  const auto fishing_at = [](std::string file, uint8_t phase, float extra, bool ledge) {
    return Scene{std::move(file), [=](Painter& p, const Measure& m) {
                   WorldHost h;
                   if (ledge) h.window_list = {{"Browser", 2, 80, 330, 560, 480}};
                   EXPECT_TRUE(start_game(h, 4));
                   FishingState* g = &own<FishingState>(h);
                   // Steps one frame at a time to stop right at the phase change, for at most 1800
                   // frames or 30 seconds. The session is checked before g is read, since g points
                   // into it.
                   for (int i = 0; i < 60 * 30 && h.state.game && g->phase != phase; ++i) run(h, kDt);
                   // Reeling starts from a click during a bite, so waiting alone does not lead
                   // there. The game is played on to a bite, given one click and stepped one frame
                   // to take it up.
                   if (phase == reeling) {
                     for (int i = 0; i < 60 * 30 && g->phase != bite; ++i) run(h, kDt);
                     h.state.game->clicks.push_back({0, 0});
                     run(h, kDt);
                     // Fixed by hand after the click has been handled, so that the same catch is
                     // on the line in every picture.
                     g->catch_kind = 2;
                   }
                   run(h, extra);
                   paint_arcade(p, h, m);
                 }};
  };
  out.push_back(fishing_at("fishing_climb.png", getting_there, 0.8f, false));
  out.push_back(fishing_at("fishing_cast.png", casting, 0.35f, false));
  out.push_back(fishing_at("fishing_bite.png", bite, 0.1f, false));
  out.push_back(fishing_at("fishing_reel.png", reeling, 0.45f, false));
  out.push_back(fishing_at("fishing_ledge.png", waiting, 0.5f, true));
  out.push_back({"catches.png", [](Painter& p, const Measure& m) {
                   // Each kind gets a column, from x 120 to 1140, and is drawn twice with
                   // different last arguments. The seven is a literal, so a further kind has to be
                   // added here to be seen.
                   for (uint8_t k = 0; k < 7; ++k) {
                     const float x = 120 + 170 * static_cast<float>(k);
                     paint_catch(p, k, x, 200, 0, 1);
                     paint_catch(p, k, x, 330, 0.4f, -1);
                     p.text({x, 420}, TextAlign::CenterCenter, std::string(catch_kind(k).name), 14,
                            Color32::rgb(20, 20, 30));
                   }
                   paint_mallet(p, {200, 620}, -0.9f);
                   paint_mallet(p, {420, 620}, 0.6f);
                   paint_balloon(p, Color32::rgb(70, 150, 235), {700, 620}, 40, 0.2f, 0);
                   paint_balloon(p, Color32::rgb(235, 70, 70), {900, 620}, 50, 0, 1);
                   paint_fish(p, Color32::rgb(120, 150, 90), Color32::rgb(230, 140, 140), {1150, 620}, {0, 1}, 1, 30, 11);
                   (void)m;
                 }});
  out.push_back({"planes.png", [](Painter& p, const Measure& m) {
                   // Angles in radians, one per column: 0 and 3.14159 point opposite ways and
                   // -1.57 is a quarter turn. The third column's top plane is also drawn at 1.6
                   // times the size.
                   const float angles[] = {0, 3.14159f, -0.6f, 2.5f, -1.57f, 1.2f};
                   for (int i = 0; i < 6; ++i) {
                     const float x = 130 + 230 * static_cast<float>(i);
                     draw_plane(p, 0, false, {x, 150}, angles[i], i == 2 ? 1.6f : 1.0f);
                     draw_plane(p, 1, false, {x, 320}, angles[i], 1.0f);
                     draw_plane(p, static_cast<uint8_t>(i % 2), true, {x, 480}, angles[i] + 0.8f, 1.0f);
                   }
                   for (uint8_t k = 0; k < 5; ++k) draw_power_up(p, k, {200 + 200 * static_cast<float>(k), 700}, 1);
                   (void)m;
                 }});
  out.push_back({"dogfight_wave.png", [](Painter& p, const Measure& m) {
                   WorldHost h;
                   EXPECT_TRUE(start_game(h, 5));
                   run(h, 1.2f, [](GameSession& s) { s.pointer = {700, 400}; });
                   paint_arcade(p, h, m);
                 }});
  out.push_back({"dogfight_battle.png", [](Painter& p, const Measure& m) {
                   WorldHost h;
                   EXPECT_TRUE(start_game(h, 5));
                   // Raised before the nine seconds are played, so the whole battle is fought at
                   // level 4.
                   h.state.game->level = 4;
                   int frame = 0;
                   run(h, 9, [&](GameSession& s) {
                     // Sweeps the pointer over a looping path between x 220 and 1220 and y 200 and
                     // 640. The factor 1.7 keeps the two directions out of step, so the plane
                     // turns many ways. The frame counter outlives each call because it is
                     // captured by reference.
                     const float a = 0.9f * static_cast<float>(frame++) * kDt;
                     s.pointer = {720 + 500 * std::cos(a), 420 + 220 * std::sin(1.7f * a)};
                     s.button_held = true;
                   });
                   DogfightState& g = own<DogfightState>(h);
                   // Put in after the battle so that the picture surely has them. The power-ups
                   // are dated one and two seconds back, and the shield and rapid fire end after
                   // the present clock, so both are still in force when painted.
                   g.power_ups.push_back({500, 300, h.clock - 2, shield});
                   g.power_ups.push_back({950, 250, h.clock - 1, guns});
                   g.shield_until = h.clock + 4;
                   g.invulnerable_until = 0;
                   g.rapid_until = h.clock + 3;
                   // The plane is optional and may be missing at this moment, so it is tested
                   // before its armour is set.
                   if (g.plane) g.plane->armour = 2;
                   paint_arcade(p, h, m);
                 }});
  out.push_back({"dogfight_end.png", [](Painter& p, const Measure& m) {
                   WorldHost h;
                   EXPECT_TRUE(start_game(h, 5));
                   run(h, 3);
                   // Lives, armour and invulnerability are all brought down before the last run,
                   // because any of them left over would put off the end of the game.
                   h.state.game->lives = 1;
                   DogfightState& g = own<DogfightState>(h);
                   g.invulnerable_until = 0;
                   if (g.plane) g.plane->armour = 0;
                   run(h, 0.6f);
                   paint_arcade(p, h, m);
                 }});
  return out;
}

// ---- the test --------------------------------------------------------------------------------------------------

using testing_support::FrameCapture;

TEST(GamesRender, RendersTheMouseGamesToPng) {
  testing_support::PrivateScreen screen;
  ASSERT_FALSE(screen.root().empty());
  const auto display = screen.start(testing_support::find_xvfb());
  if (!display) GTEST_SKIP() << "Xvfb is not available";

  const std::vector<Scene> scenes = all_scenes();
  // One capture per scene, paired by index: the callback below paints scene i and the checks read
  // capture i.
  std::vector<FrameCapture> caps(scenes.size());
  NativeOptions options = testing_support::scene_window_options(Vec2{kWidth, kHeight}, "Game scenes");
  options.fonts = {{11, false}, {12, false}, {14, false}, {15, false}, {18, false}, {20, false}, {24, false},
                   {26, false}, {28, true},  {40, true},  {15, true}};
  const RunResult result = testing_support::capture_scenes(
      "game scenes", std::move(options), caps,
      [&scenes](Context& ctx, Painter& p, std::size_t i) {
        // Text is measured with the live context's fonts. The closure refers to ctx, so it may be
        // used only during this call.
        const Measure measure = [&ctx](std::string_view text, float size) {
          return testing_support::measured_text(ctx, text, size);
        };
        scenes[i].paint(p, measure);
      },
      kDesk);
  // Checked before any capture is read, since a run that failed leaves nothing worth comparing. A
  // failure without an error object is reported as refused.
  ASSERT_TRUE(result.ok()) << (result.error ? result.error->text() : std::string("refused"));
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    ASSERT_TRUE(caps[i].done) << scenes[i].file << ": the frame was never read back";
    const fs::path out = fs::path(GAMES_RENDER_DIR) / scenes[i].file;
    ASSERT_TRUE(testing_support::write_opaque_png(out, caps[i])) << out;
    // The path is printed so that a person can find the picture to look at.
    std::printf("game scene: %s\n", out.c_str());
    // A low bar that catches an empty picture: 5000 pixels is about 0.4 percent of 1440 by 835.
    // The background must be the kDesk given to the capture, or bare desktop would count as ink.
    // EXPECT lets the remaining pictures be written after a failure.
    EXPECT_GT(testing_support::inked_pixels(caps[i], kDesk), 5000u) << scenes[i].file;
  }
}

}  // namespace
}  // namespace zeppik::games
