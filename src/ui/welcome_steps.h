#pragma once
// The welcome: four short steps on a card at the top of the Home page (a first reminder, a first to-do, a focus
// time to try, and how lively the character should be). Each step does the real thing through the chat. The card
// reports what was clicked; the program applies it after the page is drawn.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/chat/state.h"
#include "src/memory/todo.h"
#include "src/ui/widgets.h"

namespace zeppik::ui {

inline constexpr std::string_view kWelcomeDoneLine =
    "You're all set! Say \"what can you do?\" any time, or click an example in Help.";
inline constexpr std::string_view kWelcomeSkippedLine =
    "Okay! Say \"show me around\" any time for the welcome, or find it in Help or Settings.";

// The first-to-do step.
struct WelcomeTodoState {
  std::uint8_t phase = 0;              // 0 idle, 1 sent: from "Add to-do" until its outcome is known
  std::size_t count_at_sending = 0;    // the to-do list's length when the phrase was sent
  std::string typed;                   // the words in the field
  std::optional<std::string> added_title;  // the to-do the message added
  std::optional<std::string> answer;       // the character's last line when no to-do came of it
};

// While sent: the first to-do added since, or (once no reply is pending) what the character said instead.
void settle_welcome_todo(WelcomeTodoState& s, const std::vector<Todo>& todos, bool reply_pending,
                         const std::vector<chat::ChatLine>& transcript);

// The welcome's reminder form, drawn by the program: whether it shows a set reminder, and whether it waits for the
// chat's answer.
struct WelcomeFormReport {
  bool reminder_set = false;
  bool waiting = false;
};

struct WelcomeModel {
  std::uint8_t step = 0;  // 0 reminder, 1 first to-do, 2 focus, 3 how should I be (shown clamped to 3)
  std::string character_name;
  std::uint8_t mode = 0;  // 0 Companion, 1 Work, 2 Play
  bool sound = true;
  bool welcome_focus_running = false;  // a focus time started from the welcome still runs
  WelcomeTodoState& todo;
  const std::vector<Todo>& todos;
  bool reply_pending = false;
  const std::vector<chat::ChatLine>& transcript;
  std::function<WelcomeFormReport(Ui&)> reminder_form{};
};

struct WelcomeResults {
  bool skip = false;         // "Skip the welcome"
  bool next = false;         // "Next", "Skip this step" or "Not now"
  bool start_focus = false;  // "Start focus"
  bool keep = false;         // "Keep it as it is"
  std::optional<std::uint8_t> mode;  // Calm chose Work (1), Playful Companion (0)
  std::optional<std::string> send;   // the to-do phrase to say in the chat
};

// The card's body for the current step.
WelcomeResults show_welcome_steps(Ui& ui, WelcomeModel& m);

// The welcome card's frame on the Home page: the card fill, outlined in the selection colour, radius 14.
CardFrame welcome_card_style();

}  // namespace zeppik::ui
