/*
 * Builds the right-click menu from the app state, shows it in its own window and carries out the
 * chosen row. Each pass context_menu_step gathers the facts, turns them into rows, sizes and
 * places the window, and reads the result; nothing about the rows is kept between passes. A choice
 * travels as an action code from the row to carry_out_menu_action, which runs a command, sends a
 * chat line, opens a page, hides the character or quits. The menu state is cleared before the
 * action runs.
 */
#include "src/app/context_menu.h"

#include <string>

#include "platform/mathx.h"
#include "src/app/acts_ops.h"
#include "src/app/app_state.h"
#include "src/app/app_window_ops.h"
#include "src/app/app_window_state.h"
#include "src/app/chat_side.h"
#include "src/app/executor_ops.h"
#include "src/chat/command.h"
#include "src/app/pass_host.h"
#include "src/app/state_file_hooks.h"
#include "src/app/tasks_ops.h"
#include "src/ui/app_window.h"
#include "src/ui/theme.h"
#include "src/app/levels_state.h"
#include "src/app/life_ops.h"

namespace zeppik {

namespace {

// The stored index may point past the list after a display is removed, so it falls back to the
// first display, then to a fixed rectangle when none is known.
ScreenRect current_display(const AppState& app) {
  const auto& ds = app.life_pass.displays;
  if (app.life.m.screen_index < ds.size()) return ds[app.life.m.screen_index];
  if (!ds.empty()) return ds.front();
  return ScreenRect{0, 1440, 0, 0, 900, 900};
}

void open_app_window_on(AppState& app, std::uint8_t page) {
  app.app_window->open = true;
  app.app_window->tab = page;
}

// The line goes through the chat as if the user had typed and sent it.
void send_as_typed(AppState& app, std::string text) {
  // This replaces whatever stood half typed in the chat input.
  app.chat_side->engine.chat.input = std::move(text);
  send_chat_input(app);
}

}  // namespace

ContextMenuFacts context_menu_facts(const AppState& app) {
  ContextMenuFacts f;
  f.mode = static_cast<std::uint8_t>(app.block.mode);
  f.modes = true;
  f.show_running = card_act_running(app);
  f.tasks_page = app_window_page_built(ui::kTasksPage);
  f.settings_page = app_window_page_built(ui::kSettingsPage);
  return f;
}

// Works from the facts alone, without the app state. Optional rows can drop out freely because a
// row is tied to its action by its code, not by its position.
std::vector<ui::MenuEntry> context_menu_entries(const ContextMenuFacts& f) {
  using ui::MenuEntry;
  std::vector<MenuEntry> out;
  auto row = [&](std::string text, std::uint8_t code, bool checked = false) {
    MenuEntry e;
    e.text = std::move(text);
    e.code = code;
    e.checked = checked;
    e.danger = code == kMenuQuit;
    out.push_back(std::move(e));
  };
  // An entry left at its defaults, without text, serves as the separator.
  auto separator = [&] { out.push_back(MenuEntry{}); };
  row("Open chat", kMenuOpenChat);
  if (f.tasks_page) row("Tasks", kMenuTasks);
  row("Remind me...", kMenuRemindMe);
  row("Start a timer", kMenuStartTimer);
  row("Focus for 25 minutes", kMenuFocus);
  if (f.show_running) row("Stop the show", kMenuStopShow);
  separator();
  if (f.modes) {
    // The mode number is compared with one value per row, so at most one of the three is checked.
    row("Companion mode", kMenuCompanionMode, f.mode == 0);
    row("Work mode", kMenuWorkMode, f.mode == 1);
    row("Play mode", kMenuPlayMode, f.mode == 2);
    separator();
  }
  if (f.settings_page) row("Settings", kMenuSettings);
  row("Hide Zeppik", kMenuHide);
  row("Quit Zeppik", kMenuQuit);
  return out;
}

Vec2 context_menu_position(Vec2 click, const ScreenRect& d, Vec2 menu_size) {
  // With a display from 0 to 1440 and a menu 200 wide, the highest x is 1236, so a click at 1400
  // puts the menu at 1236. On a display narrower than the menu the upper limit falls below the
  // lower one, a case std::clamp leaves undefined, hence clamp_safe.
  const float x = clamp_safe(click.x, d.left + 4, d.right - menu_size.x - 4);
  const float y = clamp_safe(click.y, d.usable_top + 4, d.bottom - menu_size.y - 4);
  return {x, y};
}

bool carry_out_menu_action(AppState& app, PassHost& host, std::uint8_t action) {
  switch (action) {
    case kMenuCompanionMode:
    case kMenuWorkMode:
    // The three codes 0, 1 and 2 are also the mode numbers, so the action is passed on unchanged;
    // renumbering them would set the wrong mode.
    case kMenuPlayMode: run_command(app, chat::cmd::SetMode{action}); break;
    case kMenuOpenChat: open_app_window_on(app, ui::kChatPage); break;
    case kMenuTasks: open_app_window_on(app, ui::kTasksPage); break;
    case kMenuRemindMe:
      open_app_window_on(app, ui::kChatPage);
      app.chat_side->engine.chat.input = kRemindMePrefix;  // the user completes it
      app.chat_side->engine.chat.input_focus_request = true;
      app.app_window->reset_chat_input_state = true;
      break;
    case kMenuStartTimer: send_as_typed(app, "start a work timer"); break;
    case kMenuFocus: send_as_typed(app, "focus for 25 minutes"); break;
    case kMenuStopShow: run_command(app, chat::cmd::StopEverything{}); break;
    case kMenuSettings: open_app_window_on(app, ui::kSettingsPage); break;
    case kMenuHide: set_hidden(app, host, false); break;
    case kMenuQuit:
      // Written at once, also when nothing changed.
      save_state_file_now(app);
      // This only asks the window to close, so the true below tells the caller that the program is
      // quitting.
      host.send_command(kRootViewportId, ViewportCommand::close());
      return true;
    default: break;
  }
  return false;
}

bool context_menu_step(AppState& app, PassHost& host) {
  ContextMenu& menu = app.controls.context_menu;
  if (!menu.open) return false;
  // Rebuilt on each pass, so "Stop the show" comes and goes with the act while the menu is open.
  const std::vector<ui::MenuEntry> entries = context_menu_entries(context_menu_facts(app));
  const ScreenRect display = current_display(app);
  // A menu taller than the display's usable height scrolls inside it.
  const float usable_bottom = display.usable_bottom > display.usable_top ? display.usable_bottom : display.bottom;
  // The 8 is the 4-point margin at top and bottom: a usable height from 25 to 875 leaves 842 for
  // the menu. The outer max keeps the limit from going negative on a very small display.
  const Vec2 size = ui::menu_window_size(entries, std::max(0.0f, std::min(usable_bottom, display.bottom) -
                                                                     display.usable_top - 8));
  const ViewportId id = viewport_id("context-menu");
  ViewportSettings decl;
  decl.title = kContextMenuTitle;
  decl.position = context_menu_position(menu.point, display, size);
  decl.inner_size = size;
  decl.resizable = false;
  decl.transparent = true;
  decl.decorations = false;
  decl.has_shadow = true;
  decl.skip_taskbar = true;
  decl.window_level = WindowLevel::AlwaysOnTop;
  app.levels->declared_windows.push_back({id, kContextMenuTitle});

  ui::MenuResult result;
  if (Context* ctx = host.ui_context()) {
    const bool dark = ui::theme_is_dark(static_cast<std::uint8_t>(app.block.appearance), app.app_window->system_dark);
    const float opened_at = menu.opened_at, now = app.life.m.clock;
    result = show_window_now(*ctx, id, decl, [&](Context& inner) {
      return ui::show_context_menu(inner, entries, opened_at, now, dark, menu.view);
    });
  } else {
    // Without the shell nothing is drawn or clicked; the menu still closes by its clock.
    ui::MenuCloseFacts f;
    f.opened_at = menu.opened_at;
    f.now = app.life.m.clock;
    result.close = ui::menu_must_close(f);
  }
  // A chosen row goes on even without the close flag, and a close without a choice goes on too, so
  // that the menu is cleared.
  if (result.chosen == ui::kMenuNothing && !result.close) return false;
  // Cleared first, so the menu is already closed whatever the action does; the choice itself lives
  // in result.
  menu = ContextMenu{};
  return carry_out_menu_action(app, host, result.chosen);
}

}  // namespace zeppik
