#include "src/app/tasks_ops.h"

#include <malloc.h>

#include <chrono>
#include <memory>
#include <string>
#include <system_error>

#include "platform/job_runner.h"
#include "platform/secrets.h"

#include "src/app/app_state.h"
#include "src/app/app_window_state.h"
#include "src/app/chat_side.h"
#include "src/app/voice_input_ops.h"
#include "src/chat/clause.h"
#include "src/chat/brain.h"
#include "src/chat/reminders.h"
#include "src/ui/chat_logic.h"

namespace zeppik {

void shift_chat_timers(AppState& app, float gap) {
  chat::ReminderState& r = app.chat_side->engine.reminders;
  for (auto& rem : r.reminders) rem.end -= gap;
  r.last_water_nudge -= gap;
  r.last_stand_nudge -= gap;
}

namespace {

void read_english_words_ahead(AppState& app) {
  ChatSide& side = *app.chat_side;
  if (side.words_reading || chat::english_words_ready()) return;
  auto done = make_channel<bool>(1);
  side.words_reading = done;
  try {
    program_jobs().start([done] {
      chat::load_english_words();
      done->send(true);
    });
  } catch (const std::system_error&) {
    side.words_reading.reset();  // no thread to read them on: the first check reads them
  }
}

void handle_chat_input(AppState& app) {
  ChatCall call(app);
  chat::handle_chat_message(call.cx);  // the user's line goes into the one transcript there
}

}  // namespace

void send_chat_input(AppState& app) {
  ChatSide& side = *app.chat_side;
  if (side.read_words_ahead && (!side.waiting_lines.empty() || !chat::english_words_ready())) {
    read_english_words_ahead(app);
    if (side.words_reading) {
      side.waiting_lines.push_back(std::move(side.engine.chat.input));
      side.engine.chat.input.clear();
      return;
    }
  }
  handle_chat_input(app);
}

void english_words_step(AppState& app) {
  ChatSide& side = *app.chat_side;
  if (!side.read_words_ahead) return;
  if (side.words_reading) {
    if (!side.words_reading->try_recv()) return;  // still reading
    side.words_reading.reset();
  }
  if (!side.waiting_lines.empty()) {
    // Read now (or never to be read): each line as it was sent, with what is being typed kept in the field.
    std::string& input = side.engine.chat.input;
    std::string draft = std::move(input);
    while (!side.waiting_lines.empty()) {
      input = std::move(side.waiting_lines.front());
      side.waiting_lines.pop_front();
      handle_chat_input(app);
      wipe_string(input);  // what the line held goes from the buffer too
    }
    input = std::move(draft);
  }
  const bool about_to_read =
      !side.engine.chat.input.empty() || voice_input_state(*app.voice_input) != ui::VoiceState::Off;
  if (about_to_read) {
    read_english_words_ahead(app);
    return;
  }
  std::shared_ptr<const void> unused = chat::take_unused_english_words(
      std::chrono::seconds(app.app_window->open ? kEnglishWordsKeptFor : 0), std::chrono::steady_clock::now());
  if (!unused) return;
  // Freeing them takes a moment: on a worker, or here when no thread can be made. Their pages go back to the system
  // at once, not at the next trim of the heap (their megabytes lie all through the worker's).
  try {
    program_jobs().start([unused]() mutable {
      unused.reset();
      malloc_trim(0);
    });
  } catch (const std::system_error&) {
  }
}

}  // namespace zeppik
