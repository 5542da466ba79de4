// Bowling: one frame of two balls at ten pins at the far end of a lane drawn on the floor. How many pins fall is
// decided when the ball reaches the head pin (by plan for the character's ball, by its speed for the user's);
// the knocked pins then fly, bounce and settle lying down.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/mathx.h"
#include "src/chat/text.h"
#include "src/games/ball_sports.h"

namespace zeppik::games {

namespace {

constexpr float kPi = 3.14159265f;

uint32_t standing(const BowlingState& st) {
  return static_cast<uint32_t>(std::count_if(st.pins.begin(), st.pins.end(), [](const BowlingPin& p) { return !p.fallen; }));
}

// Half away from zero.
uint32_t round_half_away(float v) { return sat_cast<uint32_t>(std::floor(std::max(v, 0.0f) + 0.5f)); }

// prepare_shot() or launch() sets knock_count, the number of pins due to fall; ball_tick() fells
// them once when the ball arrives and sets pins_hit; update() moves the fallen pins and gives the
// verdict. Distances along the lane are multiplied by s.side, so the same code serves a lane
// running either way.
class Bowling final : public SharedSportBodies {
 public:
  std::string_view sport_id() const override { return "bowling"; }
  bool mentions_sport(std::string_view text) const override {
    return chat::message_mentions(text, chat::split_message_words(text), {"bowling", "bowl", "tenpin", "pins"});
  }
  std::vector<std::string_view> sport_chat_lines() const override {
    return {"Bowling! Let's knock 'em down.", "Strike time!"};
  }
  std::string_view sport_intro_line() const override { return "Let's go bowling!"; }
  float ball_radius() const override { return 8; }
  float target_distance() const override { return 480; }
  float own_success_chance() const override { return 0.3f; }
  uint32_t shots_per_match() const override { return 2; }
  std::unique_ptr<SportOwnState> new_own_state() const override { return std::make_unique<BowlingState>(); }

  // Places ten pins in four rows, each row 11 units further along and 1.5 higher on the screen for
  // depth. Pins within a row are only 2.5 apart, as the lane is seen from the side.
  void set_up(GameHost&, SportSession& s) const override {
    BowlingState& st = sport_state_as<BowlingState>(s);
    st.pins.clear();
    const float tx = s.target_x, g = s.floor_y, sd = s.side;
    const std::vector<std::vector<float>> rows = {{0}, {11, 13.5f}, {22, 24.5f, 27}, {33, 35.5f, 38, 40.5f}};
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (float along : rows[r]) st.pins.push_back({tx + along * sd, g - 1.5f * static_cast<float>(r)});
    // After the reversal the farthest pin is first and the head pin last. paint_scene() draws in
    // this order, so near pins cover far ones, and ball_tick() takes the nearest pin from the end.
    std::reverse(st.pins.begin(), st.pins.end());
  }

  // Plans the character's throw. A first ball without planned success takes 5 to 9 pins: 5 + 4.99
  // stays below 10, so luck can't turn it into a strike.
  void prepare_shot(GameHost& host, SportSession& s) const override {
    BowlingState& st = sport_state_as<BowlingState>(s);
    const uint32_t up = standing(st);
    if (s.shots_taken == 0) {
      st.knock_count = s.planned_success ? 10 : sat_cast<uint32_t>(5 + 4.99f * host.random());
    } else if (host.random() < 0.4f) {
      st.knock_count = up;  // the spare
    } else {
      // Leaves at least one pin standing: with 3 up and a draw of 0.8, 2.4 is cut to 2. The test
      // for zero pins keeps the unsigned up - 1 from wrapping.
      const uint32_t some = sat_cast<uint32_t>(host.random() * static_cast<float>(up));
      st.knock_count = up == 0 ? 0 : std::min(some, up - 1);
    }
    st.pins_hit = 0;
  }
  float wind_up(const SportSession&) const override { return 1.0f; }

  Vec2 launch_point(GameHost& host, const SportSession& s) const override {
    return {host.hand_point().x, s.floor_y - 8};
  }
  // The speed drawn here doesn't change how many pins fall: knock_count stays as prepare_shot()
  // set it.
  void take_own_shot(GameHost& host, SportSession& s) const override {
    const Vec2 at = launch_point(host, s);
    s.ball_x = at.x, s.ball_y = at.y;
    s.ball_vx = (520 + 120 * host.random()) * s.side;
    s.ball_vy = s.ball_spin = 0;
    s.ball_state = BallState::flying;
    host.play_effect("Submarine", 0.15f);
  }
  float top_speed(const SportSession&) const override { return 800; }
  bool rolls_along_ground(const SportSession&) const override { return true; }

