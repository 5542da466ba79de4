/*
 * Runs one frame of the character's life in a fixed order and returns the events the steps
 * gathered in the shared Ctx.
 */
#include <algorithm>

#include "src/life/draw.h"
#include "src/life/life.h"

namespace zeppik::life {

namespace {
void step_particles(LifeState& s, float dt) {
  const float now = s.m.clock;
  auto& v = s.particles;
  // A particle whose start is still ahead has a negative age, so it is kept.
  v.erase(std::remove_if(v.begin(), v.end(), [now](const DustParticle& p) { return now - p.start > p.life; }),
          v.end());
  for (auto& p : v) {
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    if (p.kind == 3) p.vy += 900 * dt;
  }
}
}  // namespace

LifeEvents life_frame(LifeState& s, const LifeInputs& in, float dt, uint64_t& rng) {
  LifeEvents ev;
  Ctx c{s, in, rng, ev};
  // The negated test also catches NaN, which becomes zero like a negative dt; longer gaps are cut
  // to one second.
  if (!(dt >= 0) || dt > 1) dt = dt > 1 ? 1.0f : 0.0f;
  motion_step(c, dt);
  pointer_play(c, dt);
  desktop_life_step(c, dt);
  quiet_time_rule(c);
  step_particles(s, dt);
  put_away_check(s.holding, s.m.clock);
  expire_character_events(s.runtime, s.m.clock);
  end_glance(s.runtime, s.glance, s.m.clock, in.character_free && !in.window_act_running && !in.game_running,
             in_activity(s.m, lookout_a) || in_activity(s.m, lookout_b));
  DrawInputs di;
  di.flood_level = in.flood_level;
  motion_sounds(c, pick_expression(s, di));
  return ev;
}

}  // namespace zeppik::life
