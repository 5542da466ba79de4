#pragma once
// Desktop life: the character's motion record, its world (displays, windows, pointer) and the per-frame rules
// that move it. Every rule is a function of the life state, the frame's inputs, the frame time and the app's one
// random generator; what a frame wants from the rest of the program (sounds, lines, requests) comes back as data.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "src/life/character_runtime.h"
#include "src/life/holding.h"

namespace zeppik::life {

// The character's motion states: the state byte of the motion record (stored and compared as these bytes).
namespace st {
enum MotionState : uint8_t {
  idle = 0,
  jumping = 1,
  held = 2,
  falling = 3,
  pull_up = 4,  // climbing to or from a home
  hanging = 5,
  at_dock_icon = 6,
  activity = 7,
  kicking = 8,
  lifting = 9,
  holding_up = 10,
  springing_up = 11,
  rising = 12,
  pulling_up = 13,
  hopping = 14,
  whooshing_across = 15,
  carried = 16,
  riding = 17,
  thrown = 18,
  playing_sport = 19,
  playing_game = 20,
  dock_icon_prank = 21,
  pushing = 22,
  driving = 23,
  at_desk = 24,
  at_home = 25,
  performing_act = 26,
};
}  // namespace st
using st::MotionState;

// Timed activities (the kind byte under state 7).
enum ActivityKind : uint8_t {
  sit = 0, sleep, dance, wave, stretch, think, look_around, shade_look_up, shade_look_far, stumble, window_wobble,
  offer_present, lookout_a, lookout_b, ledge_sit, push_ups, dizzy, signboard, rummage, quick_wave, hold_up_close,
  tie_lace, trip_and_fall, sky_then_dig, scratch_head, sneeze, check_watch, pick_up_look, air_guitar, drink,
  lounge, act_gesture, roll_gag, perch_gag
};
inline constexpr uint8_t kActivityKinds = 34;

struct Ledge {
  float left = 0, right = 0, top = 0;
};
struct Landing {
  float time = 0, speed = 0;
};
struct PendingThink {
  float direction = 1;
  bool saved_run = false;
};

// The character's motion record. (x, y) is the top-left of the 150 by 170 character window.
struct CharacterMotion {
  uint8_t state = st::idle;
  uint8_t kind = 0;
  uint8_t sub = 0;
  float timer = 0;
  std::array<float, 6> f{};

