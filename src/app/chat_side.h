#pragma once
// The chat engine inside the app: its state, the command queue and the executor's own fields, and the context the
// chat's operations run in (the app's persistent block, random state, run clock and wall clock).
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/channel.h"
#include "src/app/app_state.h"
#include "src/chat/command.h"
#include "src/chat/state.h"
#include "src/memory/helpers.h"

namespace zeppik {

struct ChatSide {
  chat::ChatEngineState engine;
  // Commands waiting to run, first in, first out.
  std::deque<chat::Command> queue;
  // One-shot: the next run_command skips the busy question.
  bool skip_busy_check = false;
  // Said once the command has been carried out (the Work-mode play-break line).
  std::optional<std::string> after_command_line;
  // The answer's line just said, while the answer's first command runs (a sport it names opens with it).
  std::string answer_line;
  // What the last look for due reminders saw: the list's length and storage, the wall-clock second, and the
  // soonest run-clock end in the list. The list is looked through again only when one of them moves or that end
  // comes.
  struct DueLook {
    std::size_t count = 0;
    const void* data = nullptr;
    std::int64_t second = 0;
    float soonest_end = 0;
    bool work_timer = false;  // a work timer is in the list
    std::vector<std::size_t> timers;  // the list's timers ("Time's up!", work and break), by index
  };
  // The last look, while the list is the one it looked at in the wall-clock second `second`; none otherwise.
  const DueLook* current_due_look(std::int64_t second) const {
    const auto& list = engine.reminders.reminders;
    if (!due_look || due_look->count != list.size() || due_look->data != list.data() || due_look->second != second)
      return nullptr;
    return &*due_look;
  }
  std::optional<DueLook> due_look;
  // The program reads the English dictionaries ahead on a worker, when the chat is about to read a line, and lets
  // them go when unused for a while; a line sent before they are read waits here for them. Off, a line is read at
  // once and the dictionaries are read by the check that first needs them.
  bool read_words_ahead = false;
  std::deque<std::string> waiting_lines;
  ChannelPtr<bool> words_reading;  // the read under way
};

// What the chat and the tasks reach of the rest of the program.
class AppChatHost final : public chat::ChatHost {
 public:
  explicit AppChatHost(AppState& app) : app_(app) {}
  void say_line(std::string_view text) override;
  void say_casually(std::string_view text) override;
  void play_sound(std::string_view name, float volume) override;
  void play_effect(std::string_view name, float volume) override;
  bool focus_session() const override;
  bool meeting() const override;
  void stop_driving() override;
  void open_vault_window() override;  // src/app/vault_commands.cpp
  void sign_in_from_chat(std::string_view site) override;  // src/app/vault_commands.cpp
  // The Sharpshooter waits on another program's dialog (src/app/sharpshooter_pass.cpp).
  bool save_dialog_waiting() const override;
  void desk_screen_text(std::string_view text, bool user) override;
  void bring_character_to_user() override;
  void reply_scheduled(float delay) override;
  void play_quirk(std::uint8_t kind) override;
  std::optional<chat::SaveDialogAnswer> save_dialog_answer(std::string_view words) override;
  // The names of the window setups kept in memory.txt.
  std::vector<std::string> setup_names() const override;
  std::optional<chat::WebCallRequest> parse_api_call_phrase(std::string_view message,
                                                            const std::vector<std::string>& titles) override;
  // The day's helpers keep the check-in answers and open what was offered (src/app/day_pass.cpp).
  std::string add_mood_entry(std::uint8_t mood) override;
  void add_journal_entry(std::string_view text) override;
  bool open_with_system(const std::vector<std::string>& args) override;
  // The act registry answers which act a message asks for (src/app/acts_chat.cpp).
  const chat::PlayCatalogues& play_catalogues() const override;
  // The running weather and its water for small talk (src/app/weather_pass.cpp).
  chat::SmallTalkScene small_talk_scene() const override;

 private:
  AppState& app_;
};

// The wall clock of the current pass (the one the catch-up step read), in the local time zone.
int64_t pass_wall_seconds(const AppState& app);

// One chat operation's context over the app state.
struct ChatCall {
  explicit ChatCall(AppState& app);
  FixedWallClock clock;
  AppChatHost host;
  chat::ChatContext cx;
};

}  // namespace zeppik
