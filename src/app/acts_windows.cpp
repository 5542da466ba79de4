// The acts' windows: every running act's stages, one per display it plays on.
#include <algorithm>

#include "src/acts/kit/stage_paint.h"
#include "src/acts/stage.h"
#include "src/app/acts_detail.h"
#include "src/app/acts_pass.h"
#include "src/app/desk_tools_ops.h"
#include "src/app/levels_state.h"
#include "src/app/pass_host.h"
#include "src/app/session_ops.h"
#include "src/app/sharpshooter_ops.h"
#include "src/app/window_tools_ops.h"
#include "src/weather/engine.h"

namespace zeppik {

using namespace acts_detail;

namespace {

// Shows the skydive on each display in its row. Nothing is shown when the act isn't running or
// windows across a whole display aren't allowed.
void skydive_windows(AppState& app, PassHost& host) {
  const acts::SkydiveState* s = app.acts->slots.running<acts::SkydiveState>(skydive);
  if (!s || !display_wide_window_allowed(app, false)) return;
  const auto& displays = displays_of(app);
  const float now = app.life.m.clock, bx = app.life.m.x, by = app.life.m.y;
  for (std::size_t i : s->row) {
    // The row was set by the act, and the display list may have shrunk since, so an index past its
    // end is skipped.
    if (i >= displays.size()) continue;
    const acts::ActWindow w = acts::build_act_window("skydive", i, displays[i]);
    app.levels->declared_windows.push_back({w.id, w.title});
    if (Context* ctx = host.ui_context()) ctx->set_paint_every(w.id, kStagePaintInterval);
    host.show_window(w.id, w.settings, [&](Painter& p) {
      // The painter gets the window's origin, to turn global points into its own, a way to measure
      // text width, and the speech bubble's place for titles to keep clear of.
      acts::StagePainter sp{p, w.origin, [&host](std::string_view t, float size) { return host.text_size(t, size).x; },
                            stage_above(app, host)};
      acts::paint_skydive(sp, *s, now, {bx, by});
    });
    // Place and size go out as commands on each pass too, from the display's rectangle as it is
    // now.
    host.send_command(w.id, ViewportCommand::outer_position(*w.settings.position));
    host.send_command(w.id, ViewportCommand::inner_size(*w.settings.inner_size));
  }
}

// Shows one stage window of an act on display `index` and paints it.
template <typename Paint>
void stage_window(AppState& app, PassHost& host, std::string_view key, std::size_t index, Paint paint) {
  // The shared path for stages that can't be dragged: check, declare, pace, show, then place. An
  // index outside the list or a ban on such windows shows nothing, so callers may pass an act's
  // stored display number as it is.
  const auto& displays = displays_of(app);
  if (index >= displays.size()) return;
  if (!display_wide_window_allowed(app, false)) return;
  const acts::ActWindow w = acts::build_act_window(key, index, displays[index]);
  app.levels->declared_windows.push_back({w.id, w.title});
  if (Context* ctx = host.ui_context()) ctx->set_paint_every(w.id, kStagePaintInterval);
  host.show_window(w.id, w.settings, [&](Painter& p) {
    acts::StagePainter sp{p, w.origin, [&host](std::string_view t, float size) { return host.text_size(t, size).x; },
                          stage_above(app, host)};
    // The callback gets the display's rectangle in global points; the stage painter takes care of
    // the window's origin.
    paint(sp, displays[index]);
  });
  host.send_command(w.id, ViewportCommand::outer_position(*w.settings.position));
  host.send_command(w.id, ViewportCommand::inner_size(*w.settings.inner_size));
}

// Shows the trip on each display of its row, with the character dressed as it is at home.
void trip_windows(AppState& app, PassHost& host) {
  const acts::TripState* s = app.acts->slots.running<acts::TripState>(act::trip);
  if (!s) return;
  const float now = app.life.m.clock;
  // A copy, since the weather may change it for the picture; the user's chosen look stays as set.
  Look look = app.block.look;
  weather::weather_look(*app.weather, now, look);
  const acts::TripFigure fig{look, app.life.m.smile_until > now};
  // A running trip must already have its run, as it is followed without a check.
  const acts::TripRun& run = *s->run;
  for (std::size_t i : run.row)
    stage_window(app, host, "trip", i, [&](const acts::StagePainter& sp, const ScreenRect& d) {
      acts::paint_trip(sp, d, run, now, fig);
    });
}

// Shows the windows of act n if it runs, and nothing otherwise: for the acts handled here, the
// state lookup gives null when the act isn't running. Painting reads the state; just the concert,
// magic and diving stages change it, through a drag.
void act_windows(AppState& app, std::size_t n, PassHost& host) {
  const float now = app.life.m.clock;
  const Vec2 box{app.life.m.x, app.life.m.y};
  switch (n) {
    case skydive: skydive_windows(app, host); break;
    case act::trip: trip_windows(app, host); break;
    case kConcert:
      if (auto* s = running_state<ConcertState>(app, n)) {
        // The values follow the field order of DraggableStage: key, display, drag, closing, hit
        // test, hint place, hint, painter. A new field in the middle would shift them.
        DraggableStage stage{"concert", s->display, &s->drag, s->ending,
                             [s](Vec2 p) { return acts::concert_stage_hit(*s, p); }, acts::concert_stage_hint(*s),
                             "drag to move the stage",
                             [&](const acts::StagePainter& sp, const ScreenRect&) { acts::paint_concert_stage(*s, sp, now); }};
        // The stage is shown first and the drag applied afterwards, so a move shows in the next
        // pass. A distance of 0 covers both no drag and a stage that wasn't shown.
        const float dx = show_draggable_stage(app, host, stage);
        AppShowHost h(app);
        if (dx != 0) acts::concert_drag(*s, h, dx);
      }
      break;
    case kMagic:
      if (auto* s = running_state<MagicState>(app, n)) {
        // The assistant wears the default look, whatever the user chose; static, so it is built
        // once.
        static const Look assistant{};
        DraggableStage stage{"magic stage", s->home_display, &s->drag, s->ending,
                             [s](Vec2 p) { return acts::magic_stage_hit(*s, p); }, acts::magic_stage_hint(*s),
                             "drag to move the stage",
                             [&](const acts::StagePainter& sp, const ScreenRect& d) {
                               acts::paint_magic_show(*s, sp, d, now, box, assistant);
                             }};
        const float dx = show_draggable_stage(app, host, stage);
        AppShowHost h(app);
        if (dx != 0) acts::magic_drag(*s, h, dx);
      }
      break;
    case kDiving:
      if (auto* s = running_state<DivingState>(app, n)) {
        // The hit test takes the clock as well, unlike the concert's and the magic stage's, and
        // closing follows finished instead of ending.
        DraggableStage stage{"diving", s->display, &s->drag, s->finished,
                             [s, now](Vec2 p) { return acts::point_on_diving_set(*s, p, now); },
                             {s->tower_x + 207.5f * s->dir, s->floor_y + 3}, "drag to move the pool",
                             [&](const acts::StagePainter& sp, const ScreenRect&) {
                               acts::paint_diving_stage(*s, sp, now, app.block.look);
                             }};
        const float dx = show_draggable_stage(app, host, stage);
        AppShowHost h(app);
        if (dx != 0) acts::diving_drag(*s, h, dx);
      }
      break;
    case kBmx:
      if (const auto* s = running_state<BmxState>(app, n))
        for (std::size_t i : s->row)
          stage_window(app, host, "BMX", i, [&, i](const acts::StagePainter& sp, const ScreenRect& d) {
            // The painter is told whether this display is the one the character is on, so it can
            // tell that view from the others.
            acts::paint_bmx_stage(*s, sp, d, i == app.life.m.screen_index, now);
          });
      break;
    case kTornado:
      if (const auto* s = running_state<TornadoState>(app, n))
        if (s->display < displays_of(app).size())
          stage_window(app, host, "tornado", s->display, [&](const acts::StagePainter& sp, const ScreenRect& d) {
            acts::tornado_paint(*s, sp, d, now);
          });
      break;
    case kKaiju:
      if (const auto* s = running_state<KaijuState>(app, n))
        for (std::size_t i : s->row)
          stage_window(app, host, "kaiju", i, [&](const acts::StagePainter& sp, const ScreenRect& d) {
            acts::paint_kaiju_view(*s, sp, d, now, box);
          });
      break;
    case kTightrope:
      if (const auto* s = running_state<TightropeState>(app, n)) {
        const auto& d = displays_of(app);
        // The rope's reach with 60 points to spare at each end, whichever end lies further left.
        // Ends at 300 and 1700 give 240 to 1760, so displays spanning 0 to 1440 and 1440 to 2880
        // both get a window.
        const float lo = std::min(s->left.x, s->right.x) - 60, hi = std::max(s->left.x, s->right.x) + 60;
        // The row starts from the character's display, and of it just the displays the rope's
        // reach touches are used.
        for (std::size_t i : acts::screen_row(d, app.life.m.screen_index))
          if (d[i].left <= hi && d[i].right >= lo)
            stage_window(app, host, "tightrope", i, [&](const acts::StagePainter& sp, const ScreenRect& r) {
              acts::paint_tightrope_stage(*s, sp, r, now);
            });
      }
      break;
    case kSwing:
      if (const auto* s = running_state<SwingState>(app, n))
        for (std::size_t i : acts::screen_row(displays_of(app), app.life.m.screen_index))
          stage_window(app, host, "swing", i, [&](const acts::StagePainter& sp, const ScreenRect& d) {
            acts::swing_paint(*s, sp, d, now, box);
          });
      break;
    case kStone:
      if (const auto* s = running_state<StoneState>(app, n))
        for (std::size_t i : s->row)
          stage_window(app, host, "stone", i, [&, i](const acts::StagePainter& sp, const ScreenRect&) {
            // This painter takes the display's index in place of its rectangle, so i is copied
            // into the callback.
            acts::paint_stone_overlay(*s, sp, i, now);
          });
      break;
    case kEagle:
      if (const auto* s = running_state<EagleState>(app, n))
        for (std::size_t i = 0; i < displays_of(app).size(); ++i)
          stage_window(app, host, "eagle", i, [&](const acts::StagePainter& sp, const ScreenRect& d) {
            // Each display gets a window here, not just a row.
            acts::paint_eagle_view(*s, sp, d, now);
          });
      break;
    case kRocket:
      if (const auto* s = running_state<RocketState>(app, n))
        stage_window(app, host, "rocket", s->display, [&](const acts::StagePainter& sp, const ScreenRect& d) {
          acts::paint_rocket_stage(*s, sp, d, now, box, app.block.look);
        });
      break;
    case kCannon:
      if (const auto* s = running_state<CannonState>(app, n))
        for (std::size_t i : s->row)
          stage_window(app, host, "cannon", i, [&](const acts::StagePainter& sp, const ScreenRect& d) {
            acts::paint_cannon(*s, sp, d, now);
          });
      break;
    case kBandit:
      if (const auto* s = running_state<BanditState>(app, n))
        if (const auto w = acts::bandit_window(*s)) {
          // The bandit has a small window of its own, so it goes round stage_window and the check
          // for display-wide windows. The act may have no window at the moment, and then nothing
          // is declared.
          app.levels->declared_windows.push_back({w->id, *w->settings.title});
          host.show_window(w->id, w->settings, [&](Painter& p) {
            // The origin is zero because the bandit is drawn in its window's own points, not in
            // global ones.
            acts::paint_bandit(*s, p, {0, 0}, now, [&host](std::string_view t, float size) { return host.text_size(t, size).x; });
          });
          // Just the place is sent again, which lets the window follow the bandit; its size comes
          // from the settings.
          host.send_command(w->id, ViewportCommand::outer_position(*w->settings.position));
        }
      break;
    // This act and the four below keep their windows in their own modules, which get no state from
    // here.
    case kHand: show_window_hand_windows(app, host); break;
    case act::gadgets: show_gadget_overlays(app, host); break;
    case act::broom: show_broom_windows(app, host); break;
    case act::sharpshooter: sharpshooter_show_windows(app, host); break;
    case act::desk_items: show_desk_items_windows(app, host); break;
    case kCustom:
      // A user's show may have no stage at all; then no window is opened. With one, it plays on
      // the character's present display and goes along when that changes.
      if (const auto* s = running_state<CustomShowState>(app, n); s && acts::custom_show_has_stage(*s))
        stage_window(app, host, "set", app.life.m.screen_index, [&](const acts::StagePainter& sp, const ScreenRect& d) {
          acts::paint_custom_show(sp, d, *s, now);
        });
      break;
    default: break;
  }
}

}  // namespace

// ---- the walks ----

void show_every_act_windows(AppState& app, PassHost& host) {
  // Goes through all the act numbers on each pass, since more than one act may be running. Those
  // that aren't running add no window.
  for (std::size_t n = 0; n < acts::kActCount; ++n) act_windows(app, n, host);
}

}  // namespace zeppik
