#pragma once
// The acts' steps in the program: the walks over the act registry the pass makes, the pending start, the
// character's own spontaneous acts and quirks, the small visitors with their notes and the news they bring, and the
// acts' stage windows. What the other passes call of the acts is in acts_ops.h.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/acts/guests.h"
#include "src/acts/registry.h"
#include "src/acts/slots.h"
#include "src/app/acts_stages.h"
#include "src/figure/pose.h"
#include "src/life/draw.h"
#include "src/memory/look.h"
#include "src/shows/editor.h"
#include "src/shows/script.h"
#include "platform/platform.h"
#include "shell/painter.h"
#include "src/app/acts_state.h"

namespace zeppik {

struct AppState;
class PassHost;

// ---- the walks ----
// Every act's stop, then every slot emptied; a performing character falls.
void stop_every_act(AppState& app);
void tick_every_act(AppState& app, float dt);
void show_every_act_windows(AppState& app, PassHost& host);
// The act that holds the character advances it (motion state 26).
void drive_performing_act(AppState& app, float dt);

// ---- starting and stopping ----
void retry_pending_act_start(AppState& app);
bool is_anything_running(AppState& app);
// The stop-show button: every running act with a card stops.
void stop_running_shows(AppState& app);

// ---- the executor's arms ----
void start_act_command(AppState& app, uint8_t act, std::optional<uint8_t> kind);
// The weather-like acts stop (the weather effect itself is ended by the weather's own stop).
void stop_weather_acts(AppState& app);

// ---- the pass's steps ----
// Step 21: the pending start, every act's tick, and whether anything runs.
void acts_tick_step(AppState& app, float dt);
// Step 22.
void quirk_step(AppState& app);
// Step 25.
void visitors_step(AppState& app, float dt);
// Step 26.
void spontaneous_act_step(AppState& app);

// Step 39: the motion step, the phone call's lines, and the drive of the act that holds the character.
void acts_motion_step(AppState& app, float dt);
// The phone call's lines whose cue falls between the call's elapsed seconds before and after the frame.
void say_phone_call_lines(AppState& app, float before, float now);
// The sky overlays, one per display, while a small visitor is on screen.
void sky_overlays(AppState& app, PassHost& host);
// How often the sky overlays may be painted: at most every 1/30 s while nothing fast is on them (no small visitor,
// sport, lasso, lookout or overlay act), every pass otherwise (none).
std::optional<float> sky_paint_interval(const AppState& app);
// Paints the small visitor on one display's overlay (origin: the display's top-left).
void paint_visitor_props(const AppState& app, Painter& p, const ScreenRect& d, Vec2 origin);

// The visitor of that kind comes.
void start_visitor_act(AppState& app, acts::VisitorKind kind);
// A paper airplane comes in from a side of the display.
void pick_side_entry(AppState& app);

}  // namespace zeppik
