/*
 * Lets the character react to the music that is playing. A worker runs the probe and answers
 * through a one-slot channel; music_step polls that channel without blocking, then takes up, keeps
 * or drops the song. The running probe, the current song and the note that the character left the
 * desk for it are shared through AppState's music state.
 */
#include "src/app/music_pass.h"

#include <memory>
#include <string>
#include <thread>

#include "platform/job_runner.h"
#include "src/app/act_checks.h"
#include "src/app/app_state.h"
#include "src/app/modes_ops.h"
#include "src/app/say.h"
#include "src/app/life_ops.h"
#include "src/modes/state.h"

namespace zeppik {

namespace {

bool quiet_spell(const AppState& app) { return app.life.m.quiet && app.life.m.clock < *app.life.m.quiet; }
bool in_meeting(const AppState& app) {
  return app.tasks.calendar_meeting || app.life_pass.life_in.meeting_a || app.life_pass.life_in.meeting_b;
}

void start_probe(AppState& app) {
  auto ch = make_channel<std::optional<life::NowPlaying>>(1);
  // The stored channel also marks the probe as running, which keeps music_step from starting a
  // second one.
  app.music->probe = ch;
  std::shared_ptr<Platform> platform = app.platform;
  // The song the character knows of: an answer that finds the same (or, as before, none) changes nothing shown,
  // and waits for the next pass instead of bringing one.
  std::optional<std::string> known;
  if (app.music->now) known = app.music->now->title;
  // Each tool the probe runs has its own time limit and is killed and reaped when it runs over.
  program_jobs().start([platform, ch, known] {
    std::optional<life::NowPlaying> answer = platform ? life::react_to_music(*platform) : std::nullopt;
    // Knowing "A" and hearing "A", or knowing none and hearing none, is the same; knowing "A" and
    // hearing none is a change.
    const bool same = answer ? known == answer->title : !known;
    if (same) ch->send_quietly(std::move(answer));
    else ch->send(std::move(answer));
  });
}

life::MusicMoment moment(const AppState& app) {
  life::MusicMoment m;
  m.quirks = app.block.quirks;
  // Lively allows motion whatever the system says; Follow allows it only while reduced motion is
  // off.
  m.motion_allows = app.block.motion == MotionChoice::Lively ||
                    (app.block.motion == MotionChoice::Follow && !app.life_pass.reduce_motion);
  m.work_timer = work_timer_running(app);
  m.work_mode = app.block.mode == AppMode::Work;
  m.meeting = in_meeting(app);
  m.quiet_spell = quiet_spell(app);
  m.focus_session = app.tasks.focus_session.has_value();
  m.calm_start = app.block.calm_start;
  m.free = is_character_free(app);
  m.talking = app.life.m.clock < app.say.talking_until;
  m.at_desk = app.modes->desk.has_value();
  m.in_activity = app.life.m.state == MotionState::activity;
  m.lounging = life::in_activity(app.life.m, life::lounge);
  return m;
}

}  // namespace

void start_music_dance(AppState& app) {
  if (!app.music->now) return;
  CharacterMotion& m = app.life.m;
  if (m.state != MotionState::idle && m.state != MotionState::activity) return;
  if (life::in_activity(m, life::dance)) return;
  // Going idle first ends the activity under way, so the dance starts from rest.
  set_motion(m, MotionState::idle);
  m.run = false;
  LifeCall call(app);
  life::start_motion_activity(call.c, life::dance, app.music->now->dance);
}

void music_step(AppState& app, float dt) {
  MusicPassState& s = *app.music;
  life::LifeInputs& in = app.life_pass.life_in;
  // Cleared on each pass and set again at the end only while the song's dance runs, so an old
  // tempo can't linger. A tempo of 120 gives 1, and 240 gives 2.
  in.dance_tempo_factor.reset();
  if (!app.block.dance_to_music) {
    s.now.reset();
    return;
  }
  s.countdown -= dt;
  // A probe that outlasts the interval delays the next one instead of overlapping it.
  if (s.countdown <= 0 && !s.probe) {
    s.countdown = life::kMusicProbeInterval;
    start_probe(app);
  }
  // The outer optional is empty while no answer has come; the inner one is empty when the answer
  // is that nothing plays.
  std::optional<std::optional<life::NowPlaying>> answer;
  if (s.probe) answer = s.probe->try_recv();
  if (!answer) {
    // Between answers an idle character takes the dance up again, unless a quiet spell, meeting or
    // focus session holds it back.
    if (s.now && motion_is(app.life.m, MotionState::idle) && !quiet_spell(app) && !in_meeting(app) &&
        !app.tasks.focus_session)
      start_music_dance(app);
  } else {
    s.probe.reset();
    if (!*answer) {
      if (s.now) {
        s.now.reset();
        say_casually(app, life::kMusicStoppedLine);
        if (s.left_desk_for_music) {
          s.left_desk_for_music = false;
          arrive_at_desk(app);
        }
      }
    } else if (!s.now || s.now->title != (*answer)->title) {
      // On pass the known song stays unchanged, so the next probe's answer can offer the new one
      // again.
      const life::SongTake take = life::take_new_song(moment(app));
      if (take != life::SongTake::pass) {
        if (take == life::SongTake::leave_desk_and_react) {
          cancel_desk_session(app);
          // Remembered so that the character goes back to the desk when the music stops.
          s.left_desk_for_music = true;
        }
        s.now = std::move(**answer);
        say_casually(app, s.now->line);
        start_music_dance(app);
      }
    }
  }
  // While the song's dance runs it follows the song's tempo.
  if (s.now && life::in_activity(app.life.m, life::dance) && app.life.m.sub == s.now->dance)
    in.dance_tempo_factor = s.now->tempo / 120;
}

}  // namespace zeppik
