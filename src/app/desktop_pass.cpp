#include "src/app/desktop_pass.h"
#include "src/app/games_ops.h"
#include "src/app/desktop_ops.h"
#include "src/games/catalogue.h"
#include "src/games/sport.h"


#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/file_walk.h"
#include "platform/job_runner.h"
#include "src/app/chat_side.h"
#include "src/app/executor_ops.h"
#include "src/app/crash_log_ops.h"
#include "src/app/frame_input.h"
#include "src/app/acts_ops.h"
#include "src/app/modes_ops.h"
#include "src/app/online_ops.h"
#include "src/app/life_ops.h"
#include "src/acts/registry.h"
#include "src/modes/homes/registry.h"
#include "src/app/say.h"
#include "src/app/state_file_hooks.h"
#include "src/app/vault_ops.h"
#include "src/desktop/files.h"
#include "src/desktop/login_item.h"
#include "src/desktop/tray_icon.h"
#include "src/desktop/tray_popup.h"
#include "platform/mathx.h"
#include "src/ui/app_window.h"
#include "src/ui/context_menu.h"
#include "src/ui/theme.h"
#include "src/sound/speech.h"
#include "src/app/app_window_state.h"
#include "src/app/carry_out.h"
#include "src/chat/command.h"

namespace zeppik {

namespace {

using desktop::MenuAction;
using desktop::MenuKind;

std::string own_program_path(AppState& app) {
  if (!app.platform) return "";
  return app.platform->app_path_for_pid(app.platform->own_pid()).value_or("");
}

std::filesystem::path autostart_file(AppState& app) {
  return app.platform ? app.platform->folders().autostart_file : std::filesystem::path{};
}

// What "Start at login" starts: the installed program when there is one, else this running one.
std::string login_program(AppState& app) {
  if (!app.platform) return "";
  return desktop::login_program(app.platform->folders().applications, own_program_path(app));
}

void show_first(AppState& app, PassHost& host) {
  if (app.life_pass.hidden) set_hidden(app, host, true);
}

void set_sound_on(AppState& app, bool on) {
  app.block.sound = on;
  if (!on) {
    if (app.platform) sound::silence_all_speech(*app.platform);
    say_casually(app, kMutedLine);
  } else {
    say_casually(app, kUnmutedLine);
  }
}

void end_control(AppState& app) {
  const bool airborne = app.controls.drive_input && app.controls.drive_input->airborne;
  app.controls.drive_input.reset();
  app.life.m.run = false;
  if (app.life.m.state == MotionState::driving)
    set_motion(app.life.m, airborne ? MotionState::falling : MotionState::idle);
  say_line_str(app, kOffOnMyOwnLine);
}

bool at_desk(const AppState& app) { return app.life.m.state == MotionState::at_desk; }

bool something_running(const AppState& app) {
  switch (app.life.m.state) {
    case MotionState::playing_game:
    case MotionState::playing_sport:
    case MotionState::riding:
      return true;
    default:
      break;
  }
  // A dance counts too.
  return app.life.m.state == MotionState::activity && app.life.m.kind == 2;
}

uint64_t home_index(const AppState& app) {
  if (!app.block.home) return 0;
  if (*app.block.home == "surprise_me") return 6;
  return homes::home_index(*app.block.home).value_or(0);
}

void build_once(AppState& app) {
  auto& d = *app.desktop;
  if (d.menu || d.menu_tried) return;
  d.menu_tried = true;
  const auto file = autostart_file(app);
  const auto installed =
      app.platform ? desktop::installed_program(app.platform->folders().applications) : std::nullopt;
  const std::string running = own_program_path(app);
  desktop::migrate_earlier_login_item(file, installed.value_or(running));
  // An entry of ours left pointing at a program removed since, or at a build folder beside an installed copy,
  // starts the right program again.
  desktop::refresh_login_item(file, installed, running);
  d.menu = desktop::build_tray_menu(available_menu_features(app), app.block.sound,
                                    static_cast<uint8_t>(app.block.mode), desktop::login_item_enabled(file));
  if (!app.platform) return;
  if (auto taken = app.platform->grab_hot_keys(); taken && !taken->empty()) {
    // Said once: the key does nothing here, everything it does stays in the tray menu and the app window.
    std::string keys;
    for (std::size_t i = 0; i < taken->size(); ++i) keys += (i ? " and " : "") + (*taken)[i];
    say_line(app, keys + (taken->size() > 1 ? " are" : " is") +
                      " taken by another program on this desktop, so " + (taken->size() > 1 ? "they do" : "it does") +
                      " nothing for me. My tray menu still does everything.");
  }
  d.tray_shown = app.platform->show_tray_icon(desktop::tray_icon_for_panel(desktop::draw_tray_icon(false)), "Zeppik").ok();
}

// The tray menu's rows as the popup-menu painter takes them: each row's code is its place in the menu.
std::vector<ui::MenuEntry> popup_entries(const std::vector<desktop::MenuRow>& rows) {
  std::vector<ui::MenuEntry> out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    ui::MenuEntry e;
    if (r.role != desktop::RowRole::separator) {
      e.text = r.label;
      e.checked = r.check && r.checked;
      e.code = static_cast<uint8_t>(i);
      e.submenu = r.role == desktop::RowRole::submenu;
      e.enabled = r.enabled;
      e.danger = r.role == desktop::RowRole::quit;
    }
    out.push_back(std::move(e));
  }
  return out;
}

// The width a popup's rows need: the longest label, its margins and room for a check and an arrow.
Vec2 popup_size(PassHost& host, const std::vector<ui::MenuEntry>& entries, float max_height) {
  Vec2 size = ui::menu_window_size(entries, max_height);
  for (const auto& e : entries)
    size.x = std::max(size.x, std::ceil(host.text_size(e.text, 13).x) + 2 * ui::kMenuMargin + 56);
  return size;
}

bool point_in(Vec2 pos, Vec2 size, PointF p) {
  return p.x >= pos.x && p.y >= pos.y && p.x < pos.x + size.x && p.y < pos.y + size.y;
}

void popup_window(AppState& app, PassHost& host, Context* ctx) {
  auto& d = *app.desktop;
  if (!d.popup || !d.menu) return;
  auto& pop = *d.popup;
  const ViewportId id = viewport_id("tray menu");
  const ViewportId sub_id = viewport_id("tray submenu");
  const auto& rows = d.menu->rows;
  const std::vector<ui::MenuEntry> entries = popup_entries(rows);
  ScreenRect screen = app.life_pass.displays.empty() ? ScreenRect{0, 1440, 0, 0, 900, 900} : app.life_pass.displays[0];
  for (const auto& s : app.life_pass.displays)
    if (pop.anchor.x >= s.left && pop.anchor.x < s.right && pop.anchor.y >= s.top && pop.anchor.y < s.bottom)
      screen = s;
  // The work area: below the top panels and above the bottom ones. A menu taller than it scrolls.
  const float top = screen.usable_top;
  const float bottom = screen.usable_bottom > top ? screen.usable_bottom : screen.bottom;
  const float max_height = std::max(0.0f, bottom - top - 8);
  const Vec2 size = popup_size(host, entries, max_height);
  const Vec2 pos = desktop::popup_position({pop.anchor.x, pop.anchor.y}, size, screen.left, top + 4, screen.right,
                                           bottom - 4);
  ViewportSettings decl;
  decl.title = std::string(kTrayMenuTitle);
  decl.position = pos;
  decl.inner_size = size;
  decl.resizable = false;
  decl.decorations = false;
  decl.transparent = true;
  decl.has_shadow = true;
  decl.skip_taskbar = true;
  decl.window_level = WindowLevel::AlwaysOnTop;
  decl.active = true;

  // The open submenu, beside its row: to the right when it fits, else to the left, inside the work area.
  std::vector<ui::MenuEntry> sub_entries;
  Vec2 sub_size{}, sub_pos{};
  const bool sub_open = pop.open_submenu && *pop.open_submenu < rows.size() &&
                        rows[*pop.open_submenu].role == desktop::RowRole::submenu;
  if (!sub_open) pop.open_submenu.reset();
  if (sub_open) {
    sub_entries = popup_entries(rows[*pop.open_submenu].rows);
    sub_size = popup_size(host, sub_entries, max_height);
    sub_pos.x = pos.x + size.x - 6;
    if (sub_pos.x + sub_size.x > screen.right) sub_pos.x = std::max(screen.left, pos.x - sub_size.x + 6);
    sub_pos.y = clamp_safe(pos.y + pop.submenu_top - ui::kMenuMargin, top + 4, bottom - 4 - sub_size.y);
  }

  float open_for = std::chrono::duration<float>(host.now() - pop.opened).count();
  const float dt = std::clamp(open_for - pop.last_frame, 0.0f, 0.1f);
  pop.last_frame = open_for;
  // The menu opens beside the pointer and a click on a tray icon does not move the keyboard focus: it closes on
  // Escape, a choice, 20 s, or once the pointer, having been over it or its submenu, leaves both for good (0.4 s).
  bool over_now = true;
  if (app.platform) {
    if (auto p = app.platform->pointer_position())
      over_now = point_in(pos, size, *p) || (sub_open && point_in(sub_pos, sub_size, *p));
  }
  if (over_now) {
    pop.pointer_was_over = true;
    pop.left_at.reset();
  } else if (pop.pointer_was_over && !pop.left_at) {
    pop.left_at = open_for;
  }
  const bool left_for_good = pop.left_at && open_for - *pop.left_at > 0.4f;
  if (open_for <= 20) open_for = std::min(open_for, 0.35f);
  ui::MenuResult result, sub_result;
  std::optional<desktop::MenuAction> chosen;
  bool close = false;
  if (ctx) {
    const bool dark = ui::theme_is_dark(static_cast<std::uint8_t>(app.block.appearance), app.app_window->system_dark);
    // The keys come to whichever of the two windows has the focus; they walk the menu or, once it was entered
    // with the keyboard, the submenu.
    ui::MenuKeys keys_here, keys_for_sub;
    const ui::MenuKeys none;
    result = show_window_now(*ctx, id, decl, [&](Context& inner) {
      keys_here = ui::read_menu_keys();
      if (sub_open && pop.keys_in_submenu) keys_for_sub = keys_here;
      return ui::show_context_menu(inner, entries, 0, open_for, dark, pop.view,
                                   sub_open && pop.keys_in_submenu ? &none : &keys_here);
    });
    if (sub_open) {
      ViewportSettings sub = decl;
      sub.title = std::string(kTraySubmenuTitle);
      sub.position = sub_pos;
      sub.inner_size = sub_size;
      sub.active = false;
      sub_result = show_window_now(*ctx, sub_id, sub, [&](Context& inner) {
        const ui::MenuKeys own = ui::read_menu_keys();
        ui::MenuKeys k = keys_for_sub;
        k.up |= own.up, k.down |= own.down, k.left |= own.left, k.right |= own.right, k.enter |= own.enter,
            k.escape |= own.escape;
        return ui::show_context_menu(inner, sub_entries, 0, open_for, dark, pop.sub_view, &k);
      });
      if (sub_result.chosen != ui::kMenuNothing)
        chosen = desktop::click_tray_row(*d.menu, {*pop.open_submenu, sub_result.chosen});
      if (sub_result.back) {
        pop.open_submenu.reset();
        pop.keys_in_submenu = false;
      }
    }
    // A submenu row opens its submenu (on hover, a click, Right or Return); the keyboard enters it when the keys
    // opened it. The pointer on another row of the menu folds it again.
    if (result.open_asked) {
      const bool by_keys = keys_here.right || keys_here.enter;
      if (pop.open_submenu != result.open_asked) {
        pop.open_submenu = result.open_asked;
        pop.sub_view = {};
        pop.keys_in_submenu = false;
      }
      if (result.open_rect) pop.submenu_top = result.open_rect->min.y;
      if (by_keys) {
        pop.keys_in_submenu = true;
        if (!pop.sub_view.highlighted)
          pop.sub_view.highlighted = ui::menu_step(popup_entries(rows[*pop.open_submenu].rows), std::nullopt, 1);
      }
    } else if (result.hovered && pop.open_submenu && *result.hovered != *pop.open_submenu && !sub_result.pointer_inside) {
      pop.open_submenu.reset();
      pop.keys_in_submenu = false;
    }
    if (result.chosen != ui::kMenuNothing) chosen = desktop::click_tray_row(*d.menu, {result.chosen});
    close = result.close;
    // Escape folds an open submenu first; the next one closes the menu.
    if (keys_here.escape && sub_open && pop.open_submenu) {
      pop.open_submenu.reset();
      pop.keys_in_submenu = false;
      close = false;
    }
  } else {
    ui::MenuCloseFacts f;
    f.now = open_for;
    close = ui::menu_must_close(f);
  }
  // The popup takes the keyboard focus (a click on a tray icon does not move it), so Escape and a click elsewhere
  // close it.
  if (open_for < 0.3f) host.send_command(id, ViewportCommand::focus());
  if (chosen) {
    d.pending.push_back(*chosen);
    d.popup.reset();
  } else if (result.chosen != ui::kMenuNothing || sub_result.chosen != ui::kMenuNothing || close || left_for_good) {
    d.popup.reset();
  }
}

int64_t unix_now(PassHost& host) {
  return std::chrono::duration_cast<std::chrono::seconds>(host.wall_now().time_since_epoch()).count();
}

// While hidden: a reminder or timer that fell due brings the character back.
bool wake_up_reason(AppState& app, PassHost& host) {
  const int64_t now = unix_now(host);
  for (const auto& r : app.chat_side->engine.reminders.reminders)
    if (r.due <= now) return true;
  return false;
}

}  // namespace

