// Basketball: five shots at a hoop standing on the floor; the character dribbles to each spot and jumps as it
// shoots. Its own state is empty; the hoop is worked out from the running sport record each time.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/mathx.h"
#include "src/chat/text.h"
#include "src/games/ball_sports.h"
#include "src/games/games_state.h"
#include "src/games/sport.h"

namespace zeppik::games {

namespace {

constexpr int32_t kBasketballProp = 11;

struct BasketballState final : SportOwnState {};

// Derives the hoop from the session, with y growing downwards. The side is used as a sign: 1 puts
// the hoop to the right of the shooter, -1 mirrors everything. With side 1, target 1000 and floor
// 800, the rim is at y 595 and the board's face at x 1023.
struct Hoop {
  float s, tx, g, rim_y, board_x;
  explicit Hoop(const SportSession& r)
      : s(r.side), tx(r.target_x), g(r.floor_y), rim_y(r.floor_y - 205), board_x(r.target_x + 23 * r.side) {}
};

// Both legs get the same bend, with the hips turned back by half the knee angle. The argument
// called head goes into bend; head_pitch is left alone.
figure::Pose pose_of(float hip, float knees, float head, float a1, float e1, float a2, float e2) {
  figure::Pose p{};
  p.hip_y = hip;
  p.leg1_knee = p.leg2_knee = knees;
  p.leg1_hip = p.leg2_hip = -knees / 2;
  p.bend = head;
  p.arm1_shoulder = a1, p.arm1_elbow = e1, p.arm2_shoulder = a2, p.arm2_elbow = e2;
  return p;
}

class Basketball final : public Sport {
 public:
  std::string_view sport_id() const override { return "basketball"; }
  bool mentions_sport(std::string_view text) const override {
    return chat::message_mentions(text, chat::split_message_words(text), {"basketball", "hoops", "hoop", "dunk", "nba"});
  }
  std::vector<std::string_view> sport_chat_lines() const override {
    return {"Ball is life! To the court!", "Let's shoot some hoops!"};
  }
  std::string_view sport_intro_line() const override { return "Let's shoot some hoops!"; }
  float ball_radius() const override { return 10; }
  float target_distance() const override { return 250; }
  float own_success_chance() const override { return 0.55f; }
  uint32_t shots_per_match() const override { return 5; }
  std::unique_ptr<SportOwnState> new_own_state() const override { return std::make_unique<BasketballState>(); }
  void set_up(GameHost&, SportSession&) const override {}
  // Clears the ball left from the last shot; after_move does nothing until launch makes a new one
  // fly.
  void prepare_shot(GameHost&, SportSession& s) const override { s.ball_state = BallState::none; }
  float wind_up(const SportSession&) const override { return 0.55f; }

  void take_own_shot(GameHost& host, SportSession& s) const override {
    const float r1 = host.random(), r2 = host.random(), r3 = host.random();
    // A planned miss is aimed 13 to 24 from the hoop's centre in 65% of cases, around the rim's
    // ends at 18, and 30 to 50 otherwise. A planned hit is aimed within 3, well inside the 14 that
    // after_move accepts. The plan only sets the aim; the verdict still comes from the flight.
    float off = r1 < 0.65f ? 13 + 11 * r2 : 30 + 20 * r2;
    if (r3 < 0.5f) off = -off;
    if (s.planned_success) off = 6 * host.random() - 3;
    const Vec2 start = host.hand_point() + Vec2{2 * host.facing(), -9};
    const Hoop h(s);
    const Vec2 aim{h.tx + off, h.rim_y - 1};
    // The flight time grows with distance, and the speeds are solved so that the ball is at the
    // aim point after T. The 900 is half of a downward acceleration of 1800, so the ball has to
    // fall at that rate for the aim to hold. With 225 across and 100 up, T is 0.8, vx is 281 and
    // vy is -845.
    const float T = std::abs(aim.x - start.x) / 900 + 0.55f;
    launch(host, s, start.x, start.y, (aim.x - start.x) / T, ((aim.y - start.y) - 900 * T * T) / T);
  }

