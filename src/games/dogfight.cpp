/*
 * Runs an aerial shooter across several displays: the user's plane chases the pointer while waves
 * of bandits hunt it. update_game() works in a fixed order, from clouds, wrecks and bullets to
 * planes, hits, losses, power-ups and the end of the wave. Flight state is kept in DogfightState;
 * score, lives, streak and level are in GameSession. Both sides add to one bullet list, which the
 * hit step reads. g.plane is empty between a loss and the next take-off, so its users must test it
 * first. Angles are radians with y pointing down, so a positive turn is clockwise on the screen.
 */
#include "src/games/dogfight.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/mathx.h"
#include "src/acts/stage.h"
#include "src/games/catalogue.h"
#include "src/games/running.h"

namespace zeppik::games {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Read through gun_grade(), which maps levels 1 to 6 to these rows. Twin cannons fire two barrels
// of damage 2 every 0.1 seconds, so 40 damage a second if every bullet hits.
constexpr GunGrade kGuns[6] = {
    {"Machine guns", 1, 1, 0.1f, 0},      {"Twin Brownings", 2, 1, 0.1f, 0}, {"Cannon", 1, 2, 0.08f, 0},
    {"Twin cannons", 2, 2, 0.1f, 0},      {"Triple cannons", 3, 2, 0.1f, 0.05f},
    {"Ace's guns", 3, 3, 0.09f, 0.045f},
};

struct PowerUpLook {
  const char* popup;
  const char* line;
  Color32 colour;
};
// Indexed by the power-up's kind, so the rows must stay in the order of those constants. pick_up()
// replaces the guns text with the name of the new grade.
constexpr PowerUpLook kPowerUps[5] = {
    {"Repairs!", "Patched you up!", Color32::rgb(80, 190, 90)},
    {"Guns up: ", "Bigger guns! Give 'em what for!", Color32::rgb(230, 180, 40)},
    {"Rapid fire!", "Rapid fire! Let 'em have it!", Color32::rgb(225, 70, 60)},
    {"Shield!", "Shields up!", Color32::rgb(70, 140, 230)},
    {"Spare plane!", "A spare plane! Lucky you!", Color32::rgb(235, 90, 150)},
};

// Brings an angle into -pi to pi, so that a difference between two headings is the short way
// round: 3.5 becomes about -2.78.
float wrap_angle(float a) {
  a = std::fmod(a, 2 * kPi);
  if (a > kPi) a -= 2 * kPi;
  if (a < -kPi) a += 2 * kPi;
  return a;
}
// Turns by the short way, at most limit. From 3.0 towards -3.0 the raw difference of -6 wraps to
// 0.28, so with a limit of 0.05 the result is 3.05. The result isn't wrapped again, so headings
// can run past pi and must be wrapped before they are compared.
float turn_toward(float heading, float target, float limit) {
  return heading + clamp_safe(wrap_angle(target - heading), -limit, limit);
}
float frac(float x) { return x - std::floor(x); }
Vec2 dir_of(float a) { return {std::cos(a), std::sin(a)}; }
float dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
// Maps a draw from 0 to 1 to an index below n; the min covers a draw of exactly 1. n must be at
// least 1, or n - 1 wraps.
std::size_t pick(float u, std::size_t n) { return std::min(static_cast<std::size_t>(std::max(u, 0.0f) * static_cast<float>(n)), n - 1); }

std::string guns_up(uint32_t level) { return "Guns up: " + std::string(gun_grade(level).name) + "!"; }

// Sends in one bandit per level up to 8, with level + 1 hit points up to 18: level 3 brings three
// bandits with 4 each. Even indexes come from the left and odd ones from the right, each further
// out than the one before, so they arrive one after another.
void launch_wave(GameHost& host, GameSession& s, DogfightState& g, const PlayArea& a, float now, float base_speed) {
  // Set before anything else can ask again: update_game() launches a wave only while this is
  // false, and counts an empty sky as cleared only while it is true.
  g.wave_spawned = true;
  const uint32_t n = std::min<uint32_t>(s.level, 8);
  const int32_t hp = static_cast<int32_t>(std::min<uint32_t>(s.level + 1, 18));
  for (uint32_t i = 0; i < n; ++i) {
    Bandit b;
    const float fi = static_cast<float>(i);
    if (i % 2 == 0) {
      b.x = a.left - 60 - 40 * fi;
      b.heading = 0;
    } else {
      b.x = a.right + 60 + 40 * fi;
      b.heading = kPi;
    }
    b.y = a.top + 40 + host.random() * ((a.bottom - 120) - (a.top + 40));
    b.speed = base_speed;
    b.hp = b.max_hp = hp;
    b.next_shot = now + 1 + 1.5f * host.random();
    g.bandits.push_back(b);
  }
  const std::string L = std::to_string(s.level);
  host.say_line(n == 1 ? "Level " + L + ": one bandit! Get him!"
                       : "Level " + L + ": " + std::to_string(n) + " bandits incoming!");
}

// Steers, moves and fires the user's plane for one frame. g.plane must be set.
void fly_plane(GameHost& host, GameSession& s, DogfightState& g, const PlayArea& a, float now, float dt) {
  PlayerPlane& pl = *g.plane;
  const float dx = s.pointer.x - pl.x, dy = s.pointer.y - pl.y;
  const float d = std::hypot(dx, dy);
  // Within 12 units of the pointer the heading is held, as the direction to so near a point would
  // swing wildly. Further out the plane turns at up to 3.4 radians a second.
  if (d > 12) pl.heading = turn_toward(pl.heading, std::atan2(dy, dx), 3.4f * dt);
  pl.speed = d <= 260 ? 276.0f : 336.0f;
  pl.x = clamp_safe(pl.x + pl.speed * std::cos(pl.heading) * dt, a.left, a.right);
  pl.y = clamp_safe(pl.y + pl.speed * std::sin(pl.heading) * dt, a.top, a.bottom);
  const float h = pl.heading;
  const Vec2 F = dir_of(h), side{std::sin(h), -std::cos(h)};
  if (s.button_held && now >= pl.next_fire) {
    const GunGrade& gun = gun_grade(g.gun_level);
    // Rapid fire shortens the wait to 60%, so 0.1 seconds becomes 0.06.
    pl.next_fire = now + gun.interval * (now < g.rapid_until ? 0.6f : 1.0f);
    // Counts gun intervals on the clock, not shots fired. Its parity moves a single barrel's
    // bullets from one side to the other, and the sound plays only on multiples of four.
    const long count = static_cast<long>(std::floor(now / gun.interval));
    for (uint32_t k = 0; k < gun.barrels; ++k) {
      // Offsets centred on zero: two barrels give -0.5 and 0.5, three give -1, 0 and 1. Multiplied
      // by 7 they set the barrels apart sideways.
      const float o = static_cast<float>(k) - static_cast<float>(gun.barrels - 1) / 2;
      const float ang = h + gun.spread * o;
      const Vec2 shift = gun.barrels > 1 ? side * (7 * o) : side * (count % 2 == 0 ? 4.0f : -4.0f);
      // 38 ahead of the centre is the tip of the nose in draw_plane(). The plane's own speed is
      // added to the bullet's, so a bullet can't be caught up by the plane that fired it.
      const Vec2 at = Vec2{pl.x, pl.y} + F * 38 + shift;
      const Vec2 v = dir_of(ang) * 950 + F * pl.speed;
      g.bullets.push_back({at.x, at.y, v.x, v.y, now, gun.damage, true});
    }
    g.last_shot = now;
    if (count % 4 == 0) host.play_effect("Tink", 0.03f);
  }
  // From half armour down the plane trails smoke, on about half of the frames. Doubling the armour
  // avoids the rounding of an integer division.
  if (pl.armour * 2 <= pl.max_armour && host.random() < 0.5f) {
    const Vec2 at = Vec2{pl.x, pl.y} - F * 32;
    g.smoke.push_back({at.x, at.y, now});
  }
}

// Steers, moves and fires the bandits. d is the difficulty, 0 at level 1 and 1 from level 12. From
// the easy end to the hard one, the turn rate goes from 1.5 to 3.1 radians a second, the firing
// cone narrows from 0.26 to 0.16, the wait between shots drops from 0.45 to 0.2 seconds and the
// aiming wobble from 0.14 to 0.02.
void fly_bandits(GameSession& s, DogfightState& g, const PlayArea& a, float now, float dt, float d) {
  const float turn = 1.5f + 1.6f * d, lead = 0.3f + 0.7f * d, cone = 0.16f + 0.1f * (1 - d);
  const float base_interval = 0.45f - 0.25f * d, wobble_amp = 0.02f + 0.12f * (1 - d);
  const float cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2;
  const bool have_plane = g.plane.has_value();
  const Vec2 P = have_plane ? Vec2{g.plane->x, g.plane->y} : Vec2{};
  const Vec2 V = have_plane ? dir_of(g.plane->heading) * g.plane->speed : Vec2{};
  for (Bandit& b : g.bandits) {
    // Stays true once set. Until a bandit is 20 units inside the area it heads for the centre and
    // may not fire, so no shots come from off the screen.
    if (b.x > a.left + 20 && b.x < a.right - 20 && b.y > a.top + 20 && b.y < a.bottom - 20) b.entered = true;
    const bool near_edge = b.x < a.left + 90 || b.x > a.right - 90 || b.y < a.top + 90 || b.y > a.bottom - 90;
    float target;
    // Turning back from the edge comes before both chasing and evading; otherwise a bandit could
    // follow its target out of the area.
    if (!b.entered || near_edge) {
      target = std::atan2(cy - b.y, cx - b.x);
    } else if (have_plane) {
      if (now < b.evade_until) {
        // The target moves along with the heading, so this is a steady hard turn for as long as
        // the evasion lasts. The 0.4 used below when there is no plane works the same way and
        // makes the bandits circle.
        target = b.heading + 1.2f;
      } else {
        // Aims ahead of the plane by a share of a bullet's flight time. At a distance of 475 that
        // time is 0.5 seconds; lead keeps 0.15 of it at the lowest difficulty and the full 0.5 at
        // the highest.
        const float t = dist({b.x, b.y}, P) / 950 * lead;
        const Vec2 aim = P + V * t;
        target = std::atan2(aim.y - b.y, aim.x - b.x);
      }
    } else {
      target = b.heading + 0.4f;
    }
    b.heading = turn_toward(b.heading, target, turn * dt);
    const Vec2 F = dir_of(b.heading);
    b.x += F.x * b.speed * dt;
    b.y += F.y * b.speed * dt;
    if (have_plane) {
      const float dd = dist({b.x, b.y}, P);
      // Breaks off for 1.3 seconds when closer than 140. A running evasion isn't extended, but a
      // new one starts if the bandit is still that close when it ends.
      if (dd < 140 && now > b.evade_until) b.evade_until = now + 1.3f;
      const float bearing = std::atan2(P.y - b.y, P.x - b.x);
      // Fires only with the plane in range and inside the cone. The last condition lets firing
      // start half a second before the plane's protection ends, as the bullets need time to
      // arrive.
      if (dd < 650 && b.entered && std::abs(wrap_angle(bearing - b.heading)) < cone && now > b.next_shot &&
          now > g.invulnerable_until - 0.5f) {
        const float lv = static_cast<float>(s.level);
        // Beyond level 12 the wait shrinks by 0.01 a level down to 0.12: 0.2 at level 12, 0.16 at
        // level 16, and the floor from level 20.
        b.next_shot = now + std::max(base_interval - 0.01f * std::max(lv - 12, 0.0f), 0.12f);
        // The wobble follows the clock, so it sweeps smoothly from side to side instead of
        // scattering at random.
        const float ang = b.heading + std::sin(37 * now) * wobble_amp;
        const Vec2 at = Vec2{b.x, b.y} + F * 38;
        const Vec2 v = dir_of(ang) * 760 + F * b.speed;
        g.bullets.push_back({at.x, at.y, v.x, v.y, now, 1, false});
      }
    }
    if (b.hp * 2 <= b.max_hp && frac(20 * now) < 0.5f) {
      const Vec2 at = Vec2{b.x, b.y} - F * 32;
      g.smoke.push_back({at.x, at.y, now});
    }
  }
}

// Removes bandit i and pays out for it. Bandits behind i move down one place, so several kills in
// one frame must be handled from the highest index down.
void kill_bandit(GameHost& host, GameSession& s, DogfightState& g, std::size_t i, float now) {
  // A copy, because the erase below would leave a reference pointing at another bandit.
  const Bandit b = g.bandits[i];
  g.bandits.erase(g.bandits.begin() + static_cast<long>(i));
  const Vec2 F = dir_of(b.heading);
  // The wreck keeps half the speed. The sign of the spin depends on the direction of flight, so
  // the nose drops whether the bandit was flying left or right.
  g.falling.push_back({b.x, b.y, 0.5f * b.speed * F.x, 0.5f * b.speed * F.y, b.heading, F.x > 0 ? 2.5f : -2.5f, 0});
  // The streak is raised before the points are worked out, so the third kill in a row already
  // counts double: at level 2 that is 2 * 100 * 2 = 400.
  ++s.streak;
  ++s.hits;
  const uint32_t points = stepped_multiplier(s.streak, 3, 3) * 100 * s.level;
  s.score += points;
  s.bursts.push_back({b.x, b.y, now, Color32::rgb(255, 150, 60), true});
  if (host.random() < 0.35f) {
    // The draw is weighted 30, 25, 20, 15 and 10. With five lives the spare plane's weight is 0
    // and the draw stops at 90, so a plane that couldn't be added isn't offered.
    const float w = s.lives <= 4 ? 10.0f : 0.0f;
    const float r = host.random() * (90 + w);
    uint8_t kind = repair;
    if (r < 30) kind = repair;
    else if (r < 55) kind = guns;
    else if (r < 75) kind = rapid;
    else if (r < 90) kind = shield;
    else if (r < 90 + w) kind = spare_plane;
    g.power_ups.push_back({b.x, b.y, now, kind});
  }
  s.popups.push_back({"+" + std::to_string(points), b.x, b.y, now, Color32::rgb(255, 230, 120)});
  g.last_kill = now;
  host.play_effect("Blow", 0.3f);
  // next_line_at is shared with pick_up() and the tail warning, so these remarks don't talk over
  // each other.
  if (now > g.next_line_at) {
    g.next_line_at = now + 4;
    static constexpr const char* lines[4] = {"Splash one!", "Got him! Great shooting!", "He's going down!",
                                             "Ha! Another one!"};
    host.say_casually(lines[pick(host.random(), 4)]);
  }
}

// Removes the marked records of a list from the highest index down, keeping the order of the rest.
template <typename T, typename F>
void remove_marked(std::vector<T>& list, std::vector<std::size_t> marks, F&& each) {
  // Duplicates have to go: a repeated index would erase a second record that was not marked. Going
  // from the back keeps the lower indexes valid, and each() sees the record before it is erased.
  std::sort(marks.begin(), marks.end());
  marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
  for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
    each(list[*it], *it);
    list.erase(list.begin() + static_cast<long>(*it));
  }
}

