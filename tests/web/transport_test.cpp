/*
 * Checks how the app talks to its maker's server: an address is built from a setting, a curl
 * config is written, curl runs, and its output becomes a typed MakerReply on a channel. The
 * helpers for addresses, quoting, arguments and output are tested alone with exact strings.
 * MakerServerTest then sends real requests with curl to a server on this computer and compares
 * both the reply and what the server saw. The last tests cover a curl that cannot start, and a
 * scripted one that records how it was called.
 */
#include "src/web/transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "web/curl_platform.h"
#include "web/loopback_server.h"

namespace zeppik::web {
namespace {

using testing::LoopbackServer;

// Waits 30 seconds, longer than the 20 that curl gets by default, so a time-out arrives as a reply
// and not as a missing one. If nothing comes, the failure is recorded and a Failed reply is
// returned, which lets the test carry on without reading an empty optional.
MakerReply wait_reply(const ChannelPtr<MakerReply>& ch) {
  auto r = ch->recv_for(std::chrono::seconds(30));
  EXPECT_TRUE(r.has_value()) << "no reply within 30 s";
  return r.value_or(MakerReply{MakerReply::Failed{"(none)"}});
}

// Gives a fixed text for a reply that is no failure, so a comparison with an expected message
// fails readably instead of throwing.
std::string failed_text(const MakerReply& r) {
  auto* f = std::get_if<MakerReply::Failed>(&r.value);
  return f ? f->text : std::string("(not a failure)");
}

// Outer spaces and all slashes at the end of the base are removed before the fixed path is added,
// so a base typed with or without a slash gives the same address.
TEST(MakerUrl, BaseIsTrimmedAndJoinedWithOneSlash) {
  EXPECT_EQ(maker_api_url("  https://api.example.com///  ", "login"), "https://api.example.com/zeppik/v1/login");
  EXPECT_EQ(maker_api_url("https://api.example.com", "email/verify"),
            "https://api.example.com/zeppik/v1/email/verify");
}

// A setting that is empty, has a space inside or uses plain http to another computer is replaced
// by the built-in address without an error. A good one is trimmed of spaces but keeps its last
// slash, which maker_api_url removes later.
TEST(MakerUrl, SettingFallsBackToTheBuiltInAddress) {
  EXPECT_EQ(maker_api_base_from_setting(""), kDefaultMakerApiBase);
  EXPECT_EQ(maker_api_base_from_setting("http://evil.example"), kDefaultMakerApiBase);
  EXPECT_EQ(maker_api_base_from_setting("https://a b"), kDefaultMakerApiBase);
  EXPECT_EQ(maker_api_base_from_setting(" https://staging.example.com/ "), "https://staging.example.com/");
  EXPECT_EQ(maker_api_base_from_setting("http://127.0.0.1:8080"), "http://127.0.0.1:8080");
  // The host has to match as a whole: a name that merely begins with localhost belongs to another
  // computer.
  EXPECT_EQ(maker_api_base_from_setting("http://localhost.evil.example"), kDefaultMakerApiBase);
}

// The last two arguments are the body and the session token, and each adds its lines only if
// present. The token's header comes before the body's Content-Type, and a request without a body
// has no Content-Type at all.
TEST(MakerConfig, LinesForEachRequestKind) {
  EXPECT_EQ(write_request_config("GET", "https://a.example/zeppik/v1/news", std::nullopt, std::nullopt),
            "url = \"https://a.example/zeppik/v1/news\"\n"
            "request = GET\n"
            "header = \"Accept: application/json\"\n");
  EXPECT_EQ(write_request_config("DELETE", "https://a/zeppik/v1/session", std::nullopt, std::string("tok_1")),
            "url = \"https://a/zeppik/v1/session\"\n"
            "request = DELETE\n"
            "header = \"Accept: application/json\"\n"
            "header = \"X-Zeppik-Session: tok_1\"\n");
  EXPECT_EQ(write_request_config("POST", "https://a/x", std::string("{\"a\":\"q\\\"\n\r\"}"), std::string("t")),
            "url = \"https://a/x\"\n"
            "request = POST\n"
            "header = \"Accept: application/json\"\n"
            "header = \"X-Zeppik-Session: t\"\n"
            "header = \"Content-Type: application/json\"\n"
            "data-raw = \"{\\\"a\\\":\\\"q\\\\\\\"\\n\\r\\\"}\"\n");
}

// Backslashes have to be doubled before the other escapes are added, or the backslash put in front
// of a quote would itself be doubled and the quote would end the value early. So a\"b becomes
// a\\\"b. The tab stays a raw tab here, unlike in quote_task_config_value.
TEST(MakerConfig, QuotingEscapesBackslashesFirstAndLeavesTabs) {
  EXPECT_EQ(quote_config_value("a\\\"b\n\r\tc"), "\"a\\\\\\\"b\\n\\r\tc\"");
  EXPECT_EQ(quote_config_value(""), "\"\"");
}

// Local means plain http to this computer, the one case that needs a wider protocol list. An https
// address on localhost is therefore not local in this sense, and a host name cut short does not
// match.
TEST(MakerArguments, PlainHttpOnlyForThisComputer) {
  EXPECT_TRUE(is_local_maker_url("http://localhost:8080/zeppik/v1/x"));
  EXPECT_TRUE(is_local_maker_url("http://127.0.0.1:1/zeppik/v1/x"));
  EXPECT_FALSE(is_local_maker_url("https://localhost/x"));
  EXPECT_FALSE(is_local_maker_url("http://localhos"));
  // The order matters: -q has to come first for curl to skip the user's settings file, and the
  // check below looks for the protocol list at index 7. Redirects are limited to https in the list
  // as well.
  const std::vector<std::string> https = {"/usr/bin/curl", "-q", "--silent", "--show-error", "--max-time", "20",
                                          "--proto", "=https", "--proto-redir", "=https", "--write-out",
                                          "\n%{http_code}", "--config", "-"};
  EXPECT_EQ(maker_curl_arguments(false), https);
  EXPECT_EQ(maker_curl_arguments(true)[7], "=http,https");
}

// Only the last line feed divides body from status, so a body may have line feeds of its own.
// Without one, both parts are empty. The status may have spaces or a plus sign around it, but must
// otherwise be a whole number that fits 16 bits: 2x0 and 70000 both give 0. A byte that is not
// UTF-8 is replaced by U+FFFD in the body.
TEST(MakerOutput, SplitAtTheLastLineFeed) {
  struct Case {
    std::string out;
    std::string body;
    std::uint16_t status;
  } cases[] = {
      {"{\"ok\":true}\n200", "{\"ok\":true}", 200},
      {"abc", "", 0},
      {"\n000", "", 0},
      {"line1\nline2\n201", "line1\nline2", 201},
      {"x\n 204 ", "x", 204},
      {"x\n+201", "x", 201},
      {"x\n70000", "x", 0},
      {"x\n2x0", "x", 0},
      {"x\n", "x", 0},
      {"\xff\n200", "\xef\xbf\xbd", 200},
  };
  for (const auto& c : cases) {
    const SplitAnswer a = split_maker_output(c.out);
    EXPECT_EQ(a.body, c.body) << c.out;
    EXPECT_EQ(a.status, c.status) << c.out;
  }
}

// Only quotes, backslashes and control characters are escaped. Slashes and characters beyond ASCII
// pass through as they are, which JSON allows in UTF-8 text.
TEST(TextChecks, JsonString) {
  EXPECT_EQ(json_string("a\"b\\c\n\r\t"), "\"a\\\"b\\\\c\\n\\r\\t\"");
  EXPECT_EQ(json_string(std::string("\x01", 1)), "\"\\u0001\"");
  EXPECT_EQ(json_string(std::string("\x1f", 1)), "\"\\u001f\"");
  EXPECT_EQ(json_string("caf\xc3\xa9 / \xe2\x82\xac"), "\"caf\xc3\xa9 / \xe2\x82\xac\"");
}

TEST(TextChecks, HttpsAddresses) {
  EXPECT_TRUE(is_https_url("https://a"));
  EXPECT_FALSE(is_https_url("https:/"));
  EXPECT_FALSE(is_https_url("http://a.example"));
  EXPECT_FALSE(is_https_url("HTTPS://a.example"));
  EXPECT_TRUE(is_https_url("https://" + std::string(492, 'a')));
  EXPECT_FALSE(is_https_url("https://" + std::string(493, 'a')));
  // Besides the ASCII space, tab and quote, this covers the no-break space, the ideographic space,
  // the next-line control and delete. Two literals are split before their b, which is a hex digit
  // and would otherwise extend the escape.
  for (const char* bad : {"https://a b", "https://a\tb", "https://a\"b", "https://a\xc2\xa0" "b",
                          "https://a\xe3\x80\x80" "b", "https://a\xc2\x85", "https://a\x7f"})
    EXPECT_FALSE(is_https_url(bad)) << bad;
}

// From 1 to 128 characters are allowed, made up of letters, digits, hyphen and underscore. A line
// feed at the end is refused too, which matters because session tokens are put into a header line.
TEST(TextChecks, PlainIdentifiers) {
  EXPECT_FALSE(is_plain_identifier(""));
  EXPECT_TRUE(is_plain_identifier(std::string(128, 'a')));
  EXPECT_FALSE(is_plain_identifier(std::string(129, 'a')));
  EXPECT_TRUE(is_plain_identifier("a-b_C9"));
  EXPECT_FALSE(is_plain_identifier("a.b"));
  EXPECT_FALSE(is_plain_identifier("ab\n"));
}

// The maker's server, played on this computer.
class MakerServerTest : public ::testing::Test {
 protected:
  // The routes have to be in place before start(). The login route looks for the password in the
  // raw body, so it depends on the client writing no space after the colon.
  void SetUp() override {
    auto& s = server_.server();
    s.Post("/zeppik/v1/login", [](const httplib::Request& req, httplib::Response& res) {
      if (req.body.find("\"password\":\"right\"") == std::string::npos) {
        res.status = 401;
        res.set_content(R"({"code":"invalid_credentials"})", "application/json");
        return;
      }
      res.status = 200;
      res.set_content(
          R"({"token":"tok_abc","accountId":"acc1","name":"Ana","email":"ana@example.com","emailVerified":true})",
          "application/json");
    });
    s.Get("/zeppik/v1/session", [](const httplib::Request& req, httplib::Response& res) {
      if (req.get_header_value("X-Zeppik-Session") != "tok_abc") {
        res.status = 401;
        // This 401 has no body, unlike the one for a wrong password, so the client has only the
        // status to go by.
        return;
      }
      res.set_content(R"({"accountId":"acc1","name":"Ana","email":"ana@example.com","emailVerified":false})",
                      "application/json");
    });
    s.Post("/zeppik/v1/feedback", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    s.Get("/zeppik/v1/slow", [](const httplib::Request&, httplib::Response& res) {
      // Outlasts the one-second limit used in the time-out test.
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      res.set_content("{}", "application/json");
    });
    server_.start();
  }
  LoopbackServer server_;
};

TEST_F(MakerServerTest, LogInGivesTheAccountAndToken) {
  // The base ends in a slash here, and the route is reached only if the join does not double it.
  // The values go through json_string, as text typed by a user would need.
  auto ch = call_maker_api(reply_kind::kLogin, "POST", "login",
                           std::string("{\"email\":" + json_string("ana@example.com") + ",\"password\":" +
                                       json_string("right") + "}"),
                           std::nullopt, server_.base() + "/", testing::linux_curl());
  const MakerReply r = wait_reply(ch);
  auto* in = std::get_if<MakerReply::LoggedIn>(&r.value);
  ASSERT_NE(in, nullptr) << failed_text(r);
  EXPECT_EQ(in->token, "tok_abc");
  EXPECT_EQ(in->account, (AccountInfo{"acc1", "Ana", "ana@example.com", true}));
  const auto seen = server_.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].header("Accept"), "application/json");
  EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
}

// Both failures are a 401, but a login has to speak of the password and a session request of a
// session that has ended. The middle call shows that the same request works with the right token.
TEST_F(MakerServerTest, WrongPasswordAndSessionHeader) {
  auto bad = call_maker_api(reply_kind::kLogin, "POST", "login", std::string("{\"password\":\"wrong\"}"),
                            std::nullopt, server_.base(), testing::linux_curl());
  EXPECT_EQ(failed_text(wait_reply(bad)), "That email and password don't match.");
  auto session = call_maker_api(reply_kind::kSession, "GET", "session", std::nullopt, std::string("tok_abc"),
                                server_.base(), testing::linux_curl());
  const MakerReply r = wait_reply(session);
  ASSERT_TRUE(std::holds_alternative<MakerReply::Account>(r.value)) << failed_text(r);
  auto ended = call_maker_api(reply_kind::kSession, "GET", "session", std::nullopt, std::string("tok_other"),
                              server_.base(), testing::linux_curl());
  EXPECT_EQ(failed_text(wait_reply(ended)), kSessionEnded);
}

// The body is not JSON and mixes what could go wrong on the way: an @ that curl could take for a
// file name, quotes, a backslash and a line feed. It has to reach the server byte for byte. The
// 204 without a body counts as Done.
TEST_F(MakerServerTest, BodyIsSentAsDataEvenWhenItStartsWithAnAt) {
  const std::string body = "@/etc/passwd \"quoted\" back\\slash\nline";
  auto ch = call_maker_api(reply_kind::kFeedback, "POST", "feedback", body, std::nullopt, server_.base(),
                           testing::linux_curl());
  EXPECT_TRUE(std::holds_alternative<MakerReply::Done>(wait_reply(ch).value));
  const auto seen = server_.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].body, body);
}

