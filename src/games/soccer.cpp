// Soccer: a penalty shootout of five kicks at a goal standing on the floor. The ball lies in front of the
// character before each kick; the crossbar can knock a shot back out and a goal ripples the net.
#include <array>
#include <cmath>
#include <string>

#include "platform/mathx.h"
#include "src/chat/text.h"
#include "src/games/ball_sports.h"

namespace zeppik::games {

// With no ball in play this is a point just ahead of and above the hand, on the side the character
// faces; otherwise it is the ball itself, wherever it lies.
Vec2 hand_launch_point(GameHost& host, const SportSession& s) {
  if (s.ball_state == BallState::none) return host.hand_point() + Vec2{2 * host.facing(), -9};
  return {s.ball_x, s.ball_y};
}

namespace {

constexpr float kPi = 3.14159265f;

// The goal: its mouth at the target, 92 high and 65 deep, opening toward the character.
struct Goal {
  // s mirrors the horizontal sums: multiplying an offset from tx by it makes positive mean into
  // the goal, whichever side the goal is on.
  float s, tx, g, bar_y;
  explicit Goal(const SportSession& r) : s(r.side), tx(r.target_x), g(r.floor_y), bar_y(r.floor_y - 92) {}
  float back() const { return tx + 65 * s; }
  // Nine short of the back, which is the ball's radius, so a ball centred here just touches the
  // net.
  float net() const { return tx + 56 * s; }
};

// A kick goes from prepare_shot, which lays the ball down, to take_own_shot or launch, which sets
// it flying. after_move then settles the verdict, and react speaks about it.
class Soccer final : public SharedSportBodies {
 public:
  std::string_view sport_id() const override { return "soccer"; }
  bool mentions_sport(std::string_view text) const override {
    return chat::any_word_of(chat::split_message_words(text), {"soccer", "football", "penalty", "penalties", "shootout"});
  }
  std::vector<std::string_view> sport_chat_lines() const override {
    return {"Penalty shootout! You be the crowd.", "Let's kick it!"};
  }
  std::string_view sport_intro_line() const override { return "Penalty shootout time!"; }
  // The same 9 is written into prepare_shot, Goal::net and the roof test in after_move, so they
  // must change together.
  float ball_radius() const override { return 9; }
  float target_distance() const override { return 320; }
  float own_success_chance() const override { return 0.65f; }
  uint32_t shots_per_match() const override { return 5; }
  std::unique_ptr<SportOwnState> new_own_state() const override { return std::make_unique<SoccerState>(); }

  void prepare_shot(GameHost&, SportSession& s) const override {
    // Cleared for each kick, or an earlier knock on the bar could turn this one into a miss and
    // pick the wrong reaction.
    sport_state_as<SoccerState>(s).hit_crossbar = false;
    s.ball_x = s.spot_x + 30 * s.side;
    s.ball_y = s.floor_y - 9;
    s.ball_vx = s.ball_vy = s.ball_spin = 0;
    s.ball_state = BallState::resting;
  }
  float wind_up(const SportSession&) const override { return 0.4f; }

  // The result is planned beforehand and the aim is chosen to match. A goal is aimed 14 to 74
  // above the floor, under the bar at 92. A miss goes at the bar's front end in 35% of cases, and
  // otherwise at least 25 above the bar.
  void take_own_shot(GameHost& host, SportSession& s) const override {
    const Goal g(s);
    Vec2 aim;
    if (s.planned_success) {
      aim = {g.tx + 2 * g.s, g.g - (14 + 60 * host.random())};
    } else if (host.random() < 0.35f) {
      aim = {g.tx, g.g - 95};
    } else {
      aim = {g.tx + 20 * g.s, g.g - (117 + 55 * host.random())};
    }
    if (s.ball_state != BallState::none) {
      // Longer kicks take more time, and the 0.35 keeps T above zero for the divisions. At a
      // distance of 270, T is 0.3 + 0.35 = 0.65 s and the horizontal speed about 415.
      const float T = std::abs(aim.x - s.ball_x) / 900 + 0.35f;
      s.ball_vx = (aim.x - s.ball_x) / T;
      // Solves dy = vy * T + 900 * T * T for vy, where 900 is half of kSportGravity. With T = 0.65
      // and an aim 41 above the ball, vy is (-41 - 380.25) / 0.65, about -648, which is upward.
      s.ball_vy = ((aim.y - s.ball_y) - 900 * T * T) / T;
      s.ball_state = BallState::flying;
    }
    host.play_effect("Bottle", 0.35f);
  }