  float x = 100, y = 100;
  float facing = 1;
  float shown_facing = 1;
  double clock_sum = 0;
  float clock = 0;
  float dt = 0;
  uint32_t screen_index = 0;
  bool run = false;
  uint8_t walk_style = 0;  // 0 normal, 1 stroll
  float stroll_until = 0, next_turn_at = 0;
  std::optional<PendingThink> pending_think;
  std::optional<Ledge> ledge;
  std::optional<Landing> landing;
  std::optional<float> jump_windup;
  bool jumped = false;
  float hurry_until = 0;
  float alarmed_until = 0, smile_until = 0;
  float whistle_until = 0;  // rising music notes beside the head until then
  float talk_blend = 0;
  std::optional<float> quiet;
  bool edge_bumped = false;
  float walk_phase = 0;
  // Position writes refused (not finite) and moves longer than 600 points.
  uint32_t refused_points = 0, long_moves = 0;
};

// Whether the record is in state s; for an activity also of kind k.
inline bool is_state(const CharacterMotion& m, uint8_t s) { return m.state == s; }
inline bool in_activity(const CharacterMotion& m, uint8_t kind) { return m.state == st::activity && m.kind == kind; }

struct Counters {
  uint32_t kicks = 0, climbs = 0, hops = 0, pushups = 0, dances = 0, petted = 0, thrown = 0, fetches = 0, found = 0,
           high_fives = 0;
  double distance = 0;
  double steps_day_distance = 0;
};

struct PerchMove {
  float time = 0, score = 0;
};
struct PerchState {
  std::string app_name;
  std::vector<PerchMove> moves;
  std::optional<float> missing_since;
  uint8_t step = 0;
  uint8_t step_arg = 0;
  float offset = 0;
  uint32_t cue = 0;
  float fx = 0, fy = 0, fw = 0, fh = 0;  // the window's last known frame
  uint32_t idle_count = 0;
  int32_t pid = 0;
  uint64_t window_id = 0;  // found again by it when the window names no process
  float since = 0;
  float catch_left = 0, catch_right = 0, catch_top = 0;  // the window caught while falling off
};
struct LeftWindowMemory {
  std::string app_name;
  int32_t pid = 0;
  float return_time = 0;
};
struct ClimbBackMemory {
  std::string app_name;
  float climb_time = 0;
};

// The character's effect particles: 0 heart, 1 exclamation mark, 2 drop, 3 coloured bit (falls), 4 puff, 5 whiff.
struct DustParticle {
  uint32_t kind = 0;
  float x = 0, y = 0, vx = 0, vy = 0, start = 0, life = 0;
  uint32_t colour = 0;  // 0xRRGGBB, kind 3 only
};

struct DragSample {
  float x = 0, y = 0, t = 0;
};

enum class MotionSetting : uint8_t { follow, calm, lively };
enum class Mode : uint8_t { companion = 0, work = 1, play = 2 };

// The desktop-life settings and the personality values they read.
struct LifeSettings {
  bool desktop_life = true;
  MotionSetting motion = MotionSetting::follow;
  float walk_pace = 1;
  bool offers = true;
  bool reminder_visits = true;
  bool sound = true;
  bool work_sounds = false;
  float liveliness = 1;
  float look_height = 1;
};

// What the rest of the program tells desktop life each frame.
struct LifeInputs {
  std::vector<ScreenRect> screens;  // never empty in the app; an empty list is read as one 1440 by 900 display
  WindowList windows;               // front to back
  // The window manager tells of every change of its windows (the lists follow its word): an empty list means the
  // desktop has no other windows left, not that the look failed.
  bool windows_told_by_manager = false;
  std::optional<PointF> pointer;
  LifeSettings settings;
  Mode mode = Mode::companion;
  bool reduce_motion = false;
  bool hidden = false;
  bool meeting_a = false, meeting_b = false;
  double user_idle = 0;          // seconds since the last input
  bool speech_running = false;   // a spoken line is playing
  bool character_free = true;    // no act, game, job or queued routine holds it
  bool anything_running = false;  // an act or show runs
  bool window_act_running = false;
  bool hop_route = false;
  bool driving_session = false;
  bool sport_running = false;
  bool game_running = false;
  bool bandit_chase = false;
  bool commands_queued = false;
  bool window_lifted = false;       // a window is held overhead or on its way up
  bool dock_fetch_running = false;
  bool sneaking = false;          // a window act is in its sneaking phase
  float flood_level = 0;          // points of flood water
  std::optional<float> weather_walk_factor;  // of the running weather effect, for the current facing
  bool look_has_cape = true;
  bool beach_placed = false;
  bool home_stepping = false;     // the home is in one of its stepping phases
  float home_sat_at = 0;          // clock when the character sat down at home
  float liveliness = 1;
  // tempo / 120 of the playing song when it asked for the running dance; nothing otherwise
  std::optional<float> dance_tempo_factor;
  int local_hour = 12, local_minute = 0;  // the local time of day, for the time-of-day lines
  float offer_card_age = -1;        // seconds since the offer card was shown; -1 when no card is on screen
  bool offer_pending = true;        // the card waits for an answer
  float offer_answered_age = -1;    // seconds since it was answered; -1 when not answered
  // Hooks of other areas; empty hooks do nothing. The offer picker answers whether it made an offer.
  std::function<bool()> make_offer;
  std::function<bool(uint8_t quiet_class)> quiet_check;
};

// One effect to play.
struct SoundCue {
  std::string name;
  float volume = 0;
};
// One line to say: casual lines go to the bubble and speech only; lines also to the chat transcript.
struct SaidLine {
  std::string text;
  bool casual = true;
};
enum class RequestKind : uint8_t {
  start_window_climb,  // text = application name
  start_window_peek,
  lookout,
  leave_home,
  leave_desk,          // cancel the desk session; the desk was left
  give_up_beach,
  place_beach,
  set_cape_colour,     // the look has no cape: set #CD232D
  count_stretch,
  clear_pick_up_flag,
  withdraw_offer,
  kick_window,         // push the window at (x, y) by dx, with the impact at clock `at`
  home_arrived,        // a home path step ended: `arg` is its kind
  prepare_toot_sounds, // the toot and squeak act sounds are rendered in the background
  act_sound,           // the act sound `text` at volume `dx`
};
struct Request {
  RequestKind kind;
  std::string text;
  float x = 0, y = 0, dx = 0, at = 0;
  uint8_t arg = 0;
};

// What one frame wants done.
struct LifeEvents {
  std::vector<SoundCue> effects;
  std::vector<SoundCue> voices;  // novelty voice sounds: name = voice, the text is in `said` order not kept
  std::vector<std::string> voice_texts;
  std::vector<SaidLine> said;
  std::vector<Request> requests;
  void effect(std::string n, float v) { effects.push_back({std::move(n), v}); }
  void say(std::string t, bool casual = true) { said.push_back({std::move(t), casual}); }
  void request(RequestKind k, std::string t = {}) { requests.push_back({k, std::move(t)}); }
  void voice(std::string name, std::string text) {
    voices.push_back({std::move(name), 1});
    voice_texts.push_back(std::move(text));
  }
};

// The card offering help, while one is on screen: answer 255 none, 2 pending, 1 accepted, 0 declined.
struct OfferCard {
  uint8_t answer = 255;
  float shown_at = 0, answered_at = 0;
  uint8_t kind = 0;
  // The buttons take a click only after the pointer came into the fully shown card from outside it.
  bool pointer_seen_outside = false, pointer_entered = false;
};

// The shuffled deck of gag cards, dealt from the end.
struct GagDeck {
  std::vector<uint8_t> cards;
  std::optional<uint8_t> last;
};

// Everything desktop life keeps between frames.
struct LifeState {
  CharacterMotion m;
  Counters counters;
  std::optional<PerchState> perch;
  std::optional<LeftWindowMemory> left_window;
  std::optional<ClimbBackMemory> climb_back;
  float no_new_window_hop_until = 0, no_perch_check_until = 0;
  float next_offer_at = 0;
  float next_gag_at = 0;
  float next_quiet_hop_at = 0;
  bool perched_ever = false;
  bool pick_up_in_progress = false;
  GagDeck gag_deck;
  OfferCard offer;
  uint8_t last_offer_kind = 255;
  float toot_direction = 1;  // the side of the toot's victim