  // Replaces the planned knock_count with one worked out from the throw's speed. q is 1 at 620 and
  // drops to 0 at 320 and 920; r adds luck of up to 0.25. With ten pins up, a speed of 500 gives q
  // = 0.6, and with r = 0.1 that is (0.51 + 0.1) * 10 = 6.1, so 6 pins.
  void launch(GameHost& host, SportSession& s, float x, float y, float vx, float vy) const override {
    BowlingState& st = sport_state_as<BowlingState>(s);
    const float fresh = host.random();
    const uint32_t up = standing(st);
    const float speed = std::abs(vx);
    if (speed < 150) {
      st.knock_count = 0;
    } else {
      const float q = std::clamp(1 - std::abs(speed - 620) / 300, 0.0f, 1.0f);
      const float r = 0.25f * fresh;
      // q = 1 with r = 0 already passes this test, though the formula below would give 8.5,
      // rounded to 9. ball_tick() cuts the 10 down to the pins still standing.
      if (s.shots_taken <= 1 && q + r > 0.95f)
        st.knock_count = 10;
      else
        st.knock_count = std::min(round_half_away((0.85f * q + r) * static_cast<float>(up)), up);
    }
    s.ball_x = x, s.ball_y = y, s.ball_vx = vx, s.ball_vy = vy, s.ball_spin = 0;
    s.ball_state = BallState::flying;
    host.play_effect("Submarine", 0.15f);
  }

  void update(GameHost& host, SportSession& s, const ScreenRect& d, float dt) const override {
    BowlingState& st = sport_state_as<BowlingState>(s);
    for (BowlingPin& p : st.pins) {
      if (!p.fallen) continue;
      p.vy += kSportGravity * dt;
      p.angle += p.spin * dt;
      p.x += p.vx * dt;
      p.y += p.vy * dt;
      // Screen y grows downwards. A landing faster than 80 bounces back with 30% of its speed and
      // a slower one stops: 200 becomes -60, and the next landing, at about 60, ends the bouncing.
      if (p.y >= s.floor_y) {
        p.y = s.floor_y;
        p.vy = p.vy > 80 ? -0.3f * p.vy : 0;
        p.vx *= 0.85f;
        p.spin *= 0.8f;
        if (p.vy == 0) {
          // fmod keeps the sign, so a negative angle is shifted into 0 to 2 pi before the nearer
          // lying position is chosen. The pin closes 8 * dt of the gap per frame, capped at the
          // whole gap so that a long frame can't overshoot.
          float a = std::fmod(p.angle, 2 * kPi);
          if (a < 0) a += 2 * kPi;
          const float rest = a < kPi ? kPi / 2 : 3 * kPi / 2;
          p.angle = a + (rest - a) * std::min(8 * dt, 1.0f);
          p.spin = 0;
        }
      }
      if (p.x < d.left + 5 || p.x > d.right - 5) {
        p.vx = -0.5f * p.vx;
        p.x = clamp_safe(p.x, d.left + 5, d.right - 5);
      }
    }
    // The pins above keep moving after the verdict; only the judging stops here. A ball that has
    // hit is judged 1.8 seconds later, which gives the pins time to tumble.
    if (s.verdict != Verdict::pending) return;
    // The stage test matters: before the throw the ball is also absent and pins_hit is also 0.
    if (s.shot_stage == ShotStage::released && s.ball_state == BallState::none && st.pins_hit == 0) {
      s.verdict = Verdict::miss;  // a gutter ball: it left the lane before the pins, and knocked none
      st.knock_count = 0;
    }
    else if (st.pins_hit == 1 && host.now() - st.hit_at > 1.8f)
      s.verdict = st.knock_count > 0 ? Verdict::hit : Verdict::miss;
  }
  bool lost_at_side() const override { return true; }
  float bounce_damping() const override { return 0; }
  // The exponential makes the loss independent of the frame rate: a speed of 600 is about 543
  // after one second.
  float roll_slowdown(float vx, float dt) const override { return vx * std::exp(-0.1f * dt); }