desktop::MenuFeatures available_menu_features(const AppState& app) {
  desktop::MenuFeatures f;
  f.modes = true;
  f.updater = true;
  f.news = true;
  f.vault = true;
  f.control = true;
  f.desk = true;
  for (std::size_t n = 0; n < acts::kActCount; ++n) {
    const auto& id = acts::act_identity(n);
    if (act_available(n) && id.card && id.category == acts::ActCategory::show)
      f.shows.emplace_back(std::string(id.card->title), static_cast<uint8_t>(n));
  }
  for (std::size_t g = 0; g < games::game_count(); ++g) f.games.emplace_back(games::game_entry(g).game_title());
  for (std::size_t k = 0; k < games::sport_count(); ++k) f.sports.emplace_back(games::sport_entry(k).sport_id());
  for (const auto& h : homes::registry()) f.homes.emplace_back(std::string(h.display_name), std::string(h.id));
  return f;
}

desktop::MenuInputs menu_inputs(const AppState& app) {
  desktop::MenuInputs in;
  in.shown = !app.life_pass.hidden;
  in.sound_on = app.block.sound;
  in.something_running = something_running(app);
  in.control_on = app.controls.drive_input.has_value();
  in.at_desk = at_desk(app);
  in.mode = static_cast<uint8_t>(app.block.mode);
  in.home_index = home_index(app);
  in.unread_news = unread_news(app);
  in.update_known = app.desktop->known_update_version.has_value();
  return in;
}

