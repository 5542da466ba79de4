#pragma once
// Every web call (a due to-do's, the chat's, a test from the editor) goes through this queue: it is checked, shown
// as a card in the chat, waits a while for the vault when it needs a value from it, is started, and its outcome is
// collected onto the card frame by frame. All of it runs on the interface thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/memory/todo.h"
#include "src/vault/secret.h"
#include "src/web/chat_call.h"
#include "src/web/runner.h"

namespace zeppik::web {

inline constexpr std::string_view kTaskApiKey = "task_api";
inline constexpr std::string_view kChatApiKey = "chat_api";
inline constexpr std::size_t kMaxWaitingCalls = 10;
inline constexpr float kVaultWaitSeconds = 180.0f;
inline constexpr std::int64_t kDueCallLateLimit = 43200;

// Card states.
inline constexpr int kCardWaiting = 0;
inline constexpr int kCardWorking = 1;
inline constexpr int kCardDone = 2;
inline constexpr int kCardFailed = 3;
inline constexpr int kCardUncertain = 6;

struct ApiCallRequest {
  ApiCall call;
  std::string card_title;
  std::string card_key;
  bool keep_answer = false;
};

struct PendingApiCall {
  ApiCallRequest request;
  float deadline = 0;  // run clock
};

struct ApiCallInFlight {
  OutcomeReceiver receiver;
  std::string card_key;
  std::string card_title;
};

struct VaultSecretAnswer {
  bool found = false;
  SecretText secret;
  std::string message;  // why not, when not found
};

// What the web calls need of the rest of the program.
class WebCallHost {
 public:
  virtual ~WebCallHost() = default;
  virtual float run_clock() = 0;
  virtual bool vault_unlocked() = 0;
  virtual bool vault_window_open() = 0;
  virtual void open_vault_window() = 0;
  // The password (or key, or address) of the vault item with this title.
  virtual VaultSecretAnswer vault_secret(std::string_view title) = 0;
  // Adds a card, or updates the newest open card with the same key and title.
  virtual void add_chat_card(std::string_view key, std::string_view title, int state, std::string text) = 0;
  // Sets the answer shown under the newest card with this key and title.
  virtual void set_card_answer(std::string_view key, std::string_view title, std::string answer) = 0;
  virtual void say_line(std::string text) = 0;
  virtual void save_state_file() = 0;
  // "Time to ...!" for a due to-do without a call, with the reminder's sound and signboard.
  virtual void fire_due_reminder(std::string line) = 0;
};

struct WebCallQueue {
  std::vector<PendingApiCall> waiting;     // at most 10, in queue order
  std::vector<ApiCallInFlight> in_flight;  // in start order
  CurlSettings curl;
};

void begin_api_call(WebCallQueue& q, WebCallHost& host, ApiCallRequest request);
void send_or_queue_api_call(WebCallQueue& q, WebCallHost& host, ApiCallRequest request);
void run_task_api_call(WebCallQueue& q, WebCallHost& host, const std::vector<Todo>& todos, std::string_view title,
                       bool test);
void api_call_from_chat(WebCallQueue& q, WebCallHost& host, const std::vector<Todo>& todos,
                        const ApiCallPhrase& phrase);

// The steps of the tasks tick, each frame in this order.
void settle_waiting_api_calls(WebCallQueue& q, WebCallHost& host);
void collect_api_call_results(WebCallQueue& q, WebCallHost& host);

struct LocalDateTime {
  CalendarDate date;
  TimeOfDay time;
};

// Moves a repeating to-do on to its next date and time, with today's done date.
using CompleteTodo = std::function<void(Todo&, const CalendarDate&)>;
// Moves a missed repeating to-do to its next occurrence; true when it moved.
using RollMissedRepeat = std::function<bool(Todo&, const CalendarDate&)>;

bool roll_repeating_todos(std::vector<Todo>& todos, const CalendarDate& today, const RollMissedRepeat& roll,
                          WebCallHost& host);

enum class DueOutcome { None, Reminder, Silent, CallMade, CallSkipped };
// Handles at most one due to-do: announces it, makes its call, or skips a call missed by over 12 hours.
DueOutcome announce_due_todo(std::vector<Todo>& todos, const LocalDateTime& now, WebCallQueue& q, WebCallHost& host,
                             const CompleteTodo& complete_todo);

// Whole seconds from `due` to `now`, rounded toward zero (negative when `due` is later).
std::int64_t seconds_late(const LocalDateTime& due, const LocalDateTime& now);
// "Time to {title}!" with my and me turned into your and you.
std::string due_todo_line(std::string_view title);

}  // namespace zeppik::web
