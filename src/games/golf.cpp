// Golf: one hole, par 3, on the floor of the character's display. Far from the hole the character drives (a high
// shot that lands and rolls), within 170 points it putts; the ball stays where it stops, and the hole ends when
// the ball drops in or after eight strokes.
#include <cmath>
#include <string>

#include "platform/mathx.h"
#include "src/chat/text.h"
#include "src/games/ball_sports.h"

namespace zeppik::games {

namespace {

// Points per second squared. roll_speed, predict_stop and roll_slowdown all share it, so a ball
// started at roll_speed(d) stops about d points on; a different value in one of them would spoil
// both the aim and the prediction.
constexpr float kRollDeceleration = 320;
constexpr float kPuttRange = 170;

float sign_of(float v) { return v < 0 ? -1.0f : 1.0f; }
// The speed that rolls a ball to a stop over `distance` at the roll's deceleration.
float roll_speed(float distance) { return sign_of(distance) * std::sqrt(std::abs(distance) * 2 * kRollDeceleration); }

// Holds no data: a match lives in SportSession and its GolfState. prepare_shot picks drive or
// putt, take_own_shot or launch sets the ball flying, and ball_tick gives the verdict; next_shot
// then places the golfer for the following stroke.
class Golf final : public SharedSportBodies {
 public:
  std::string_view sport_id() const override { return "golf"; }
  bool mentions_sport(std::string_view text) const override {
    return chat::message_mentions(text, chat::split_message_words(text), {"golf", "golfing", "putt", "putting"});
  }
  std::vector<std::string_view> sport_chat_lines() const override {
    return {"Fore! Grab your clubs.", "A hole of golf? Don't mind if I do."};
  }
  std::string_view sport_intro_line() const override { return "Fore! Time for a hole of golf."; }
  float ball_radius() const override { return 3.5f; }
  float target_distance() const override { return 600; }
  float own_success_chance() const override { return 0.5f; }
  uint32_t shots_per_match() const override { return 8; }
  std::unique_ptr<SportOwnState> new_own_state() const override { return std::make_unique<GolfState>(); }

  // The ball lies 34 points from the golfer's spot, towards the hole, the same gap next_shot
  // keeps. Its centre sits one radius above the floor.
  void set_up(GameHost&, SportSession& s) const override {
    s.ball_x = s.spot_x + 34 * s.side;
    s.ball_y = s.floor_y - 3.5f;
    s.ball_vx = s.ball_vy = s.ball_spin = 0;
    s.ball_state = BallState::resting;
  }

  // Must run before the stroke, since wind_up, top_speed, take_own_shot and shot_pose read the
  // putting flag set here. A putt keeps the planned_success it came with, and a drive draws its
  // own at one in ten. The stroke count is tested last so that it overrides both.
  void prepare_shot(GameHost& host, SportSession& s) const override {
    GolfState& st = sport_state_as<GolfState>(s);
    const float x = s.ball_state == BallState::none ? s.spot_x : s.ball_x;
    st.putting = std::abs(s.target_x - x) < kPuttRange;
    if (!st.putting) s.planned_success = host.random() < 0.1f;  // a holed drive is rare
    if (s.shots_taken >= 5) s.planned_success = true;           // from the sixth stroke it always holes out
  }
  // The same two times are w in shot_pose, the moment the club is back at the ball, so change them
  // together.
  float wind_up(const SportSession& s) const override { return sport_state_as<GolfState>(s).putting ? 1.08f : 1.5f; }

  void take_own_shot(GameHost& host, SportSession& s) const override {
    if (s.ball_state == BallState::none) return;
    GolfState& st = sport_state_as<GolfState>(s);
    // An index past the end falls back to the last display. The list must not be empty, or size()
    // - 1 wraps round.
    const ScreenRect& d = host.displays()[std::min(s.display, host.displays().size() - 1)];
    const float lo = d.left + 20, hi = d.right - 20;
    const float miss_side = host.random() >= 0.5f ? 1.0f : -1.0f;
    // X is where the ball should come to rest. A missed putt aims 18 to 45 points off the hole and
    // a missed drive 25 to 120, to either side; the clamp keeps it 20 points inside the display.
    float X;
    if (s.planned_success)
      X = clamp_safe(s.target_x, lo, hi);
    else if (st.putting)
      X = clamp_safe(s.target_x + (18 + 27 * host.random()) * miss_side, lo, hi);
    else
      X = clamp_safe(s.target_x + (25 + 95 * host.random()) * miss_side, lo, hi);
    if (st.putting) {
      // A putt is all roll: for 100 points, sqrt(100 * 640) gives a starting speed of 253.
      s.ball_vx = roll_speed(X - s.ball_x);
      s.ball_vy = 0;
      // With no target set, ball_tick may judge the ball at once and on_floor_hit leaves its speed
      // alone.
      st.roll_target.reset();
    } else {
      // A quarter of the way, at most 60 points, is left for the roll, and the rest is flown in
      // 1.3 seconds. With X 600 points off, the ball should land after 540, so vx is 540 / 1.3 =
      // 415.
      const float dist = X - s.ball_x;
      const float roll = std::min(std::abs(dist) / 4, 60.0f) * sign_of(dist);
      s.ball_vx = (X - roll - s.ball_x) / 1.3f;
      s.ball_vy = -1170;
      st.roll_target = X;
    }
    s.ball_state = BallState::flying;
    host.play_effect("Tink", 0.4f);
  }

