// Feedback: the body, the problem line, and the answers of a maker server on this computer.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "online/fake_store.h"
#include "src/online/feedback.h"
#include "web/curl_platform.h"
#include "web/loopback_server.h"

namespace zeppik::online {
namespace {

// Walks one form through both shapes of the body. Blanks around the message and the email are
// trimmed, an email of blanks alone leaves its field out, and include_versions decides over both
// version fields together.
TEST(Feedback, Body) {
  FeedbackForm f;
  f.message = "  It fell \"off\"  ";
  f.email = "   ";
  f.include_versions = false;
  EXPECT_EQ(feedback_body(f, "1.0.110", "12"), R"({"kind":"issue","message":"It fell \"off\""})");
  f.kind = FeedbackKind::suggestion;
  f.email = " ana@example.com ";
  f.include_versions = true;
  EXPECT_EQ(feedback_body(f, "1.0.110", "12"),
            R"({"kind":"suggestion","message":"It fell \"off\"","email":"ana@example.com","appVersion":"1.0.110","osVersion":"12"})");
}

TEST(Feedback, ProblemLine) {
  struct Case {
    std::string message, email;
    std::optional<std::string> problem;
  };
  // The limit is counted after trimming: 4,000 letters with two blanks on either side are 4,004
  // characters and still pass, while 4,001 letters do not.
  const Case cases[] = {
      {"   ", "", "Write a few words first."},
      {std::string(4000, 'x'), "", std::nullopt},
      {"  " + std::string(4000, 'x') + "  ", "", std::nullopt},
      {std::string(4001, 'x'), "", "That's a little long: 4,000 characters at most."},
      {"hi", "not an address", "That email doesn't look right (or leave it empty)."},
      {"hi", "   ", std::nullopt},
  };
  for (const Case& c : cases) {
    FeedbackForm f;
    f.message = c.message;
    f.email = c.email;
    EXPECT_EQ(feedback_problem(f), c.problem) << c.message.size();
  }
  FeedbackForm f;
  f.message = "  ab  ";
  EXPECT_EQ(feedback_counter(f), 2u);
}

struct FeedbackServer : ::testing::Test {
  void SetUp() override {
    // The handler reads status and answer when a request comes in, so a test can change them
    // between two sends.
    server.server().Post("/zeppik/v1/feedback", [this](const httplib::Request& req, httplib::Response& res) {
      res.status = status;
      res.set_content(answer, "application/json");
      (void)req;
    });
    server.start();
    side.link.base = server.base();
    side.link.curl = web::testing::linux_curl(10);
    side.link.store = store;
  }
  void send() {
    send_feedback(side, block, "1.0.110", "12");
    // Polls for the answer, at most 2,000 rounds with 5 ms of sleep, so a server that stays silent
    // fails the test after about ten seconds instead of hanging it. A form refused at once leaves
    // no request and skips the loop.
    for (int i = 0; i < 2000 && side.feedback.request; ++i) {
      take_feedback_answer(side, block, hooks);
      if (side.feedback.request) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A failed ASSERT here leaves send() only; the test that called it goes on.
    ASSERT_FALSE(side.feedback.request);
  }
  web::testing::LoopbackServer server;
  std::shared_ptr<testing::FakeStore> store = std::make_shared<testing::FakeStore>();
  AccountSide side;
  PersistentBlock block;
  AccountHooks hooks;
  int status = 201;
  std::string answer = "{}";
};

TEST_F(FeedbackServer, SentWithTheSessionAndThanked) {
  block.account = Account{"acc_1", "Ana", "ana@example.com", true};
  // The token is kept under the account's id, which is how the sender finds it; the two ids must
  // match.
  store->put("acc_1", "tok_1");
  side.feedback.message = "Hello there";
  side.feedback.include_versions = false;
  send();
  ASSERT_EQ(server.seen().size(), 1u);
  EXPECT_EQ(server.seen()[0].header("X-Zeppik-Session"), "tok_1");
  EXPECT_EQ(server.seen()[0].body, R"({"kind":"issue","message":"Hello there"})");
  EXPECT_EQ(side.feedback.notice, std::string(kFeedbackThanks));
  EXPECT_TRUE(side.feedback.notice_good);
  EXPECT_TRUE(side.feedback.message.empty());
  EXPECT_FALSE(side.feedback.tried);
}

TEST_F(FeedbackServer, RefusedFormsAndAnswers) {
  // A message of blanks marks the form as tried but starts no request, so the only request the
  // server gets in this test is the later one.
  side.feedback.message = "   ";
  send_feedback(side, block, "1.0.110", "12");
  EXPECT_TRUE(side.feedback.tried);
  EXPECT_FALSE(side.feedback.request);
  status = 429;
  side.feedback.message = "Hello";
  send();
  EXPECT_EQ(side.feedback.notice, "That's a lot of messages in a short time. Please try again in a little while.");
  EXPECT_FALSE(side.feedback.notice_good);
  // After a refusal the text stays in the form, so the user can send it again without retyping.
  EXPECT_EQ(side.feedback.message, "Hello");
  // No account is set in this test, so the message goes out without a session.
  EXPECT_TRUE(server.seen().back().header("X-Zeppik-Session").empty());
}

TEST_F(FeedbackServer, ASessionThatEndedIsSaidInWords) {
  block.account = Account{"acc_1", "Ana", "ana@example.com", true};
  store->put("acc_1", "tok_1");
  // A 401 does more than show a notice: the account is taken out of the block as well.
  status = 401;
  side.feedback.message = "Hello";
  send();
  EXPECT_EQ(side.feedback.notice, std::string(kSessionEndedNotice));
  EXPECT_FALSE(block.account);
}

TEST_F(FeedbackServer, ATokenThatIsNotPlainIsNeverSent) {
  block.account = Account{"acc_1", "Ana", "ana@example.com", true};
  // The blank inside the token makes it unfit for a header. The result is the same as after a 401,
  // but it is reached without asking the server.
  store->put("acc_1", "tok 1");
  side.feedback.message = "Hello";
  send();
  EXPECT_TRUE(server.seen().empty());
  EXPECT_EQ(side.feedback.notice, std::string(kSessionEndedNotice));
  EXPECT_FALSE(block.account);
}

}  // namespace
}  // namespace zeppik::online
