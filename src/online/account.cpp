#include "src/online/account.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/job_runner.h"
#include "src/base/text.h"

namespace zeppik::online {

namespace {

using web::MakerReply;
namespace rk = web::reply_kind;

// The secret store's items are touched by one job at a time, so a removal and a later store keep their order.
std::mutex& store_mutex() {
  static std::mutex m;
  return m;
}

class PlatformSessionStore : public SessionStore {
 public:
  explicit PlatformSessionStore(std::shared_ptr<Platform> p) : p_(std::move(p)) {}
  SecretRead read(std::string_view id) override {
    if (!p_) return SecretRead{};
    return read_secret(*p_, kSessionService, id);
  }
  bool write(std::string_view id, std::string_view token) override {
    return p_ && write_secret(*p_, kSessionService, id, token);
  }
  void remove(std::string_view id) override {
    if (p_) delete_secret(*p_, kSessionService, id);
  }

 private:
  std::shared_ptr<Platform> p_;
};

// How a job finds its token.
struct TokenSource {
  enum Kind : std::uint8_t { none, store, given } kind = none;
  std::string account_id;
  std::string token;  // given: the run token
  bool required = false;  // the session check: no token means the session is lost
};

struct Job {
  web::ReplyKind kind = 0;
  std::string method, path;
  std::optional<std::string> body;
  TokenSource token;
  bool remove_first = false;  // log-out: the item goes before the server is told
};

AccountAnswer run_job(const Job& job, const MakerLink& link) {
  AccountAnswer out;
  std::optional<std::string> token;
  if (job.token.kind == TokenSource::given) {
    token = job.token.token;
  } else if (job.token.kind == TokenSource::store && link.store) {
    std::lock_guard<std::mutex> lock(store_mutex());
    SecretRead r = link.store->read(job.token.account_id);
    if (r.kind == SecretRead::found) {
      token = std::string(r.text.view());
    } else if (job.token.required) {
      out.before = r.kind == SecretRead::absent ? AccountAnswer::Before::no_token : AccountAnswer::Before::store_failed;
      return out;
    }
    if (job.remove_first) link.store->remove(job.token.account_id);
  } else if (job.token.required) {
    out.before = AccountAnswer::Before::store_failed;
    return out;
  }
  // A token that is not a plain identifier never leaves this computer.
  if (token && !web::is_plain_identifier(*token)) {
    out.before = AccountAnswer::Before::token_not_plain;
    return out;
  }
  auto channel = make_channel<MakerReply>();
  web::run_maker_request(web::MakerRequest{channel, web::maker_api_url(link.base, job.path), job.body, token,
                                           job.method, job.kind},
                         link.curl);
  std::optional<MakerReply> reply = channel->try_recv();
  out.reply = reply ? std::move(*reply) : web::interpret_maker_reply(job.kind, 0, "");
  if (auto* in = std::get_if<MakerReply::LoggedIn>(&out.reply.value)) {
    if (web::is_plain_identifier(in->account.account_id) && web::is_plain_identifier(in->token)) {
      if (link.store) {
        std::lock_guard<std::mutex> lock(store_mutex());
        out.token_stored = link.store->write(in->account.account_id, in->token);
      }
      if (!out.token_stored) out.run_token = in->token;
    }
  }
  if (auto* in = std::get_if<MakerReply::LoggedIn>(&out.reply.value)) wipe_string(in->token);
  return out;
}

// Runs a job on its own thread; the answer arrives on the returned channel.
ChannelPtr<AccountAnswer> start_job(Job job, const MakerLink& link) {
  auto channel = make_channel<AccountAnswer>(1);
  try {
    program_jobs().start([job = std::move(job), link, channel] { channel->send(run_job(job, link)); });
  } catch (const std::system_error&) {
    AccountAnswer a;
    a.reply = web::interpret_maker_reply(job.kind, 0, "");
    channel->send(std::move(a));
  }
  return channel;
}

// Removes the item of an account id on a thread of its own.
void forget_token(const MakerLink& link, std::string id) {
  if (!link.store) return;
  std::shared_ptr<SessionStore> store = link.store;
  try {
    program_jobs().start([store, id = std::move(id)] {
      std::lock_guard<std::mutex> lock(store_mutex());
      store->remove(id);
    });
  } catch (const std::system_error&) {
  }
}

TokenSource session_token_source(const AccountSide& side, const PersistentBlock& block, bool required = false) {
  TokenSource t;
  t.required = required;
  const Account* a = kept_account(block);
  if (!a || !web::is_plain_identifier(a->id)) return t;
  t.account_id = a->id;
  if (!side.run_token.empty() && side.run_token_account == a->id) {
    t.kind = TokenSource::given;
    t.token = std::string(side.run_token.view());
  } else {
    t.kind = TokenSource::store;
  }
  return t;
}

void start(AccountSide& side, web::ReplyKind kind, std::string_view method, std::string_view path,
           std::optional<std::string> body, TokenSource token) {
  side.page.notice.reset();
  Job job{kind, std::string(method), std::string(path), std::move(body), std::move(token)};
  side.page.pending_kind = kind;
  side.page.pending_reply = start_job(std::move(job), side.link);
}

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool blank(std::string_view s) { return base::trim_unicode(s).empty(); }

bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
  return base::ascii_lower(a) == base::ascii_lower(b);
}

std::string example_message() { return "An email address, like " + std::string(kExampleAddress) + "."; }

// The password rules of the sign-up and reset forms, and of a new password.
void password_rules(std::vector<FieldError>& out, std::string_view field, std::string_view password,
                    std::string_view email, std::string_view current) {
  const std::size_t n = base::code_point_count(password);
  if (n >= 10 && n <= 128 && !blank(password)) {
    if (ascii_equal_ignoring_case(base::trim_unicode(password), base::trim_unicode(email)))
      out.push_back({std::string(field), "Not the same as your email."});
    else if (!current.empty() && password == current)
      out.push_back({std::string(field), "Not the same as your current password."});
  } else {
    out.push_back({std::string(field), "At least 10 characters."});
  }
}

void reset_page_after_login(AccountPageState& p) {
  AccountPageState fresh;
  fresh.session_checked = true;
  p = std::move(fresh);
}

void empty_change_fields(AccountPageState& p) {
  p.password.clear();
  p.new_password.clear();
  p.confirm.clear();
  p.new_email.clear();
  p.code.clear();
}

std::string greeting_name(std::string_view name) {
  const auto words = base::split_white_space(name);
  return words.empty() ? std::string("friend") : std::string(words.front());
}

void success(AccountPageState& p, std::string text) {
  p.notice = std::move(text);
  p.notice_ok = true;
}
void failure(AccountPageState& p, std::string text) {
  p.notice = std::move(text);
  p.notice_ok = false;
}

void keep_account(PersistentBlock& block, const web::AccountInfo& info) {
  block.account = Account{info.account_id, info.name, info.email, info.confirmed};
}

void session_ended(AccountSide& side, PersistentBlock& block, const AccountHooks& hooks) {
  end_session_locally(side, block, hooks);
  failure(side.page, std::string(kSessionEndedNotice));
}

}  // namespace