// Applies one power-up to the plane, which must exist, then shows and says what it was.
void pick_up(GameHost& host, GameSession& s, DogfightState& g, const PowerUp& pu, float now) {
  PlayerPlane& pl = *g.plane;
  // An unknown kind counts as a repair, as it does in draw_power_up(), so the picture and the
  // effect agree.
  const uint8_t k = pu.kind < 5 ? pu.kind : repair;
  std::string text = kPowerUps[k].popup;
  switch (k) {
    case repair: pl.armour = std::min(pl.armour + 3, 6); break;
    case guns:
      g.gun_level = std::min<uint32_t>(std::clamp<uint32_t>(g.gun_level, 1, 6) + 1, 6);
      text = guns_up(g.gun_level);
      break;
    // Sets the end time afresh instead of adding to it: a second pick-up after 5 seconds gives 8
    // more, not 11. The shield works the same way.
    case rapid: g.rapid_until = now + 8; break;
    case shield: g.shield_until = now + 6; break;
    case spare_plane: s.lives = std::min<uint32_t>(s.lives + 1, 5); break;
    default: break;
  }
  const Color32 c = kPowerUps[k].colour;
  s.popups.push_back({std::move(text), pl.x, pl.y - 40, now, c});
  s.bursts.push_back({pl.x, pl.y, now, c, false});
  host.play_effect("Glass", 0.25f);
  if (now > g.next_line_at) {
    g.next_line_at = now + 3;
    host.say_casually(kPowerUps[k].line);
  }
}

