/*
 * Stands in for the real host so that a show can be stepped from a test with no screen, sound or
 * windows. A test sets the public fields, advances the clock and calls the show; the show reads
 * the world back through the overrides and changes it through them. Most requests take effect at
 * once or are merely noted, so there is nothing to wait for. The order of transcript lines is the
 * order of the calls, which lets two runs with one seed be compared as a whole. Writing a field
 * directly changes the world without leaving a line.
 */
#pragma once
// A small scripted world for the show bodies: displays, a clock the test advances, the shared generator and a
// character that goes where it is put. Everything the show says or plays is written to one transcript.
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/acts/kit/show_host.h"

namespace zeppik::acts::testing {

// The base is virtual so that a subclass can add another interface that also derives virtually
// from ShowHost and still share this one implementation of it.
class FakeShowHost : public virtual ShowHost {
 public:
  std::vector<ScreenRect> screens{{0, 1600, 0, 30, 1000, 960}};
  // Index into the displays, used without a range check by ground_y and jump_to_next_display. A
  // test that replaces the displays must keep it within the new list.
  std::size_t screen = 0;
  float clock = 0;
  // Handed out by reference, so each draw a show makes moves it on. Setting it before the start
  // fixes the whole sequence.
  uint64_t generator = 0x9e3779b97f4a7c15ull;
  // Top left corner of the box, standing on the default floor: 960 - 170 = 790.
  Vec2 origin{400, 790};
  float face = 1;
  float walk = 0;
  uint8_t state = motion::idle;
  uint8_t act = 0;
  bool job_pending = false;
  bool sound_on = true;
  float frame_time = 1.0f / 60;
  int rejected = 0;
  sound::ActSoundRequests prepared;
  std::vector<std::string> transcript;  // "say: ...", "casual: ...", "effect: ...", "sound: ...", "motion: ..."

  float now() const override { return clock; }
  uint64_t& rng() override { return generator; }
  const std::vector<ScreenRect>& displays() const override { return screens; }
  std::size_t current_display() const override { return screen; }
  Vec2 box() const override { return origin; }
  void place_box(Vec2 o) override {
    // A position that is not finite is counted and dropped, and the box stays where it was. A test
    // can check the count to catch broken arithmetic that would otherwise spread into later
    // positions.
    if (!std::isfinite(o.x) || !std::isfinite(o.y)) {
      ++rejected;
      return;
    }
    origin = o;
  }
  float facing() const override { return face; }
  void set_facing(float f) override { face = f; }
  float walk_phase() const override { return walk; }
  void set_walk_phase(float p) override { walk = p; }
  uint8_t motion_state() const override { return state; }
  uint8_t motion_act() const override { return act; }
  void set_motion(uint8_t s, uint8_t a) override {
    state = s;
    // An act number is kept only together with the performing state. Any other motion clears it,
    // so a show does not find its own number left over after the character was dropped.
    act = s == motion::performing ? a : 0;
    transcript.push_back("motion: " + std::to_string(s));
  }
  float ground_y() const override { return screens[screen].usable_bottom - 170; }
  void settle_to_ground() override { origin.y = ground_y(); }
  void update_current_screen() override {
    // The box belongs to the display under its centre, 75 points in. Left edges count and right
    // edges do not, so a centre at exactly 1600 is on the second of two displays that meet there.
    // Over a gap the old index stays.
    const float cx = origin.x + 75;
    for (std::size_t i = 0; i < screens.size(); ++i)
      if (screens[i].left <= cx && cx < screens[i].right) {
        screen = i;
        return;
      }
  }
  void start_motion_activity(uint8_t kind, uint8_t sub) override {
    // Leaves a line and nothing else: the motion state stays as the show set it, which is why
    // finished runs still read as idle.
    transcript.push_back("activity: " + std::to_string(kind) + "," + std::to_string(sub));
  }
  float last_frame_time() const override { return frame_time; }
  bool window_job_pending() const override { return job_pending; }
  void stop_current_act() override {}
  void release_lifted_window() override {}
  void clear_window_ledge() override { standing.reset(); }
  void say_line(std::string text) override { transcript.push_back("say: " + text); }
  void say_casually(std::string text) override { transcript.push_back("casual: " + text); }
  void play_effect(std::string_view name, float volume) override {
    char v[16];
    // Two fixed decimals make the line predictable for exact comparison: a volume of 0.5 is
    // written as "0.50".
    std::snprintf(v, sizeof v, "%.2f", static_cast<double>(volume));
    transcript.push_back("effect: " + std::string(name) + " " + v);
  }
  bool sound_may_play() const override { return sound_on; }
  void prepare_act_sounds(sound::ActSoundRequests requests) override {
    prepared = requests;
    transcript.push_back("prepare: " + std::to_string(requests.size()));
  }
  sound::PlayerSlot start_act_sound(sound::ActSound s, float volume) override {
    transcript.push_back("sound: " + std::string(sound::act_sound_name(s)));
    return {};
  }

