#pragma once
// Sending one checked web call through /usr/bin/curl on a worker thread, and the words its chat card shows.
// Values from the vault travel only inside the config text on curl's standard input, are wiped when released, and
// are hidden again when an answer echoes them.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/channel.h"
#include "src/memory/todo.h"
#include "src/vault/secret.h"
#include "src/web/transport.h"

namespace zeppik::web {

using vault::SecretText;

inline constexpr std::string_view kUserAgent = "Zeppik/1.0.110";
inline constexpr std::string_view kHiddenValue = "(from your vault: not shown)";

// The vault values of one call; SecretText wipes itself when released.
struct ApiCallSecrets {
  std::optional<SecretText> address;
  std::optional<SecretText> key;
};

struct ApiCallOutcome {
  struct Answered {
    std::uint16_t status = 0;
    std::optional<std::string> answer;
    friend bool operator==(const Answered&, const Answered&) = default;
  };
  struct Failed {
    std::string reason;
    bool may_have_arrived = false;
    friend bool operator==(const Failed&, const Failed&) = default;
  };
  std::variant<Answered, Failed> value;
  friend bool operator==(const ApiCallOutcome&, const ApiCallOutcome&) = default;
};

// A one-message channel that also tells when its sender is gone without sending.
struct OutcomeSlot {
  Channel<ApiCallOutcome> channel{1};
  std::atomic<bool> sender_gone{false};
};

class OutcomeSender {
 public:
  explicit OutcomeSender(std::shared_ptr<OutcomeSlot> slot) : slot_(std::move(slot)) {}
  OutcomeSender(OutcomeSender&& o) noexcept : slot_(std::move(o.slot_)) {}
  OutcomeSender& operator=(OutcomeSender&&) = delete;
  OutcomeSender(const OutcomeSender&) = delete;
  ~OutcomeSender() {
    if (slot_) slot_->sender_gone.store(true);
  }
  void send(ApiCallOutcome outcome) {
    if (slot_) slot_->channel.send(std::move(outcome));
  }

 private:
  std::shared_ptr<OutcomeSlot> slot_;
};

class OutcomeReceiver {
 public:
  enum class State { Waiting, Arrived, Closed };
  struct Poll {
    State state = State::Waiting;
    std::optional<ApiCallOutcome> outcome;
  };
  explicit OutcomeReceiver(std::shared_ptr<OutcomeSlot> slot) : slot_(std::move(slot)) {}
  // Never blocks.
  Poll try_receive();

 private:
  std::shared_ptr<OutcomeSlot> slot_;
};

// A sender and its receiver.
std::pair<OutcomeSender, OutcomeReceiver> make_outcome_channel();

// What curl's output ends with.
struct ApiOutputTail {
  std::size_t body_length = 0;
  bool reached = false;
  std::uint16_t status = 0;
};

struct ApiCallJob {
  SecretText config;
  std::vector<SecretText> values_to_hide;
  bool local = false;
  bool keep_answer = false;
  std::optional<OutcomeSender> sender;
  CurlSettings curl;
};

// The receiver of the call's outcome, or the message to show when the call is not sent. Consumes the secrets.
std::variant<OutcomeReceiver, std::string> start_task_api_request(const ApiCall& call, ApiCallSecrets secrets,
                                                                  bool keep_answer,
                                                                  const CurlSettings& curl = CurlSettings{});

// The config text and values a call would be sent with (the part of start_task_api_request before the thread).
struct PreparedApiCall {
  SecretText config;
  std::vector<SecretText> values_to_hide;
  bool local = false;
};
std::variant<PreparedApiCall, std::string> prepare_task_api_request(const ApiCall& call, ApiCallSecrets secrets);

std::vector<std::string> task_curl_arguments(bool local, bool keep_answer, const CurlSettings& curl = CurlSettings{});
void run_task_api_request(ApiCallJob job);

std::string quote_task_config_value(std::string_view text);
ApiOutputTail read_api_output(std::string_view output);
std::string http_status_words(std::uint16_t status);
std::string api_failure_text(bool exited_normally, int exit_code);

std::string describe_api_answer(std::string_view body, const std::vector<SecretText>& hide);
bool is_json_value(std::string_view text, std::size_t& pos, int depth);
bool is_json_string(std::string_view text, std::size_t& pos);
void push_json_indent(std::string& text, int level);
std::string keep_printable(std::string_view text);

// What the call's card shows for an outcome.
struct OutcomeCard {
  int state = 3;
  std::string text;
  std::optional<std::string> answer;  // attached under the card when present and not empty
};
OutcomeCard outcome_card(const ApiCallOutcome& outcome);

}  // namespace zeppik::web
