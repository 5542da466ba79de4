/*
 * Runs a press-and-hold game in which one balloon grows on a stand until it is tied off for points
 * or bursts at a randomly drawn size. The game object keeps no play data: the frame update changes
 * PumpState and the session, and the pose and the painting only read them. A size of 0 means an
 * empty stand, and next_balloon_at then says when a new balloon may come. The pump phase ties
 * together the sound, the character's arms and the drawn handle. Update and painting work out the
 * same balloon position separately, so their offsets have to agree.
 */
#include "src/games/balloon_pump.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/mathx.h"
#include "src/games/catalogue.h"
#include "src/games/game_drawing.h"
#include "src/games/running.h"

namespace zeppik::games {

namespace {

constexpr float kPi = 3.14159265358979f;

constexpr Color32 kColours[6] = {Color32::rgb(235, 70, 70),  Color32::rgb(70, 150, 235), Color32::rgb(80, 200, 110),
                                 Color32::rgb(250, 190, 50), Color32::rgb(190, 100, 230), Color32::rgb(250, 130, 180)};

// Clamps a stale display index to the last display. The list must not be empty, since size() - 1
// would wrap round.
const ScreenRect& game_display(GameHost& host, const GameSession& s) {
  const auto& list = host.displays();
  return list[std::min(s.display, list.size() - 1)];
}

class PumpGame final : public CatalogueGame {
 public:
  using CatalogueGame::CatalogueGame;

  std::unique_ptr<GameOwnState> new_game_state(GameHost& host) const override {
    const auto& list = host.displays();
    // The pump goes on the side of the character that faces the display's middle, which leaves
    // room for the balloon. With a display from 0 to 1000 and box x 100, c is 175, f is 1, the
    // pump stands at 221 and the balloon at 346.
    const ScreenRect& d = list[std::min(host.current_display(), list.size() - 1)];
    const float c = host.box().x + 75;
    const float f = (d.left + d.right) / 2 > c ? 1.0f : -1.0f;
    host.set_facing(f);
    auto g = std::make_unique<PumpState>();
    g->next_balloon_at = host.now() + 1;
    g->pump_x = c + 46 * f;
    g->facing = f;
    return g;
  }

  std::optional<std::string> status_text(GameHost&, const GameOwnState& state) const override {
    return "Balloons " + std::to_string(own_state_as<PumpState>(state).tied);
  }

  void update_game(GameHost& host, GameSession& s, GameOwnState& state, const ScreenRect& d, float dt) const override {
    PumpState& g = own_state_as<PumpState>(state);
    const float t = host.now();
    // ny is the nozzle's tip, 26 above the floor line that paint_game puts at usable_bottom - 5.
    const float bx = g.pump_x + 125 * g.facing, ny = d.usable_bottom - 31;
    for (FloatingBalloon& b : g.floating) {
      b.age += dt;
      b.y -= 120 * dt;
      b.x += 25 * std::sin(1.6f * b.age) * dt;
    }
    // Tied balloons are moved and dropped before the finished check, so they go on rising after
    // the game ends. The 150 margin exceeds the largest bursting size, 95, so a balloon is well
    // out of sight when it goes.
    std::erase_if(g.floating, [&](const FloatingBalloon& b) { return b.y <= d.top - 150; });
    if (s.finished) {
      g.size = 0;
      return;
    }
    if (g.size == 0 && t > g.next_balloon_at) {
      const float r1 = host.random(), r2 = host.random();
      g.size = 14;
      // The bursting size lies between 42 and 95.
      g.pop_size = 42 + 53 * r1;
      g.colour = kColours[std::min(sat_cast<int>(6 * r2), 5)];
      // With the button already down, control falls through and the new balloon starts growing in
      // this same frame.
      if (!s.button_held) {
        g.was_pumping = false;
        return;
      }
    }
    if (g.size <= 0 || !s.button_held) {
      // was_pumping makes this fire once, on the frame of the release. A balloon of 18 or less is
      // not tied off but stays on the stand, and the next press goes on with it.
      if (g.size > 18 && g.was_pumping) tie_off(host, s, g, bx, ny, t);
      g.was_pumping = false;
      return;
    }
    // Pumping.
    g.size += ((g.size - 14) * 0.25f + 24) * dt;
    // The sound plays when the phase passes a multiple of pi, roughly every 0.39 seconds of
    // pumping.
    const float before = std::floor(g.pump_phase / kPi);
    g.pump_phase += 8 * dt;
    if (std::floor(g.pump_phase / kPi) != before) host.play_effect("Tink", 0.06f);
    g.was_pumping = true;
    if (g.size >= g.pop_size) {
      const float cy = ny - 1.05f * g.pop_size;
      s.bursts.push_back({bx, cy, t, g.colour, true});
      s.popups.push_back({"POP!", bx, cy, t, Color32::rgb(255, 255, 255)});
      if (s.lives > 0) --s.lives;
      s.streak = 0;
      g.size = 0;
      g.next_balloon_at = t + 1.1f;
      host.set_scared_until(t + 1);
      host.play_effect("Basso", 0.4f);
      static constexpr const char* lines[4] = {"Eek!", "Too much!", "My ears!", "Whoops!"};
      // The remainder keeps the index in range even if the random number is exactly 1.
      host.say_casually(lines[sat_cast<int>(4 * host.random()) % 4]);
      if (s.lives == 0) finish_game(host, s);
    }
  }