  // window census and the front-window candidate
  std::optional<std::map<int32_t, uint32_t>> census;
  bool cand_tracking = false;
  int32_t cand_pid = 0;
  int32_t cand_w = 0, cand_h = 0;
  float cand_since = 0, candidate_changed_at = 0;

  // floor behaviour
  std::optional<PointF> floor_prev_pointer;
  float flee_until = 0, next_flee_at = 0, follow_until = 0, next_follow_at = 0, next_pounce_at = 0;
  // pointer play
  std::optional<PointF> play_prev_pointer;
  float pointer_speed = 0, pet_time = 0, last_pet_star_at = -1e9f, next_pet_line_at = 0, next_poke_at = 0;
  bool chase_game = false;
  float chase_game_until = 0;
  // circling detector
  std::optional<float> circle_prev_angle;
  float circle_sum = 0, circle_cooldown_until = 0;

  // drag
  bool dragging = false;
  std::vector<DragSample> drag_samples;

  // motion sounds
  float next_snore_at = 0, next_expression_sound_at = 0, next_chime_at = 0;
  bool have_prev = false;
  uint8_t prev_state = 0, prev_kind = 0;
  std::optional<uint8_t> prev_expression;
  std::optional<Landing> prev_landing;

  std::vector<DustParticle> particles;
  Holding holding;
  CharacterRuntime runtime;
  GlancePoster glance;
};

// ---- the world ----
// The display list as the rules read it: never empty (an empty list reads as one 1440 by 900 display).
const std::vector<ScreenRect>& screens_of(const LifeInputs& in);
// The current display; an index past the list reads as the first display.
const ScreenRect& current_screen(const LifeState& s, const LifeInputs& in);

// Everything one rule needs: the state, the frame's inputs, the random generator and the frame's requests.
struct Ctx {
  LifeState& s;
  const LifeInputs& in;
  uint64_t& rng;
  LifeEvents& ev;
  CharacterMotion& m() { return s.m; }
  float clock() const { return s.m.clock; }
  float r();  // uniform in [0, 1)
  template <std::size_t N>
  const char* pick(const std::array<const char*, N>& lines) {
    return lines[pick_index(N)];
  }
  std::size_t pick_index(std::size_t n);
};

// Every write of the position goes through here: a value that is not finite is refused.
bool set_point_checked(CharacterMotion& m, float x, float y);

// ---- motion record and activities ----
float activity_duration(uint8_t kind, uint8_t sub);
bool start_motion_activity(Ctx& c, uint8_t kind, uint8_t sub);
void wind_down_activity(CharacterMotion& m);
void stop_current_act(Ctx& c);
void start_quiet_spell(Ctx& c, float seconds);
bool life_enabled(const LifeState& s, const LifeInputs& in);
bool sound_allowed(const LifeState& s, const LifeInputs& in);
// Clock, facing and talk blend, then the handler of the current state, the stroll, the pending think and the jump
// wind-up.
void motion_step(Ctx& c, float dt);
// The quiet-time rule, run in place of the desktop-life step while quiet time or a meeting holds.
void quiet_time_rule(Ctx& c);

// ---- floor and walking ----
void update_current_screen(Ctx& c, bool keep);
float ground_y(Ctx& c);
std::optional<uint32_t> adjacent_screen(const LifeState& s, const LifeInputs& in, float direction);
void walk_step(Ctx& c, float distance);
void snap_to_ground(Ctx& c, float offset);
void settle_to_ground(Ctx& c);
bool window_ledge_at(const LifeState& s, const LifeInputs& in, float top);
bool can_hop_here(Ctx& c, float target_y, float dx);
std::optional<Ledge> find_window_top_under(const WindowList& windows, const std::vector<ScreenRect>& screens,
                                           float cx, float from_y, float to_y, std::optional<Ledge> best);
void start_stroll(Ctx& c);
bool start_run_across(Ctx& c);
bool start_jump_windup(Ctx& c);
void spawn_dust_puff(Ctx& c);
void walk_frame(Ctx& c, float dt);

// ---- jumps, hops, falls, drag and throw ----
void start_screen_jump(Ctx& c, uint32_t screen, float least_speed);
void start_hop_to(Ctx& c, float tx, float ty);
void grab(Ctx& c, PointF pointer);
void drag_to(Ctx& c, PointF pointer);
void release(Ctx& c);
void start_falling(CharacterMotion& m, float speed = 0);
// A kick at the window in front: kind 1 with a run-up and a flying leap, kind 0 standing. Only while standing idle
// with no window lifted and no Dock fetch running; asks for the window push (kick_window) with its impact time.
bool start_window_kick(Ctx& c, uint8_t kind);
// The climb or glide of the home path (state 4) from the current position to (x1, y1).
void start_home_glide(CharacterMotion& m, uint8_t kind, float x1, float y1);
// The leap under a window being lifted (state 9): kind 0 a small lift, 1 all the way up.
void start_lift_leap(CharacterMotion& m, uint8_t kind, float lift_distance);
// The spring up a window's side (state 11) by `height`, then the climb (state 12).
void start_spring_up(CharacterMotion& m, float height);
struct PullVector {
  float dx = 0, dy = 0, strength = 0;
};
std::optional<PullVector> drag_pull_vector(std::optional<PointF> press, std::optional<PointF> pointer);
// The motion sounds of this frame, compared with the previous frame.
void motion_sounds(Ctx& c, uint8_t expression);
void physics_frame(Ctx& c, float dt);

// ---- perching ----
bool nearly_full_screen(const WindowInfo& w, const std::vector<ScreenRect>& screens);
bool meets_perch_criteria(const WindowInfo& w, const std::vector<ScreenRect>& screens);
bool meets_switch_criteria(const WindowInfo& w, const std::vector<ScreenRect>& screens);
std::optional<WindowInfo> pick_perch_window(const LifeInputs& in);
bool start_window_perch(Ctx& c);
bool hop_to_new_perch(Ctx& c);
void hop_onto_window(Ctx& c, const WindowInfo& w, float cx);
void place_on_window_top(Ctx& c, const WindowInfo& w, bool first);
void switch_perch_window(Ctx& c);
void hop_down_from_window(Ctx& c);
void keep_on_ledge(CharacterMotion& m);
void clear_perch(LifeState& s);
void follow_perch_window(Ctx& c);
void knock_off_perch(Ctx& c);
void knocked_off_step(Ctx& c);
void perch_memories(Ctx& c);

// ---- the desktop-life step ----
bool detect_mouse_circling(Ctx& c, float dt);
std::map<int32_t, uint32_t> count_windows_by_app(const WindowList& windows);
std::string so_far_summary(const Counters& counters, double today_distance);
void pointer_play(Ctx& c, float dt);
void start_chase_game(Ctx& c);
void desktop_life_step(Ctx& c, float dt);

// The frame in the pass's order: motion step, pointer play, desktop-life step (or the quiet-time rule), the
// particles, the held-prop put-away, the event expiry and the motion sounds. The drag handling (grab, drag_to,
// release) is called by the pointer handling between the motion step and this.
LifeEvents life_frame(LifeState& s, const LifeInputs& in, float dt, uint64_t& rng);

}  // namespace zeppik::life