void handle_menu_action(AppState& app, PassHost& host, const MenuAction& a) {
  switch (a.kind) {
    case MenuKind::toggle_hidden: set_hidden(app, host, app.life_pass.hidden); break;
    case MenuKind::toggle_sound: set_sound_on(app, !app.block.sound); break;
    case MenuKind::open_chat:
      app.app_window->open = true;
      app.app_window->tab = 1;
      show_first(app, host);
      break;
    case MenuKind::whats_new:
      app.app_window->open = true;
      app.app_window->tab = ui::kWhatsNewPage;
      show_first(app, host);
      break;
    case MenuKind::open_vault: open_vault_window(app); break;
    case MenuKind::control:
      if (!app.controls.drive_input) {
        show_first(app, host);
        start_driving(app);
      } else {
        end_control(app);
      }
      break;
    case MenuKind::desk:
      if (!at_desk(app)) {
        show_first(app, host);
        arrive_at_desk(app);
      } else {
        cancel_desk_session(app);
        if (app.life.m.state == MotionState::at_desk) set_motion(app.life.m, MotionState::falling);
      }
      break;
    case MenuKind::play_game:
      show_first(app, host);
      play_game_from_ui(app, a.value);
      break;
    case MenuKind::play_sport:
      show_first(app, host);
      play_sport_from_ui(app, a.value);
      break;
    case MenuKind::start_show:
      show_first(app, host);
      start_act_from_ui(app, a.value);
      break;
    case MenuKind::stop_activity: stop_all_activity(app); break;
    case MenuKind::set_mode: run_command(app, chat::Command(chat::cmd::SetMode{a.value})); break;
    case MenuKind::set_sound: set_sound_on(app, a.value != 0); break;
    case MenuKind::start_at_login: set_start_at_login_from_ui(app, a.value != 0); break;
    case MenuKind::check_updates: check_or_install_update(app); break;
    case MenuKind::set_home: set_home(app, a.text); break;
    case MenuKind::quit:
      save_state_file_now(app);
      host.send_command(kRootViewportId, ViewportCommand::close());
      break;
  }
}