  float top_speed(const SportSession& s) const override { return sport_state_as<GolfState>(s).putting ? 520 : 1500; }
  bool rolls_along_ground(const SportSession& s) const override { return sport_state_as<GolfState>(s).putting; }
  // The player's stroke uses the given speed as it is; without a roll target, on_floor_hit does
  // not correct it. When there is no ball, only the sound plays.
  void launch(GameHost& host, SportSession& s, float, float, float vx, float vy) const override {
    if (s.ball_state != BallState::none) {
      s.ball_vx = vx, s.ball_vy = vy;
      s.ball_state = BallState::flying;
      sport_state_as<GolfState>(s).roll_target.reset();
    }
    host.play_effect("Tink", 0.4f);
  }
  // The inverse of roll_speed. vx * |vx| keeps the sign, so a ball at 500 with vx = -320 is
  // expected to stop 160 points to the left, at 340.
  std::optional<float> predict_stop(const SportSession&, float x, float, float vx, float) const override {
    return x + vx * std::abs(vx) / (2 * kRollDeceleration);
  }

  float bounce_damping() const override { return 0.3f; }
  // The first landing of an own drive swaps the flight's speed for one that just reaches the
  // target, so the roll makes good any error of the flight: 60 points short gives 196. Clearing
  // the target keeps later bounces from aiming again and lets ball_tick judge the ball.
  void on_floor_hit(SportSession& s, Effects&) const override {
    GolfState& st = sport_state_as<GolfState>(s);
    if (st.roll_target && s.ball_state != BallState::none) s.ball_vx = roll_speed(*st.roll_target - s.ball_x);
    st.roll_target.reset();
  }
  // Stops at zero instead of turning back: with vx = 3 and dt = 0.016 the loss of 5.12 leaves 0,
  // not -2.12.
  float roll_slowdown(float vx, float dt) const override {
    return sign_of(vx) * std::max(std::abs(vx) - kRollDeceleration * dt, 0.0f);
  }
  void ball_tick(GameHost&, SportSession& s, bool on_floor, Effects&) const override {
    if (s.verdict != Verdict::pending || s.ball_state == BallState::none || !on_floor ||
        sport_state_as<GolfState>(s).roll_target)
      return;
    // The hole is tested before the stop, so a ball that comes to rest within 5 points of it is
    // in. A faster ball runs over: one with 20 points left to roll beyond the hole crosses it at
    // 113 and still has 98 when 5 points past.
    if (std::abs(s.ball_x - s.target_x) < 5 && std::abs(s.ball_vx) < 95) {
      s.verdict = Verdict::hit;
      s.ball_state = BallState::none;
    } else if (std::abs(s.ball_vx) < 2) {
      // A miss leaves the ball where it lies; next_shot and the next prepare_shot measure from
      // there.
      s.ball_vx = 0;
      s.ball_state = BallState::resting;
      s.verdict = Verdict::miss;
    }
  }

  std::vector<std::string_view> reaction_lines(bool hit) const override {
    if (hit) return {""};
    return {"Nice shot!", "Hmm, not bad."};
  }
  void react(GameHost& host, SportSession& s, bool hit) const override {
    const float r = host.random();
    if (hit) {
      host.play_effect("Glass", 0.3f);
      return;
    }
    const bool close = s.ball_state == BallState::none || std::abs(s.ball_x - s.target_x) <= 50;
    const std::size_t i = r < 0.5f ? 0 : 1;
    host.say_casually(close ? (i == 0 ? "So close!" : "Just a tap-in now.") : (i == 0 ? "Nice shot!" : "Hmm, not bad."));
  }
  float pause_after(const SportSession&, bool last_hit) const override { return last_hit ? 1.5f : 0.8f; }
  bool match_over(const SportSession& s) const override { return s.shots_taken >= 8 || s.last_hit; }