class DogfightGame final : public CatalogueGame {
 public:
  using CatalogueGame::CatalogueGame;

  // Prepares the sky for a new game. The list of displays must not be empty, since size() - 1
  // would wrap. Clouds spread over the whole row of screens but take their height from the current
  // one.
  std::unique_ptr<GameOwnState> new_game_state(GameHost& host) const override {
    const auto& list = host.displays();
    const std::size_t cur = std::min(host.current_display(), list.size() - 1);
    float left = list[cur].left, right = list[cur].right;
    for (std::size_t i : acts::screen_row(list, cur)) {
      if (i >= list.size()) continue;
      left = std::min(left, list[i].left);
      right = std::max(right, list[i].right);
    }
    auto g = std::make_unique<DogfightState>();
    g->clouds = make_clouds(host, left, right, list[cur].usable_top, list[cur].usable_bottom);
    const float now = host.now();
    g->wave_start = now;
    // The plane takes off after half a second, and the first wave follows two seconds after
    // wave_start.
    g->respawn_at = now + 0.5f;
    g->next_line_at = now + 5;
    return g;
  }

  std::optional<std::string> status_text(GameHost& host, const GameOwnState& state) const override {
    return dogfight_status(own_state_as<DogfightState>(state), host.now());
  }

  void update_game(GameHost& host, GameSession& s, GameOwnState& state, const ScreenRect&, float dt) const override {
    DogfightState& g = own_state_as<DogfightState>(state);
    const float now = host.now();
    // 1. Area; 2. clouds; 3. smoke; 4. falling planes; 5. bullets.
    const PlayArea a = play_area(host.displays(), s.displays);
    for (Cloud& c : g.clouds) {
      // Drift is always to the right, from 8 to 25 units a second, so only the right edge needs a
      // test.
      c.x += c.drift * dt;
      if (c.x > a.right + 120) c.x = a.left - 120;
    }
    std::erase_if(g.smoke, [now](const SmokePuff& p) { return now - p.born >= 1.3f; });
    for (FallingPlane& f : g.falling) {
      f.vx *= 1 - 0.4f * dt;
      f.vy += 380 * dt;
      f.x += f.vx * dt;
      f.y += f.vy * dt;
      f.angle += f.spin * dt;
      g.smoke.push_back({f.x, f.y, now});
    }
    // The predicate also sets off the crash, which works because erase_if calls it once per wreck.
    // a.bottom normally lies 30 above the usable bottom of the screen, so the burst appears at
    // that edge.
    std::erase_if(g.falling, [&](const FallingPlane& f) {
      if (f.y < a.bottom + 30) return false;
      s.bursts.push_back({f.x, f.y, now, Color32::rgb(255, 110, 40), true});
      host.play_effect("Submarine", 0.2f);
      return true;
    });
    // Bullets end by age, not by leaving the area. At 950 + 276 a second a friendly one covers
    // about 1700 units.
    std::erase_if(g.bullets, [now](const Bullet& b) { return now - b.fired >= 1.4f; });
    for (Bullet& b : g.bullets) {
      b.x += b.vx * dt;
      b.y += b.vy * dt;
    }
    // 6. After the end the sky only drifts.
    if (s.finished) return;
    const float L = static_cast<float>(s.level);
    // Level 1 gives 0, level 6 gives 5 / 11 = 0.45, and from level 12 on it stays at 1.
    const float d = std::clamp((L - 1) / 11, 0.0f, 1.0f);
    // 7. Take-off; 8. the wave.
    if (!g.plane && now > g.respawn_at) {
      PlayerPlane pl;
      pl.x = (a.left + a.right) / 2;
      pl.y = a.bottom - 60;
      pl.heading = -kPi / 2;
      pl.speed = 300;
      g.plane = pl;
      // The protection lasts 2.5 seconds from take-off; during it enemy bullets pass through
      // without being used up.
      g.invulnerable_until = now + 2.5f;
    }
    if (!g.wave_spawned && now - g.wave_start > 2) {
      // Speed climbs from 220 to 330 by level 12 and then by 6 a level, up to 90 more: level 15
      // flies at 348.
      const float speed = 220 + 110 * d + (s.level >= 13 ? std::min(6 * (L - 12), 90.0f) : 0.0f);
      launch_wave(host, s, g, a, now, speed);
    }
    // 9. The user's plane; 10. the bandits.
    if (g.plane) fly_plane(host, s, g, a, now, dt);
    // Comes after fly_plane() so that the bandits aim at where the plane is in this frame.
    fly_bandits(s, g, a, now, dt, d);
    // 11. Hits; 12. the bullets that hit go.
    std::vector<std::size_t> spent, killed;
    // Hits are only noted here and removed afterwards, so the indexes in spent and killed stay
    // valid during the loop. A friendly bullet stops at the first bandit within 32 units.
    for (std::size_t i = 0; i < g.bullets.size(); ++i) {
      const Bullet& b = g.bullets[i];
      if (b.friendly) {
        for (std::size_t k = 0; k < g.bandits.size(); ++k) {
          Bandit& e = g.bandits[k];
          if (dist({b.x, b.y}, {e.x, e.y}) >= 32) continue;
          spent.push_back(i);
          e.hp -= static_cast<int32_t>(b.damage);
          e.last_hit = now;
          // Two bullets can strike the same bandit in one frame after its hit points are gone, so
          // an index may be listed twice; without the unique step below it would be killed and
          // paid for twice.
          if (e.hp <= 0) killed.push_back(k);
          break;
        }
      } else if (g.plane && dist({b.x, b.y}, {g.plane->x, g.plane->y}) < 32 && now > g.invulnerable_until &&
                 now > g.shield_until) {
        spent.push_back(i);
        --g.plane->armour;
        g.plane->last_hit = now;
      }
    }
    remove_marked(g.bullets, spent, [&](const Bullet& b, std::size_t) {
      s.bursts.push_back({b.x, b.y, now, Color32::rgb(255, 200, 90), false});
    });
    // 13. Kills, from the highest index down.
    std::sort(killed.begin(), killed.end());
    killed.erase(std::unique(killed.begin(), killed.end()), killed.end());
    for (auto it = killed.rbegin(); it != killed.rend(); ++it) kill_bandit(host, s, g, *it, now);
    // 14. The plane is lost.
    if (g.plane && g.plane->armour < 1) {
      const PlayerPlane pl = *g.plane;
      g.plane.reset();
      const Vec2 F = dir_of(pl.heading);
      g.falling.push_back({pl.x, pl.y, 0.5f * pl.speed * F.x, 0.5f * pl.speed * F.y, pl.heading, 3, 1});
      s.bursts.push_back({pl.x, pl.y, now, Color32::rgb(255, 120, 60), true});
      // lives is unsigned, so the test keeps it from wrapping below zero.
      if (s.lives > 0) --s.lives;
      s.streak = 0;
      host.play_effect("Basso", 0.4f);
      if (g.gun_level > 1 && s.lives > 0) {
        // A lost plane costs one gun grade, but not below the first and not when it was the last
        // life. The bandits stay in the sky and the level is kept.
        g.gun_level = std::min<uint32_t>(g.gun_level, 6) - 1;
        s.popups.push_back({"Guns down: " + std::string(gun_grade(g.gun_level).name), pl.x, pl.y - 40, now,
                            Color32::rgb(255, 140, 120)});
      }
      if (s.lives == 0) {
        finish_game(host, s);
        return;
      }
      g.respawn_at = now + 2;
      host.say_line(pick(host.random(), 2) == 0 ? "Bail out! Bail out! ...Okay, here's another plane."
                                                : "You're hit! Get back up there!");
    }
    // 15. Power-ups drift down and are picked up.
    for (PowerUp& pu : g.power_ups) {
      // The drop time shifts the phase, so power-ups dropped at different moments sway out of
      // step.
      pu.x += std::sin(pu.dropped + 1.3f * now) * 14 * dt;
      pu.y += 55 * dt;
    }
    std::erase_if(g.power_ups, [&](const PowerUp& pu) { return now - pu.dropped >= 14 || pu.y > a.bottom + 20; });
    if (g.plane) {
      for (std::size_t i = 0; i < g.power_ups.size(); ++i) {
        if (dist({g.power_ups[i].x, g.power_ups[i].y}, {g.plane->x, g.plane->y}) >= 46) continue;
        // Copied before the erase, which makes the element's place invalid. At most one power-up
        // is taken per frame, so the loop needn't go on with shifted indexes.
        const PowerUp pu = g.power_ups[i];
        g.power_ups.erase(g.power_ups.begin() + static_cast<long>(i));
        pick_up(host, s, g, pu, now);
        break;
      }
    }
    // 16. A bandit on the user's tail.
    if (g.plane) {
      const Vec2 P{g.plane->x, g.plane->y}, F = dir_of(g.plane->heading);
      for (const Bandit& b : g.bandits) {
        const float dd = dist({b.x, b.y}, P);
        // A distance of 0 is skipped because the next line divides by it.
        if (dd >= 260 || dd <= 0) continue;
        const Vec2 u = (P - Vec2{b.x, b.y}) * (1 / dd);
        // Warns only if the bandit's nose is within 0.4 radians of the plane and the plane is
        // flying away from it: a dot product above 0.5 means within 60 degrees of the line between
        // them.
        if (std::abs(wrap_angle(std::atan2(u.y, u.x) - b.heading)) >= 0.4f || u.x * F.x + u.y * F.y <= 0.5f) continue;
        if (now > g.next_line_at) {
          g.next_line_at = now + 5;
          static constexpr const char* lines[3] = {"Bandit on your six!", "Break! Break! He's on your tail!",
                                                   "Watch out behind you!"};
          host.say_casually(lines[pick(host.random(), 3)]);
        }
        break;
      }
    }
    // 17. The wave is cleared; 18. the next one.
    if (g.wave_spawned && g.bandits.empty() && !g.wave_cleared_at && g.plane) {
      g.wave_cleared_at = now;
      const uint32_t bonus = s.level * 250;
      s.score += bonus;
      s.popups.push_back({"Level " + std::to_string(s.level) + " clear! +" + std::to_string(bonus),
                          (a.left + a.right) / 2, (a.top + a.bottom) / 2, now, Color32::rgb(140, 230, 140)});
      g.plane->armour = std::min(g.plane->armour + 2, 6);
      if (g.gun_level < 6) {
        g.gun_level = std::max<uint32_t>(g.gun_level, 1) + 1;
        s.popups.push_back({guns_up(g.gun_level), g.plane->x, g.plane->y - 40, now, Color32::rgb(255, 210, 90)});
      }
      host.say_line(g.gun_level >= 6 && s.level >= 11
                        ? "Incredible flying, Ace! The best they've got is coming..."
                        : "Sky's clear! I've fitted you with " + std::string(gun_grade(g.gun_level).name) +
                              ". Here comes the next wave...");
      host.play_effect("Hero", 0.3f);
    }
    // The level goes up only here, so the bonus and its text use the level just cleared: level 3
    // pays 750. Restarting wave_start shows the title again, and the next wave follows two seconds
    // later.
    if (g.wave_cleared_at && now - *g.wave_cleared_at > 2.5f) {
      g.wave_cleared_at.reset();
      g.wave_spawned = false;
      g.wave_start = now;
      ++s.level;
    }
  }

