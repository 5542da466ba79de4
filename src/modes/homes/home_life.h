#pragma once
// The character's life around its home: placing the home and choosing its kind, where the home and its seat are
// on the screen, going home, arriving, staying, stepping out and floods, and the home window's drag and
// pass-through bookkeeping. Lines come back through the life frame's events (casual) or as reply texts.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "src/life/life.h"
#include "src/memory/block.h"
#include "src/modes/homes/home_state.h"
#include "src/modes/homes/registry.h"

namespace zeppik::homes {

inline constexpr std::string_view kSurpriseMe = "surprise_me";

// What the home logic reads besides desktop life's own record.
struct HomeInputs {
  const std::optional<std::string>* saved_choice = nullptr;  // memory.txt `home`
  const std::optional<ScenePoint>* saved_position = nullptr;  // memory.txt `bench`
  std::string_view weather;   // the running weather effect's id; empty when none runs
  bool busy = false;          // quiet spell, a meeting, the desk, driving or Work mode keep it away
  bool line_showing = false;  // a passing line is on show or a chat reply waits
  bool speaking = false;      // the speech bubble has not ended
  bool character_free = true;
  std::optional<float> lasso_facing;  // toward the target while a lasso is in flight
  bool lookout_running = false;
  std::optional<float> lookout_facing;
  // Outings: a trip (true when one started), a ride (board ride 2) and the character's own act chosen at the
  // next chance.
  std::function<bool()> may_play;
  std::function<bool()> start_trip;
  std::function<void()> start_ride;
  std::function<void()> act_now;
};

// ---- geometry ----
// The display whose x range holds x, else the current display.
const ScreenRect& display_under_x(const life::LifeState& s, const life::LifeInputs& in, float x);
bool point_on_display(const ScreenRect& d, float x, float y);
Vec2 home_anchor(const std::optional<HomeState>& h, const life::LifeState& s, const life::LifeInputs& in);
bool home_mirrored(const std::optional<HomeState>& h, const life::LifeState& s, const life::LifeInputs& in);
float home_facing(const std::optional<HomeState>& h, const life::LifeState& s, const life::LifeInputs& in);
Vec2 home_seat_point(const std::optional<HomeState>& h, const life::LifeState& s, const life::LifeInputs& in, float x,
                     float y);
Vec2 home_spot_position(const std::optional<HomeState>& h, const life::LifeState& s, const life::LifeInputs& in);
Vec2 home_target_point(const std::optional<HomeState>& h, const life::LifeState& s, const life::LifeInputs& in);
// The flood water is deeper than 35 points on the current display.
bool home_is_flooded(const life::LifeInputs& in);

// ---- choosing and placing ----
uint64_t pick_home_kind(const std::optional<HomeState>& h, const std::optional<std::string>& saved, uint64_t& rng);
void place_home(std::optional<HomeState>& h, life::Ctx& c, const HomeInputs& hi);
void set_home_kind(std::optional<HomeState>& h, life::Ctx& c, uint64_t index);

// ---- the requests ----
// The reply to say; the saved choice is changed only for a known id.
std::string set_home(std::optional<HomeState>& h, life::Ctx& c, std::optional<std::string>& saved, std::string_view id);
void leave_home(std::optional<HomeState>& h, life::Ctx& c);
void leave_home_now(std::optional<HomeState>& h, life::Ctx& c);
// Going home from wherever the character is (the caller has answered Work mode, quiet and "already home").
void head_home(std::optional<HomeState>& h, life::Ctx& c, const HomeInputs& hi);
// A climb of the home path ended: kind 1 into the home, 0 down from it.
void step_home_arrival(std::optional<HomeState>& h, life::Ctx& c, uint8_t kind);

// ---- the frame ----
void home_update(std::optional<HomeState>& h, life::Ctx& c, const HomeInputs& hi, float dt);
// Whether the character's own acts are held back (at home, out walking or heading home).
bool holds_back_own_acts(const std::optional<HomeState>& h);
// The seated character's hidden-by-the-scene state: at a home that shelters it, dry and settled.
bool character_inside(const std::optional<HomeState>& h, const life::CharacterMotion& m);

// ---- the home window ----
struct WindowReport {
  std::optional<Vec2> outer_position;
  bool dragging = false;
};
// Frames after a drag in which the window's reported moves are still the user's.
inline constexpr uint8_t kDragGraceFrames = 30;
// The pointer lies on a drawn part of the home (pointer in screen points).
bool pointer_over_home(const std::optional<HomeState>& h, const life::LifeState& s, const life::LifeInputs& in,
                       std::optional<PointF> pointer);
// The pass-through command to send, when the wanted value differs from the one sent (or none was sent).
std::optional<bool> passthrough_to_send(uint8_t remembered, bool over);
// Adopts a reported window position; returns the position to save when the user moved the home.
std::optional<ScenePoint> adopt_window_position(std::optional<HomeState>& h, const life::LifeState& s,
                                                const life::LifeInputs& in, const WindowReport& r);

// ---- the beach window ----
// Places the beach for the lounge: at the saved position when it is on a display, else under the character.
void place_beach(BeachScene& b, life::Ctx& c, const std::optional<ScenePoint>& saved);
bool pointer_over_beach(const BeachScene& b, float facing, std::optional<PointF> pointer);
// Adopts a reported beach position; returns the position to save when the user moved it.
std::optional<ScenePoint> adopt_beach_position(BeachScene& b, life::Ctx& c, std::optional<Vec2> outer, bool dragging);

}  // namespace zeppik::homes
