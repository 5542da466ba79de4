/*
 * Runs the games and sports against the app state and gives them windows, input and drawing. The
 * games' own code sees the program through AppGameHost, which the functions here make on the spot
 * whenever they need one. The drivers step the sport, then the game, and tell life the outcome;
 * the window step shows the aim and arcade windows, collects their input into reports and applies
 * these once painting is done. Starts from the chat, a menu or the visitor go through the same
 * host, and play started there lives in app.games, where the drivers find it.
 */
#include "src/app/games_pass.h"
#include "src/app/games_ops.h"
#include "src/app/app_state.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/acts/registry.h"
#include "src/app/acts_ops.h"
#include "src/app/character_host.h"
#include "src/app/life_ops.h"
#include "src/app/pass_host.h"
#include "src/app/rides_pass.h"
#include "src/app/say.h"
#include "src/app/window_tools_ops.h"
#include "src/tools/window_acts.h"
#include "src/tools/window_hand.h"
#include "src/games/arcade.h"
#include "src/games/bonk.h"
#include "src/games/fishing.h"
#include "src/games/running.h"
#include "src/games/catalogue.h"
#include "src/games/sport.h"
#include "src/chat/talk_play.h"
#include "src/life/life.h"
#include "src/ui/app_window.h"
#include "src/ui/fun_page.h"
#include "src/life/draw.h"
#include "src/app/app_window_state.h"
#include "src/app/levels_state.h"
#include "src/app/carry_out.h"
#include "src/app/chat_side.h"
#include "src/chat/command.h"

