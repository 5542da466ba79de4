#pragma once
// The steps of the per-frame pass that touch the character's life on the desktop: the display list and the first
// placement, the character window's keys, clicks, petting, dragging and throwing, the window list, desktop life's
// own per-frame decisions and sounds, the motion step, hiding and showing, and the end-of-frame rescues.
// Every rule reads and writes the app state only; the clocks come from the pass and the randomness from the app
// state's one generator, so a seeded run repeats exactly.
#include <atomic>
#include <ctime>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/channel.h"
#include "platform/platform.h"
#include "shell/painter.h"
#include "src/app/frame_input.h"
#include "src/life/draw.h"
#include "src/life/life.h"
#include "src/memory/todo.h"
#include "src/app/life_pass_state.h"

namespace zeppik {

struct AppState;
class Context;
class PassHost;

inline constexpr float kDisplayRefreshInterval = 2.0f;
inline constexpr float kDragThreshold = 6.0f;      // points the pointer moves before a press becomes a drag
inline constexpr float kLongestClick = 0.8f;       // a longer press is no click
inline constexpr float kClickDelay = 0.3f;         // a single click waits this long for a second one
inline constexpr float kPetHoldTime = 0.7f;
inline constexpr float kClickRunGap = 25.0f;
inline constexpr uint32_t kRunAcrossCape = 0xCD232D;  // the cape a look without one gets for the run across
inline constexpr float kIdleReadInterval = 1.0f;   // the idle time costs a round trip to the display server
inline constexpr const char* kPetLine = "Aww, I like that.";
inline constexpr const char* kOffscreenLine = "Whoa, how did I get way out there?";

// The line a single click says: n is the number of clicks before it in the current run, `mention` what is coming
// up (used for the first click only), `clock` the run clock.
std::string click_line(uint32_t n, const std::optional<std::string>& mention, float clock);

// An event of the day as the click reads it: its title and its start on the run clock.
struct UpcomingEvent {
  std::string title;
  float start = 0;
};
// What a first click mentions: with `calendar` on, an event starting within the hour (or less than a minute ago);
// otherwise the to-dos overdue and due today at the local time `now`. Nothing when there is nothing to mention.
std::optional<std::string> click_mention(const std::vector<Todo>& todos, const std::vector<UpcomingEvent>& events,
                                         bool calendar, float clock, const std::tm& now);

// Builds what desktop life is told this pass (pointer, quiet and busy flags); the display and window lists are
// handed over where they change.
void refresh_life_inputs(AppState& app);

// The window list: every list waiting in the standing scan's channel (the newest wins), and the start-up scan's
// answer. Then the particles age and move.
void pick_up_window_lists(AppState& app);
// Starts the standing window scan on its own thread (its lists arrive on app.life_pass.window_sampler).
void start_window_sampler(AppState& app);

// Reads the displays at most every 2 s and, on the first pass, puts the character on the screen.
void display_refresh(AppState& app, PassHost& host, float dt);

// The focus request of the driving mode and the end of driving by a shortcut letter.
void focus_request_and_driving_letters(AppState& app, PassHost& host);
// The character window's letter keys.
void keyboard_shortcuts(AppState& app);

// The primary button on the character's window: press, click, double-click, drag start and release.
void read_pointer_gesture(PointerGesture& g, const RootInput& in, float now);
// Clicks, double-clicks and petting.
void clicks_and_petting(AppState& app, PassHost& host, float dt);
// Dragging the character and letting go (throw, hang or fall).
void dragging_and_throwing(AppState& app, const RootInput& raw);

// Rubbing, startle, chase and the hop down from a window top.
void pointer_play(AppState& app, float dt);
// The character's events, desktop life's per-frame decisions, and the frame's sound effects.
void desktop_life_call(AppState& app, float dt);

// Paints the character into its own window; the window's top-left is the figure box's origin (the standing feet
// rest at y 165). Given the shell's context, a picture the window keeps under its name is shown again, not drawn.
void paint_character(AppState& app, Painter& painter, Context* ctx = nullptr);

// The end-of-frame rescues: far off every display, a window top that went away, a position that is not a number.
void off_screen_rescue(AppState& app, float dt);
void lost_ledge_check(AppState& app, float dt);
void position_repair(AppState& app);

// Carries out one request of desktop life through the part of the program that owns it (the window acts, the
// homes, the beach, the offer card, the look's cape, the day's stretch count).
void carry_out_life_request(AppState& app, life::Ctx& c, const life::Request& r);

}  // namespace zeppik
