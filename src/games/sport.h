#pragma once
// The ball sports: the interface every sport answers, the catalogue, the running sport record with its shot
// phases, the ball's flight, the user's aim through the aim window, and the painting of the scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/games/game.h"
#include "src/games/games_records.h"

namespace zeppik::games {

struct Effect {
  std::string_view name;
  float volume = 0;
};
using Effects = std::vector<Effect>;

// What paint_scene draws with: screen points minus `offset` are the window's points; every colour times `fade`.
struct SceneBrush {
  Painter& p;
  Vec2 offset;
  float fade = 1;
  Vec2 at(Vec2 screen) const { return screen - offset; }
  Color32 colour(Color32 c) const { return c.gamma_multiply(fade); }
};
struct ScoreLabel {
  std::string text;
  Vec2 anchor;
};

// The interface of a sport, in slot order.
class Sport {
 public:
  virtual ~Sport() = default;
  virtual std::string_view sport_id() const = 0;
  virtual bool mentions_sport(std::string_view text) const = 0;
  virtual std::vector<std::string_view> sport_chat_lines() const = 0;
  virtual std::string_view sport_intro_line() const = 0;
  virtual float ball_radius() const = 0;
  virtual float target_distance() const = 0;
  virtual float own_success_chance() const = 0;
  virtual uint32_t shots_per_match() const = 0;
  virtual std::unique_ptr<SportOwnState> new_own_state() const = 0;
  virtual void set_up(GameHost& host, SportSession& s) const = 0;
  virtual void prepare_shot(GameHost& host, SportSession& s) const = 0;
  virtual float wind_up(const SportSession& s) const = 0;
  virtual void take_own_shot(GameHost& host, SportSession& s) const = 0;
  virtual Vec2 launch_point(GameHost& host, const SportSession& s) const = 0;
  virtual float top_speed(const SportSession& s) const = 0;
  virtual bool rolls_along_ground(const SportSession& s) const = 0;
  virtual float hold_progress() const = 0;
  virtual void launch(GameHost& host, SportSession& s, float x, float y, float vx, float vy) const = 0;
  virtual std::optional<float> predict_stop(const SportSession& s, float x, float y, float vx, float vy) const = 0;
  virtual void update(GameHost& host, SportSession& s, const ScreenRect& d, float dt) const = 0;
  virtual bool lost_at_side() const = 0;
  virtual void after_move(GameHost& host, SportSession& s, Effects& fx, Vec2 previous) const = 0;
  virtual float bounce_damping() const = 0;
  virtual void on_floor_hit(SportSession& s, Effects& fx) const = 0;
  virtual float roll_slowdown(float vx, float dt) const = 0;
  virtual void ball_tick(GameHost& host, SportSession& s, bool on_floor, Effects& fx) const = 0;
  virtual std::vector<std::string_view> reaction_lines(bool hit) const = 0;
  virtual void react(GameHost& host, SportSession& s, bool hit) const = 0;
  virtual float pause_after(const SportSession& s, bool last_hit) const = 0;
  virtual bool hit_scores() const = 0;
  virtual bool match_over(const SportSession& s) const = 0;
  virtual void next_shot(GameHost& host, SportSession& s, const ScreenRect& d) const = 0;
  virtual std::string result_line(const SportSession& s) const = 0;
  virtual float jump_height(const SportSession& s, float timer) const = 0;
  virtual figure::Pose shot_pose(const SportSession& s, float timer) const = 0;
  virtual bool dribbles() const = 0;
  virtual int32_t held_prop(const SportSession& s, bool holding) const = 0;
  virtual ScoreLabel paint_scene(SceneBrush& b, const SportSession& s, float now) const = 0;
  virtual void paint_ball(Painter& p, Vec2 centre, float radius, float spin, float fade) const = 0;
};

// Stops the program: a sport was handed another sport's state.
[[noreturn]] void sport_state_fault();

// The catalogue in sport-number order; a number past its end reads as 0.
std::size_t sport_count();
const Sport& sport_entry(std::size_t k);

// The default reaction: one of the reaction lines said casually, "Hero" at 0.3 after a hit or "Basso" at 0.15.
void default_react(const Sport& sport, GameHost& host, bool hit);

// ---- the running sport ----
inline constexpr const char* kYourTurnLine =
    "Your turn! When I'm ready, drag back from anywhere and let go to shoot. Esc to stop.";
inline constexpr const char* kBusyLine = "Not right now, I'm busy!";
inline constexpr float kSportGravity = 1800;

// Whether the sport says its intro line as it starts, or a line just said (the chat's answer naming the sport)
// already opened it.
enum class SportOpening : uint8_t { say_intro, already_said };
bool start_sport(GameHost& host, std::size_t k, SportOpening opening = SportOpening::say_intro);
bool start_sport_your_turn(GameHost& host, std::size_t k, SportOpening opening = SportOpening::say_intro);
// Whether `line` is one of the lines that open sport k (its intro or one of its chat lines).
bool opens_sport(std::size_t k, std::string_view line);
// The menu's and the Fun page's sport entries: the user shoots.
void play_sport_from_menu(GameHost& host, std::size_t k);
// The frame's drive of the running sport.
void sport_step(GameHost& host, float dt);
// The character's lift above its floor while it shoots.
float sport_lift(GameHost& host);
// Whether the character has the ball in hand.
bool sport_holding(const SportSession& s);

// The pull of a drag: none under 12 points; otherwise the unit direction and the power min(|d| / 240, 1).
struct Pull {
  Vec2 direction;
  float power = 0;
};
std::optional<Pull> drag_pull_vector(Vec2 press, Vec2 drag);

// What the aim window read this frame (screen points).
struct AimReport {
  bool stop = false;
  std::optional<Vec2> pointer;
  std::optional<Vec2> press;
  bool released = false;
};
// Applies the aim window's report; the end of the sport says "Good game! Let's play again sometime.".
void apply_aim_report(GameHost& host, const AimReport& r);
// The aim window's id and declaration over a display's visible area.
ViewportId aim_window_id();
ViewportSettings aim_window_settings(const ScreenRect& d);
// Draws the aim window's content (window points = screen points - origin + content min); true while the aim is
// drawn (the pointer is then a crosshair).
bool paint_sport_aim(Painter& p, GameHost& host, Vec2 content_min, Vec2 content_size, Vec2 origin,
                     const std::function<Vec2(std::string_view, float)>& measure);
// Paints the running sport on the overlay of display `d` (only the sport's own display).
void paint_sport(Painter& p, GameHost& host, const ScreenRect& d, Vec2 origin,
                 const std::function<Vec2(std::string_view, float)>& measure);
// The character's pose while it shoots, and the prop in its hand.
std::optional<figure::Pose> sport_pose(GameHost& host, float timer);
int32_t sport_held_prop(GameHost& host);

}  // namespace zeppik::games