namespace zeppik {

namespace {

using games::GamesState;

const std::vector<ScreenRect>& displays_of(const AppState& app) {
  static const std::vector<ScreenRect> none;
  return app.life_pass.displays.empty() ? none : app.life_pass.displays;
}

// Adds no fields of its own, so short-lived hosts made in different places act on the same
// AppState and nothing is lost when one goes away.
class AppGameHost final : public AppCharacterHost<games::GameHost> {
 public:
  explicit AppGameHost(AppState& app) : AppCharacterHost(app) {}
  GamesState& games() override { return *app_.games; }
  float random() override { return app_.rng.next_unit(); }
  const std::vector<ScreenRect>& displays() const override { return displays_of(app_); }
  float motion_timer() const override { return app_.life.m.timer; }
  void set_motion(uint8_t state, float timer) override { zeppik::set_motion(app_.life.m, state, timer); }
  void clear_running() override {
    app_.life.m.run = false;
    app_.life.m.hurry_until = 0;
  }
  Vec2 hand_point() const override { return box() + app_.life_pass.draw_memory.hand_anchor; }
  float last_frame_time() const override {
    const float dt = app_.controls.input.dt;
    // A stalled pass of 0.5 s counts as 0.1 and a tiny one of 0.0002 s as 0.001. A zero or
    // negative dt gives exactly 0, so a caller that divides by the result must check for it.
    return dt > 0 ? std::clamp(dt, 0.001f, 0.1f) : 0.0f;
  }
  bool window_lift_under_way() const override { return app_.controls.lifted_window; }
  void drop_window_jobs() override { end_window_acts(app_); }
  void stop_running_exclusive_acts() override {
    for (std::size_t n = 0; n < acts::kActCount; ++n)
      if (acts::act_identity(n).exclusive && act_is_running(app_, n)) act_stop(app_, n);
  }
  // Unlike the exclusive acts above, these are not asked whether they run first, so act_stop is
  // also called for idle ones and must accept that.
  void stop_acts_stopped_with_games() override {
    for (std::size_t n = 0; n < acts::kActCount; ++n)
      if (acts::act_identity(n).stopped_with_games) act_stop(app_, n);
  }
  // Hands out the live map: a score written through it is at once what the Fun page's model reads.
  std::map<std::string, uint32_t>& best_scores() override { return app_.block.best_scores; }
  const WindowList& windows() const override { return app_.life_pass.life_in.windows; }
  std::optional<Vec2> pointer() const override {
    const auto& p = app_.life_pass.life_in.pointer;
    return p ? std::optional<Vec2>(Vec2{p->x, p->y}) : std::nullopt;
  }
  void set_happy_until(float t) override { app_.life.m.smile_until = t; }
  void set_scared_until(float t) override { app_.life.m.alarmed_until = t; }
  // The ledge takes the game's three values unchanged. leave_fishing_spot relies on this when it
  // compares them for exact equality.
  void set_perch(std::optional<games::GameLedge> l) override {
    if (l)
      app_.life.m.ledge = life::Ledge{l->left, l->right, l->top};
    else
      app_.life.m.ledge.reset();
  }
  void start_hop(Vec2 to) override {
    LifeCall r(app_);
    life::start_hop_to(r.c, to.x, to.y);
  }
  void start_climb() override { zeppik::set_motion(app_.life.m, MotionState::rising, 0); }
  // The path's first four values are the point where the character is now and the target, so m.x
  // and m.y must still hold the starting place when this is called.
  void start_pull_up(Vec2 to) override {
    auto& m = app_.life.m;
    zeppik::set_motion(m, MotionState::pulling_up, 0);
    m.f = {m.x, m.y, to.x, to.y, 0, 0};
  }
};

// The input of one arcade window, read in its own toolkit context.
games::ArcadeInput read_toolkit_input() {
  games::ArcadeInput in;
  const ImGuiIO& io = ImGui::GetIO();
  // The false turns key repeat off, so holding Escape down counts as one press.
  in.escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
  // The toolkit marks a missing mouse with an invalid position; the pointer then stays unset
  // instead of carrying a huge negative coordinate into the game.
  if (ImGui::IsMousePosValid(&io.MousePos)) in.pointer = Vec2{io.MousePos.x, io.MousePos.y};
  in.primary_down = io.MouseDown[0];
  // A press is reported at the place where the button went down, which can differ from the
  // pointer's place by the time the pass reads it.
  if (io.MouseClicked[0] && ImGui::IsMousePosValid(&io.MouseClickedPos[0]))
    in.presses.push_back({io.MouseClickedPos[0].x, io.MouseClickedPos[0].y});
  return in;
}

// Shows the arcade window of display `d` and returns what the user did in it. A game must be on
// and `d` must be a valid display index; game_windows_step checks both before calling. Without a
// toolkit context the window is painted with no pointer and the report stays empty.
games::ArcadeReport arcade_window(AppState& app, PassHost& host, games::GameHost& gh, std::size_t d, bool is_main,
                                  bool focus) {
  const games::GameSession& s = *app.games->game;
  const ScreenRect& rect = app.life_pass.displays[d];
  const ViewportId id = games::arcade_window_id(s, d);
  const ViewportSettings decl = games::arcade_window_settings(rect);
  app.levels->declared_windows.push_back({id, *decl.title});
  const Vec2 origin = *decl.position;
  games::ArcadeReport report;
  Context* ctx = host.ui_context();
  const games::TextWidth measure = [&host](std::string_view t, float size) { return host.text_size(t, size); };
  if (!ctx) {
    host.show_window(id, decl, [&](Painter& p) {
      games::paint_game_window(p, gh, {{0, 0}, *decl.inner_size}, is_main, origin, measure, std::nullopt);
    });
  } else {
    ctx->set_paint_every(id, std::nullopt);
    show_window_now(*ctx, id, decl, [&](Context& c) {
      const ImGuiViewport* vp = ImGui::GetMainViewport();
      const games::Box content{{vp->Pos.x, vp->Pos.y}, {vp->Pos.x + vp->Size.x, vp->Pos.y + vp->Size.y}};
      const games::ArcadeInput in = read_toolkit_input();
      // Painting comes before the input is interpreted, because it returns the places of the
      // panels that read_arcade_input needs to tell what a press hit.
      const games::ArcadePanels panels = games::paint_game_window(c.painter(), gh, content, is_main, origin,
                                                                  measure, in.pointer);
      report = games::read_arcade_input(in, panels, games::PointMapping{origin - content.min});
      if (panels.close && in.pointer && panels.close->contains(*in.pointer)) ImGui::SetTooltip("Stop playing (Esc)");
      const games::Game& game = games::game_entry(s.game);
      if (s.finished == 0 && game.play_cursor() == games::PlayCursor::crosshair)
        ImGui::SetMouseCursor(kCrosshairPointerShape);
      // Set after the crosshair on purpose: the last cursor set in a frame wins, so a game that
      // hides the pointer does so even where it also asks for a crosshair.
      if (games::game_hides_pointer(s)) ImGui::SetMouseCursor(ImGuiMouseCursor_None);
    });
  }
  // Place and size are sent again on every call, so a display rect that has changed reaches a
  // window that is already open.
  host.send_command(id, ViewportCommand::outer_position(*decl.position));
  host.send_command(id, ViewportCommand::inner_size(*decl.inner_size));
  if (focus && is_main) host.send_command(id, ViewportCommand::focus());
  return report;
}

// The app window while a game is on: minimised in the game's first second, restored and focused afterwards.
void app_window_during_games(AppState& app, PassHost& host) {
  if (!app.app_window->open) return;
  GamesState& g = *app.games;
  const bool playing = games::game_in_play(g);
  // The flag limits this to one minimise per game. A game started at 100.0 minimises the window at
  // 100.4, while a window opened at 101.2 is left alone, as is one the user restores during play.
  if (playing && !g.app_window_minimized && app.life.m.clock - g.game->started_at < 1) {
    g.app_window_minimized = true;
    host.send_command(ui::app_window_id(), ViewportCommand::minimized(true));
  } else if (!playing && g.app_window_minimized) {
    // Only a window minimised by the branch above is restored here; without the flag the end of a
    // game would pull focus to the app window in every later pass.
    g.app_window_minimized = false;
    host.send_command(ui::app_window_id(), ViewportCommand::minimized(false));
    host.send_command(ui::app_window_id(), ViewportCommand::focus());
  }
}

// The aim window while a sport waits for the user's shots.
void aim_window(AppState& app, PassHost& host) {
  GamesState& g = *app.games;
  // The display index is checked too, since the list of displays can be shorter now than when the
  // sport chose its display.
  if (!g.sport || !g.sport->aim || g.sport->phase == games::SportPhase::finished ||
      g.sport->display >= app.life_pass.displays.size())
    return;
  AppGameHost gh(app);
  const ScreenRect& d = app.life_pass.displays[g.sport->display];
  const ViewportId id = games::aim_window_id();
  const ViewportSettings decl = games::aim_window_settings(d);
  app.levels->declared_windows.push_back({id, *decl.title});
  const Vec2 origin = *decl.position;
  // Copied before the window is shown and the report applied, so the focus command below rests on
  // the state at the start of the step.
  const bool focus = g.sport->aim->turn_started;
  const auto measure = [&host](std::string_view t, float size) { return host.text_size(t, size); };
  games::AimReport report;
  Context* ctx = host.ui_context();
  if (!ctx) {
    host.show_window(id, decl, [&](Painter& p) {
      games::paint_sport_aim(p, gh, {0, 0}, *decl.inner_size, origin, measure);
    });
  } else {
    ctx->set_paint_every(id, std::nullopt);
    show_window_now(*ctx, id, decl, [&](Context& c) {
      const ImGuiViewport* vp = ImGui::GetMainViewport();
      const Vec2 content{vp->Pos.x, vp->Pos.y};
      const ImGuiIO& io = ImGui::GetIO();
      // Turns window coordinates into desktop ones. With the display's origin at (1920, 0) and
      // content at (0, 0), a press at (100, 50) is reported as (2020, 50).
      const Vec2 to_screen = origin - content;
      report.stop = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false) || io.MouseClicked[1];
      if (ImGui::IsMousePosValid(&io.MousePos)) report.pointer = Vec2{io.MousePos.x, io.MousePos.y} + to_screen;
      if (io.MouseClicked[0] && ImGui::IsMousePosValid(&io.MouseClickedPos[0]))
        report.press = Vec2{io.MouseClickedPos[0].x, io.MouseClickedPos[0].y} + to_screen;
      report.released = io.MouseReleased[0];
      if (games::paint_sport_aim(c.painter(), gh, content, {vp->Size.x, vp->Size.y}, origin, measure))
        ImGui::SetMouseCursor(kCrosshairPointerShape);
    });
  }
  host.send_command(id, ViewportCommand::outer_position(*decl.position));
  host.send_command(id, ViewportCommand::inner_size(*decl.inner_size));
  if (focus) host.send_command(id, ViewportCommand::focus());
  // The callback fills `report` by reference, so the window must have been shown by now. Applying
  // it out here keeps the sport from changing while it is being painted.
  games::apply_aim_report(gh, report);
}

// Once the Fishing game that sat the character on a window top or on its rock is over, the character comes down
// to the floor it stood on before (the rock goes with the game).
void leave_fishing_spot(AppState& app) {
  GamesState& g = *app.games;
  if (g.game) {
    if (const auto spot = games::fishing_spot(*g.game)) {
      // Remembered on each call while the game has a spot, because once the game is gone there is
      // nothing left to ask which ledge was its own.
      g.fishing_perch = spot;
      return;
    }
  }
  if (!g.fishing_perch) return;
  auto& m = app.life.m;
  // Only the remembered ledge is taken away. If the character has since moved to another window
  // top, its ledge differs in at least one value and stays.
  if (m.ledge && m.ledge->left == g.fishing_perch->left && m.ledge->right == g.fishing_perch->right &&
      m.ledge->top == g.fishing_perch->top) {
    m.ledge.reset();
    // A fall starts only from rest or from the playing state; any other motion goes on
    // undisturbed, just without the ledge.
    if (m.state == MotionState::idle || m.state == MotionState::playing_game) life::start_falling(m, 0);
  }
  g.fishing_perch.reset();
}

}  // namespace