std::shared_ptr<SessionStore> platform_session_store(std::shared_ptr<Platform> platform) {
  return std::make_shared<PlatformSessionStore>(std::move(platform));
}

std::string strip_spaces_and_dashes(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '-') out += c;
  return out;
}

std::optional<std::string> parse_email_code(std::string_view typed) {
  std::string code = strip_spaces_and_dashes(typed);
  if (code.size() != 6 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return code;
}

bool looks_like_email(std::string_view text) {
  if (text.size() > 254) return false;
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  std::size_t i = 0;
  while (i < text.size()) {
    if (base::is_white_space(base::next_code_point(text, i))) return false;
  }
  const std::string_view domain = text.substr(at + 1);
  if (domain.find('@') != std::string_view::npos) return false;
  const std::size_t dot = domain.find('.');
  return dot != std::string_view::npos && dot != 0 && dot + 1 != domain.size();
}

std::vector<FieldError> check_logged_out_form(const AccountPageState& p) {
  std::vector<FieldError> out;
  const std::string_view email = base::trim_unicode(p.email);
  if (!looks_like_email(email)) out.push_back({"email", example_message()});
  switch (p.mode) {
    case AccountMode::CreateAccount: {
      const std::string_view name = base::trim_unicode(p.name);
      bool ok = !name.empty() && base::code_point_count(name) <= 100;
      for (std::size_t i = 0; ok && i < name.size();) ok = !is_control(base::next_code_point(name, i));
      if (!ok) out.insert(out.begin(), FieldError{"name", "Your name, up to 100 characters."});
      password_rules(out, "password", p.password, email, {});
      if (p.confirm != p.password) out.push_back({"confirm", "The two passwords don't match."});
      break;
    }
    case AccountMode::LogIn: {
      const std::size_t n = base::code_point_count(p.password);
      if (n < 1 || n > 128) out.push_back({"password", "Your password."});
      break;
    }
    case AccountMode::ResetPassword:
      if (!parse_email_code(p.code)) out.push_back({"code", "The 6-digit code from the email."});
      password_rules(out, "password", p.password, email, {});
      if (p.confirm != p.password) out.push_back({"confirm", "The two passwords don't match."});
      break;
    case AccountMode::ForgotPassword: break;
  }
  return out;
}

std::vector<FieldError> check_change_form(const AccountPageState& p, std::string_view kept_email) {
  std::vector<FieldError> out;
  switch (p.change_form) {
    case ChangeForm::ChangePassword:
      if (p.password.empty()) out.push_back({"password", "Your current password."});
      password_rules(out, "new_password", p.new_password, kept_email, p.password);
      if (p.confirm != p.new_password) out.push_back({"confirm", "The two passwords don't match."});
      break;
    case ChangeForm::ChangeEmail: {
      const std::string_view address = base::trim_unicode(p.new_email);
      if (!looks_like_email(address))
        out.push_back({"new_email", example_message()});
      else if (ascii_equal_ignoring_case(address, kept_email))
        out.push_back({"new_email", "That's already your email."});
      if (p.password.empty()) out.push_back({"password", "Your password."});
      break;
    }
    case ChangeForm::ChangeEmailCode:
      if (!parse_email_code(p.code)) out.push_back({"code", "The 6-digit code from the email."});
      break;
    case ChangeForm::DeleteAccount:
      if (p.password.empty()) out.push_back({"password", "Your password."});
      break;
    case ChangeForm::Closed: break;
  }
  return out;
}

void show_reset_form(AccountPageState& p) {
  p.mode = AccountMode::ResetPassword;
  p.show_field_errors = false;
  p.notice.reset();
  p.password.clear();
  p.confirm.clear();
  p.code.clear();
}

const FieldError* first_error_for(const std::vector<FieldError>& errors, std::string_view field) {
  for (const FieldError& e : errors)
    if (e.field == field) return &e;
  return nullptr;
}

ModeTexts mode_texts(AccountMode mode) {
  switch (mode) {
    case AccountMode::CreateAccount:
      return {"Create your Zeppik account", "Just your name, email and a password.", "Create account",
              "Creating account..."};
    case AccountMode::LogIn:
      return {"Log in to Zeppik", "With the email and password you signed up with.", "Log in", "Logging in..."};
    case AccountMode::ForgotPassword:
      return {"Forgot your password?", "We'll email you a code to choose a new one.", "Send code", "Sending..."};
    case AccountMode::ResetPassword:
      return {"Choose a new password", "Enter the code from the email and a new password.", "Reset password",
              "Resetting..."};
  }
  return {};
}

std::vector<FormField> mode_fields(AccountMode mode) {
  switch (mode) {
    case AccountMode::CreateAccount:
      return {{"name", "Name", "Your name", false},
              {"email", "Email", kExampleAddress, false},
              {"password", "Password", "At least 10 characters", true},
              {"confirm", "Confirm password", "The same again", true}};
    case AccountMode::LogIn:
      return {{"email", "Email", kExampleAddress, false}, {"password", "Password", "Your password", true}};
    case AccountMode::ForgotPassword: return {{"email", "Email", kExampleAddress, false}};
    case AccountMode::ResetPassword:
      return {{"code", "Code", "123456", false},
              {"password", "New password", "At least 10 characters", true},
              {"confirm", "Confirm new password", "The same again", true}};
  }
  return {};
}

ChangeTexts change_texts(ChangeForm form) {
  switch (form) {
    case ChangeForm::ChangePassword:
      return {"Change your password", "Your other devices will be logged out.", "Change password", false};
    case ChangeForm::ChangeEmail:
      return {"Change your email", "We'll send a code to the new address to make sure it's yours.", "Send code",
              false};
    case ChangeForm::ChangeEmailCode: return {"Change your email", "", "Confirm", false};
    case ChangeForm::DeleteAccount:
      return {"Delete your Zeppik account?",
              "This removes it from the server for good. Enter your password to confirm.", "Delete my account", true};
    case ChangeForm::Closed: break;
  }
  return {};
}

std::string change_intro(const AccountPageState& p) {
  if (p.change_form == ChangeForm::ChangeEmailCode)
    return "Enter the 6-digit code we sent to " + std::string(base::trim_unicode(p.new_email)) + ".";
  return std::string(change_texts(p.change_form).intro);
}

std::vector<FormField> change_fields(ChangeForm form) {
  switch (form) {
    case ChangeForm::ChangePassword:
      return {{"password", "Current password", "Your password now", true},
              {"new_password", "New password", "At least 10 characters", true},
              {"confirm", "Confirm new password", "The same again", true}};
    case ChangeForm::ChangeEmail:
      return {{"new_email", "New email", "new@example.com", false}, {"password", "Password", "Your password", true}};
    case ChangeForm::ChangeEmailCode: return {{"code", "Code", "123456", false}};
    case ChangeForm::DeleteAccount: return {{"password", "Password", "Your password", true}};
    case ChangeForm::Closed: break;
  }
  return {};
}

std::string& field_buffer(AccountPageState& p, std::string_view id) {
  if (id == "name") return p.name;
  if (id == "email") return p.email;
  if (id == "confirm") return p.confirm;
  if (id == "code") return p.code;
  if (id == "new_password") return p.new_password;
  if (id == "new_email") return p.new_email;
  return p.password;
}

const Account* kept_account(const PersistentBlock& block) {
  return block.account && !block.account->id.empty() ? &*block.account : nullptr;
}

bool run_only_session(const AccountSide& side, const PersistentBlock& block) {
  const Account* a = kept_account(block);
  return a && !side.run_token.empty() && side.run_token_account == a->id;
}

std::string logged_out_body(const AccountPageState& p) {
  using web::json_string;
  const std::string email = json_string(base::trim_unicode(p.email));
  switch (p.mode) {
    case AccountMode::CreateAccount:
      return "{\"email\":" + email + ",\"password\":" + json_string(p.password) +
             ",\"name\":" + json_string(base::trim_unicode(p.name)) + "}";
    case AccountMode::LogIn: return "{\"email\":" + email + ",\"password\":" + json_string(p.password) + "}";
    case AccountMode::ForgotPassword: return "{\"email\":" + email + "}";
    case AccountMode::ResetPassword:
      return "{\"email\":" + email + ",\"code\":" + json_string(parse_email_code(p.code).value_or("")) +
             ",\"newPassword\":" + json_string(p.password) + "}";
  }
  return "{}";
}

std::optional<std::string> change_body(const AccountPageState& p) {
  using web::json_string;
  switch (p.change_form) {
    case ChangeForm::ChangePassword:
      return "{\"currentPassword\":" + json_string(p.password) + ",\"newPassword\":" + json_string(p.new_password) +
             "}";
    case ChangeForm::ChangeEmail:
      return "{\"newEmail\":" + json_string(base::trim_unicode(p.new_email)) +
             ",\"password\":" + json_string(p.password) + "}";
    case ChangeForm::ChangeEmailCode: return "{\"code\":" + json_string(parse_email_code(p.code).value_or("")) + "}";
    case ChangeForm::DeleteAccount: return "{\"password\":" + json_string(p.password) + "}";
    case ChangeForm::Closed: break;
  }
  return std::nullopt;
}

void start_account_request(AccountSide& side, const PersistentBlock& block, web::ReplyKind kind,
                           std::string_view method, std::string_view path, std::optional<std::string> body,
                           bool with_session) {
  start(side, kind, method, path, std::move(body), with_session ? session_token_source(side, block) : TokenSource{});
}

ChannelPtr<AccountAnswer> start_maker_job(const AccountSide& side, const PersistentBlock& block, web::ReplyKind kind,
                                          std::string_view method, std::string_view path,
                                          std::optional<std::string> body, bool with_session) {
  Job job{kind, std::string(method), std::string(path), std::move(body),
          with_session ? session_token_source(side, block) : TokenSource{}};
  return start_job(std::move(job), side.link);
}

void first_show_session_check(AccountSide& side, PersistentBlock& block, const AccountHooks& hooks) {
  AccountPageState& p = side.page;
  const Account* a = kept_account(block);
  if (p.pending_reply || p.session_checked || !a) return;
  p.session_checked = true;
  if (!web::is_plain_identifier(a->id)) {
    session_ended(side, block, hooks);
    return;
  }
  start(side, rk::kSession, "GET", "session", std::nullopt, session_token_source(side, block, true));
}

void submit_logged_out_form(AccountSide& side, const PersistentBlock& block) {
  AccountPageState& p = side.page;
  p.show_field_errors = true;
  if (p.pending_reply || !check_logged_out_form(p).empty()) return;
  struct Route {
    web::ReplyKind kind;
    std::string_view path;
  };
  Route r{};
  switch (p.mode) {
    case AccountMode::CreateAccount: r = {rk::kSignup, "signup"}; break;
    case AccountMode::LogIn: r = {rk::kLogin, "login"}; break;
    case AccountMode::ForgotPassword: r = {rk::kPasswordForgot, "password/forgot"}; break;
    case AccountMode::ResetPassword: r = {rk::kPasswordReset, "password/reset"}; break;
  }
  start_account_request(side, block, r.kind, "POST", r.path, logged_out_body(p), false);
}

void submit_change_form(AccountSide& side, const PersistentBlock& block) {
  AccountPageState& p = side.page;
  p.show_field_errors = true;
  if (p.pending_reply) return;
  const Account* a = kept_account(block);
  if (!check_change_form(p, a ? std::string_view(a->email) : std::string_view()).empty()) return;
  struct Route {
    web::ReplyKind kind;
    std::string_view path;
  };
  Route r{};
  switch (p.change_form) {
    case ChangeForm::ChangePassword: r = {rk::kPasswordChange, "password/change"}; break;
    case ChangeForm::ChangeEmail: r = {rk::kEmailChange, "email/change"}; break;
    case ChangeForm::ChangeEmailCode: r = {rk::kEmailChangeConfirm, "email/change/confirm"}; break;
    case ChangeForm::DeleteAccount: r = {rk::kAccountDelete, "account/delete"}; break;
    case ChangeForm::Closed: return;
  }
  start_account_request(side, block, r.kind, "POST", r.path, change_body(p), true);
}

void submit_confirm_code(AccountSide& side, const PersistentBlock& block) {
  AccountPageState& p = side.page;
  p.show_field_errors = true;
  const std::optional<std::string> code = parse_email_code(p.code);
  if (!code || p.pending_reply) return;
  start_account_request(side, block, rk::kEmailVerify, "POST", "email/verify",
                        "{\"code\":" + web::json_string(*code) + "}", true);
}

void request_new_confirm_code(AccountSide& side, const PersistentBlock& block) {
  if (side.page.pending_reply) return;
  start_account_request(side, block, rk::kEmailVerification, "POST", "email/verification", std::nullopt, true);
}

void switch_mode(AccountPageState& p, AccountMode mode) {
  p.mode = mode;
  p.show_field_errors = false;
  p.notice.reset();
  p.password.clear();
  p.confirm.clear();
  p.code.clear();
}

void open_change_form(AccountPageState& p, ChangeForm form) {
  p.notice.reset();
  p.change_form = form;
  p.show_field_errors = false;
  empty_change_fields(p);
}

void change_code_send_again(AccountPageState& p) {
  p.change_form = ChangeForm::ChangeEmail;
  p.code.clear();
  success(p, "Enter your password again to send a new code.");
}

namespace {
void end_session(AccountSide& side, PersistentBlock& block, const AccountHooks& hooks, bool remove_token) {
  std::optional<Account> was = std::move(block.account);
  block.account.reset();
  if (remove_token && was && web::is_plain_identifier(was->id)) forget_token(side.link, was->id);
  side.run_token = SecretText();
  side.run_token_account.clear();
  if (hooks.save_now) hooks.save_now();
  AccountPageState fresh;
  fresh.email = was ? was->email : std::string();
  fresh.session_checked = true;
  fresh.mode = AccountMode::LogIn;
  side.page = std::move(fresh);
}
}  // namespace

void end_session_locally(AccountSide& side, PersistentBlock& block, const AccountHooks& hooks) {
  end_session(side, block, hooks, true);
}

void log_out(AccountSide& side, PersistentBlock& block, const AccountHooks& hooks) {
  TokenSource token = session_token_source(side, block);
  if (token.kind != TokenSource::none) {
    // The server is told on the job's thread; its answer is never awaited. The item goes first.
    Job job{rk::kSession, "DELETE", "session", std::nullopt, token, true};
    (void)start_job(std::move(job), side.link);
  }
  // A job that reads the token removes the item itself, after reading it.
  end_session(side, block, hooks, token.kind != TokenSource::store);
  success(side.page, "You're logged out.");
}

void handle_account_replies(AccountSide& side, PersistentBlock& block, const AccountHooks& hooks) {
  AccountPageState& p = side.page;
  if (!p.pending_reply) return;
  std::optional<AccountAnswer> answer = p.pending_reply->try_recv();
  if (!answer) return;
  p.pending_reply.reset();
  const web::ReplyKind kind = p.pending_kind;
  switch (answer->before) {
    case AccountAnswer::Before::sent: break;
    case AccountAnswer::Before::no_token:
    case AccountAnswer::Before::token_not_plain: session_ended(side, block, hooks); return;
    case AccountAnswer::Before::store_failed: return;  // the view stays as the kept account says
  }
  auto save = [&] {
    if (hooks.save_now) hooks.save_now();
  };
  const MakerReply& reply = answer->reply;
  if (const auto* f = std::get_if<MakerReply::Failed>(&reply.value)) {
    if (f->text == web::kSessionEnded) {
      session_ended(side, block, hooks);
    } else if (f->text == web::kAlreadyVerified) {
      if (block.account) block.account->verified = true;
      save();
      success(p, "Your email is already confirmed.");
    } else {
      p.password.clear();
      p.confirm.clear();
      p.show_field_errors = false;
      failure(p, f->text);
    }
    return;
  }
  if (const auto* in = std::get_if<MakerReply::LoggedIn>(&reply.value)) {
    const std::string name = greeting_name(in->account.name);
    const bool plain = web::is_plain_identifier(in->account.account_id);
    if (!plain || (!answer->token_stored && answer->run_token.empty())) {
      failure(p, std::string(kStoreFailedNotice));
      return;
    }
    keep_account(block, in->account);
    side.run_token = SecretText(answer->token_stored ? std::string() : std::move(answer->run_token));
    side.run_token_account = answer->token_stored ? std::string() : in->account.account_id;
    save();
    reset_page_after_login(p);
    std::string greeting;
    if (kind == rk::kSignup) {
      success(p, "You're signed up! We've emailed you a code to confirm your address.");
      greeting = "Welcome aboard, " + name + "! You've got a Zeppik account now.";
    } else if (kind == rk::kPasswordReset) {
      success(p, "Your password is changed, and you're logged in.");
      greeting = "New password, same old me. Welcome back, " + name + "!";
    } else {
      success(p, "You're logged in.");
      greeting = "Welcome back, " + name + "!";
    }
    if (hooks.say) hooks.say(greeting);
    if (hooks.pleased) hooks.pleased();
    return;
  }
  if (const auto* acc = std::get_if<MakerReply::Account>(&reply.value)) {
    keep_account(block, acc->account);
    save();
    p.code.clear();
    p.show_field_errors = false;
    if (kind == rk::kEmailVerify) {
      if (acc->account.confirmed) success(p, "Your email is confirmed.");
    } else if (kind == rk::kEmailChangeConfirm) {
      p.change_form = ChangeForm::Closed;
      empty_change_fields(p);
      success(p, "Your email is now " + acc->account.email + ".");
    }
    return;
  }
  if (std::holds_alternative<MakerReply::Done>(reply.value)) {
    switch (kind) {
      case rk::kEmailVerification: success(p, "A new code is on its way. Check your email."); break;
      case rk::kPasswordForgot:
        show_reset_form(p);
        success(p, "If there's an account for that email, a code is on its way.");
        break;
      case rk::kAccountDelete: {
        std::optional<Account> was = std::move(block.account);
        block.account.reset();
        if (was && web::is_plain_identifier(was->id)) forget_token(side.link, was->id);
        side.run_token = SecretText();
        side.run_token_account.clear();
        save();
        reset_page_after_login(p);
        success(p, "Your account has been deleted.");
        if (hooks.say) hooks.say("Account deleted. I'll still be here, though!");
        break;
      }
      case rk::kPasswordChange:
        p.change_form = ChangeForm::Closed;
        p.show_field_errors = false;
        empty_change_fields(p);
        success(p, "Your password is changed. Your other devices were logged out.");
        break;
      case rk::kEmailChange:
        p.change_form = ChangeForm::ChangeEmailCode;
        p.password.clear();
        p.show_field_errors = false;
        success(p, "We've sent a code to " + std::string(base::trim_unicode(p.new_email)) + ".");
        break;
      default: break;
    }
  }
}

}  // namespace zeppik::online
