#pragma once
// What the web calls offer the other passes: their queue, the host the calls reach the rest of the program
// through, the helper tick's web-call step, and the chat's reading of a message as a web-call request.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/chat/command.h"
#include "src/web/queue.h"

namespace zeppik {

struct AppState;

struct WebCallsSide {
  web::WebCallQueue queue;
  // What the last look for due to-dos saw: the list's revision and length and the local second. The list is
  // looked through again only when one of them moves.
  struct DueLook {
    std::uint64_t revision = 0;
    std::size_t count = 0;
    const void* data = nullptr;
    std::int64_t second = 0;
    bool operator==(const DueLook&) const = default;
  };
  std::optional<DueLook> due_look;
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

}  // namespace zeppik