// The caller owns the host, which refers to `app` and so must not outlive it.
std::unique_ptr<games::GameHost> make_game_host(AppState& app) { return std::make_unique<AppGameHost>(app); }

// The order matters: the fishing spot is left after the game's step, which may have ended the
// game, and life is told last so that it reads the state after both steps.
void sport_and_game_drivers(AppState& app, float dt) {
  AppGameHost host(app);
  games::sport_step(host, dt);
  games::game_step(host, dt);
  leave_fishing_spot(app);
  note_play_running(app);
}

void game_windows_step(AppState& app, PassHost& host) {
  GamesState& g = *app.games;
  // Goes before `through` is worked out, so an aim that ends with this pass's report no longer
  // lets clicks through the character's window.
  aim_window(app, host);
  // The character's window lets clicks through to the arcade windows under it while a game is in play, and to the
  // aim window while the user takes the shots.
  const bool through = g.game.has_value() || (g.sport && g.sport->aim);
  // The last value sent is kept, so the command goes out only when the answer changes.
  if (through != g.root_passthrough) {
    g.root_passthrough = through;
    host.send_command(kRootViewportId, ViewportCommand::mouse_passthrough(through));
  }
  if (g.game) {
    AppGameHost gh(app);
    // A request to raise the windows is used up here: it is cleared before they are shown and so
    // takes the focus for one pass only.
    const bool focus = g.raise_arcade;
    g.raise_arcade = false;
    games::ArcadeReport merged;
    // The loop walks a copy, and checks the game again at each turn, so it stays valid even if the
    // game ends or changes its displays while a window is shown.
    const std::vector<std::size_t> list = g.game->displays;
    for (std::size_t d : list) {
      if (!g.game || d >= app.life_pass.displays.size()) continue;
      games::merge_report(merged, arcade_window(app, host, gh, d, d == g.game->display, focus));
    }
    // The reports of all displays are merged and applied once after the loop, so each window is
    // painted from the same state of the game and not from one already changed by its neighbour's
    // input.
    games::apply_arcade_report(gh, merged);
    // Called a second time in the pass because the report just applied can end the game, for
    // example through Escape; the character then comes down now and not after the next driver
    // step.
    leave_fishing_spot(app);
  }
  app_window_during_games(app, host);
}