// The token has a line break followed by a second header. It fails the identifier check, so the
// caller is told that the session has ended and no request is made.
TEST_F(MakerServerTest, TokenThatIsNoIdentifierNeverReachesAHeader) {
  auto ch = call_maker_api(reply_kind::kSession, "GET", "session", std::nullopt,
                           std::string("tok_abc\r\nX-Injected: 1"), server_.base(), testing::linux_curl());
  EXPECT_EQ(failed_text(wait_reply(ch)), kSessionEnded);
  EXPECT_TRUE(server_.seen().empty());
}

TEST_F(MakerServerTest, TimeOutAndRefusedConnectionAreOutOfReach) {
  const std::string out_of_reach = "Couldn't reach the Zeppik server. Check your internet connection and try again.";
  // One second is less than the 2.5 that the slow route takes, so curl gives up first. A time-out
  // and a refused connection give the same text, since the user can do the same about both.
  CurlSettings quick = testing::linux_curl(1);
  auto slow = call_maker_api(reply_kind::kNews, "GET", "slow", std::nullopt, std::nullopt, server_.base(), quick);
  EXPECT_EQ(failed_text(wait_reply(slow)), out_of_reach);
  auto refused = call_maker_api(reply_kind::kNews, "GET", "news", std::nullopt, std::nullopt,
                                "http://127.0.0.1:" + std::to_string(testing::closed_port()), testing::linux_curl());
  EXPECT_EQ(failed_text(wait_reply(refused)), out_of_reach);
}

