#include "src/app/web_calls_pass.h"
#include "src/app/web_calls_ops.h"
#include "src/app/app_state.h"

#include <chrono>
#include <memory>
#include <utility>

#include "src/chat/dates.h"
#include "src/chat/reminders.h"
#include "src/app/chat_side.h"
#include "src/app/life_ops.h"
#include "src/app/say.h"
#include "src/ui/chat_logic.h"
#include "src/vault/jobs.h"
#include "src/web/chat_bridge.h"
#include "src/web/vault_bridge.h"
#include "src/app/saving_state.h"
#include "src/app/vault_side.h"
#include "src/app/carry_out.h"
#include "src/chat/command.h"

namespace zeppik {


namespace {

const chat::ChatCard* newest_card(const chat::ChatState& chat, std::string_view key, std::string_view title) {
  for (auto it = chat.cards.rbegin(); it != chat.cards.rend(); ++it)
    if (it->key == key && it->title == title) return &*it;
  return nullptr;
}

// The local date and time of this pass, down to the nanosecond.
web::LocalDateTime pass_local_now(const AppState& app) {
  FixedWallClock clock(pass_wall_seconds(app));
  chat::LocalNow now = chat::local_now(clock);
  if (app.frame.last_wall_time) {
    const auto since = app.frame.last_wall_time->time_since_epoch();
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
        since - std::chrono::duration_cast<std::chrono::seconds>(since));
    if (nanos.count() >= 0) now.time.nanos = static_cast<std::uint32_t>(nanos.count());
  }
  return web::LocalDateTime{now.date, now.time};
}

}  // namespace

void web_calls_step(AppState& app) {
  WebCallsSide& side = web_calls_side(app);
  AppWebCallHost host(app);
  web::settle_waiting_api_calls(side.queue, host);
  web::collect_api_call_results(side.queue, host);
  const web::LocalDateTime now = pass_local_now(app);
  // A to-do falls due at a whole second: the list is looked through once a second, or at once when it changed.
  const WebCallsSide::DueLook look{app.block.revisions.todos, app.block.todos.size(), app.block.todos.data(),
                                   pass_wall_seconds(app)};
  if (side.due_look == look) return;
  bool rolled = web::roll_repeating_todos(app.block.todos, now.date, chat::roll_forward_todo, host);
  bool announced = web::announce_due_todo(app.block.todos, now, side.queue, host, chat::complete_todo) != web::DueOutcome::None;
  if (rolled || announced) {
    // One to-do is announced a pass: the next one due is looked for on the next pass.
    note_list_changed(app.block, SavedList::Todos);
    side.due_look.reset();
  } else {
    side.due_look = look;
  }
}

void run_chat_web_call_command(AppState& app, const chat::WebCallRequest& request) {
  AppWebCallHost host(app);
  web::run_chat_web_call(web_calls_side(app).queue, host, app.block.todos, request);
}

std::optional<std::string> web_card_answer(const AppState& app, std::string_view key, std::string_view title) {
  const chat::ChatCard* card = newest_card(app.chat_side->engine.chat, key, title);
  if (!card) return std::nullopt;
  if (card->answer.empty()) return std::nullopt;
  return card->answer;
}


// The chat's requests carried out here: the web calls.
void carry_out(AppState& app, ChatSide&, const chat::cmd::CallApi& a) { run_chat_web_call_command(app, a.request); }

}  // namespace zeppik
