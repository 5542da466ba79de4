#pragma once
// The maker's account service from the app's side: the session (the kept account in the state file, the token in
// the desktop's secret store), the form checks, the request jobs and what their answers do to the Account page.
// Everything here is called on the interface thread; the secret store and the network are used only by the
// request jobs on their own threads.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/channel.h"
#include "platform/platform.h"
#include "platform/secrets.h"
#include "src/memory/block.h"
#include "src/web/maker_answers.h"
#include "src/web/transport.h"

namespace zeppik::online {

enum class AccountMode : std::uint8_t { ForgotPassword = 0, ResetPassword = 1, CreateAccount = 2, LogIn = 3 };
enum class ChangeForm : std::uint8_t {
  ChangeEmail = 0, ChangeEmailCode = 1, Closed = 2, ChangePassword = 3, DeleteAccount = 5
};

struct FormField {
  std::string_view id;
  std::string_view label;
  std::string_view hint;
  bool masked = false;
};

struct FieldError {
  std::string field;
  std::string message;
  friend bool operator==(const FieldError&, const FieldError&) = default;
};

// The desktop's secret store as the session needs it. Its calls block (a tool runs): request jobs only.
class SessionStore {
 public:
  virtual ~SessionStore() = default;
  virtual SecretRead read(std::string_view account_id) = 0;
  virtual bool write(std::string_view account_id, std::string_view token) = 0;
  virtual void remove(std::string_view account_id) = 0;
};
inline constexpr std::string_view kSessionService = "com.quorvane.zeppik.session.v2";
// The platform's secret storage (secret-tool), items under kSessionService by account id.
std::shared_ptr<SessionStore> platform_session_store(std::shared_ptr<Platform> platform);

// Where requests go and how.
struct MakerLink {
  std::string base{web::kDefaultMakerApiBase};
  web::CurlSettings curl;
  std::shared_ptr<SessionStore> store;
};

// What a request job brings back.
struct AccountAnswer {
  enum class Before : std::uint8_t {
    sent,             // the request went out; `reply` holds its answer
    no_token,         // the session check found no token: the session is lost
    store_failed,     // the session check could not read the store: nothing was sent
    token_not_plain,  // the token read is not a plain identifier: nothing was sent
  } before = Before::sent;
  web::MakerReply reply;
  bool token_stored = false;  // a LoggedIn answer's token is now in the secret store
  std::string run_token;      // a LoggedIn token the store refused: kept for this run only
};

struct AccountPageState {
  std::uint8_t pending_kind = 0;
  ChannelPtr<AccountAnswer> pending_reply;
  std::string name, email, password, confirm, code, new_password, new_email;
  std::optional<std::string> notice;
  bool notice_ok = false;
  bool show_field_errors = false;
  bool session_checked = false;
  AccountMode mode = AccountMode::CreateAccount;
  ChangeForm change_form = ChangeForm::Closed;
};

enum class FeedbackKind : std::uint8_t { issue = 0, comment = 1, suggestion = 2 };

struct FeedbackForm {
  ChannelPtr<AccountAnswer> request;
  std::string message;
  std::string email;
  bool notice_good = false;
  std::optional<std::string> notice;
  bool include_versions = true;
  bool tried = false;
  FeedbackKind kind = FeedbackKind::issue;
};

// The account's part of the app state (never saved).
struct AccountSide {
  AccountPageState page;
  FeedbackForm feedback;
  MakerLink link;
  // A session whose token the secret store would not keep lasts while the program runs: its token and account id.
  SecretText run_token;
  std::string run_token_account;
};

// What the outcomes need of the rest of the program.
struct AccountHooks {
  std::function<void()> save_now;                  // write the state file at once
  std::function<void(const std::string&)> say;     // the character says a line
  std::function<void()> pleased;                   // the pleased face for 4 seconds
};

// Lines.
inline constexpr std::string_view kSessionEndedNotice = "You've been logged out. Log in to use it here.";
inline constexpr std::string_view kStoreFailedNotice =
    "Couldn't save your session in the Keychain. Check that it's unlocked, then try again.";
inline constexpr std::string_view kRunOnlySessionNote =
    "There's no secret store on this computer to keep your session in, so you stay logged in only until Zeppik "
    "quits.";
inline constexpr std::string_view kExampleAddress = "you@example.com";

// Form checks.
std::string strip_spaces_and_dashes(std::string_view text);
std::optional<std::string> parse_email_code(std::string_view typed);
bool looks_like_email(std::string_view text);
std::vector<FieldError> check_logged_out_form(const AccountPageState& page);
std::vector<FieldError> check_change_form(const AccountPageState& page, std::string_view kept_email);
void show_reset_form(AccountPageState& page);
// The first error of that field, if any.
const FieldError* first_error_for(const std::vector<FieldError>& errors, std::string_view field);

// The forms' tables and texts.
struct ModeTexts {
  std::string_view title, note, button, busy_button;
};
ModeTexts mode_texts(AccountMode mode);
std::vector<FormField> mode_fields(AccountMode mode);
struct ChangeTexts {
  std::string_view title, intro, button;
  bool destructive = false;
};
ChangeTexts change_texts(ChangeForm form);
std::string change_intro(const AccountPageState& page);
std::vector<FormField> change_fields(ChangeForm form);
// The text buffer a field id edits.
std::string& field_buffer(AccountPageState& page, std::string_view id);

// The kept account, when it has a non-empty id.
const Account* kept_account(const PersistentBlock& block);

// Starts a request job: the token (when `with_session`) is read on the job's thread from the run token or the
// store; a LoggedIn answer's token is stored there before the answer comes back. A request in flight is abandoned.
void start_account_request(AccountSide& side, const PersistentBlock& block, web::ReplyKind kind,
                           std::string_view method, std::string_view path, std::optional<std::string> body,
                           bool with_session);
// The same job, with its answer channel handed back and the page left alone (the feedback form).
ChannelPtr<AccountAnswer> start_maker_job(const AccountSide& side, const PersistentBlock& block, web::ReplyKind kind,
                                          std::string_view method, std::string_view path,
                                          std::optional<std::string> body, bool with_session);
// The first-show session check of the Account page (once per run).
void first_show_session_check(AccountSide& side, PersistentBlock& block, const AccountHooks& hooks);
// Submits: the logged-out form, the change form, the confirm code, a new confirmation code.
void submit_logged_out_form(AccountSide& side, const PersistentBlock& block);
void submit_change_form(AccountSide& side, const PersistentBlock& block);
void submit_confirm_code(AccountSide& side, const PersistentBlock& block);
void request_new_confirm_code(AccountSide& side, const PersistentBlock& block);
// The user's own switches between forms.
void switch_mode(AccountPageState& page, AccountMode mode);
void open_change_form(AccountPageState& page, ChangeForm form);
void change_code_send_again(AccountPageState& page);

void end_session_locally(AccountSide& side, PersistentBlock& block, const AccountHooks& hooks);
void log_out(AccountSide& side, PersistentBlock& block, const AccountHooks& hooks);

// Takes the answer of the account request in flight, if it has come, and applies it.
void handle_account_replies(AccountSide& side, PersistentBlock& block, const AccountHooks& hooks);
// Whether a session lives only for this run.
bool run_only_session(const AccountSide& side, const PersistentBlock& block);

// Request bodies.
std::string logged_out_body(const AccountPageState& page);
std::optional<std::string> change_body(const AccountPageState& page);

}  // namespace zeppik::online