  // The golfer changes sides when the ball has passed the hole: hole at 600 and ball at 640 give
  // side -1 and a spot at 674. Within 1 point the old side stays.
  void next_shot(GameHost&, SportSession& s, const ScreenRect& d) const override {
    const float x = s.ball_state == BallState::none ? s.spot_x : s.ball_x;
    if (std::abs(s.target_x - x) > 1) s.side = sign_of(s.target_x - x);
    s.spot_x = clamp_safe(x - 34 * s.side, d.left + 30, d.right - 30);
  }

  std::string result_line(const SportSession& s) const override {
    const uint32_t n = s.shots_taken;
    if (n == 1) return "HOLE IN ONE! Did you see that?!";
    const char* name = n == 2 ? "Birdie" : n == 3 ? "Par" : n == 4 ? "Bogey" : n == 5 ? "Double bogey" : "Golf is hard";
    return std::string(name) + "! In the hole in " + std::to_string(n) + ".";
  }

  // The arm angle c has four stages: held at 0.15 until t0, back to top by w - 0.22, down to 0.15
  // at w, then through in a quarter of a second, where smoothstep01's clamp holds it. A drive
  // reaches -2.5 at 1.28 and 2.6 at 1.75. A session without its own state gets the drive.
  figure::Pose shot_pose(const SportSession& s, float u) const override {
    const bool putt = s.own && sport_state_as<GolfState>(s).putting;
    const float t0 = putt ? 0.3f : 0.4f, top = putt ? -0.45f : -2.5f, w = putt ? 1.08f : 1.5f,
                follow = putt ? 0.45f : 2.45f;
    float c;
    if (u < t0)
      c = 0.15f;
    else if (u < w - 0.22f)
      c = 0.15f + (top - 0.15f) * smoothstep01((u - t0) / (w - 0.22f - t0));
    else if (u < w)
      c = top + (0.15f - top) * smoothstep01((u - w + 0.22f) / 0.22f);
    else
      c = 0.15f + follow * smoothstep01(4 * (u - w));
    figure::Pose address{};
    address.hip_y = 109;
    address.leg1_hip = 0.18f, address.leg1_knee = 0.3f, address.leg2_hip = -0.18f, address.leg2_knee = 0.3f;
    address.arm1_shoulder = c, address.arm2_shoulder = c - 0.05f;
    address.arm1_elbow = address.arm2_elbow = 0.05f;
    address.lean = 0.3f, address.bend = 0.3f;
    figure::Pose watch = address;
    watch.lean = 0.05f, watch.bend = -0.28f;
    // After a drive the golfer straightens up between 1.8 and 2.2 seconds; a putter stays bent
    // over.
    return putt ? address : figure::blend_poses(address, watch, smoothstep01((u - 1.8f) / 0.4f));
  }
  int32_t held_prop(const SportSession& s, bool) const override {
    return s.phase == SportPhase::finished ? -1 : kGolfClubProp;
  }

  ScoreLabel paint_scene(SceneBrush& b, const SportSession& s, float now) const override {
    Painter& p = b.p;
    const float h = s.target_x, g = s.floor_y;
    p.line_segment(b.at({h - 70, g + 1}), b.at({h + 70, g + 1}), {4, b.colour(Color32::from_rgba_unmultiplied(53, 112, 53, 150))});
    p.rect_filled(b.at({h - 7, g + 1 - 2.5f}), b.at({h + 7, g + 1 + 2.5f}), 3, b.colour(Color32::rgb(25, 30, 25)));
    p.line_segment(b.at({h, g}), b.at({h, g - 80}), {1.6f, b.colour(Color32::rgb(235, 235, 235))});
    // side leads from the golfer to the hole, so the flag points away from the golfer and flips
    // when next_shot changes sides.
    p.convex_polygon({b.at({h, g - 80}), b.at({h + 24 * s.side, g - 73 + 3 * std::sin(4 * now)}), b.at({h, g - 65})},
                     b.colour(Color32::rgb(230, 50, 50)), {});
    std::string text = "Par 3";
    if (s.shots_taken > 0) text = "Stroke " + std::to_string(s.shots_taken) + " \u00b7 Par 3";
    return {text, {h, g - 92}};
  }

  void paint_ball(Painter& p, Vec2 c, float r, float, float fade) const override {
    p.circle(c, r, Color32::rgb(255, 255, 255).gamma_multiply(fade), {0.8f, Color32::rgb(140, 140, 140).gamma_multiply(fade)});
  }
};

}  // namespace

// One shared object is enough, built on the first call and valid until the program ends.
const Sport& golf_sport() {
  static const Golf golf;
  return golf;
}

}  // namespace zeppik::games