TEST(MakerTransport, HttpsOnlyForRemoteAddresses) {
  // A plain-http address that is not this computer is refused by curl's protocol list before any connection.
  auto ch = call_maker_api(reply_kind::kNews, "GET", "news", std::nullopt, std::nullopt, "http://192.0.2.1",
                           testing::linux_curl());
  EXPECT_EQ(failed_text(wait_reply(ch)),
            "Couldn't reach the Zeppik server. Check your internet connection and try again.");
}

TEST(MakerTransport, MissingCurlIsOutOfReach) {
  // The scripted platform has no curl: it cannot be started.
  CurlSettings none;
  none.platform = std::make_shared<fakes::FakePlatform>();
  auto ch = call_maker_api(reply_kind::kNews, "GET", "news", std::nullopt, std::nullopt, "http://127.0.0.1:9", none);
  EXPECT_EQ(failed_text(wait_reply(ch)),
            "Couldn't reach the Zeppik server. Check your internet connection and try again.");
  // Here the platform pointer is null, and the caller must still get a reply on the channel rather
  // than a crash or an endless wait.
  CurlSettings nobody;  // no platform at all
  auto ch2 = call_maker_api(reply_kind::kNews, "GET", "news", std::nullopt, std::nullopt, "http://127.0.0.1:9", nobody);
  EXPECT_EQ(failed_text(wait_reply(ch2)),
            "Couldn't reach the Zeppik server. Check your internet connection and try again.");
}

