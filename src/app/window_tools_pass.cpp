/*
 * Carries window requests from the chat, desktop life and the per-frame steps into the window
 * tools, and copies the resulting state to where other passes read it. The window acts go through
 * one wrapper, which opens a life call, runs the tool and then puts any which-window question it
 * left behind. The window hand works differently: a request is parked in its act slot, and the
 * start takes it out, plans it and begins a run. Later ticks and drive steps advance that run
 * until it is stopping or gone.
 */
#include "src/app/window_tools_ops.h"

#include <cmath>
#include <functional>

#include "src/acts/registry.h"
#include "src/app/act_checks.h"
#include "src/app/acts_ops.h"
#include "src/app/acts_state.h"
#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/app/home_ops.h"
#include "src/app/app_window_ops.h"
#include "src/app/vault_ops.h"
#include "src/chat/phrases.h"
#include "src/app/life_ops.h"
#include "src/app/pass_host.h"
#include "src/app/say.h"
#include "src/app/state_file_hooks.h"
#include "src/acts/stage.h"
#include "src/life/life.h"
#include "src/tools/window_acts.h"
#include "src/tools/window_hand.h"
#include "src/tools/window_hand_drawing.h"
#include "src/app/app_window_state.h"
#include "src/app/levels_state.h"
#include "src/app/session_ops.h"
#include "src/app/carry_out.h"
#include "src/chat/command.h"

namespace zeppik {

namespace {

using tools::WindowHandState;
constexpr std::size_t kHand = acts::act::window_hand;

// Creates the slot's state on first use, so a request can be parked before the act runs. Code that
// needs a live run asks slots.running instead and handles null.
WindowHandState& hand(AppState& app) { return app.acts->slots.get_or_create<WindowHandState>(kHand); }

// The window hand's host on the app.
class AppHandHost final : public tools::HandHost {
 public:
  // Built afresh on the stack for each start and each drive step, not kept between frames.
  explicit AppHandHost(AppState& app)
      : HandHost(app.platform, app.life_pass.windows, app.life_pass.displays, app.block.setups, app.life.m.clock,
                 app.life.m.x, app.life.m.y, app.life.m.facing),
        app_(app) {}
  void say(const std::string& line) override { say_line(app_, line); }
  void effect(std::string_view sound, float volume) override { play_effect(app_, sound, volume); }
  void save_state() override { save_state_file_now(app_); }
  void smile(float until) override { app_.life.m.smile_until = until; }
  void accessibility_hint(float until) override { app_.life_pass.accessibility_hint_until = until; }