void desktop_logic_pass(AppState& app, PassHost& host, Context* ctx) {
  auto& d = *app.desktop;
  // 1. Built once.
  build_once(app);
  if (!d.menu) return;
  // 2. Updates: the check against the maker's server and its announcement run with the online step.
  // 3. Actions: the popup's rows, then the keys, in arrival order.
  std::vector<MenuAction> actions;
  actions.swap(d.pending);
  if (app.platform) {
    for (HotKey k : app.platform->take_hot_key_presses())
      actions.push_back(MenuAction{k == HotKey::hide_show ? MenuKind::toggle_hidden : MenuKind::toggle_sound, 0, {}});
    for (const TrayClick& c : app.platform->take_tray_clicks()) {
      if (d.popup) {
        d.popup.reset();
      } else {
        d.popup = desktop::MenuPopup{c.at, std::nullopt, std::nullopt, host.now()};
      }
    }
  }
  if (!actions.empty()) d.menu->refresh_mode = 2;
  for (const auto& a : actions) handle_menu_action(app, host, a);
  // 4. Refresh.
  // The autostart file is looked up only when the menu reads it (every 120th pass or on a full refresh). The passes
  // are counted, not the toolkit's frames: the character's window runs passes without a frame.
  const uint64_t frame = ctx ? ctx->cumulative_pass_nr(kRootViewportId) : 0;
  if (desktop::refresh_tray_menu(*d.menu, menu_inputs(app), frame,
                                 [&] { return desktop::login_item_enabled(autostart_file(app)); }) &&
      app.platform && d.tray_shown)
    app.platform->set_tray_icon(desktop::tray_icon_for_panel(desktop::draw_tray_icon(d.menu->badge)));
  popup_window(app, host, ctx);
  // 5. The wake-up watch.
  if (app.life_pass.hidden) {
    if (wake_up_reason(app, host)) {
      set_hidden(app, host, true);
      return;
    }
    // The watch keeps running, once a second, while nothing is painted; the keys and the tray icon's clicks wake
    // the loop as they come (the shell watches their socket).
    if (ctx) ctx->request_repaint_after(1.0);
  }
}