  figure::Pose game_pose(GameHost&, const GameSession& s, const GameOwnState& state, float) const override {
    const PumpState& g = own_state_as<PumpState>(state);
    figure::Pose p{};
    if (g.size <= 0) {
      p.head_pitch = 0.7f;
      return p;
    }
    // The same wave drives the handle in paint_game, so the arms and the handle move together. It
    // rests at 0 while the button is up.
    const float o = s.button_held ? 0.5f + 0.5f * std::sin(g.pump_phase) : 0.0f;
    p.hip_y = 108 + 6 * o;
    p.lean = 0.35f + 0.15f * o;
    p.chest = 0;
    p.leg1_hip = 0.25f + 0.15f * o, p.leg1_knee = 0.4f + 0.4f * o;
    p.leg2_hip = -0.2f, p.leg2_knee = 0.3f + 0.3f * o;
    p.arm1_shoulder = 1 - 0.35f * o, p.arm1_elbow = 0.9f + 0.5f * o;
    p.arm2_shoulder = 0.9f - 0.35f * o, p.arm2_elbow = 1 + 0.5f * o;
    p.head_pitch = 0.6f - 0.3f * o;
    return p;
  }

  void paint_game(GameHost& host, Painter& p, const GameSession& s, const GameOwnState& state,
                  const PointMapping& map) const override {
    const PumpState& g = own_state_as<PumpState>(state);
    const float t = host.now(), f = g.facing;
    const float fy = game_display(host, s).usable_bottom - 5;
    const float bx = g.pump_x + 125 * f;
    for (const FloatingBalloon& b : g.floating)
      paint_balloon(p, b.colour, map({b.x, b.y}), b.size, 0.15f * std::sin(1.6f * b.age), 0);
    const Vec2 P = map({g.pump_x, fy}), B = map({bx, fy});
    const bool pumping = s.button_held && g.size > 0;
    const float hy = pumping ? -78 + 16 * (0.5f + 0.5f * std::sin(g.pump_phase)) : -78;
    p.rect_filled({P.x - 23, P.y - 6}, {P.x + 23, P.y}, 2, Color32::rgb(60, 60, 70));
    p.rect_filled({P.x - 9, P.y - 62}, {P.x + 9, P.y - 4}, 3, Color32::rgb(90, 120, 170));
    p.line_segment({P.x + 9 * f, P.y - 6}, {B.x - 6 * f, B.y - 3}, {3, Color32::rgb(50, 50, 55)});
    p.line_segment({B.x, B.y - 2}, {B.x, B.y - 26}, {4, Color32::rgb(120, 120, 120)});
    p.rect_filled({B.x - 11, B.y - 4}, {B.x + 11, B.y}, 2, Color32::rgb(60, 60, 70));
    p.line_segment({P.x, P.y - 62}, {P.x, P.y + hy}, {3, Color32::rgb(150, 150, 150)});
    p.line_segment({P.x - 17, P.y + hy}, {P.x + 17, P.y + hy}, {6, Color32::rgb(40, 40, 45)});
    if (g.size > 0) {
      // The warning shake starts at 82% of the bursting size and reaches full strength at the
      // burst. With a bursting size of 80 it starts at 65.6 and is half strong at 72.8.
      const float w = std::max(g.size / g.pop_size - 0.82f, 0.0f) / 0.18f;
      paint_balloon(p, g.colour, {B.x + 2.5f * w * std::sin(45 * t), B.y - 26 - 1.05f * g.size}, g.size, 0, w);
    }
  }

 private:
  static void tie_off(GameHost& host, GameSession& s, PumpState& g, float bx, float ny, float t) {
    // The margin of 3 is repeated in tie_off_points, which doubles the points. Change both
    // together, or the praise and the score will disagree.
    const bool perfect = g.pop_size - g.size < 3;
    const uint32_t points = tie_off_points(g.size, g.pop_size);
    s.score += points;
    ++s.streak;
    ++g.tied;
    const float cy = ny - 1.05f * g.size;
    s.popups.push_back({(perfect ? "Perfect! +" : "+") + std::to_string(points), bx, cy - (g.size + 10), t,
                        perfect ? Color32::rgb(255, 225, 80) : Color32::rgb(255, 255, 255)});
    // The floating balloon starts at the centre where the stand's balloon was drawn, so it does
    // not jump. This has to come before size is reset.
    g.floating.push_back({bx, cy, g.size, g.colour, 0});
    g.size = 0;
    g.next_balloon_at = t + 0.6f;
    host.set_happy_until(t + 1);
    if (perfect) {
      host.play_effect("Hero", 0.25f);
      host.say_casually("Perfect! Right on the edge!");
    } else {
      host.play_effect("Pop", 0.25f);
    }
  }
};

const GameIdentity& pump_identity() {
  static const GameIdentity id{
      .number = 3,
      .title = "Balloon Pump",
      .help = "Hold the mouse button to pump, let go to tie it off. Don't let it pop! (Esc to quit)",
      .intro = "Balloon Pump! Hold to pump... but not too much!",
      .chat_lines = {"Balloon Pump! Easy does it...", "Let's blow up some balloons!"},
      .best_key = "pump_best",
      .lives = 3};
  return id;
}

}  // namespace

uint32_t tie_off_points(float size, float pop_size) {
  // Points grow with the square of the size gained. Size 44 gives 30 * 30 / 30 = 30, or 60 if it
  // would have burst below 47. Very small balloons still earn 1.
  const float d = size - 14;
  const uint32_t base = std::max<uint32_t>(sat_cast<uint32_t>(std::round(d * d / 30)), 1);
  return pop_size - size < 3 ? 2 * base : base;
}

const Game& balloon_pump_game() {
  static const PumpGame g(pump_identity());
  return g;
}

}  // namespace zeppik::games