  Vec2 launch_point(GameHost& host, const SportSession&) const override {
    return {host.box().x + 75 + 6 * host.facing(), host.ground_y() + 22};
  }
  float top_speed(const SportSession&) const override { return 1100; }
  bool rolls_along_ground(const SportSession&) const override { return false; }
  float hold_progress() const override { return 0.4f; }
  void launch(GameHost& host, SportSession& s, float x, float y, float vx, float vy) const override {
    s.ball_x = x, s.ball_y = y, s.ball_vx = vx, s.ball_vy = vy, s.ball_spin = 0;
    s.ball_state = BallState::flying;
    host.play_effect("Tink", 0.2f);
  }
  std::optional<float> predict_stop(const SportSession&, float, float, float, float) const override {
    return std::nullopt;
  }
  void update(GameHost&, SportSession&, const ScreenRect&, float) const override {}
  bool lost_at_side() const override { return false; }

  // Works from the position before and after the move, so a fast ball cannot skip the rim line or
  // the board between two frames. The basket is judged first, before the rim or board can change
  // the ball's speed. It needs a pending verdict, so a basket counts once and a ball that has
  // touched the floor can no longer score. The net at the end caps the fall at 380 over the 26
  // points that paint_scene draws it.
  void after_move(GameHost& host, SportSession& s, Effects& fx, Vec2 prev) const override {
    if (s.ball_state == BallState::none) return;
    const Hoop h(s);
    // The basket: a downward crossing of the rim line near the hoop's centre.
    if (prev.y < h.rim_y && s.verdict == Verdict::pending && s.ball_y >= h.rim_y && std::abs(s.ball_x - h.tx) < 14 &&
        s.ball_vy > 0) {
      s.verdict = Verdict::hit;
      s.scored_at = host.now();
      // Taking away most of the sideways speed lets the ball drop through the net.
      s.ball_vx *= 0.2f;
      fx.push_back({"Purr", 0.25f});
    }
    // The rim's two ends.
    for (const Vec2 P : {Vec2{h.tx - 18 * h.s, h.rim_y}, Vec2{h.tx + 18 * h.s, h.rim_y}}) {
      const Vec2 d{s.ball_x - P.x, s.ball_y - P.y};
      const float len = std::hypot(d.x, d.y);
      // Contact is at 11.5, the ball's radius of 10 plus 1.5. A length of 0 has no direction and
      // would divide by zero.
      if (!(len > 0 && len < 11.5f)) continue;
      const Vec2 n = d * (1 / len);
      const float vn = s.ball_vx * n.x + s.ball_vy * n.y;
      // A ball already moving away is left alone; bouncing it again would pull it back into the
      // rim.
      if (vn >= 0) continue;
      s.ball_x = P.x + 11.5f * n.x;
      s.ball_y = P.y + 11.5f * n.y;
      // Turns the inward speed round at 65% and then keeps 85% of the whole. A ball falling at 400
      // straight onto the rim's end has vn -400 and leaves at 0.85 * (400 - 660) = -221, which is
      // upwards.
      s.ball_vx = 0.85f * (s.ball_vx - 1.65f * vn * n.x);
      s.ball_vy = 0.85f * (s.ball_vy - 1.65f * vn * n.y);
      fx.push_back({"Tink", 0.3f});
    }
    // The backboard's face, reached from the court side.
    if (s.ball_y >= h.rim_y - 50 && s.ball_y < h.rim_y + 10 && (prev.x - h.board_x) * h.s < -10 &&
        (s.ball_x - h.board_x) * h.s >= -10) {
      // Distances to the board are multiplied by the side, so one test serves both directions.
      // With the face at 1023, a ball going from 1005 to 1016 is put back at 1013, just touching,
      // and 500 sideways becomes -300.
      s.ball_x = h.board_x - 10 * h.s;
      s.ball_vx = -0.6f * s.ball_vx;
      fx.push_back({"Morse", 0.2f});
    }
    // The net slows a ball that went in.
    if (s.verdict == Verdict::hit && s.ball_y >= h.rim_y && s.ball_y < h.rim_y + 26) s.ball_vy = std::min(s.ball_vy, 380.0f);
  }