void start_file_search(AppState& app, std::string name) {
  auto ch = make_channel<std::vector<std::string>>(1);
  app.desktop->file_search = ch;  // an older search's result is dropped with its receiver
  const char* home = std::getenv("HOME");
  std::filesystem::path root = home ? home : "";
  try {
    program_jobs().start([ch, root, name = std::move(name)] {
      ch->send(desktop::rank_found_paths(find_files_named(root, name)));
    });
  } catch (const std::system_error&) {
    fatal_error("failed to spawn thread");
  }
}

void file_search_results_step(AppState& app) {
  auto& d = *app.desktop;
  if (!d.file_search) return;
  auto got = d.file_search->try_recv();
  if (!got) return;
  d.file_search.reset();
  d.found_files = std::move(*got);
  say_line(app, desktop::numbered_items_line(d.found_files, desktop::kFoundHeading, desktop::kFoundNothingLine));
}

void open_found_file(AppState& app, uint64_t number) {
  auto plan = desktop::open_found_file_plan(app.desktop->found_files, number);
  switch (plan.kind) {
    case desktop::FoundFileOpening::missing: say_line_str(app, desktop::kNoSuchFoundFileLine); return;
    case desktop::FoundFileOpening::reveal:
      if (app.platform) (void)app.platform->open_path_or_url(plan.path);
      say_line_str(app, desktop::kRevealedProgramLine);
      return;
    case desktop::FoundFileOpening::open:
      if (app.platform) (void)app.platform->open_path_or_url(plan.path);
      return;
  }
}

void open_accessibility_settings(AppState& app) { say_line_str(app, kNoAccessibilityNeededLine); }

bool start_at_login_enabled(AppState& app) { return desktop::login_item_enabled(autostart_file(app)); }

void set_start_at_login_from_ui(AppState& app, bool on) {
  if (auto failure = desktop::set_start_at_login(autostart_file(app), login_program(app), on))
    say_line(app, std::string(desktop::kLoginChangeFailedLine) + *failure);
  // The tray's check mark reads the entry again on its next refresh.
  if (app.desktop->menu) app.desktop->menu->refresh_mode = 2;
}

// The chat's requests carried out here: the file search and the desktop's settings.
void carry_out(AppState& app, ChatSide&, const chat::cmd::FindFile& a) { start_file_search(app, a.query); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::OpenFoundFile& a) { open_found_file(app, a.index); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::OpenAccessibilitySettings&) {
  open_accessibility_settings(app);
}

}  // namespace zeppik