  bool perched = false;
  bool desk = false;
  std::vector<uint8_t> running_acts;
  float startled_until = 0;
  Vec2 thrown_velocity;
  float thrown_angle = 0, thrown_tumble = 0;
  bool perched_on_window() const override { return perched; }
  bool at_desk() const override { return desk; }
  bool act_running(uint8_t a) override {
    for (uint8_t r : running_acts)
      if (r == a) return true;
    return false;
  }
  void startle_until(float until) override { startled_until = until; }
  // Does not go through set_motion, so it clears the act and writes the motion line itself. The
  // velocity and spin are stored for the test, and the box does not move; landing is up to the
  // test.
  void throw_character(Vec2 v, float angle, float tumble) override {
    state = motion::thrown;
    act = 0;
    thrown_velocity = v;
    thrown_angle = angle;
    thrown_tumble = tumble;
    transcript.push_back("motion: 18");
  }
  void play_voice(std::string_view text, std::string_view voice) override {
    transcript.push_back("voice: " + std::string(text) + " " + std::string(voice));
  }

  WindowList window_list;
  std::optional<StandingLedge> standing;
  // The transparent comparison lets best_score look up a string_view without building a string
  // first.
  std::map<std::string, uint32_t, std::less<>> best;
  const WindowList& windows() const override { return window_list; }
  std::optional<StandingLedge> window_ledge() const override { return standing; }
  uint32_t best_score(std::string_view key) const override {
    const auto it = best.find(key);
    return it == best.end() ? 0 : it->second;
  }
  // Overwrites whatever was there, even a higher score; deciding whether a result is a new best is
  // left to the caller.
  void set_best_score(std::string_view key, uint32_t score) override { best[std::string(key)] = score; }

  // Window hauls: allowed or not, and each asked-for haul answered at once with `haul_answer`.
  bool pull_windows = true;
  std::vector<HaulPlan> hauls;
  HaulResult haul_answer{true, true, true, {}, {}};
  std::vector<HaulJob> haul_jobs;
  bool may_pull_windows() const override { return pull_windows; }
  std::optional<HaulJob> start_window_haul(const HaulPlan& plan) override {
    hauls.push_back(plan);
    // The channel and the flag are shared pointers, so the copy kept in haul_jobs and the one
    // returned to the show refer to the same job.
    HaulJob job{std::make_shared<Channel<HaulResult>>(), std::make_shared<std::atomic<bool>>(false)};
    HaulResult r = haul_answer;
    // Works on a copy, so haul_answer serves the next haul unchanged. A window that moved and was
    // not put back ends at its start plus the pull: from x = 100 with a pull of 40 it is reported
    // at 140, with y unchanged.
    if (r.moved && !r.put_back) r.last = {plan.target.x + plan.pull, plan.target.y};
    job.out->send(r);
    haul_jobs.push_back(job);
    transcript.push_back("haul: " + plan.target.owner_name);
    return job;
  }

  bool running = false;
  bool driving_mode = false;
  void set_running(bool on) override { running = on; }
  void end_driving() override { driving_mode = false; }

  // The chase's moves land at once: a hop puts the box at its target, a jump over puts the character on the next
  // display's floor at its near edge.
  float smiling_until = 0;
  std::vector<ShowHost::Dust> dust;
  void smile_until(float until) override { smiling_until = until; }
  void hop_to(Vec2 box, std::optional<StandingLedge> perch) override {
    // A hop of a point or less sideways keeps the old facing, so going straight up or down does
    // not turn the character round.
    if (std::fabs(box.x - origin.x) > 1) face = box.x > origin.x ? 1.0f : -1.0f;
    origin = box;
    // An empty perch clears the ledge, so hopping to the floor also ends standing on a window.
    standing = perch;
    char t[48];
    std::snprintf(t, sizeof t, "hop: %.0f,%.0f", static_cast<double>(box.x), static_cast<double>(box.y));
    transcript.push_back(t);
  }
  bool jump_to_next_display(float direction, float) override {
    const ScreenRect& cur = screens[screen];
    for (std::size_t i = 0; i < screens.size(); ++i) {
      if (i == screen) continue;
      // Displays count as neighbours when their facing edges are at most 2 points apart. Heights
      // are not compared.
      const bool meets = direction > 0 ? std::fabs(screens[i].left - cur.right) <= 2
                                       : std::fabs(screens[i].right - cur.left) <= 2;
      if (!meets) continue;
      screen = i;
      // Lands 10 points inside the edge that was crossed. Going left, 160 is the 150 of the box
      // plus those 10 points.
      origin = {direction > 0 ? screens[i].left + 10 : screens[i].right - 160, screens[i].usable_bottom - 170};
      standing.reset();
      transcript.push_back("jump: " + std::to_string(i));
      return true;
    }
    // With no neighbour on that side nothing has changed: box, display, ledge and transcript are
    // as before.
    return false;
  }
  void add_dust(const ShowHost::Dust& d) override { dust.push_back(d); }

  Vec2 feet() const { return origin + kFeetInBox; }
  // Only the lines said, in order.
  std::vector<std::string> said() const {
    // The prefixes stay on, so a test can still tell a said line from a casual one.
    std::vector<std::string> out;
    for (const auto& t : transcript)
      if (t.rfind("say: ", 0) == 0 || t.rfind("casual: ", 0) == 0) out.push_back(t);
    return out;
  }
};

}  // namespace zeppik::acts::testing