TEST(MakerTransport, TheScriptedCurlIsAskedWithTheConfigOnStandardInputAndItsAnswerIsRead) {
  auto fake = std::make_shared<fakes::FakePlatform>();
  // The scripted output has the shape that the write-out argument produces: the body, a line feed
  // and the status. It goes through the same splitting as real output, and the 204 makes the reply
  // Done.
  fake->tool_answers.emplace(kCurlProgram, ProcessOutput{0, 0, false, "{\"ok\":true}\n204", ""});
  CurlSettings scripted;
  scripted.platform = fake;
  auto ch = call_maker_api(reply_kind::kFeedback, "POST", "feedback", std::string("{\"m\":\"hi\"}"),
                           std::string("tok_1"), "https://api.example.com", scripted);
  EXPECT_TRUE(std::holds_alternative<MakerReply::Done>(wait_reply(ch).value));
  // The lock has to last to the end of the test, because r below refers to an element inside the
  // list that it guards.
  std::lock_guard<std::mutex> lock(fake->m);
  ASSERT_EQ(fake->tool_runs.size(), 1u);
  const ToolRequest& r = fake->tool_runs[0];
  // The address is https, so the arguments are exactly those for a remote server.
  EXPECT_EQ(r.argv, maker_curl_arguments(false));
  ASSERT_TRUE(r.stdin_text);
  EXPECT_NE(r.stdin_text->find("url = \"https://api.example.com/zeppik/v1/feedback\""), std::string::npos);
  // Other processes on a computer can often read a program's arguments, so the session token may
  // travel only in the config on standard input.
  for (const auto& a : r.argv) EXPECT_EQ(a.find("tok_1"), std::string::npos) << "the session never reaches the argv";
}

}  // namespace
}  // namespace zeppik::web