  // For 1.2 seconds after a kill the character cheers; the absolute sine turns the swing into hops
  // of up to 6 units, about four a second.
  figure::Pose game_pose(GameHost& host, const GameSession&, const GameOwnState& state, float) const override {
    const DogfightState& g = own_state_as<DogfightState>(state);
    const float t = host.now() - g.last_kill;
    figure::Pose p{};
    p.chest = 2;
    if (t < 1.2f) {
      p.hip_y = 105 - 6 * std::abs(std::sin(12 * t));
      p.arm1_shoulder = 2.8f, p.arm1_elbow = 0.2f, p.arm2_shoulder = 2.6f, p.arm2_elbow = 0.2f;
      p.head_pitch = 0.6f;
    } else {
      p.hip_y = 105;
      p.lean = -0.1f;
      p.arm1_shoulder = 2.35f, p.arm1_elbow = 2.35f, p.arm2_shoulder = 2.2f, p.arm2_elbow = 2.4f;
      p.head_pitch = 0.9f;
    }
    return p;
  }

  // Draws from back to front, so the clouds lie under the planes and the level title on top. Only
  // positions go through map; radii and lengths are used as they are.
  void paint_game(GameHost& host, Painter& p, const GameSession& s, const GameOwnState& state,
                  const PointMapping& map) const override {
    const DogfightState& g = own_state_as<DogfightState>(state);
    const float now = host.now();
    for (const Cloud& c : g.clouds) {
      const Color32 w = Color32::rgba_premultiplied(69, 69, 70, 70);
      const float r = c.radius;
      p.circle_filled(map({c.x - 0.9f * r, c.y + 0.2f * r}), 0.55f * r, w);
      p.circle_filled(map({c.x, c.y}), 0.8f * r, w);
      p.circle_filled(map({c.x + 0.9f * r, c.y + 0.15f * r}), 0.6f * r, w);
      p.circle_filled(map({c.x + 0.4f * r, c.y - 0.35f * r}), 0.5f * r, w);
    }
    for (const SmokePuff& sm : g.smoke) {
      // Runs from 0 to 1 over the 1.3 seconds that update_game() keeps a puff, while it grows from
      // 4 to 14 and fades out. The two times must match, or puffs vanish early.
      const float v = (now - sm.born) / 1.3f;
      p.circle_filled(map({sm.x, sm.y}), 4 + 10 * v,
                      Color32::from_rgba_unmultiplied(80, 80, 85, sat_cast<uint8_t>(std::clamp((1 - v) * 150, 0.0f, 255.0f))));
    }
    for (const Bullet& b : g.bullets) {
      const float len = std::hypot(b.vx, b.vy);
      const Vec2 at = map({b.x, b.y});
      // A trail 12 long behind the bullet, whatever its speed. The length test avoids dividing by
      // zero.
      const Vec2 back = len > 0 ? at - Vec2{b.vx, b.vy} * (12 / len) : at;
      Stroke st{2, Color32::rgb(255, 120, 90)};
      if (b.friendly) {
        if (b.damage <= 1) st = {2, Color32::rgb(255, 235, 120)};
        else if (b.damage == 2) st = {3, Color32::rgb(255, 170, 60)};
        else st = {4, Color32::rgb(255, 90, 200)};
      }
      p.line_segment(back, at, st);
    }
    for (const FallingPlane& f : g.falling) draw_plane(p, f.kind, true, map({f.x, f.y}), f.angle, 1);
    for (const Bandit& b : g.bandits)
      draw_plane(p, 0, false, map({b.x, b.y}), b.heading, now - b.last_hit < 0.1f ? 1.6f : 1.0f);
    if (g.plane) {
      const PlayerPlane& pl = *g.plane;
      const Vec2 at = map({pl.x, pl.y});
      // The ring blinks eight times a second in its last 1.5 seconds to show that the shield is
      // running out.
      if (now < g.shield_until && !(g.shield_until - now < 1.5f && frac(8 * now) < 0.5f))
        p.circle(at, 44, Color32::rgba_premultiplied(14, 25, 40, 40), {2, Color32::rgba_premultiplied(99, 141, 180, 180)});
      if (!(now < g.invulnerable_until && frac(10 * now) < 0.4f))
        draw_plane(p, 1, false, at, pl.heading, now - pl.last_hit < 0.12f ? 1.6f : 1.0f);
      if (now - g.last_shot < 0.05f) p.circle_filled(at + dir_of(pl.heading) * 38, 5, Color32::rgb(255, 230, 120));
      const Vec2 bar{at.x - 22, at.y + 46 - 2.5f};
      p.rect_filled(bar, bar + Vec2{44, 5}, 2, Color32::rgba_premultiplied(0, 0, 0, 140));
      // The 6 is the armour limit used in pick_up(). Armour 4 is green; 3 gives exactly 0.5 and is
      // already yellow, and 1 is red.
      const float f = static_cast<float>(std::max(pl.armour, 0)) / 6;
      const Color32 c = f > 0.5f ? Color32::rgb(110, 220, 110) : f > 0.25f ? Color32::rgb(240, 200, 60) : Color32::rgb(240, 80, 70);
      if (f > 0) p.rect_filled(bar, bar + Vec2{44 * f, 5}, 2, c);
    }
    for (const PowerUp& pu : g.power_ups) {
      // Blinks in the last 3 of the 14 seconds that a power-up lasts.
      if (14 - (now - pu.dropped) < 3 && frac(6 * now) < 0.4f) continue;
      draw_power_up(p, pu.kind, map({pu.x, pu.y}), now);
    }
    const float e = now - g.wave_start;
    if (!s.finished && e < 2.4f) {
      // The title is solid for 1.8 seconds and then fades over 0.6: at 2.1 seconds k is 0.5.
      const float k = std::clamp(1 - (e - 1.8f) / 0.6f, 0.0f, 1.0f);
      const PlayArea a = play_area(host.displays(), s.displays);
      const Vec2 anchor = map({(a.left + a.right) / 2, (a.top + a.bottom) / 2 - 60});
      const std::string L = std::to_string(s.level);
      const std::string title = s.level >= 12 ? "LEVEL " + L + ": ACES" : "LEVEL " + L;
      p.text(anchor + Vec2{2, 2}, TextAlign::CenterCenter, title, 40,
             Color32::rgba_premultiplied(0, 0, 0, sat_cast<uint8_t>(150 * k)), true);
      p.text(anchor, TextAlign::CenterCenter, title, 40, Color32::rgb(255, 230, 140).gamma_multiply(k), true);
      // The limit of 8 repeats the one in launch_wave(); if that changes, this text must follow.
      const std::string sub = s.level == 1 ? "1 bandit" : std::to_string(std::min<uint32_t>(s.level, 8)) + " bandits";
      const uint8_t w = sat_cast<uint8_t>(230 * k);
      p.text(anchor + Vec2{0, 38}, TextAlign::CenterCenter, sub, 20, Color32::rgba_premultiplied(w, w, w, w));
    }
  }
};