void paint_sport_on_overlay(AppState& app, PassHost& host, Painter& p, const ScreenRect& d, Vec2 origin) {
  AppGameHost gh(app);
  games::paint_sport(p, gh, d, origin, [&host](std::string_view t, float size) { return host.text_size(t, size); });
}

void fill_game_draw_inputs(AppState& app, life::DrawInputs& in) {
  fill_ride_draw_inputs(app, in);
  const games::GamesState& g = *app.games;
  if (g.sport) {
    // The pose is worked out later, when the drawing calls this, so it captures the app and makes
    // its own host; a reference to the local host below would dangle. A sport without a pose gives
    // the default one.
    in.sport_pose = [&app](float t) {
      AppGameHost host(app);
      return games::sport_pose(host, t).value_or(figure::Pose{});
    };
    AppGameHost host(app);
    const int32_t prop = games::sport_held_prop(host);
    // A negative number means that nothing is held; checking it before the cast keeps -1 from
    // becoming a huge prop index.
    if (prop >= 0) in.game_prop = life::HeldPropValue{static_cast<uint32_t>(prop), 0};
  }
  if (!g.game || !g.game->state) return;
  const games::Game& game = games::game_entry(g.game->game);
  // The pose function keeps this raw pointer into the optional, so the draw inputs may be used
  // only while this same game is still set.
  const games::GameSession* s = &*g.game;
  in.game_pose = [&app, &game, s](float t) {
    AppGameHost host(app);
    return game.game_pose(host, *s, *s->state, t);
  };
  const int32_t prop = game.game_held_prop(*s, *s->state);
  // Written after the sport's prop, so a game's prop would replace it if both were set.
  if (prop >= 0) in.game_prop = life::HeldPropValue{static_cast<uint32_t>(prop), 0};
}

