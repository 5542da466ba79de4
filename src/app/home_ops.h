#pragma once
// What the home offers the other passes: the requests that take the character home or away, the home choice, the
// lounge's beach, the questions a mode switch asks of the homes, what the character's drawing needs to know of the
// home, the lasso's rope on the sky overlay, the scene windows' declaration and the pass's local time.
#include <cstdint>
#include <string>
#include <string_view>

namespace zeppik {

struct AppState;
struct ScreenRect;
struct Vec2;
struct ViewportSettings;
class Painter;
namespace life {
struct DrawInputs;
}

// The requests.
void go_home_request(AppState& app);
void set_home_request(AppState& app, std::string_view id);
void leave_home_request(AppState& app);
// Before desktop life moves the character onto a window.
void leave_home_now_request(AppState& app);
// A climb of the home path ended.
void home_arrived_request(AppState& app, uint8_t kind);
// The lounge begins: its beach is placed; and ends.
void place_beach_request(AppState& app);
void give_up_beach_request(AppState& app);

// The pose, expression and hiding of the character at home for its own window.
void fill_home_draw_inputs(const AppState& app, life::DrawInputs& in);

// Local hour and minute of the pass's wall clock.
struct LocalTime {
  int hour = 12, minute = 0;
};
LocalTime pass_local_time(const AppState& app);

// A lasso is in flight (its rope is drawn on the sky overlay).
bool lasso_in_flight(const AppState& app);
// The rope and the loop on the sky overlay of display `d`, whose top-left is `origin`.
void paint_home_scene(const AppState& app, Painter& p, const ScreenRect& d, Vec2 origin);

// The declaration of a window drawn over the desktop: undecorated, see-through, never focused, on top, out of the
// task bar; clicks go through it to what lies beneath when `passthrough` is set.
ViewportSettings scene_declaration(const std::string& title, Vec2 size, bool passthrough);

namespace homes {

// What a mode switch asks of the homes: whether one is placed, its phase (2 a playtime outing, 3 staying away),
// staying away until a deadline (run clock), the character put on its home spot, desktop life's idle timers reset.
bool home_placed(const AppState& app);
uint8_t home_phase(const AppState& app);
void stay_away_from_home(AppState& app, float deadline);
void put_on_home_spot(AppState& app);
void reset_idle_timers(AppState& app);

}  // namespace homes

}  // namespace zeppik
