// Every endpoint of the maker's API, played by a server on this computer: each request reaches its path with its
// method, headers and body as the server expects them, and its answer comes back in the shape its kind needs.
#include <gtest/gtest.h>

#include <chrono>

#include "src/web/transport.h"
#include "web/curl_platform.h"
#include "web/loopback_server.h"

namespace zeppik::web {
namespace {

// One request to make and the answer to play back. The first five fields describe what the client
// sends, the rest what the server says and what the client must make of it.
struct Endpoint {
  ReplyKind kind;
  const char* method;
  const char* path;
  // Empty means a request without a body, which must then go out without a Content-Type as well.
  std::optional<std::string> body;
  bool with_session;
  int status;          // what the server answers
  const char* answer;  // and with what body
  // 0 is LoggedIn, 1 Account, 2 Done and 3 News. Reordering the alternatives of MakerReply changes
  // these numbers.
  int shape;           // index of the expected MakerReply alternative
};

constexpr const char* kAccount =
    R"({"accountId":"acc_1","name":"Ana","email":"ana@example.com","emailVerified":true,"token":"tok_9"})";

TEST(MakerServerContract, EveryEndpoint) {
  testing::LoopbackServer server;
  // The inner lambda keeps its own copies of status and answer, because it runs later on the
  // server's side, when the arguments of this call are gone. An empty answer sets no content type.
  auto handler = [](int status, std::string answer) {
    return [status, answer](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      if (!answer.empty()) res.set_content(answer, "application/json");
    };
  };
  const Endpoint endpoints[] = {
      {reply_kind::kSignup, "POST", "signup", R"({"email":"a@b.c","password":"p","name":"Ana"})", false, 201, kAccount, 0},
      {reply_kind::kLogin, "POST", "login", R"({"email":"a@b.c","password":"p"})", false, 200, kAccount, 0},
      {reply_kind::kPasswordForgot, "POST", "password/forgot", R"({"email":"a@b.c"})", false, 202, "", 2},
      {reply_kind::kPasswordReset, "POST", "password/reset", R"({"email":"a@b.c","code":"1","newPassword":"n"})",
       false, 200, kAccount, 0},
      {reply_kind::kEmailVerify, "POST", "email/verify", R"({"code":"123456"})", true, 200, kAccount, 1},
      {reply_kind::kEmailVerification, "POST", "email/verification", "{}", true, 204, "", 2},
      {reply_kind::kPasswordChange, "POST", "password/change", R"({"currentPassword":"o","newPassword":"n"})", true,
       200, "{}", 2},
      {reply_kind::kEmailChange, "POST", "email/change", R"({"newEmail":"n@b.c","password":"p"})", true, 200, "{}", 2},
      {reply_kind::kEmailChangeConfirm, "POST", "email/change/confirm", R"({"code":"1"})", true, 200, kAccount, 1},
      {reply_kind::kAccountDelete, "POST", "account/delete", R"({"password":"p"})", true, 200, "{}", 2},
      {reply_kind::kSession, "GET", "session", std::nullopt, true, 200, kAccount, 1},
      {reply_kind::kSession, "DELETE", "session", std::nullopt, true, 204, "", 2},
      {reply_kind::kNews, "GET", "news", std::nullopt, false, 200, R"({"payload":"p","signature":"s"})", 3},
      {reply_kind::kFeedback, "POST", "feedback", R"({"kind":"idea","message":"hi"})", true, 201, "", 2},
  };
  // Routes are registered by method as well as path, since "session" is both read with GET and
  // ended with DELETE.
  for (const auto& e : endpoints) {
    const std::string route = std::string("/zeppik/v1/") + e.path;
    const std::string m = e.method;
    if (m == "POST") server.server().Post(route, handler(e.status, e.answer));
    else if (m == "GET") server.server().Get(route, handler(e.status, e.answer));
    else server.server().Delete(route, handler(e.status, e.answer));
  }
  // Starts only once all the routes are in place, because from here on another thread reads them.
  server.start();

  std::size_t n = 0;
  for (const auto& e : endpoints) {
    auto token = e.with_session ? std::optional<std::string>("tok_9") : std::nullopt;
    // The base address is given with spaces around it and two slashes at its end. Both have to be
    // trimmed, and /zeppik/v1/ added, for "login" to arrive as /zeppik/v1/login.
    auto ch = call_maker_api(e.kind, e.method, e.path, e.body, token, "  " + server.base() + "//  ",
                             testing::linux_curl());
    // Longer than the 20 seconds curl is given by default, so a slow call ends as a reply with its
    // own failure and not as an empty wait here.
    auto reply = ch->recv_for(std::chrono::seconds(30));
    ASSERT_TRUE(reply) << e.path;
    EXPECT_EQ(reply->value.index(), static_cast<std::size_t>(e.shape)) << e.method << " " << e.path;
    const auto seen = server.seen();
    // Exactly one more request than before: a call that was repeated, or sent twice, would fail
    // here.
    ASSERT_EQ(seen.size(), ++n) << e.path;
    const auto& r = seen.back();
    EXPECT_EQ(r.method, e.method);
    EXPECT_EQ(r.path, std::string("/zeppik/v1/") + e.path);
    EXPECT_EQ(r.header("Accept"), "application/json");
    // header() gives an empty string for a header that isn't there, so this also checks that no
    // session token goes out with the calls that don't need one.
    EXPECT_EQ(r.header("X-Zeppik-Session"), e.with_session ? "tok_9" : "") << e.path;
    EXPECT_EQ(r.header("Content-Type"), e.body ? "application/json" : "") << e.path;
    // An absent body is compared as an empty one.
    EXPECT_EQ(r.body, e.body.value_or("")) << e.path;
  }
}

}  // namespace
}  // namespace zeppik::web
