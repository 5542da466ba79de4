/*
 * Runs board rides from a fixed table, each row wrapped in a CatalogueRide that answers the Ride
 * interface. start_ride stops the current act and runs the ride's start hook, then begin_ride
 * fills the host's RideState and sets the riding motion; from there ride_step advances the record
 * frame by frame and ride_look reads it for drawing. The motion state has the last word: once
 * another act changes it, the next ride_step drops the ride. Screen y grows downwards, so a
 * negative height or speed points up.
 */
#include "src/games/rides.h"

#include <cmath>

#include "src/chat/text.h"

namespace zeppik::games {

namespace {

constexpr float kTwoPi = 6.28318531f;
// These belong together: 2 * 640 / 1800 = 0.7111 seconds from take-off to landing, the time
// ride_step spreads a trick's turn over so that the figure lands upright. A jump peaks about 114
// points up.
constexpr float kJumpSpeed = -640, kGravity = 1800, kFlightTime = 0.711111f;

// keywords only refers to its words, whose array lives as long as the row it was written in. Use
// the rows in place in the static table; a copy that outlives its row would refer to nothing.
struct RideRow {
  std::string_view key;
  std::initializer_list<std::string_view> keywords;
  std::array<std::string_view, 2> opening;
  float speed;
  uint32_t prop;
  bool water;
  RideTrick trick;
  std::optional<Rgba8> ground;
  std::string_view end_line;
  enum class Hook { snow, waves, none } hook;
  // hip, lean, lean sway, leg 1 hip and knee, leg 2, arm 1 shoulder and elbow, arm 2
  float hip, lean, sway, l1h, l1k, l2h, l2k, a1s, a1e, a2s, a2e;
};

// A row's position is its ride_index. A new row also needs a higher kRideCount and its own entry
// in ride_entry's list.
const RideRow kRides[kRideCount] = {
    {"snowboarding", {"snowboard", "snowboarding", "shred"},
     {"Time to shred some powder!", "Snowboard time! Let it snow!"}, 250, 5, false,
     {1, {"360!", "Backside 360!", "Shred it!"}}, Rgba8{250, 252, 255, 255}, "Gnarly! That was awesome!",
     RideRow::Hook::snow, 108, 0.15f, 0.05f, 0.35f, 0.7f, -0.35f, 0.7f, 1.4f, 0.3f, -1.2f, 0.3f},
    {"skiing", {"ski", "skis", "skiing", "slalom"}, {"Off to the slopes!", "Skis on! Here we go!"}, 250, 6, false,
     {-1, {"Backflip!", "Woohoo, a flip!", "Send it!"}}, Rgba8{250, 252, 255, 255}, "What a run! My legs are jelly.",
     RideRow::Hook::snow, 110, 0.35f, 0, 0.45f, 0.9f, 0.4f, 0.85f, 0.6f, 0.9f, 0.5f, 0.9f},
    {"skateboarding", {"skate", "skateboard", "skateboarding", "skating"},
     {"Skate or die! Well... skate, anyway.", "Let's roll!"}, 200, 7, false, {0, {"Ollie!", "Kickflip!", "Rad!"}},
     std::nullopt, "Sick! Skating is the best.", RideRow::Hook::none, 104, 0.05f, 0.05f, 0.2f, 0.3f, -0.25f, 0.35f,
     0.9f, 0.4f, -0.7f, 0.4f},
    {"surfing", {"surf", "surf's", "surfing", "surfboard", "waves"}, {"Surf's up, dude!", "Wave time!"}, 170, 8, true,
     {1, {"Aerial!", "Radical!", "Hang ten!"}}, Rgba8{200, 230, 255, 255}, "Totally tubular! Radical!",
     RideRow::Hook::waves, 108, 0.2f, 0.1f, 0.45f, 0.8f, -0.45f, 0.8f, 1.5f, 0.2f, -1.4f, 0.2f},
};

// Keeps a reference to its row, so the row must outlive it.
class CatalogueRide final : public Ride {
 public:
  explicit CatalogueRide(const RideRow& row) : r_(row) {}
  std::string_view ride_key() const override { return r_.key; }
  bool ride_matches_message(std::string_view text) const override {
    return chat::message_mentions(text, chat::split_message_words(text), r_.keywords);
  }
  std::array<std::string_view, 2> ride_opening_lines() const override { return r_.opening; }
  float ride_speed() const override { return r_.speed; }
  uint32_t ride_prop() const override { return r_.prop; }
  // Snow that already falls is left to run its course; a new fall of 36 seconds outlasts the ride.
  // The waves hook only speaks and does not raise the water itself.
  void ride_start_hook(RideHost& host) const override {
    switch (r_.hook) {
      case RideRow::Hook::snow:
        if (!host.snow_falling()) host.start_snow(kSnowSeconds);
        break;
      case RideRow::Hook::waves:
        if (host.water_depth() < 60) host.say_casually("Surf's up! Let me make some waves...");
        break;
      case RideRow::Hook::none: break;
    }
  }
  bool ride_on_water() const override { return r_.water; }
  RideTrick ride_trick() const override { return r_.trick; }
  std::optional<Rgba8> ride_ground_colour() const override { return r_.ground; }
  figure::Pose ride_pose(float t) const override {
    figure::Pose p{};
    p.hip_y = r_.hip;
    p.lean = r_.lean + r_.sway * std::sin(3 * t);
    p.chest = 0;
    p.leg1_hip = r_.l1h, p.leg1_knee = r_.l1k, p.leg2_hip = r_.l2h, p.leg2_knee = r_.l2k;
    p.arm1_shoulder = r_.a1s, p.arm1_elbow = r_.a1e, p.arm2_shoulder = r_.a2s, p.arm2_elbow = r_.a2e;
    return p;
  }
  std::string_view ride_end_line() const override { return r_.end_line; }