void play_game_command(AppState& app, uint8_t game) {
  // The reply already said that this game is not here.
  if (game >= games::game_count() && game < chat::kGameCount) return;
  AppGameHost host(app);
  // The sport is tested first, so while one is on, start_game is not even tried and can change
  // nothing.
  if (app.games->sport || !games::start_game(host, game)) say_line_str(app, "Let me finish what I'm doing first!");
}

void play_sport_command(AppState& app, uint8_t sport, bool your_turn, std::string_view said_before) {
  // With 3 sports here and 5 in the chat's list, numbers 3 and 4 end silently at this line; a
  // number of 5 or more goes on to the start below.
  if (sport >= games::sport_count() && sport < chat::kSportCount) return;  // the reply said it is not here
  AppGameHost host(app);
  // The chat's answer naming the sport was its opening: it is not said a second time.
  const games::SportOpening opening = games::opens_sport(sport, said_before)
                                          ? games::SportOpening::already_said
                                          : games::SportOpening::say_intro;
  const bool started = your_turn ? games::start_sport_your_turn(host, sport, opening)
                                 : games::start_sport(host, sport, opening);
  if (!started) say_line_str(app, "Let me finish what I'm doing first!");
}

void sport_visitor_arrives(AppState& app) {
  if (play_is_running(app)) return;  // a match or a game already on is never replaced
  const float d = app.rng.next_unit();
  // Splits the draw into five equal parts: 0.37 gives 1 and 0.83 gives 4, the skateboard. The min
  // keeps the index at 4 should the draw ever reach 1.
  const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(d * 5), 4);
  AppGameHost host(app);
  if (i < games::sport_count()) {
    games::start_sport(host, i);
    return;
  }
  const uint8_t m = app.life.m.state;
  // Also reached when a sport's index is not in the catalogue. The ride starts only from idle or
  // an activity with no window job waiting; otherwise the visit comes to nothing.
  if ((m != MotionState::idle && m != MotionState::activity) || host.window_job_pending()) return;
  host.stop_current_act();
  games::begin_ride(*make_ride_host(app), 2);
}

void play_sport_from_ui(AppState& app, uint8_t sport) {
  AppGameHost host(app);
  games::play_sport_from_menu(host, sport);
}

void sport_lift_step(AppState& app) {
  if (!app.games->sport || app.life.m.state != MotionState::playing_sport) return;
  AppGameHost host(app);
  const float lift = games::sport_lift(host);
  // The height is measured from the ground each time, not added to the present y, so lifts cannot
  // pile up: ground 1000 and lift 40 give y 960. At lift 0 the motion step's own position stands.
  if (lift > 0) life::set_point_checked(app.life.m, app.life.m.x, host.ground_y() - lift);
}

void play_game_from_ui(AppState& app, uint8_t game) {
  AppGameHost host(app);
  games::play_game_from_menu(host, game);
}

void stop_games_from_ui(AppState& app) {
  AppGameHost host(app);
  games::stop_games(host);
}

// The chat's requests carried out here: sports and games.
void carry_out(AppState& app, ChatSide& side, const chat::cmd::PlaySport& a) {
  play_sport_command(app, a.sport, false, side.answer_line);
}
void carry_out(AppState& app, ChatSide& side, const chat::cmd::PlaySportYourTurn& a) {
  play_sport_command(app, a.sport, true, side.answer_line);
}
void carry_out(AppState& app, ChatSide&, const chat::cmd::PlayGame& a) { play_game_command(app, a.game); }

}  // namespace zeppik
