#pragma once
// Home life over the app state: the per-frame home step, the requests that take the character home or away, the
// home choice, the lounge's beach, and what the character's drawing needs to know of the home.
#include <cstdint>
#include <string_view>

#include "src/life/draw.h"
#include "src/modes/homes/home_life.h"

namespace zeppik {

struct AppState;

// What the home logic reads of the rest of the program this frame.
homes::HomeInputs home_inputs(AppState& app);

// The home step of the pass: placing, floods, weather lines, arriving, staying, stepping out and the phases.
void home_step(AppState& app, float dt);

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

// The character's pose at home and the expression that comes with it (255: the usual pick): the lasso's throwing
// pose while one is in flight, else the home activity's pose over the seated pose.
struct HomeScenePose {
  figure::Pose pose;
  uint8_t expression = 255;
};
HomeScenePose home_scene_state(const AppState& app);

// The pose, expression and hiding of the character at home for its own window.
void fill_home_draw_inputs(const AppState& app, life::DrawInputs& in);

// Local hour and minute of the pass's wall clock.
struct LocalTime {
  int hour = 12, minute = 0;
};
LocalTime pass_local_time(const AppState& app);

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
