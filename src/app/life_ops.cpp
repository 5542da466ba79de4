/*
 * Links the running life record to the saved block and to the sound layer. Counters grow in the
 * life record and reach the block as differences against a snapshot kept from the last call.
 * Effects and spoken lines take a common route: the saved switches and the current focus session,
 * call and meeting are copied into a rules record, and the sound code decides from it. Neither is
 * heard without a platform object.
 */
#include "src/app/life_ops.h"

#include <cmath>
#include <cstdint>

#include "src/app/act_checks.h"
#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/life/draw.h"
#include "src/memory/helpers.h"
#include "src/sound/playback.h"
#include "src/sound/speech.h"

namespace zeppik {

void store_life_counters(AppState& app) {
  life::Counters& now = app.life.counters;
  life::Counters& was = app.life_pass.counters_stored;
  PersistentBlock& b = app.block;
  // Only the growth is added: saved 100, before 7, now 9 gives 102. Unsigned arithmetic keeps this
  // right even when a counter wraps past its maximum. Code that sets a counter back must set the
  // snapshot back too, or the saved total drops.
  auto add = [](uint32_t& saved, uint32_t n, uint32_t before) { saved += n - before; };
  add(b.kicks, now.kicks, was.kicks);
  add(b.climbs, now.climbs, was.climbs);
  add(b.hops, now.hops, was.hops);
  add(b.pushups, now.pushups, was.pushups);
  add(b.dances, now.dances, was.dances);
  add(b.petted, now.petted, was.petted);
  add(b.thrown, now.thrown, was.thrown);
  add(b.fetches, now.fetches, was.fetches);
  add(b.found, now.found, was.found);
  add(b.high_fives, now.high_fives, was.high_fives);
  // The walked points go to the total and to the local day's distance (which starts again on a new day).
  const double walked = now.distance - was.distance;
  // A NaN, infinite or negative difference adds nothing to the saved distance.
  if (std::isfinite(walked) && walked > 0) {
    const FixedWallClock wall(pass_wall_seconds(app));
    add_walked_distance(b, static_cast<float>(walked), wall);
  }
  // The snapshot moves last, so a second call with no new activity adds nothing.
  was = now;
}

// ---- sound and speech ----

void play_effect(AppState& app, std::string_view name, float volume) {
  sound::SoundRules rules;
  rules.sound = app.block.sound;
  rules.mode = static_cast<uint8_t>(app.block.mode);
  rules.work_sounds = app.block.work_sounds;
  rules.quiet_spell = app.tasks.focus_session.has_value();
  rules.in_video_call = app.life_pass.life_in.meeting_a;
  rules.calendar_meeting = app.tasks.calendar_meeting;
  sound::EffectPrefs prefs{app.block.sound_fx, app.block.fx_volume};
  auto req = sound::effect_to_play(rules, prefs, app.life.m.clock, app.life_pass.last_effect_at, name, volume);
  if (!req) return;
  if (app.platform)  // without a desktop there is nowhere to be heard
    sound::play_sound(*app.platform, req->name, req->volume);
}

void speak_aloud(AppState& app, std::string_view text) {
  if (!app.platform) return;
  sound::SpeechRules rules;
  rules.sound = app.block.sound;
  rules.voice = app.block.voice;
  rules.quiet_spell = app.tasks.focus_session.has_value();
  rules.in_video_call = app.life_pass.life_in.meeting_a;
  rules.calendar_meeting = app.tasks.calendar_meeting;
  rules.character_hidden = app.life_pass.hidden;
  sound::SpeechSettings settings;
  // A startled character speaks scared; otherwise the line takes the tone of the face it wears.
  if (app.life.m.clock < app.life.m.alarmed_until) {
    settings.base_tone = 4;
  } else {
    // Only the look and the free flag are filled in, so this face is picked without the home,
    // weather and game inputs that painting adds.
    life::DrawInputs in;
    in.look = &app.block.look;
    in.character_free = is_character_free(app);
    settings.base_tone = sound::expression_tone(life::pick_expression(app.life, in));
  }
  settings.voice_speed = app.block.voice_speed;
  settings.voice_name = app.block.voice_name;
  settings.gender = static_cast<uint8_t>(app.block.look.gender);
  sound::speak_line(app.platform, rules, settings, text);
}

}  // namespace zeppik
