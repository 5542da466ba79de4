#pragma once
// The web calls inside the app: the queue of calls waiting for the vault and in flight, the calls a due to-do
// makes, the calls asked for in the chat, and the chat cards that show how each went. Without the web calls (or
// the chat and the app window that show their cards) in the build, these steps do nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/app/app_state.h"
#include "src/chat/command.h"
#include "src/web/queue.h"

namespace zeppik {

struct WebCallsSide {
  web::WebCallQueue queue;
};

// The app's web-call state, made on first use.
WebCallsSide& web_calls_side(AppState& app);

// What the web calls reach of the rest of the program: the vault window, the chat's cards, the say family and
// the state file.
class AppWebCallHost final : public web::WebCallHost {
 public:
  explicit AppWebCallHost(AppState& app) : app_(app) {}
  float run_clock() override;
  bool vault_unlocked() override;
  bool vault_window_open() override;
  void open_vault_window() override;
  web::VaultSecretAnswer vault_secret(std::string_view title) override;
  void add_chat_card(std::string_view key, std::string_view title, int state, std::string text) override;
  void set_card_answer(std::string_view key, std::string_view title, std::string answer) override;
  void say_line(std::string text) override;
  void save_state_file() override;
  void fire_due_reminder(std::string line) override;

 private:
  AppState& app_;
};

// The helper tick's web-call and to-do steps, each frame in this order: calls waiting for the vault, calls in
// flight, repeating to-dos moved past a missed day, then at most one due to-do announced or its call made.
void web_calls_step(AppState& app);

// The chat's reading of a message as a web-call request (nothing when the message asks for none).
std::optional<chat::WebCallRequest> web_call_request_from_chat(const AppState& app, std::string_view message,
                                                               bool with_titles);
// Carries out the chat's web-call command.
void run_chat_web_call_command(AppState& app, const chat::WebCallRequest& request);

// The answer shown under the newest card with this key and title, if it has one.
std::optional<std::string> web_card_answer(const AppState& app, std::string_view key, std::string_view title);

}  // namespace zeppik