 private:
  const RideRow& r_;
};

}  // namespace

const Ride& ride_entry(std::size_t k) {
  static const std::array<CatalogueRide, kRideCount> all{CatalogueRide(kRides[0]), CatalogueRide(kRides[1]),
                                                         CatalogueRide(kRides[2]), CatalogueRide(kRides[3])};
  return all[k < kRideCount ? k : 0];
}

bool ride_can_start(const RideHost& host) {
  const uint8_t m = host.motion_state();
  return (m == 0 || m == 7) && !host.window_job_pending();
}

// The check comes before stop_current_act, so a refused ride leaves the current act going.
void start_ride(RideHost& host, std::size_t k) {
  if (!ride_can_start(host)) return;
  host.stop_current_act();
  if (k >= kRideCount) k = 0;
  ride_entry(k).ride_start_hook(host);
  begin_ride(host, k);
}

// The whole record is reset first, so the height and spin of a ride cut off in mid-air do not
// carry over. A ride begun at 100 may first jump after 102.5 and end after 116.
void begin_ride(RideHost& host, std::size_t k) {
  if (k >= kRideCount) k = 0;
  const float c = host.now();
  RideState& r = host.ride();
  r = RideState{};
  r.active = 1;
  r.end_time = c + kRideSeconds;
  r.next_jump_time = c + 2.5f;
  r.ride_index = static_cast<uint8_t>(k);
  host.set_motion(kRidingMotion);
}

bool ride_on_water_now(const RideState& r) { return r.active == 1 && ride_entry(r.ride_index).ride_on_water(); }

void ride_step(RideHost& host, float dt) {
  RideState& r = host.ride();
  if (host.motion_state() != kRidingMotion) {
    r.active = 0;  // stopped by another act: the ride ends silently
    return;
  }
  // Without a running ride nothing else here would lead out of the riding motion, so the character
  // goes idle.
  if (r.active == 0) {
    host.set_motion(0);
    return;
  }
  const Ride& ride = ride_entry(r.ride_index);
  const float c = host.now(), d = host.water_depth();
  // A water ride in water of 35 points or less has to wait: the character stays on the ground
  // without moving, jumping or throwing spray, though the ride's time runs on.
  const bool floating = ride.ride_on_water() && d > kFloatDepth;
  const bool waiting = ride.ride_on_water() && !floating;
  const float b = host.display_bottom();
  // The surfer bobs 3 points up and down with the water but stays at least 170 above the display's
  // bottom. With b = 1000, a depth of 150 gives about 812, while a depth of 100 gives 830 instead
  // of 862.
  const float floor = floating ? std::min(b - d - 38 + 3 * std::sin(2.2f * c), b - 170) : host.ground_y();
  const float facing_before = host.facing();
  if (!waiting) host.walk_step(ride.ride_speed() * dt);
  const bool turned = host.facing() != facing_before;
  const float u = host.random();
  std::optional<std::string_view> trick_line;
  if (r.height >= 0 && c > r.next_jump_time && !waiting) {
    const RideTrick trick = ride.ride_trick();
    r.next_jump_time = c + 2.5f + 2 * u;
    r.vertical_speed = kJumpSpeed;
    r.spin_rate = trick.spin * kTwoPi / kFlightTime;
    // The remainder keeps the index in range should u be exactly 1.
    trick_line = trick.lines[static_cast<std::size_t>(std::floor(3 * u)) % 3];
  }
  // The speed test gets a jump going while height is still 0, and the height test carries it on if
  // the speed is exactly 0 at the top. Landing also zeroes the angle, because whole frames rarely
  // add up to an exact turn.
  if (r.vertical_speed != 0 || r.height < 0) {
    r.vertical_speed += kGravity * dt;
    r.spin_angle += r.spin_rate * dt;
    r.height += r.vertical_speed * dt;
    if (r.height >= 0) r.height = r.vertical_speed = r.spin_angle = 0;
  }
  host.set_box_y(floor + r.height);
  host.update_current_display();
  if (trick_line) {
    host.say_casually(std::string(*trick_line));
    host.play_effect("Pop", 0.3f);
  }
  if (r.height < 0) return;  // spray and the end wait until the board is down
  if (const std::optional<Rgba8> g = ride.ride_ground_colour(); g && !waiting) {
    // A change of facing throws 14 bits at once; otherwise about every second frame throws one.
    const int n = turned ? 14 : (u < 0.5f ? 1 : 0);
    const Vec2 at = host.box();
    const float f = host.facing();
    // Packed as 0xRRGGBB without the alpha: 250, 252, 255 becomes 0xFAFCFF.
    const uint32_t colour = (uint32_t{g->r} << 16) | (uint32_t{g->g} << 8) | g->b;
    for (int i = 0; i < n; ++i) {
      const float pu = host.random(), pv = host.random();
      // Spray starts 18 points behind x + 75 and flies backwards. Later bits get more lift, from
      // 40 to 80 for the first up to about 137 to 275 for the fourteenth, so a turn throws a fan.
      host.add_spray({at.x + 75 - 18 * f, at.y + 166, -f * (40 + 120 * pu),
                      -(80 + 15 * static_cast<float>(i)) * (0.5f + 0.5f * pv), colour});
    }
  }
  // A jump still in the air at end_time delays the end until landing. A floating surfer has no
  // ground underfoot and so hops off, where the others simply go idle.
  if (c > r.end_time) {
    r.active = 0;
    if (floating)
      host.start_hop(-400);
    else
      host.set_motion(0);
    host.say_line(std::string(ride.ride_end_line()));
  }
}

std::optional<RideLook> ride_look(const RideState& r, float now) {
  if (r.active != 1) return std::nullopt;
  const Ride& ride = ride_entry(r.ride_index);
  return RideLook{ride.ride_pose(now), ride.ride_prop(), r.spin_angle};
}

}  // namespace zeppik::games