  float top_speed(const SportSession&) const override { return 1100; }
  // The launch position goes unused because the ball already lies on its spot; only the velocity
  // matters.
  void launch(GameHost& host, SportSession& s, float, float, float vx, float vy) const override {
    if (s.ball_state != BallState::none) {
      s.ball_vx = vx, s.ball_vy = vy;
      s.ball_state = BallState::flying;
    }
    host.play_effect("Bottle", 0.35f);
  }

  // The order counts: the bar may turn the ball back before the goal line is tested, and the net
  // acts only on a ball already judged a goal.
  void after_move(GameHost& host, SportSession& s, Effects& fx, Vec2 prev) const override {
    if (s.ball_state == BallState::none) return;
    SoccerState& st = sport_state_as<SoccerState>(s);
    const Goal g(s);
    // The front end of the crossbar.
    const Vec2 d{s.ball_x - g.tx, s.ball_y - g.bar_y};
    const float len = std::hypot(d.x, d.y);
    if (len > 0 && len < 10.5f) {
      const Vec2 n = d * (1 / len);
      const float vn = s.ball_vx * n.x + s.ball_vy * n.y;
      // Only a ball moving toward the bar bounces; one already leaving would otherwise be turned
      // back into it.
      if (vn < 0) {
        s.ball_x = g.tx + 10.5f * n.x;
        s.ball_y = g.bar_y + 10.5f * n.y;
        // Taking off 1.65 of the normal speed reverses it, and 0.85 damps the whole: an approach
        // at 400 leaves at 0.85 * 0.65 * 400 = 221.
        s.ball_vx = 0.85f * (s.ball_vx - 1.65f * vn * n.x);
        s.ball_vy = 0.85f * (s.ball_vy - 1.65f * vn * n.y);
        st.hit_crossbar = true;
        fx.push_back({"Tink", 0.4f});
      }
    }
    // A ball that leaves the bar still heading inward stays pending, and the goal line decides.
    if (st.hit_crossbar && s.verdict == Verdict::pending && s.ball_vx * g.s < 0) s.verdict = Verdict::miss;
    // The goal line, crossed into the goal.
    if ((prev.x - g.tx) * g.s < 0 && (s.ball_x - g.tx) * g.s >= 0 && s.verdict == Verdict::pending) {
      // Screen y grows downward, so this asks for a ball under the bar: with the bar at 708, its
      // centre must be below 712.5.
      if (s.ball_y > g.bar_y + 4.5f) {
        s.verdict = Verdict::hit;
        fx.push_back({"Pop", 0.3f});
      } else {
        s.verdict = Verdict::miss;
      }
    }
    // Inside the goal: the back net stops the ball and ripples, the roof keeps it down.
    if (s.verdict == Verdict::hit && (s.ball_x - g.tx) * g.s > 0) {
      // A missed ball does not reach this test, so it flies on past the net.
      if ((s.ball_x - g.net()) * g.s > 0) {
        s.ball_x = g.net();
        s.ball_vx = -0.15f * s.ball_vx;
        s.ball_vy = 0.6f * s.ball_vy;
        // Restarts the ripple that paint_scene draws.
        s.scored_at = host.now();
      }
      if (s.ball_y - 9 < g.bar_y) {
        s.ball_y = g.bar_y + 9;
        // The absolute value sends the ball downward whatever its direction was.
        s.ball_vy = 0.3f * std::abs(s.ball_vy);
      }
    }
  }

  float bounce_damping() const override { return 0.5f; }
  std::vector<std::string_view> reaction_lines(bool hit) const override {
    if (hit) return {"GOOOAL!", "Top corner!", "Back of the net!"};
    return {"Over the bar!", "Noooo!", "Into the stands..."};
  }
  void react(GameHost& host, SportSession& s, bool hit) const override {
    if (!hit && sport_state_as<SoccerState>(s).hit_crossbar) {
      host.random();  // the default reaction's draw
      host.say_casually("Off the crossbar!");
      host.play_effect("Basso", 0.15f);
      return;
    }
    default_react(*this, host, hit);
  }
  // The five is repeated in shots_per_match, result_line and the score label; change them
  // together.
  bool match_over(const SportSession& s) const override { return s.shots_taken >= 5; }
  // Takes the ball out of play; prepare_shot puts it back on its spot.
  void next_shot(GameHost&, SportSession& s, const ScreenRect&) const override { s.ball_state = BallState::none; }
  std::string result_line(const SportSession& s) const override {
    if (s.score == 0) return "Not one goal... I blame the wind.";
    if (s.score >= 5) return "Five out of five penalties! Champion!";
    return std::to_string(s.score) + " out of 5 penalties. The crowd goes mild!";
  }