// The number matches this game's place in the catalogue's table. The streak step and cap of 3 are
// written out again in kill_bandit(), so change them together.
const GameIdentity& dogfight_identity() {
  static const GameIdentity id{
      .number = 5,
      .title = "Dogfight",
      .help = "Your plane follows the mouse, over every monitor. Hold the button to fire! (Esc to quit)",
      .intro = "Scramble! Bandits incoming! I'll watch your six from down here.",
      .chat_lines = {"Chocks away! Get her in the air!", "Scramble! To your plane, ace!"},
      .best_key = "dogfight_best",
      .lives = 3,
      .end_line = "Shot down!",
      .streak_step = 3,
      .streak_cap = 3,
      .spans = true,
      .cursor = PlayCursor::crosshair};
  return id;
}

// Lightens a plane for a moment after a hit. Channels stop at 255, so at a flash of 1.6 a 200
// becomes 255 and a 100 becomes 160.
Color32 bright(Color32 c, float flash) {
  const auto ch = [&](uint8_t v) { return sat_cast<uint8_t>(std::min(static_cast<float>(v) * flash, 255.0f)); };
  return Color32::rgb(ch(c.r), ch(c.g), ch(c.b));
}

}  // namespace

const GunGrade& gun_grade(uint32_t level) { return kGuns[std::clamp<uint32_t>(level, 1, 6) - 1]; }