  float bounce_damping() const override { return 0.72f; }
  void on_floor_hit(SportSession& s, Effects& fx) const override {
    if (s.ball_state != BallState::none && s.ball_vy > 300) fx.push_back({"Pop", 0.2f});
    // Reaching the floor undecided is what makes a miss; a verdict of hit is kept.
    if (s.verdict == Verdict::pending) s.verdict = Verdict::miss;
  }
  float roll_slowdown(float vx, float dt) const override { return vx * std::exp(-1.2f * dt); }
  void ball_tick(GameHost&, SportSession&, bool, Effects&) const override {}
  std::vector<std::string_view> reaction_lines(bool hit) const override {
    if (hit) return {"Swish!", "Nothing but net!", "Buckets!", "Bang!"};
    return {"Clank!", "Argh, so close!", "Off the rim...", "Rats!"};
  }
  void react(GameHost& host, SportSession&, bool hit) const override { default_react(*this, host, hit); }
  float pause_after(const SportSession&, bool) const override { return 1.5f; }
  bool hit_scores() const override { return true; }
  bool match_over(const SportSession& s) const override { return s.shots_taken >= 5; }
  void next_shot(GameHost& host, SportSession& s, const ScreenRect& d) const override {
    s.ball_state = BallState::none;
    // The next spot is 140 to 290 from the hoop on the court side, kept 90 inside the display.
    // With side 1 and the target at 1000 that is between 710 and 860.
    s.spot_x = clamp_safe(s.target_x - (150 * host.random() + 140) * s.side, d.left + 90, d.right - 90);
  }
  std::string result_line(const SportSession& s) const override {
    const uint32_t n = s.score;
    if (n == 0) return "Zero for five... the hoop must be crooked.";
    if (n == 5) return "Five for five! I'm on fire!";
    if (n == 3 || n == 4) return std::to_string(n) + " out of 5! Not bad at all.";
    return std::to_string(n) + " out of 5... I need more practice.";
  }
  float jump_height(const SportSession&, float timer) const override {
    // The jump is a parabola from 0.42 to 0.84 on the timer, highest at 0.63 with 152 / 4 = 38.
    // Outside that span the height is 0.
    const float t = (timer - 0.42f) / 0.42f;
    return t >= 0 && t < 1 ? 152 * t * (1 - t) : 0.0f;
  }
  figure::Pose shot_pose(const SportSession&, float t) const override {
    const figure::Pose ready = pose_of(105, 0, 0, 0.1f, 0.3f, -0.1f, 0.3f);
    const figure::Pose set = pose_of(114, 0.8f, 0.15f, 2.3f, 1.6f, 2.1f, 1.6f);
    const figure::Pose release = pose_of(104, 0, -0.25f, 2.8f, 0.1f, 2.5f, 0.4f);
    figure::Pose follow = ready;
    follow.head_pitch = 0.6f;
    // Each blend starts from the result of the one before, so the pose never jumps: raise until
    // 0.4, release from 0.42 to 0.56, settle from 1.1 to 1.5. This needs smoothstep01 to stay at 0
    // for negative input.
    figure::Pose p = figure::blend_poses(ready, set, smoothstep01(std::min(t / 0.4f, 1.0f)));
    p = figure::blend_poses(p, release, smoothstep01((t - 0.42f) / 0.14f));
    return figure::blend_poses(p, follow, smoothstep01((t - 1.1f) / 0.4f));
  }
  bool dribbles() const override { return true; }
  int32_t held_prop(const SportSession&, bool holding) const override { return holding ? kBasketballProp : -1; }

