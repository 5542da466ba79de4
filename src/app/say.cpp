#include "src/app/say.h"
#include "src/app/app_state.h"

#include <algorithm>

#include "src/app/act_checks.h"
#include "src/app/chat_side.h"
#include "src/app/modes_ops.h"
#include "src/app/life_ops.h"

namespace zeppik {

const std::vector<chat::ChatLine>& transcript(const AppState& app) { return app.chat_side->engine.chat.transcript; }

void push_chat_line(AppState& app, uint8_t who, std::string text) {
  chat::push_chat_line(app.chat_side->engine.chat, who, std::move(text));
}

namespace {
// Bubble and talking timers of a line said in earnest (spoken first).
void say_to_bubble(AppState& app, std::string_view text) {
  speak_aloud(app, text);
  float now = app.life.m.clock;
  float d = 2.5f + 0.06f * static_cast<float>(text.size());
  if (now < app.say.talking_until) {
    app.say.talking_until = std::max(app.say.talking_until, now + d);
    app.say.next_quirk_time = std::max(app.say.next_quirk_time, app.say.talking_until + 6.0f);
  }
  app.say.bubble_line = std::string(text);
  app.say.bubble_until = now + d;
}

bool quiet_for_remarks(const AppState& app) {
  return app.tasks.focus_session.has_value() || app.tasks.calendar_meeting || app.life_pass.life_in.meeting_a || app.life_pass.life_in.meeting_b;
}

void casual_to_bubble(AppState& app, std::string_view text) {
  app.say.bubble_line = std::string(text);
  app.say.bubble_until = app.life.m.clock + 2.0f + 0.05f * static_cast<float>(text.size());
}
}  // namespace

void say_line_str(AppState& app, std::string_view text) {
  // At the desk the line is typed on its screen instead of shown in the bubble.
  if (!desk_screen_text(app, text, false)) say_to_bubble(app, text);
  push_chat_line(app, 0, std::string(text));
}

void say_line_unlogged(AppState& app, std::string_view text) {
  if (!desk_screen_text(app, text, false)) say_to_bubble(app, text);
}

void say_casually(AppState& app, std::string_view text) {
  if (quiet_for_remarks(app)) return;
  if (desk_screen_text(app, text, false)) return;
  if (app.block.mode == AppMode::Work) return;  // the desk screen is the only place for remarks in Work mode
  speak_aloud(app, text);
  casual_to_bubble(app, text);
}

void show_dance_line(AppState& app, std::string_view text) { say_casually(app, text); }

void say_line(AppState& app, std::string text) { say_line_str(app, text); }

}  // namespace zeppik