  void ball_tick(GameHost& host, SportSession& s, bool, Effects& fx) const override {
    if (s.ball_state == BallState::none) return;
    BowlingState& st = sport_state_as<BowlingState>(s);
    const uint32_t up = standing(st);
    if (up == 0 || st.pins_hit == 1) return;
    // Distance along the lane from the head pin's spot to the nearest pin still standing, so a
    // second ball rolls on to what is left.
    float front = 1e30f;
    for (const BowlingPin& p : st.pins)
      if (!p.fallen) front = std::min(front, (p.x - s.target_x) * s.side);
    // The 8 is the ball's radius, and contact starts 3 short of the pin. With the head pin up, the
    // ball's centre triggers it at -11; if the first pin left is at 22, at 11.
    if ((s.ball_x - s.target_x) * s.side + 8 < front - 3) return;
    st.pins_hit = 1;
    st.hit_at = host.now();
    s.ball_vx *= 0.85f;
    const uint32_t n = std::min(up, st.knock_count);
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < st.pins.size(); ++i)
      if (!st.pins[i].fallen) candidates.push_back(i);
    // The first three picks come from the end of the list: on a full rack, the head pin and the
    // row behind it. Later picks are random, and the min covers a draw of exactly 1.
    for (uint32_t k = 0; k < n && !candidates.empty(); ++k) {
      std::size_t pick = candidates.size() - 1;  // the pins nearest the character fall first
      if (k >= 3)
        pick = std::min(sat_cast<std::size_t>(host.random() * static_cast<float>(candidates.size())), candidates.size() - 1);
      BowlingPin& p = st.pins[candidates[pick]];
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
      p.fallen = true;
      p.vx = (120 + 300 * host.random()) * s.side;
      p.vy = -(150 + 330 * host.random());
      p.spin = (6 + 8 * host.random()) * s.side;
    }
    // Pins score here, one point each. knock_count then holds the number that really fell, which
    // update() and react() read.
    s.score += n;
    st.knock_count = n;
    fx.push_back({"Bottle", 0.4f});
    fx.push_back({"Funk", 0.25f});
  }

  std::vector<std::string_view> reaction_lines(bool hit) const override {
    if (hit) return {"Yes!"};
    return {"Aw!"};
  }
  void react(GameHost& host, SportSession& s, bool) const override {
    const BowlingState& st = sport_state_as<BowlingState>(s);
    if (standing(st) == 0) {
      host.say_casually(s.shots_taken <= 1 ? "STRIKE!" : "Spare!");
      host.play_effect("Hero", 0.3f);
      return;
    }
    host.say_casually(st.knock_count > 0 ? std::to_string(st.knock_count) + " down!" : "Gutter ball...");
    host.play_effect("Pop", 0.3f);
  }
  float pause_after(const SportSession&, bool) const override { return 1.2f; }
  bool hit_scores() const override { return false; }
  bool match_over(const SportSession& s) const override {
    return s.shots_taken >= 2 || standing(sport_state_as<BowlingState>(s)) == 0;
  }
  // Removing the fallen pins keeps the order of the rest, on which ball_tick() depends.
  void next_shot(GameHost&, SportSession& s, const ScreenRect&) const override {
    BowlingState& st = sport_state_as<BowlingState>(s);
    std::erase_if(st.pins, [](const BowlingPin& p) { return p.fallen; });
    s.ball_state = BallState::none;
  }
  std::string result_line(const SportSession& s) const override {
    if (s.score == 0) return "A gutter frame... let's not talk about it.";
    if (s.score >= 10) return s.shots_taken <= 1 ? "STRIKE! Bowling is my thing." : "A spare! Nice and tidy.";
    return std::to_string(s.score) + " pins! Not bad.";
  }

  figure::Pose shot_pose(const SportSession&, float t) const override {
    figure::Pose ready{};
    figure::Pose back = ready;
    back.hip_y = 110, back.lean = 0.25f, back.leg1_hip = 0.35f, back.leg1_knee = 0.5f, back.leg2_hip = -0.2f,
    back.leg2_knee = 0.3f, back.arm1_shoulder = -1.3f, back.arm1_elbow = 0.1f, back.arm2_shoulder = 0.6f,
    back.arm2_elbow = 0.4f;
    figure::Pose release = back;
    release.hip_y = 121, release.lean = 0.55f, release.leg1_hip = 1.1f, release.leg1_knee = 1.5f,
    release.leg2_hip = -0.9f, release.leg2_knee = 0.4f, release.arm1_shoulder = 0.55f, release.arm1_elbow = 0.05f,
    release.arm2_shoulder = -0.9f, release.arm2_elbow = 0.2f, release.head_pitch = 0.25f;
    figure::Pose p = figure::blend_poses(ready, back, smoothstep01(t / 0.7f));
    p = figure::blend_poses(p, release, smoothstep01((t - 0.7f) / 0.32f));
    return figure::blend_poses(p, ready, smoothstep01(2 * (t - 2)));
  }
  int32_t held_prop(const SportSession&, bool holding) const override { return holding ? kBowlingBallProp : -1; }

