/*
 * Lets the web-call queue reach the vault window, the chat cards, speech and the state file
 * without knowing AppState. The queue's state is made on first use and then shared by later
 * callers. The vault window may be absent, so each vault method tests for it before touching it.
 */
#include "src/app/web_calls_ops.h"

#include <memory>
#include <utility>

#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/app/life_ops.h"
#include "src/app/saving_state.h"
#include "src/app/say.h"
#include "src/app/vault_side.h"
#include "src/chat/reminders.h"
#include "src/ui/chat_logic.h"
#include "src/web/chat_bridge.h"
#include "src/web/vault_bridge.h"

namespace zeppik {

// The platform is handed over only when the state is made, so app.platform must be set before the
// first call.
WebCallsSide& web_calls_side(AppState& app) {
  if (!app.web_calls) {
    app.web_calls = std::make_shared<WebCallsSide>();
    app.web_calls->queue.curl.platform = app.platform;  // curl is started through the platform
  }
  return *app.web_calls;
}

float AppWebCallHost::run_clock() { return app_.life.m.clock; }

bool AppWebCallHost::vault_unlocked() { return app_.vault->window && web::vault_is_unlocked(*app_.vault->window); }

bool AppWebCallHost::vault_window_open() { return app_.vault->window && app_.vault->window->window_open; }

void AppWebCallHost::open_vault_window() {
  if (!app_.vault->window) return;  // no data folder: there is no vault to open
  vault::VaultWindowState& w = *app_.vault->window;
  if (!w.window_open) play_effect(app_, "unlock", 0.3f);
  w.window_open = true;
  // Set even when the window was already open, so asking again restarts the count.
  w.last_use = w.clock();  // the auto-lock counts from the opening
}

// Without a vault window the title is not looked at and the answer carries just a message.
web::VaultSecretAnswer AppWebCallHost::vault_secret(std::string_view title) {
  if (!app_.vault->window) {
    web::VaultSecretAnswer none;
    none.message = "Your vault isn't open.";
    return none;
  }
  return web::secret_from_vault(*app_.vault->window, title);
}

void AppWebCallHost::add_chat_card(std::string_view key, std::string_view title, int state, std::string text) {
  ui::add_chat_card(app_.chat_side->engine.chat, key, std::string(title), static_cast<std::uint8_t>(state),
                    std::move(text), app_.life.m.clock);
}

// Searches from the back, so when two cards share key and title, the newest gets the answer and
// the older keeps its own.
void AppWebCallHost::set_card_answer(std::string_view key, std::string_view title, std::string answer) {
  chat::ChatState& chat = app_.chat_side->engine.chat;
  for (auto it = chat.cards.rbegin(); it != chat.cards.rend(); ++it) {
    if (it->key != key || it->title != title) continue;
    it->answer = std::move(answer);
    return;
  }
  // No such card: the answer is dropped.
}

void AppWebCallHost::say_line(std::string text) { say_line_str(app_, text); }

// The checker is preferred: its countdown and failing flag are copied back after each attempt, and
// any line it returns is spoken. The plain store is used only when there is no checker, and its
// result is not reported.
void AppWebCallHost::save_state_file() {
  if (app_.saving->save_checker) {
    std::optional<std::string> line = app_.saving->save_checker->save_if_changed(app_.block);
    app_.saving->save_countdown = app_.saving->save_checker->countdown();
    app_.saving->save_failing = app_.saving->save_checker->failing();
    if (line) say_line_str(app_, *line);
  } else if (app_.saving->store) {
    app_.saving->store->save(app_.block);
  }
}

// The chime is asked for before the line, and both go through the same ChatCall.
void AppWebCallHost::fire_due_reminder(std::string line) {
  ChatCall call(app_);
  chat::due_reminder_chime(call.cx);
  chat::fire_due_reminders(call.cx, line, {});
}

std::optional<chat::WebCallRequest> web_call_request_from_chat(const AppState& app, std::string_view message,
                                                               bool with_titles) {
  return web::chat_web_call_request(message, app.block.todos, with_titles);
}

}  // namespace zeppik