  figure::Pose shot_pose(const SportSession&, float t) const override {
    figure::Pose ready{};
    ready.arm1_shoulder = 0.25f, ready.arm2_shoulder = -0.25f;
    // Each pose copies the one before it, so fields not set again carry over.
    figure::Pose wind = ready;
    wind.body_x = -8, wind.lean = -0.15f, wind.leg1_hip = 0.9f, wind.leg1_knee = 1.7f, wind.leg2_knee = 0.25f;
    wind.arm1_shoulder = -0.7f, wind.arm1_elbow = 0.4f, wind.arm2_shoulder = 0.9f, wind.arm2_elbow = 0.5f;
    figure::Pose kick = wind;
    kick.body_x = -15, kick.lean = -0.35f, kick.bend = -0.2f, kick.leg1_hip = 1.45f, kick.leg1_knee = 0;
    kick.arm1_shoulder = -1.1f, kick.arm2_shoulder = 1.3f;
    // The stages are wind-up until 0.3, kick until 0.42, a hold, then back to ready from 0.7 to
    // 1.05. The 0.4 from wind_up falls five sixths of the way through the kick.
    figure::Pose p = figure::blend_poses(ready, wind, smoothstep01(t / 0.3f));
    p = figure::blend_poses(p, kick, smoothstep01((t - 0.3f) / 0.12f));
    return figure::blend_poses(p, ready, smoothstep01((t - 0.7f) / 0.35f));
  }
  int32_t held_prop(const SportSession&, bool) const override { return -1; }

  ScoreLabel paint_scene(SceneBrush& b, const SportSession& s, float now) const override {
    const Goal g(s);
    Painter& p = b.p;
    // The ripple dies away quickly: half a second after the ball meets the net, its swing is down
    // from 5 points to about 0.7.
    const float wob = std::exp(-4 * (now - s.scored_at)) * std::sin(30 * now) * 5 * g.s;
    const Stroke mesh{1, b.colour(Color32::from_rgba_unmultiplied(113, 113, 113, 120))};
    for (int i = 0; i <= 6; ++i) {
      const float f = static_cast<float>(i) / 6;
      const float x = g.tx + 65 * g.s * f;
      p.line_segment(b.at({x, g.bar_y + 10 * f}), b.at({x + wob * f, g.g}), mesh);
    }
    for (int k = 1; k <= 5; ++k) {
      const float y = g.bar_y + static_cast<float>(k) * (g.g - g.bar_y) / 6;
      p.line_segment(b.at({g.tx, y}), b.at({g.back() + wob, std::max(y, g.bar_y + 10)}), mesh);
    }
    p.line_segment(b.at({g.back(), g.bar_y + 10}), b.at({g.back(), g.g}), {2.5f, b.colour(Color32::rgb(210, 210, 215))});
    const Color32 white = b.colour(Color32::rgb(250, 250, 250));
    p.line_segment(b.at({g.tx, g.bar_y}), b.at({g.back(), g.bar_y + 10}), {3, white});
    p.line_segment(b.at({g.tx, g.g}), b.at({g.tx, g.bar_y - 2}), {4, white});
    return {"Goals " + std::to_string(s.score) + " / 5", {g.tx + 32.5f * g.s, g.bar_y - 14}};
  }

  void paint_ball(Painter& p, Vec2 c, float r, float spin, float fade) const override {
    p.circle(c, r, Color32::rgb(255, 255, 255).gamma_multiply(fade), {1, Color32::rgb(90, 90, 90).gamma_multiply(fade)});
    const Color32 dark = Color32::rgb(30, 30, 30).gamma_multiply(fade);
    p.circle_filled(c, 2.8f, dark);
    for (int k = 0; k < 3; ++k) {
      // Three spots a third of a turn apart make the spin visible. With r = 9 they sit 6.5 out
      // and, being 2 in radius, stay inside the rim.
      const float a = spin + 2 * kPi * static_cast<float>(k) / 3;
      p.circle_filled(c + Vec2{std::cos(a), std::sin(a)} * (r - 2.5f), 2, dark);
    }
  }
};

}  // namespace

const Sport& soccer_sport() {
  static const Soccer soccer;
  return soccer;
}

}  // namespace zeppik::games