// Takes the full width of the listed displays but only the height they have in common, so the
// plane can cross between them. Usable heights of 0 to 1040 and 100 to 900 share 100 to 900, which
// the margins cut to 170 to 870. Indexes that no longer exist are skipped.
PlayArea play_area(const std::vector<ScreenRect>& displays, const std::vector<std::size_t>& list) {
  PlayArea a;
  bool any = false;
  float vtop = 0, vbottom = 0;
  for (std::size_t i : list) {
    if (i >= displays.size()) continue;
    const ScreenRect& d = displays[i];
    if (!any) {
      a.left = d.left, a.right = d.right, vtop = d.usable_top, vbottom = d.usable_bottom;
      any = true;
    } else {
      a.left = std::min(a.left, d.left);
      a.right = std::max(a.right, d.right);
      vtop = std::max(vtop, d.usable_top);
      vbottom = std::min(vbottom, d.usable_bottom);
    }
  }
  a.top = vtop + 70;
  // Keeps the area at least 200 high even if the displays hardly overlap, so top stays above
  // bottom for the clamps in fly_plane().
  a.bottom = std::max(vbottom - 30, a.top + 200);
  return a;
}

// Makes one cloud per full 260 units of width, so 7 for a width of 1920, and none if the width is
// smaller than that.
std::vector<Cloud> make_clouds(GameHost& host, float left, float right, float top, float bottom) {
  std::vector<Cloud> out;
  const float n = std::floor((right - left) / 260);
  for (int i = 0; i < static_cast<int>(std::max(n, 0.0f)); ++i) {
    Cloud c;
    // Separate declarations fix the order of the four draws, which the arguments of a single call
    // would not.
    const float u1 = host.random(), u2 = host.random(), u3 = host.random(), u4 = host.random();
    c.x = left + u1 * (right - left);
    c.y = top + 80 + u2 * (bottom - 220 - (top + 80));
    c.radius = 40 + 50 * u3;
    c.drift = 8 + 17 * u4;
    out.push_back(c);
  }
  return out;
}