 private:
  AppState& app_;
};

// A name two programs answered equally in a lift or a push: the chat asks which one.
void ask_which_window_of_acts(AppState& app) {
  if (!app.window_acts->ask) return;
  // The ask is moved out and cleared before the question is put, so one ask leads to at most one
  // question.
  tools::WhichWindowAsk a = std::move(*app.window_acts->ask);
  app.window_acts->ask.reset();
  ask_which_window(app, a.windows, a.name, [&](const std::string& chosen) {
    if (a.act == tools::WhichWindowAsk::Act::push) return chat::Command(chat::cmd::PushWindow{chosen});
    return chat::Command(chat::cmd::LiftWindow{chosen});
  });
}

// The window acts with the frame's desktop-life context; lines and sounds go out when the call ends.
template <typename Body>
auto with_acts(AppState& app, Body body) {
  // The lambda runs at once, and its end destroys the LifeCall before the question below is put.
  // Its result is stored, so a body must return a value; that is why callers whose tool gives no
  // answer end with `return true`.
  auto answer = [&] {
    LifeCall call(app);
    tools::ActsHost h{app.platform, *app.window_acts, call.c};
    return body(h);
  }();
  ask_which_window_of_acts(app);
  return answer;
}

// What desktop life and the rest of the pass read of the window acts.
void publish_flags(AppState& app) {
  // The two lift flags differ on purpose of timing: with a lift_job present and nothing in lifted
  // yet, controls.lifted_window is false while life_in.window_lifted is already true. A running
  // kick or fetch does not count towards window_act_running.
  const tools::WindowActsState& s = *app.window_acts;
  app.controls.lifted_window = s.lifted.has_value();
  app.life_pass.life_in.window_lifted = s.lifted.has_value() || s.lift_job.has_value();
  app.life_pass.life_in.dock_fetch_running = s.fetch.has_value();
  app.life_pass.life_in.hop_route = s.hop.has_value();
  app.life_pass.life_in.window_act_running = s.lifted || s.climb || s.hop || s.push || s.peek;
  // The hint's end only moves later: with 12 stored, a 10 changes nothing and a 15 replaces it.
  if (s.accessibility_hint_until > app.life_pass.accessibility_hint_until)
    app.life_pass.accessibility_hint_until = s.accessibility_hint_until;
}

}  // namespace

// ---- the executor's arms ----

void window_setups_command(AppState& app, const chat::WindowOrder& request) {
  using SK = chat::SetupOrder::Kind;
  // Listing and deleting are answered before the busy check, so they work while the hand is
  // running. The state file is written only when a setup was really deleted.
  if (request.kind == chat::WindowKind::Setups && request.setup) {
    if (request.setup->kind == SK::ListSetups) return say_line(app, tools::setups_list_line(app.block.setups));
    if (request.setup->kind == SK::DeleteSetup) {
      const tools::DeleteAnswer a = tools::delete_setup(app.block.setups, request.setup->name);
      if (a.deleted) {
        save_state_file_now(app);
        play_effect(app, "Pop", 0.25f);
      }
      return say_line(app, a.line);
    }
  }
  if (window_hand_running(app)) return say_line_str(app, tools::kHandsFullLine);
  // The request has to be in the slot before the start, because start_window_hand takes it from
  // there and refuses without one.
  hand(app).pending = request;
  start_act_exclusive(app, kHand);
  // A start that did not happen at once is not kept for later.
  if (!window_hand_running(app)) {
    // Both traces of the failed start go: the parked request and a pending act, the latter only if
    // it is the window hand, so another act waiting its turn is kept.
    hand(app).pending.reset();
    if (app.acts->pending && app.acts->pending->act == kHand) app.acts->pending.reset();
  }
}

void lift_window_command(AppState& app, const std::string& word) {
  // The flags are published at once, so a new lift is visible before the next window_acts_step.
  with_acts(app, [&](tools::ActsHost& h) { return tools::start_window_lift(h, word); });
  publish_flags(app);
}

void lift_all_the_way_command(AppState& app) {
  // Only raises a flag; window_acts_step sees it and calls lift_step, even if no window act is
  // running.
  app.window_acts->up_request = true;
}

void peek_window_command(AppState& app, const std::string& word) {
  // The start's answer is dropped and no flags are published here; window_acts_step publishes them
  // whenever it runs.
  with_acts(app, [&](tools::ActsHost& h) { return tools::start_window_peek(h, word); });
}

void climb_window_command(AppState& app, const std::string& word) {
  with_acts(app, [&](tools::ActsHost& h) { return tools::start_window_climb(h, word); });
}

void hop_windows_command(AppState& app) {
  with_acts(app, [&](tools::ActsHost& h) { return tools::start_window_hopping(h); });
}

void push_window_command(AppState& app, const std::string& word) {
  // Unlike lift, peek, climb and hop, a push uses the start's answer: false gets a spoken line.
  const bool started = with_acts(app, [&](tools::ActsHost& h) { return tools::start_window_push(h, word); });
  if (!started) say_line_str(app, "Hang on, I'm in the middle of something!");
}

void fetch_app_command(AppState& app, const std::string& word) {
  // A name of one of this program's own pages or windows opens that, not a search of the desktop's entries.
  if (const std::optional<OwnPage> own = own_page_named(word)) {
    // A named page without a page value stands for the vault, which opens as its own window and
    // not as a tab.
    if (!own->page) {
      open_vault_window(app);
      say_line_str(app, chat::kVaultOpenLine);
      return;
    }
    app.app_window->open = true;
    app.app_window->tab = *own->page;
    // The help search is replaced only when the name brings one; opening another page leaves the
    // earlier search text as it was.
    if (!own->help_search.empty()) {
      app.app_window->help_search = own->help_search;
      say_line_str(app, "Opening Help on " + own->title + ".");
      return;
    }
    say_line_str(app, "Opening " + own->title + ".");
    return;
  }
  with_acts(app, [&](tools::ActsHost& h) {
    tools::start_dock_fetch(h, word);
    return true;
  });
}

void dock_prank_command(AppState& app) { say_line_str(app, tools::kNoDockPrankLine); }

// ---- desktop life's requests ----

void kicked_window_request(AppState& app, float x, float y, float dx, float at) {
  // Only starts the job. While a kick is present, kick_results_step follows it up in each pass,
  // and start_window_hand refuses to begin.
  with_acts(app, [&](tools::ActsHost& h) {
    tools::start_kick_job(h, x, y, dx, at);
    return true;
  });
}

void window_peek_request(AppState& app) {
  with_acts(app, [&](tools::ActsHost& h) { return tools::start_window_peek(h, ""); });
}

void window_climb_request(AppState& app, const std::string& name) {
  with_acts(app, [&](tools::ActsHost& h) { return tools::start_window_climb(h, name); });
}

void end_window_acts(AppState& app) {
  with_acts(app, [&](tools::ActsHost& h) {
    tools::end_window_jobs(h);
    return true;
  });
  // Callers such as take_floor_for_act go straight on to set a new motion state, so the flags must
  // stop describing the ended jobs now and not at the next step.
  publish_flags(app);
}

// ---- the pass's steps ----

void window_push_step(AppState& app, float dt) {
  // Returning early avoids opening a life call in passes without a push. The flags follow in
  // window_acts_step, later in the pass.
  if (!app.window_acts->push) return;
  with_acts(app, [&](tools::ActsHost& h) {
    tools::push_step(h, dt);
    return true;
  });
}

void app_fetch_step(AppState& app) {
  if (!app.window_acts->fetch) return;
  with_acts(app, [&](tools::ActsHost& h) {
    tools::fetch_step(h);
    return true;
  });
}

void kick_results_step(AppState& app) {
  if (!app.window_acts->kick) return;
  with_acts(app, [&](tools::ActsHost& h) {
    tools::kick_results_step(h);
    return true;
  });
  publish_flags(app);
}

void window_acts_step(AppState& app) {
  // The up arrow on the character or in the app window, while a window is held.
  if (app.controls.input.up_pressed || app.app_window->up_arrow) app.window_acts->up_request = true;
  // Cleared in every pass, used or not, so one press in the app window raises one request.
  app.app_window->up_arrow = false;
  if (app.window_acts->any() || app.window_acts->up_request) {
    with_acts(app, [&](tools::ActsHost& h) {
      tools::lift_step(h);
      tools::peek_step(h);
      tools::climb_step(h);
      tools::hop_step(h);
      return true;
    });
  }
  // Published even when no act ran, so changes made by the earlier push and fetch steps show up
  // too.
  publish_flags(app);
}

// ---- act 25 ----

bool window_hand_running(AppState& app) { return app.acts->slots.is_running<WindowHandState>(kHand); }

bool start_window_hand(AppState& app) {
  WindowHandState& s = hand(app);
  // Moving from an optional leaves it engaged, so the reset is what empties the slot. The request
  // is taken before any check, which means every refusal below also uses it up.
  std::optional<tools::WindowRequest> r = std::move(s.pending);
  s.pending.reset();
  // No request, a run still in the slot, or a kick or push under way refuses without a word.
  if (!r || s.run || app.window_acts->kick || app.window_acts->push) return false;
  // Leaving home is asked for before the state is read, so the check below judges the state that
  // call leaves behind.
  if (app.life.m.state == MotionState::at_home) leave_home_now_request(app);
  const uint8_t st = app.life.m.state;
  // At the desk (Work mode) the character gets up for the job and goes back to the desk afterwards.
  if (!(st == MotionState::idle || st == MotionState::activity || st == MotionState::holding_up ||
        st == MotionState::driving || st == MotionState::at_desk)) {
    say_line_str(app, tools::kTiedUpLine);
    return false;
  }
  // A name two programs answer to equally is asked about; the answer runs the request on the one chosen.
  using WK = chat::WindowKind;
  if (r->kind != WK::ClearScreen && r->kind != WK::PutBack && r->kind != WK::Setups) {
    const WindowList& windows = app.life_pass.windows;
    // ask_which_window builds both commands before it returns, so capturing the local request by
    // reference holds. Each command is a full copy of the order with only this name replaced.
    if (r->app && ask_which_window(app, windows, *r->app, [&](const std::string& chosen) {
          chat::WindowOrder o = *r;
          o.app = chosen;
          return chat::Command(chat::cmd::WindowSetups{std::move(o)});
        }))
      return false;
    // One question at a time: if the first and second names are both ambiguous, the first is asked
    // about and the start ends. The answer brings the whole order back with the first name
    // settled, and the loop then stops at the second.
    for (std::size_t i = 0; i < r->apps.size(); ++i)
      if (ask_which_window(app, windows, r->apps[i], [&](const std::string& chosen) {
            chat::WindowOrder o = *r;
            o.apps[i] = chosen;
            return chat::Command(chat::cmd::WindowSetups{std::move(o)});
          }))
        return false;
  }
  AppHandHost h(app);
  // Planned before take_floor_for_act, so a refusal returns while the character's current act is
  // still untouched.
  tools::PlanAnswer plan = tools::plan_hand_request(h, s, *r);
  if (auto* refusal = std::get_if<std::string>(&plan)) {
    say_line(app, *refusal);
    return false;
  }
  take_floor_for_act(app, static_cast<uint8_t>(kHand));
  tools::begin_hand_run(hand(app), h, *r, std::move(std::get<tools::WindowPlan>(plan)));
  return true;
}

void stop_window_hand(AppState& app) {
  if (!window_hand_running(app)) return;
  tools::stop_window_hand(hand(app), app.life.m.clock);
  // Goes idle only if the character is still in this act; a state set by whatever took it away
  // must not be overwritten.
  if (app.life.m.state == MotionState::performing_act && acts::act_index(app.life.m.kind) == kHand)
    set_motion(app.life.m, MotionState::idle);
}

void tick_window_hand(AppState& app) {
  auto* s = app.acts->slots.running<WindowHandState>(kHand);
  if (!s) return;
  // A character taken out of the act (picked up, knocked off) ends it: the run never waits for a drive that is gone.
  const bool held = app.life.m.state == MotionState::performing_act && acts::act_index(app.life.m.kind) == kHand;
  // A slot reported as running is taken to hold a run, so `run` is used without a check, here and
  // in the drive and drawing steps.
  if (!s->run->stopping && !held) tools::stop_window_hand(*s, app.life.m.clock);
  tools::drop_window_hand_state(*s, app.life.m.clock);
}

void drive_window_hand(AppState& app, float dt) {
  WindowHandState* s = app.acts->slots.running<WindowHandState>(kHand);
  if (s && !s->run->stopping) {
    AppHandHost h(app);
    tools::drive_window_hand(*s->run, h, dt);
  }
  // Looked up again because the step just taken may have ended the run. With no run, or one that
  // is stopping, the character leaves the act in this same frame.
  s = app.acts->slots.running<WindowHandState>(kHand);
  if (!s || s->run->stopping) set_motion(app.life.m, MotionState::idle);
}

void show_window_hand_windows(AppState& app, PassHost& host) {
  const WindowHandState* s = app.acts->slots.running<WindowHandState>(kHand);
  if (!s || s->run->stopping || !display_wide_window_allowed(app, false)) return;
  const tools::CurrentHandJob job = tools::current_hand_job(*s);
  const tools::HandFigure who{{app.life.m.x, app.life.m.y}, app.life.m.facing};
  const auto& displays = app.life_pass.displays;
  // One window per display, told apart by the index i. Each is also declared, because the level
  // step looks at the declared windows.
  for (std::size_t i = 0; i < displays.size(); ++i) {
    const acts::ActWindow w = acts::build_act_window("windowhand", i, displays[i]);
    app.levels->declared_windows.push_back({w.id, w.title});
    // The paint callback refers to this iteration's locals, so it must run before show_window
    // returns. The two commands below need build_act_window to have filled in both position and
    // size.
    host.show_window(w.id, w.settings, [&](Painter& p) { tools::paint_window_hand(p, w.origin, job, who); });
    host.send_command(w.id, ViewportCommand::outer_position(*w.settings.position));
    host.send_command(w.id, ViewportCommand::inner_size(*w.settings.inner_size));
  }
}

std::optional<figure::Pose> window_hand_act_pose(AppState& app) {
  const WindowHandState* s = app.acts->slots.running<WindowHandState>(kHand);
  if (!s) return std::nullopt;
  // The pose is still given while the run is stopping, although the windows are no longer shown
  // then.
  return tools::window_hand_pose(tools::current_hand_job(*s), {{app.life.m.x, app.life.m.y}, app.life.m.facing});
}

// The chat's requests carried out here: the windows the character handles.
void carry_out(AppState& app, ChatSide&, const chat::cmd::DockPrank&) { dock_prank_command(app); }
// The command's type picks the overload; the unnamed ChatSide parameter only completes the shared
// signature.
void carry_out(AppState& app, ChatSide&, const chat::cmd::PeekWindow& a) { peek_window_command(app, a.app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::ClimbWindow& a) { climb_window_command(app, a.app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::HopWindows&) { hop_windows_command(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::PushWindow& a) { push_window_command(app, a.app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::WindowSetups& a) { window_setups_command(app, a.request); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::LiftWindow& a) { lift_window_command(app, a.app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::LiftAllTheWay&) { lift_all_the_way_command(app); }

}  // namespace zeppik