  ScoreLabel paint_scene(SceneBrush& b, const SportSession& s, float now) const override {
    const Hoop h(s);
    Painter& p = b.p;
    // The net swings after a basket and dies away, to about an eighth of its strength after half a
    // second.
    const float wob = std::exp(-4 * (now - s.scored_at)) * std::sin(30 * now);
    const Color32 pole = b.colour(Color32::rgb(120, 125, 135));
    const float px = h.tx + 45 * h.s;
    p.line_segment(b.at({px, h.g}), b.at({px, h.g - 225}), {6, pole});
    p.line_segment(b.at({px, h.g - 225}), b.at({h.tx + 26 * h.s, h.g - 225}), {4, pole});
    // On the left side the board's thickness runs the other way, so min and max keep the corners
    // in order.
    const Vec2 c1 = b.at({std::min(h.board_x, h.board_x + 5 * h.s), h.g - 257});
    const Vec2 c2 = b.at({std::max(h.board_x, h.board_x + 5 * h.s), h.g - 193});
    p.rect_filled(c1, c2, 1, b.colour(Color32::rgb(245, 245, 250)));
    p.line_segment(b.at({h.board_x, h.g - 225}), b.at({h.board_x, h.rim_y}), {2, b.colour(Color32::rgb(220, 60, 50))});
    const Stroke net{1, b.colour(Color32::from_rgba_unmultiplied(206, 206, 206, 210))};
    for (int i = 0; i < 5; ++i) {
      const float fi = static_cast<float>(i);
      // The five strands narrow from 36 wide at the rim to 20 at the bottom, where the swing is
      // applied.
      p.line_segment(b.at({h.tx - 18 * h.s + 9 * h.s * fi, h.rim_y}),
                     b.at({h.tx - 10 * h.s + 5 * h.s * fi + 6 * wob, h.rim_y + 26 + 4 * std::abs(wob)}), net);
    }
    p.line_segment(b.at({h.tx - 14 + 3 * wob, h.rim_y + 9}), b.at({h.tx + 14 + 3 * wob, h.rim_y + 9}), net);
    p.line_segment(b.at({h.tx - 10 + 3 * wob, h.rim_y + 18}), b.at({h.tx + 10 + 3 * wob, h.rim_y + 18}), net);
    p.line_segment(b.at({h.tx - 18, h.rim_y}), b.at({h.tx + 18, h.rim_y}), {3, b.colour(Color32::rgb(235, 100, 30))});
    return {std::to_string(s.score) + " / 5", {h.board_x, h.rim_y - 72}};
  }

  void paint_ball(Painter& p, Vec2 c, float r, float spin, float fade) const override {
    p.circle(c, r, Color32::rgb(232, 115, 40).gamma_multiply(fade), {1, Color32::rgb(120, 50, 20).gamma_multiply(fade)});
    const Stroke seam{1, Color32::rgb(60, 30, 15).gamma_multiply(fade)};
    // v is u turned by a right angle, so the two seams stay crossed as the ball spins.
    const Vec2 u{std::cos(spin) * r, std::sin(spin) * r}, v{-u.y, u.x};
    p.line_segment(c - u, c + u, seam);
    p.line_segment(c - v, c + v, seam);
  }
};

const std::array<const Sport*, 4>& sports() {
  static const Basketball basketball;
  // The order is the sport's index and has to match kSoccer, kGolf and kBowling; basketball is 0.
  // Building it on first use avoids depending on the start-up order of the source files.
  static const std::array<const Sport*, 4> all{&basketball, &soccer_sport(), &golf_sport(), &bowling_sport()};
  return all;
}

}  // namespace

std::size_t sport_count() { return sports().size(); }
// An index out of range falls back to basketball.
const Sport& sport_entry(std::size_t k) { return *sports()[k < sports().size() ? k : 0]; }

}  // namespace zeppik::games