std::string dogfight_status(const DogfightState& g, float now) {
  const int32_t armour = g.plane ? std::max(g.plane->armour, 0) : 0;
  const uint32_t level = std::clamp<uint32_t>(g.gun_level, 1, 6);
  const std::size_t n = g.bandits.size();
  std::string s = std::to_string(n) + (n == 1 ? " bandit" : " bandits") + "   Armour " + std::to_string(armour) + "/6   " +
                  std::string(gun_grade(level).name) + " (" + std::to_string(level) + "/6)";
  // Rounds up, so 2.1 seconds left reads 3s and a running effect doesn't show 0s.
  const auto secs = [&](float until) { return std::to_string(sat_cast<int>(std::ceil(until - now))); };
  if (now < g.rapid_until) s += "   Rapid " + secs(g.rapid_until) + "s";
  if (now < g.shield_until) s += "   Shield " + secs(g.shield_until) + "s";
  return s;
}

// Draws a plane from points given as distance forward and distance up from its centre, so one set
// of numbers serves every heading.
void draw_plane(Painter& p, uint8_t kind, bool falling, Vec2 at, float angle, float flash) {
  const Vec2 F = dir_of(angle);
  const float c = std::cos(angle), sn = std::sin(angle);
  // U is at right angles to F and is flipped when the plane flies left, so its y isn't positive
  // and the cockpit stays on top instead of hanging upside down.
  const Vec2 U = c >= 0 ? Vec2{sn, -std::abs(c)} : Vec2{-sn, -std::abs(c)};
  const auto pt = [&](float f, float u) { return at + F * f + U * u; };
  Color32 body, nose, under, wing;
  if (falling) {
    body = Color32::rgb(60, 55, 50), nose = Color32::rgb(40, 35, 30), under = Color32::rgb(50, 45, 40),
    wing = Color32::rgb(35, 30, 25);
  } else if (kind == 0) {
    body = bright(Color32::rgb(120, 125, 132), flash), nose = bright(Color32::rgb(230, 200, 40), flash),
    under = bright(Color32::rgb(150, 160, 175), flash), wing = bright(Color32::rgb(95, 100, 107), flash);
  } else {
    body = bright(Color32::rgb(95, 115, 65), flash), nose = bright(Color32::rgb(70, 80, 55), flash),
    under = bright(Color32::rgb(170, 175, 160), flash), wing = bright(Color32::rgb(70, 90, 40), flash);
  }
  p.convex_polygon({pt(-27.2f, 4.8f), pt(-40, 20.8f), pt(-46.4f, 20.8f), pt(-43.2f, 3.2f)}, body, {});
  p.add(PathShape{{pt(38.4f, 1.6f), pt(22.4f, 9.6f), pt(-32, 6.4f), pt(-44.8f, 1.6f), pt(-33.6f, -4.8f), pt(22.4f, -8)},
                  true, body, {}});
  p.convex_polygon({pt(22.4f, -8), pt(-33.6f, -4.8f), pt(-16, -9.6f), pt(12.8f, -11.2f)}, under, {});
  p.convex_polygon({pt(38.4f, 1.6f), pt(27.2f, 9.6f), pt(27.2f, -8)}, nose, {});
  p.convex_polygon({pt(14.4f, -1.6f), pt(6.4f, -8), pt(-17.6f, -6.4f), pt(-9.6f, 0)}, wing, {});
  p.line_segment(pt(-28.8f, 1.6f), pt(-44.8f, 1.6f), {4, body});
  p.circle_filled(pt(6.4f, 10.4f), 6.4f, Color32::rgb(150, 200, 235));
  // A wreck has no markings and no propeller, and its colours don't depend on kind.
  if (falling) return;
  const Vec2 m = pt(-12.8f, 1.6f);
  if (kind == 0) {
    const Stroke cross{2, Color32::rgb(25, 25, 25)};
    p.line_segment(m - F * 4.8f, m + F * 4.8f, cross);
    p.line_segment(m - U * 4.8f, m + U * 4.8f, cross);
  } else {
    p.circle_filled(m, 7.2f, Color32::rgb(30, 60, 140));
    p.circle_filled(m, 4.8f, Color32::rgb(255, 255, 255));
    p.circle_filled(m, 2.56f, Color32::rgb(200, 30, 40));
  }
  p.line_segment(pt(40.8f, -14.4f), pt(40.8f, 16), {2, Color32::rgba_premultiplied(17, 17, 17, 110)});
}