  ScoreLabel paint_scene(SceneBrush& b, const SportSession& s, float) const override {
    Painter& p = b.p;
    const BowlingState& st = sport_state_as<BowlingState>(s);
    const float sd = s.side, g = s.floor_y, spot = s.spot_x, end = s.target_x + 50 * sd;
    auto deep = [&](Color32 c) { return c.gamma_multiply(b.fade * b.fade); };
    // min and max keep the corners in order when the lane runs to the left. It ends 50 past the
    // head pin, beyond the last pin at 40.5.
    p.rect_filled(b.at({std::min(spot, end), g - 2}), b.at({std::max(spot, end), g + 4}), 2,
                  b.colour(Color32::from_rgba_unmultiplied(193, 153, 101, 230)));
    const Color32 dark = Color32::from_rgba_unmultiplied(94, 63, 35, 200);
    p.line_segment(b.at({spot, g + 3}), b.at({end, g + 3}), {2, deep(dark)});
    const float length = std::abs(end - spot);
    const Stroke board{0.8f, deep(Color32::from_rgba_unmultiplied(88, 62, 35, 150))};
    for (float k = 14; k + 9 <= length - 6; k += 26)
      p.line_segment(b.at({spot + k * sd, g - 1}), b.at({spot + (k + 9) * sd, g - 1}), board);
    for (float k : {46.0f, 52.0f, 58.0f})
      p.convex_polygon({b.at({spot + k * sd, g - 1.6f}), b.at({spot + (k + 5) * sd, g - 0.6f}), b.at({spot + k * sd, g + 0.4f})},
                       deep(dark), {});
    p.line_segment(b.at({spot, g - 2}), b.at({spot, g + 4}), {1.5f, deep(Color32::from_rgba_unmultiplied(173, 43, 43, 220))});
    const Color32 white = b.colour(Color32::rgb(250, 250, 248)), rim = b.colour(Color32::rgb(150, 150, 150));
    const Color32 red = b.colour(Color32::rgb(220, 40, 40));
    for (const BowlingPin& pin : st.pins) {
      // The pin's own axes: u runs from foot to head and w across. At angle 0, u is (0, -1),
      // straight up; at pi/2 it is (1, 0), so the pin lies flat, having turned about its foot at
      // P.
      const Vec2 P{pin.x, pin.y}, u{std::sin(pin.angle), -std::cos(pin.angle)}, w{std::cos(pin.angle), std::sin(pin.angle)};
      auto at = [&](float up, float across) { return b.at(P + u * up + w * across); };
      p.circle(at(8.1f, 0), 5.67f, white, {0.8f, rim});
      p.circle_filled(at(7.02f, 1.89f), 3.645f, b.colour(Color32::rgb(214, 216, 222)));
      p.circle(at(24.3f, 0), 3.51f, white, {0.8f, rim});
      p.convex_polygon({at(21.6f, -2.43f), at(21.6f, 2.43f), at(10.8f, 4.86f), at(10.8f, -4.86f)}, white, {});
      p.line_segment(at(18.225f, -2.7f), at(18.225f, 2.7f), {1.755f, red});
      p.line_segment(at(15.66f, -2.97f), at(15.66f, 2.97f), {1.35f, red});
    }
    return {s.shots_taken > 0 ? "Pins " + std::to_string(s.score) : std::string("Bowling"),
            {s.target_x + 15 * sd, g - 45}};
  }

  void paint_ball(Painter& p, Vec2 c, float r, float spin, float fade) const override {
    p.circle_filled(c, r, Color32::rgb(40, 60, 140).gamma_multiply(fade));
    for (float a : {spin, spin + 0.6f, spin + 1.2f})
      p.circle_filled(c + Vec2{std::cos(a), std::sin(a)} * (0.45f * r), 1.2f, Color32::rgb(15, 20, 40).gamma_multiply(fade));
  }
};

}  // namespace

// One shared object is enough, since a match's state is kept in SportSession and not in Bowling.
const Sport& bowling_sport() {
  static const Bowling bowling;
  return bowling;
}

}  // namespace zeppik::games
