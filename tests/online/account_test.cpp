// The account: the form checks as tables, and every request and its outcome against a maker server on this
// computer, with the secret store played in memory.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "online/fake_store.h"
#include "src/online/account.h"
#include "web/curl_platform.h"
#include "web/loopback_server.h"

namespace zeppik::online {
namespace {

using web::testing::LoopbackServer;

// Spaces and hyphens may stand anywhere and are dropped; what is left must be exactly six digits.
// " 12-3 45 6-" gives 123456, while a tab is not a separator and fails the code.
TEST(AccountChecks, EmailCodes) {
  struct Case {
    const char* typed;
    std::optional<std::string> code;
  };
  const Case cases[] = {{"123456", "123456"}, {"123 456", "123456"}, {"123-456", "123456"}, {" 12-3 45 6-", "123456"},
                        {"12345", std::nullopt}, {"1234567", std::nullopt}, {"12a456", std::nullopt},
                        {"123\t456", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(parse_email_code(c.typed), c.code) << c.typed;
}

TEST(AccountChecks, LooksLikeEmail) {
  struct Case {
    std::string text;
    bool ok;
  };
  const Case cases[] = {{"ana@example.com", true},  {"a@bc.d", true},        {"a b@example.com", false},
                        {"@example.com", false},     {"a@b@example.com", false}, {"a@example", false},
                        {"a@.example", false},       {"a@example.", false},  {"a@ex.ample.", true},
                        {std::string(243, 'a') + "@example.com", false}, {std::string(242, 'a') + "@example.com", true},
                        {"a@exa\u00a0mple.com", false}};
  for (const Case& c : cases) EXPECT_EQ(looks_like_email(c.text), c.ok) << c.text;
}

TEST(AccountChecks, SignUpAndLogInForms) {
  struct Case {
    AccountMode mode;
    std::string name, email, password, confirm;
    std::vector<FieldError> errors;
  };
  const std::string example = "An email address, like you@example.com.";
  // Errors come back in field order. A new password needs 10 to 128 characters and more than
  // blanks, so twelve spaces fail, and too long a one gets the same sentence as too short. It is
  // compared with the email after trimming and ignoring case. Logging in asks for far less: one
  // character is enough, though 200 are too many. The forgotten-password form looks at the email
  // alone.
  const Case cases[] = {
      {AccountMode::CreateAccount, "Ana", "ana@example.com", "longenough1", "longenough1", {}},
      {AccountMode::CreateAccount, "Ana", "ana@example.com", std::string(12, ' '), std::string(12, ' '),
       {{"password", "At least 10 characters."}}},
      {AccountMode::CreateAccount, "Ana", "ana@example.com", "short", "short", {{"password", "At least 10 characters."}}},
      {AccountMode::CreateAccount, "Ana", "ana@example.com", std::string(129, 'p'), std::string(129, 'p'),
       {{"password", "At least 10 characters."}}},
      {AccountMode::CreateAccount, "Ana", "ana@example.com", std::string(128, 'p'), std::string(128, 'p'), {}},
      {AccountMode::CreateAccount, "Ana", " Ana@Example.com ", "ana@example.COM", "ana@example.COM",
       {{"password", "Not the same as your email."}}},
      {AccountMode::CreateAccount, "Ana", "ana@example.com", "longenough1", "longenough2",
       {{"confirm", "The two passwords don't match."}}},
      {AccountMode::CreateAccount, std::string(101, 'n'), "no-at-sign", "longenough1", "longenough1",
       {{"name", "Your name, up to 100 characters."}, {"email", example}}},
      {AccountMode::CreateAccount, "  ", "ana@example.com", "longenough1", "longenough1",
       {{"name", "Your name, up to 100 characters."}}},
      {AccountMode::LogIn, "", "ana@example.com", std::string(200, 'p'), "", {{"password", "Your password."}}},
      {AccountMode::LogIn, "", "ana@example.com", "x", "", {}},
      {AccountMode::LogIn, "", "ana@example.com", "", "", {{"password", "Your password."}}},
      {AccountMode::ForgotPassword, "", "ana@", "", "", {{"email", example}}},
  };
  for (const Case& c : cases) {
    AccountPageState p;
    p.mode = c.mode;
    p.name = c.name;
    p.email = c.email;
    p.password = c.password;
    p.confirm = c.confirm;
    EXPECT_EQ(check_logged_out_form(p), c.errors) << c.name << " " << c.email << " " << c.password;
  }
}

TEST(AccountChecks, ChangeForms) {
  // One page serves all the steps, so a field keeps its value from the step before unless it is
  // set again.
  AccountPageState p;
  p.change_form = ChangeForm::ChangePassword;
  p.password = "oldpassword1";
  p.new_password = "oldpassword1";
  p.confirm = "oldpassword1";
  EXPECT_EQ(check_change_form(p, "ana@example.com"),
            (std::vector<FieldError>{{"new_password", "Not the same as your current password."}}));
  // Differs from the email in case alone and must still be refused.
  p.new_password = p.confirm = "ANA@example.com";
  EXPECT_EQ(check_change_form(p, "ana@example.com"),
            (std::vector<FieldError>{{"new_password", "Not the same as your email."}}));
  p.change_form = ChangeForm::ChangeEmail;
  p.new_email = " ana@EXAMPLE.com ";
  // With the password empty too, the form reports both errors at once, the email's first.
  p.password.clear();
  EXPECT_EQ(check_change_form(p, "ana@example.com"),
            (std::vector<FieldError>{{"new_email", "That's already your email."}, {"password", "Your password."}}));
  p.change_form = ChangeForm::ChangeEmailCode;
  // The password is still empty from the step above, so this also shows that the code step does
  // not ask for it.
  p.code = "12 34 56";
  EXPECT_TRUE(check_change_form(p, "").empty());
  p.change_form = ChangeForm::DeleteAccount;
  EXPECT_EQ(check_change_form(p, ""), (std::vector<FieldError>{{"password", "Your password."}}));
}

// The maker server: an account that starts unconfirmed, code 123456, token tok_1.
struct Maker {
  // Registers the routes and then starts the server. The helper lambdas are locals of this
  // constructor, so the handlers take copies of them; email, token and confirmed are reached
  // through this and read when a request comes in, so a test can change them after construction.
  Maker() {
    auto& s = server.server();
    auto json = [](httplib::Response& res, int status, const std::string& body) {
      res.status = status;
      res.set_content(body, "application/json");
    };
    // The account as JSON. An empty token leaves the field out: sign-up and log-in hand a token
    // over, the other routes answer with the account alone.
    auto account = [this](const std::string& token) {
      return std::string("{\"accountId\":\"acc_1\",\"name\":\"Ana Lee\",\"email\":\"") + email +
             "\",\"emailVerified\":" + (confirmed ? "true" : "false") + (token.empty() ? "" : ",\"token\":\"" + token + "\"") +
             "}";
    };
    s.Post("/zeppik/v1/signup", [=, this](const httplib::Request& req, httplib::Response& res) {
      // The address in the body picks the outcome: one containing "taken@" gets the conflict,
      // others an account.
      if (req.body.find("taken@") != std::string::npos) return json(res, 409, "{\"code\":\"email_taken\"}");
      json(res, 201, account(token));
    });
    s.Post("/zeppik/v1/login", [=, this](const httplib::Request& req, httplib::Response& res) {
      // A 401 with a code of its own. The session routes send 401 with an empty object, and the
      // client has to tell a wrong password from a session that has ended.
      if (req.body.find("wrongpass") != std::string::npos) return json(res, 401, "{\"code\":\"invalid_credentials\"}");
      json(res, 200, account(token));
    });
    // Compares with the fixed tok_1 and not with the token member, so a test that hands out
    // another token does not change which session is accepted.
    auto session = [this](const httplib::Request& req) { return req.get_header_value("X-Zeppik-Session") == "tok_1"; };
    s.Post("/zeppik/v1/email/verify", [=, this](const httplib::Request& req, httplib::Response& res) {
      if (!session(req)) return json(res, 401, "{}");
      // Compares the whole body, so the client must strip separators before sending: "123 456" has
      // to arrive as 123456.
      if (req.body != "{\"code\":\"123456\"}") return json(res, 400, "{\"code\":\"invalid_code\"}");
      // Set before the answer is built, so this reply and later ones report the address as
      // confirmed.
      confirmed = true;
      json(res, 200, account(""));
    });
    s.Post("/zeppik/v1/email/verification", [=](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    s.Get("/zeppik/v1/session", [=, this](const httplib::Request& req, httplib::Response& res) {
      if (!session(req)) return json(res, 401, "{}");
      json(res, 200, account(""));
    });
    s.Delete("/zeppik/v1/session", [=](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    s.Post("/zeppik/v1/password/change", [=](const httplib::Request&, httplib::Response& res) { json(res, 200, "{}"); });
    s.Post("/zeppik/v1/email/change", [=](const httplib::Request& req, httplib::Response& res) {
      if (req.body.find("taken@") != std::string::npos) return json(res, 409, "{}");
      json(res, 200, "{}");
    });
    // Takes whatever code it is sent; the test looks at the recorded body instead.
    s.Post("/zeppik/v1/email/change/confirm", [=, this](const httplib::Request&, httplib::Response& res) {
      // Later account answers carry the new address as well.
      email = "new@example.com";
      json(res, 200, account(""));
    });
    s.Post("/zeppik/v1/account/delete", [=](const httplib::Request&, httplib::Response& res) { json(res, 200, "{}"); });
    s.Post("/zeppik/v1/password/forgot", [=](const httplib::Request&, httplib::Response& res) { res.status = 202; });
    // Last, once the routes are in place and the members they read are set.
    server.start();
  }
  LoopbackServer server;
  std::string email = "ana@example.com";
  std::string token = "tok_1";
  bool confirmed = false;
};

// Joins the client side to a Maker and an in-memory store and records what the hooks are told.
// gtest builds a new fixture for each test, so accounts, tokens and recorded requests do not carry
// over.
struct Fixture : ::testing::Test {
  void SetUp() override {
    // Maker's constructor has already started the server, so its base address can be used here.
    side.link.base = maker.server.base();
    side.link.curl = web::testing::linux_curl(10);
    side.link.store = store;
    hooks.save_now = [this] { ++saves; };
    hooks.say = [this](const std::string& s) { said.push_back(s); };
    hooks.pleased = [this] { ++pleased; };
  }
  // Waits for the answer of the request in flight and applies it.
  void settle() {
    // Replies take effect when handle_account_replies is called, here on the test's own thread, so
    // the page does not change between rounds. The wait is bounded at 2000 rounds of 5 ms, about
    // ten seconds, and ends at once if nothing is in flight.
    for (int i = 0; i < 2000 && side.page.pending_reply; ++i) {
      handle_account_replies(side, block, hooks);
      if (side.page.pending_reply) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A failed ASSERT leaves this helper, not the test that called it; the test goes on and
    // reports its own failures too.
    ASSERT_FALSE(side.page.pending_reply);
  }
  std::string notice() const { return side.page.notice.value_or(""); }
  // Fills in the form, submits it and waits for the outcome. The email gets spaces around it so
  // that each sign-up also goes through trimming.
  void sign_up(const std::string& email = "ana@example.com") {
    side.page.mode = AccountMode::CreateAccount;
    side.page.name = "Ana Lee";
    side.page.email = "  " + email + " ";
    side.page.password = side.page.confirm = "a long password";
    submit_logged_out_form(side, block);
    settle();
  }
  // The requests to one path in order of arrival, so [0] is the first and back() the latest. The
  // method is not part of the filter: "session" finds both the check (GET) and the log-out
  // (DELETE).
  std::vector<web::testing::SeenRequest> seen(const std::string& path) {
    std::vector<web::testing::SeenRequest> out;
    for (auto& r : maker.server.seen())
      if (r.path == "/zeppik/v1/" + path) out.push_back(r);
    return out;
  }

  // Declared first and so destroyed last: the server is still there while side is torn down.
  Maker maker;
  // Shared with side.link.store, so a test can plant tokens, make reads or writes fail, and look
  // at what was kept.
  std::shared_ptr<testing::FakeStore> store = std::make_shared<testing::FakeStore>();
  AccountSide side;
  PersistentBlock block;
  AccountHooks hooks;
  int saves = 0, pleased = 0;
  std::vector<std::string> said;
};

TEST_F(Fixture, SignUpConfirmLogOutLogIn) {
  sign_up();
  EXPECT_EQ(notice(), "You're signed up! We've emailed you a code to confirm your address.");
  ASSERT_TRUE(kept_account(block));
  EXPECT_EQ(block.account->id, "acc_1");
  EXPECT_FALSE(block.account->verified);
  EXPECT_EQ(store->item("acc_1"), "tok_1");
  // The greeting uses the first word of "Ana Lee".
  EXPECT_EQ(said, (std::vector<std::string>{"Welcome aboard, Ana! You've got a Zeppik account now."}));
  EXPECT_EQ(pleased, 1);
  EXPECT_GE(saves, 1);
  EXPECT_TRUE(side.page.password.empty() && side.page.email.empty());
  ASSERT_EQ(seen("signup").size(), 1u);
  // The email has lost the spaces sign_up put around it, and the repeated password is not sent.
  EXPECT_EQ(seen("signup")[0].body, R"({"email":"ana@example.com","password":"a long password","name":"Ana Lee"})");
  EXPECT_EQ(seen("signup")[0].header("X-Zeppik-Session"), "");

  // A wrong code shows the server's sentence; "123 456" confirms.
  side.page.code = "111 111";
  // The refusal is a 400, which leaves the session alone: the next attempt goes out with the same
  // token.
  submit_confirm_code(side, block);
  settle();
  EXPECT_EQ(notice(), "That code isn't right. Check the email and try again.");
  side.page.code = "123 456";
  submit_confirm_code(side, block);
  settle();
  EXPECT_EQ(notice(), "Your email is confirmed.");
  EXPECT_TRUE(block.account->verified);
  // The token travels in the header and comes from the one kept at sign-up; back() is the accepted
  // attempt.
  EXPECT_EQ(seen("email/verify").back().header("X-Zeppik-Session"), "tok_1");

  // No settle follows: the page and the block change within the call, while the server is told in
  // the background.
  log_out(side, block, hooks);
  EXPECT_EQ(notice(), "You're logged out.");
  EXPECT_TRUE(side.page.notice_ok);
  EXPECT_FALSE(block.account);
  EXPECT_EQ(side.page.email, "ana@example.com");
  EXPECT_EQ(side.page.mode, AccountMode::LogIn);
  // Nothing on the page tells when the DELETE has gone out, so the test polls the server for up to
  // 1000 rounds of 5 ms, about five seconds.
  for (int i = 0; i < 1000 && seen("session").empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(seen("session").size(), 1u);
  EXPECT_EQ(seen("session")[0].method, "DELETE");
  EXPECT_EQ(seen("session")[0].header("X-Zeppik-Session"), "tok_1");
  EXPECT_FALSE(store->item("acc_1"));

  // log_out left the page on the log-in form with the email filled in, so a password is all that
  // is missing. "wrongpass" is the text Maker refuses.
  side.page.password = "wrongpass";
  submit_logged_out_form(side, block);
  settle();
  EXPECT_EQ(notice(), "That email and password don't match.");
  // A refused attempt empties the password but keeps the email, so the retry below sets just the
  // password.
  EXPECT_TRUE(side.page.password.empty());
  EXPECT_EQ(side.page.email, "ana@example.com");
  side.page.password = "a long password";
  submit_logged_out_form(side, block);
  settle();
  EXPECT_EQ(notice(), "You're logged in.");
  EXPECT_EQ(said.back(), "Welcome back, Ana!");
  EXPECT_EQ(store->item("acc_1"), "tok_1");
}

TEST_F(Fixture, AnAddressThatHasAnAccount) {
  sign_up("taken@example.com");
  EXPECT_EQ(notice(), "That email already has a Zeppik account. Log in instead?");
  EXPECT_FALSE(side.page.notice_ok);
  EXPECT_FALSE(block.account);
  // Both password fields are emptied after a refusal, while the name stays for another try.
  EXPECT_TRUE(side.page.password.empty() && side.page.confirm.empty());
  EXPECT_EQ(side.page.name, "Ana Lee");
}

TEST_F(Fixture, NoConnection) {
  // Replaces the address from SetUp with a port nobody listens on, so the connection itself fails
  // and no HTTP status comes back.
  side.link.base = "http://127.0.0.1:" + std::to_string(web::testing::closed_port());
  sign_up();
  EXPECT_EQ(notice(), "Couldn't reach the Zeppik server. Check your internet connection and try again.");
  EXPECT_FALSE(block.account);
}

TEST_F(Fixture, ASessionTheServerNoLongerTakesEndsHere) {
  sign_up();
  // Swaps the kept token for one Maker does not accept. The code below is the right one, so the
  // 401 can come from the session alone, and it must log this computer out.
  store->put("acc_1", "tok_old");
  side.page.code = "123456";
  submit_confirm_code(side, block);
  settle();
  EXPECT_EQ(notice(), "You've been logged out. Log in to use it here.");
  EXPECT_FALSE(side.page.notice_ok);
  EXPECT_FALSE(block.account);
  EXPECT_EQ(side.page.mode, AccountMode::LogIn);
  EXPECT_EQ(side.page.email, "ana@example.com");
}

TEST_F(Fixture, ATokenThatIsNotPlainIsNeverSent) {
  sign_up();
  // The dots make the token not plain. Maker's route for a new code answers 204 without looking at
  // the session, so the request count is what shows that nothing was sent.
  store->put("acc_1", "tok.with.dots");
  const std::size_t before = maker.server.seen().size();
  request_new_confirm_code(side, block);
  settle();
  EXPECT_EQ(maker.server.seen().size(), before);
  EXPECT_EQ(notice(), "You've been logged out. Log in to use it here.");
  EXPECT_FALSE(block.account);
}

TEST_F(Fixture, ALoggedInTokenThatIsNotPlainIsNotKept) {
  // Changed before sign_up, since the handler reads it when the request arrives. The server
  // answers 201, yet the client must refuse the token and end up with neither an account nor a
  // stored item.
  maker.token = "tok.dot";
  sign_up();
  EXPECT_EQ(notice(), kStoreFailedNotice);
  EXPECT_FALSE(block.account);
  EXPECT_FALSE(store->item("acc_1"));
}

TEST_F(Fixture, WithoutASecretStoreTheSessionLastsTheRun) {
  // The account must still be made: the token then lives in memory for this run, which
  // run_only_session reports.
  store->fail_writes = true;
  sign_up();
  EXPECT_EQ(notice(), "You're signed up! We've emailed you a code to confirm your address.");
  ASSERT_TRUE(block.account);
  EXPECT_TRUE(run_only_session(side, block));
  EXPECT_FALSE(store->item("acc_1"));
  side.page.code = "123-456";
  submit_confirm_code(side, block);
  settle();
  EXPECT_EQ(notice(), "Your email is confirmed.");
  // The store is empty, so this tok_1 can only be the one held in memory.
  EXPECT_EQ(seen("email/verify").back().header("X-Zeppik-Session"), "tok_1");
}

TEST_F(Fixture, FirstShowSessionCheck) {
  // No token kept: logged out with the notice, and nothing is sent.
  block.account = Account{"acc_1", "Ana", "ana@example.com", true};
  // The token is missing from a store that can be read, which counts as logged out. No request
  // starts, so the settle below returns at once.
  first_show_session_check(side, block, hooks);
  settle();
  EXPECT_EQ(notice(), "You've been logged out. Log in to use it here.");
  EXPECT_FALSE(block.account);
  EXPECT_TRUE(seen("session").empty());
  // A store that cannot be read: nothing changes, nothing is sent.
  block.account = Account{"acc_1", "Ana", "ana@example.com", true};
  // A new page, so the notice from the step before cannot pass for one of this step.
  side.page = AccountPageState{};
  // A failed read says nothing about whether a token exists, so the account must stay, unlike with
  // the missing token above.
  store->fail_reads = true;
  first_show_session_check(side, block, hooks);
  settle();
  EXPECT_TRUE(block.account);
  EXPECT_FALSE(side.page.notice);
  EXPECT_TRUE(seen("session").empty());
  // A token: the session is checked once, and the account refreshed.
  store->fail_reads = false;
  store->put("acc_1", "tok_1");
  side.page = AccountPageState{};
  first_show_session_check(side, block, hooks);
  EXPECT_TRUE(side.page.pending_reply);
  settle();
  // The second call on the same page starts nothing, which keeps the count below at one request.
  first_show_session_check(side, block, hooks);
  EXPECT_FALSE(side.page.pending_reply);
  ASSERT_EQ(seen("session").size(), 1u);
  EXPECT_EQ(seen("session")[0].method, "GET");
  EXPECT_FALSE(block.account->verified);  // as the server says
  // An id that is not a plain identifier never reaches the store.
  const int reads = store->reads;
  // The slash makes the id not plain. The read count must not move, and the account is dropped
  // from the block without a lookup.
  block.account = Account{"acc/1", "Ana", "ana@example.com", true};
  side.page = AccountPageState{};
  first_show_session_check(side, block, hooks);
  EXPECT_EQ(store->reads, reads);
  EXPECT_FALSE(block.account);
}

// One account goes through the change forms in turn. The order matters: the address changed in the
// middle is the one later answers carry, and deletion comes last because it removes the account.
TEST_F(Fixture, ChangesAndDeletion) {
  sign_up();
  open_change_form(side.page, ChangeForm::ChangePassword);
  side.page.password = "a long password";
  side.page.new_password = side.page.confirm = "another long one";
  submit_change_form(side, block);
  settle();
  EXPECT_EQ(notice(), "Your password is changed. Your other devices were logged out.");
  EXPECT_EQ(side.page.change_form, ChangeForm::Closed);
  // The repeated new password is checked on this side and not sent.
  EXPECT_EQ(seen("password/change")[0].body, R"({"currentPassword":"a long password","newPassword":"another long one"})");

  open_change_form(side.page, ChangeForm::ChangeEmail);
  side.page.new_email = " taken@example.com ";
  // Two characters are enough here: the current password just has to be filled in, as the length
  // rule is for new ones.
  side.page.password = "pw";
  submit_change_form(side, block);
  settle();
  EXPECT_EQ(notice(), "That email already has a Zeppik account.");
  // A refusal keeps the form open for another address, but the password is emptied and has to be
  // typed again.
  EXPECT_EQ(side.page.change_form, ChangeForm::ChangeEmail);
  EXPECT_TRUE(side.page.password.empty());
  side.page.new_email = " new@example.com ";
  side.page.password = "pw";
  submit_change_form(side, block);
  settle();
  EXPECT_EQ(notice(), "We've sent a code to new@example.com.");
  EXPECT_EQ(side.page.change_form, ChangeForm::ChangeEmailCode);
  EXPECT_EQ(change_intro(side.page), "Enter the 6-digit code we sent to new@example.com.");
  // Gets the page alone, with no link to send through: it goes back to the form that asks for the
  // password, and the notice says why.
  change_code_send_again(side.page);
  EXPECT_EQ(side.page.change_form, ChangeForm::ChangeEmail);
  EXPECT_EQ(notice(), "Enter your password again to send a new code.");
  // Set by hand to get back to the code step without asking the server for another code.
  side.page.change_form = ChangeForm::ChangeEmailCode;
  side.page.code = "654 321";
  submit_change_form(side, block);
  settle();
  // "654 321" went out without its space.
  EXPECT_EQ(seen("email/change/confirm")[0].body, R"({"code":"654321"})");
  EXPECT_EQ(notice(), "Your email is now new@example.com.");
  EXPECT_EQ(block.account->email, "new@example.com");

  open_change_form(side.page, ChangeForm::DeleteAccount);
  side.page.password = "pw";
  submit_change_form(side, block);
  settle();
  EXPECT_EQ(notice(), "Your account has been deleted.");
  EXPECT_FALSE(block.account);
  // Deletion leads to the sign-up form, while logging out leads to the log-in form.
  EXPECT_EQ(side.page.mode, AccountMode::CreateAccount);
  EXPECT_EQ(said.back(), "Account deleted. I'll still be here, though!");
  // The kept token is removed in the background, after the page already shows the deletion, so the
  // test waits up to about five seconds for it.
  for (int i = 0; i < 1000 && store->item("acc_1"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(store->item("acc_1"));
}

TEST_F(Fixture, ForgottenPasswordAndOneRequestAtATime) {
  side.page.mode = AccountMode::ForgotPassword;
  side.page.email = "ana@example.com";
  submit_logged_out_form(side, block);
  // Ignored while pending_reply is set; otherwise the server would have seen two requests.
  submit_logged_out_form(side, block);  // a second click finds a request in flight
  settle();
  EXPECT_EQ(seen("password/forgot").size(), 1u);
  // Maker answers 202 for whatever address it gets, and the notice leaves open whether an account
  // exists. The email stays for the reset form, whose other fields are still empty, so the next
  // submit fails its check.
  EXPECT_EQ(side.page.mode, AccountMode::ResetPassword);
  EXPECT_EQ(notice(), "If there's an account for that email, a code is on its way.");
  EXPECT_EQ(side.page.email, "ana@example.com");
  // A form that fails its check sends nothing.
  submit_logged_out_form(side, block);
  EXPECT_FALSE(side.page.pending_reply);
  EXPECT_TRUE(side.page.show_field_errors);
}

}  // namespace
}  // namespace zeppik::online