// Gives the upper half of an ellipse 48 wide and 14 high, in 12 steps of 15 degrees. Sine is
// negative from pi to 2 pi, which is upwards here: point 0 is at c - 24, point 6 at the top and
// point 12 at c + 24.
std::array<Vec2, 13> canopy_points(float c, float y) {
  std::array<Vec2, 13> pts{};
  for (int k = 0; k <= 12; ++k) {
    const float th = kPi + static_cast<float>(k) * kPi / 12;
    pts[static_cast<std::size_t>(k)] = {c + 24 * std::cos(th), y - 38 + 14 * std::sin(th)};
  }
  return pts;
}

void draw_power_up(Painter& p, uint8_t kind, Vec2 at, float now) {
  const float x = at.x, y = at.y;
  // Only the canopy sways, by up to 4.5 either way; the cords are drawn from its moving edge to
  // the crate, so they stay attached.
  const float c = x + 4.5f * std::sin(1.3f * now);
  const auto canopy = canopy_points(c, y);
  p.convex_polygon({canopy.begin(), canopy.end()}, Color32::rgb(240, 240, 235), {1, Color32::rgb(160, 160, 160)});
  const Stroke cord{1, Color32::rgb(120, 120, 120)};
  p.line_segment({c - 22, y - 38}, {x - 8.8f, y - 10}, cord);
  p.line_segment({c, y - 38}, {x, y - 10}, cord);
  p.line_segment({c + 22, y - 38}, {x + 8.8f, y - 10}, cord);
  const uint8_t k = kind < 5 ? kind : repair;
  p.add(RectShape{{x - 13, y - 11}, {x + 13, y + 11}, 3, kPowerUps[k].colour,
                  {1.5f, Color32::rgba_premultiplied(0, 0, 0, 120)}});
  const Stroke w{2.5f, Color32::rgb(255, 255, 255)};
  switch (k) {
    case repair:
      p.line_segment({x - 6, y}, {x + 6, y}, w);
      p.line_segment({x, y - 6}, {x, y + 6}, w);
      break;
    case guns: p.text(at, TextAlign::CenterCenter, "P", 15, Color32::rgb(255, 255, 255), true); break;
    case rapid:
      p.line({{x - 7, y - 5}, {x - 2, y}, {x - 7, y + 5}}, w);
      p.line({{x, y - 5}, {x + 5, y}, {x, y + 5}}, w);
      break;
    case shield: p.circle_stroke(at, 6, w); break;
    default: paint_heart(p, Color32::rgb(255, 255, 255), x, y - 1, 7); break;
  }
}

// Built on first call and shared afterwards; a running game's data is in DogfightState and
// GameSession, not in this object.
const Game& dogfight_game() {
  static const DogfightGame g(dogfight_identity());
  return g;
}

}  // namespace zeppik::games
