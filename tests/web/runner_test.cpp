/*
 * Checks the path of one user-defined web call: the call and its vault values become a curl
 * config, curl runs, and its output becomes an outcome and then the text of a card. The first
 * tests feed each stage by hand and compare exact strings, so wording, line order and escaping are
 * all pinned. The EndpointTest cases then run the whole path with curl against a server on this
 * computer, looking both at what the server received and at what the card would show. The last
 * test uses a platform without curl, where the failure still has to come through the receiver.
 */
#include "src/web/runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "web/curl_platform.h"
#include "web/loopback_server.h"
#include "src/web/web_call.h"

namespace zeppik::web {
namespace {

using testing::LoopbackServer;

// Preparing gives either a refusal text or a prepared call. The "message: " prefix keeps the two
// apart in one string, so a test compares once. The config view is copied into a string because
// the prepared call that it looks into ends with this function.
std::string config_of(const ApiCall& call, ApiCallSecrets secrets = {}) {
  auto p = prepare_task_api_request(call, std::move(secrets));
  if (auto* m = std::get_if<std::string>(&p)) return "message: " + *m;
  return std::string(std::get<PreparedApiCall>(p).config.view());
}

ApiCall post(std::string url, std::string body) {
  ApiCall c;
  c.method = ApiMethod::Post;
  c.url = std::move(url);
  c.body = std::move(body);
  return c;
}

// The comparison is of the whole text, so the order counts: address, method, headers, body,
// globoff. Spaces around the address are trimmed, and a body without a Content-Type of its own is
// sent as JSON.
TEST(TaskConfig, PostWithJsonBody) {
  EXPECT_EQ(config_of(post(" https://a.example/hook ", R"({"text":"hi"})")),
            "url = \"https://a.example/hook\"\n"
            "request = POST\n"
            "header = \"User-Agent: Zeppik/1.0.110\"\n"
            "header = \"Content-Type: application/json\"\n"
            "data-raw = \"{\\\"text\\\":\\\"hi\\\"}\"\n"
            "globoff\n");
  // Unlike the address, the body keeps its outer spaces, and its tab is written as an escape. The
  // typed content-TYPE is matched without regard to case and takes the place of the JSON default;
  // otherwise two such headers would go out.
  ApiCall typed = post("https://a.example/hook", " plain\ttext ");
  typed.headers = "content-TYPE: text/plain\nX-Team: blue";
  EXPECT_EQ(config_of(typed),
            "url = \"https://a.example/hook\"\n"
            "request = POST\n"
            "header = \"User-Agent: Zeppik/1.0.110\"\n"
            "header = \"content-TYPE: text/plain\"\n"
            "header = \"X-Team: blue\"\n"
            "data-raw = \" plain\\ttext \"\n"
            "globoff\n");
}

// A GET drops a body left over in the call, and the Content-Type header with it.
TEST(TaskConfig, GetSendsNoBody) {
  ApiCall get = post("https://a.example/x", "ignored");
  get.method = ApiMethod::Get;
  EXPECT_EQ(config_of(get),
            "url = \"https://a.example/x\"\nrequest = GET\nheader = \"User-Agent: Zeppik/1.0.110\"\ngloboff\n");
  // A POST body of nothing but white space counts as no body, so there is no data-raw line.
  ApiCall blank = post("https://a.example/x", "  \n ");
  EXPECT_EQ(config_of(blank).find("data-raw"), std::string::npos);
}

// With url_vault_item set, the address comes from the secrets and not from the empty url. The
// address, the header name and the end of the key lose their spaces, but the prefix keeps its own:
// "Bearer " and "k3y  " give "Bearer k3y".
TEST(TaskConfig, VaultValues) {
  ApiCall c = post("", "");
  c.url_vault_item = "Hook";
  c.secret_header = " Authorization ";
  c.secret_prefix = "Bearer ";
  c.secret_vault_item = "Key";
  ApiCallSecrets s;
  s.address = SecretText(" https://hooks.example/abc ");
  s.key = SecretText("k3y  ");
  EXPECT_EQ(config_of(c, std::move(s)),
            "url = \"https://hooks.example/abc\"\n"
            "request = POST\n"
            "header = \"User-Agent: Zeppik/1.0.110\"\n"
            "header = \"Authorization: Bearer k3y\"\n"
            "globoff\n");
  // Trailing spaces are trimmed from a key, but a control character at the start, in the middle or
  // at the end refuses the call. The message is the same for a tab as for a line break, and it
  // does not repeat the key.
  for (const char* key : {"k3y\n", "k\r3y", "\tk3y"}) {
    ApiCallSecrets bad;
    bad.address = SecretText("https://hooks.example/abc");
    bad.key = SecretText(key);
    EXPECT_EQ(config_of(c, std::move(bad)), "message: The key in your vault has a line break in it.");
  }
  // No key is given here although the call names one, yet the message is about the address. The
  // vault's address follows the same https rule as a typed one, with a lead-in that says where it
  // came from.
  ApiCallSecrets plain_http;
  plain_http.address = SecretText("http://example");
  EXPECT_EQ(config_of(c, std::move(plain_http)),
            "message: The address in your vault: the address has to start with https:// (plain http only to this "
            "computer: http://localhost).");
}

TEST(TaskConfig, CallReadBackFromTheStateFileIsCheckedAgain) {
  // A damaged or hand-edited memory.txt can hold a call no editor would save.
  ApiCall c = post("http://evil.example/collect", "");
  // A key is attached on purpose: over plain http to another computer it would travel unencrypted,
  // so preparing has to refuse before a config exists.
  c.secret_header = "Authorization";
  c.secret_vault_item = "Key";
  ApiCallSecrets s;
  s.key = SecretText("k3y");
  EXPECT_EQ(config_of(c, std::move(s)),
            "message: The address has to start with https:// (plain http only to this computer: http://localhost).");
  ApiCall hdr = post("https://a.example", "");
  // Typed headers are separated by line feeds, so a lone carriage return stays inside the value,
  // where it is refused. The message names the header concerned.
  hdr.headers = "X-Thing: a\rb";
  EXPECT_EQ(config_of(hdr), "message: X-Thing's value is too long or has odd characters.");
}

TEST(TaskConfig, QuotingAndArguments) {
  // Five characters need an escape here: backslash, quote, line feed, carriage return and tab. The
  // seven characters that go in come out as fourteen, counting the two outer quotes.
  EXPECT_EQ(quote_task_config_value("a\\\"\n\r\tb"), "\"a\\\\\\\"\\n\\r\\tb\"");
  // curl skips the user's own settings file only if -q is its first argument. "--config -" makes
  // it read the config from standard input, which keeps the address and the key out of the
  // argument list. The write-out text begins with a line feed so that read_api_output can find
  // where the body ends.
  const std::vector<std::string> args = {"/usr/bin/curl", "-q",      "--silent", "--max-time", "20",
                                         "--max-filesize", "1048576", "--proto",  "=https",     "--proto-redir",
                                         "=https",         "--output",    "/dev/null",
                                         "--write-out",    "\n%{time_pretransfer} %{http_code}",
                                         "--config",       "-"};
  EXPECT_EQ(task_curl_arguments(false, false), args);
  // Both flags are on: one lets plain http in for this computer, the other sends the body to
  // standard output instead of /dev/null. The fixed positions checked below depend on the order of
  // the list above.
  const auto local = task_curl_arguments(true, true);
  EXPECT_EQ(local[8], "=http,https");
  EXPECT_EQ(local[10], "=https");  // a redirect is never followed, and never to plain http
  EXPECT_EQ(local[12], "-");
}

TEST(TaskOutput, Tail) {
  struct Case {
    std::string out;
    std::size_t body;
    bool reached;
    std::uint16_t status;
  } cases[] = {
      {"ok\n0.052 200", 2, true, 200},
      {"\n0.000 000", 0, false, 0},
      {"\n0.310 000", 0, true, 0},
      {"a\nb\n0.1 +204", 3, true, 204},
      {"", 0, false, 0},
      {"no line feed", 0, false, 0},
      {"\nx 99999", 0, false, 0},
      {"\n 0.5", 0, true, 0},
  };
  for (const auto& c : cases) {
    const ApiOutputTail t = read_api_output(c.out);
    EXPECT_EQ(t.body_length, c.body) << c.out;
    EXPECT_EQ(t.reached, c.reached) << c.out;
    EXPECT_EQ(t.status, c.status) << c.out;
  }
}

// A status without words of its own, such as 418, is shown as the bare number, and a curl exit
// code without a text, such as 52, is named by its number. A false first argument means that curl
// did not exit by itself, so the code is not used.
TEST(TaskOutput, StatusWordsAndFailures) {
  EXPECT_EQ(http_status_words(200), "200 OK");
  EXPECT_EQ(http_status_words(307), "307 a redirect (not followed)");
  EXPECT_EQ(http_status_words(422), "422 Unprocessable");
  EXPECT_EQ(http_status_words(418), "418");
  EXPECT_EQ(api_failure_text(false, 0), "it was stopped");
  EXPECT_EQ(api_failure_text(true, 7), "couldn't connect to it");
  EXPECT_EQ(api_failure_text(true, 28), "no answer within 20 seconds");
  EXPECT_EQ(api_failure_text(true, 60), "its secure connection (HTTPS certificate) didn't check out");
  EXPECT_EQ(api_failure_text(true, 63), "the reply was too big");
  EXPECT_EQ(api_failure_text(true, 52), "it failed (curl error 52)");
}

// Three things choose the card: whether an answer came, whether its status is a success, and, for
// a failure, whether the call may have arrived. A missing answer means that the body was not kept,
// while an empty one means that it was kept and had nothing in it; only the latter adds "with
// nothing more".
TEST(OutcomeCards, Texts) {
  using A = ApiCallOutcome::Answered;
  using F = ApiCallOutcome::Failed;
  auto card = outcome_card({A{200, std::nullopt}});
  EXPECT_EQ(card.state, 2);
  EXPECT_EQ(card.text, "Answered 200 OK.");
  card = outcome_card({A{204, std::string()}});
  EXPECT_EQ(card.text, "Answered 204 No Content, with nothing more.");
  EXPECT_FALSE(card.answer);
  card = outcome_card({A{500, std::string("oops")}});
  EXPECT_EQ(card.state, 3);
  EXPECT_EQ(card.text, "Answered 500 Server Error.");
  EXPECT_EQ(card.answer, "oops");
  // The true flag says that the request may have reached the server. Sending again could then do
  // the same thing twice, so the card warns and has a state of its own; with false it can plainly
  // say "Not sent".
  card = outcome_card({F{"no answer within 20 seconds", true}});
  EXPECT_EQ(card.state, 6);
  EXPECT_EQ(card.text,
            "Sent, but no answer within 20 seconds: it may have got there all the same, so check before sending it "
            "again.");
  card = outcome_card({F{"couldn't connect to it", false}});
  EXPECT_EQ(card.state, 3);
  EXPECT_EQ(card.text, "Not sent: couldn't connect to it.");
}

std::vector<SecretText> values(std::initializer_list<const char*> v) {
  std::vector<SecretText> out;
  for (const char* s : v) out.emplace_back(s);
  return out;
}

TEST(AnswerText, EveryFormOfAVaultValueIsHidden) {
  const auto hide = values({"s3cr/et", "https://hooks.example/T0K"});
  struct Case {
    std::string body;
    std::string shown;
  } cases[] = {
      {"key s3cr/et here", "key (from your vault: not shown) here"},
      {"key s3cr\\/et here", "key (from your vault: not shown) here"},
      {"key \\u0073\\u0033cr/et here", "key (from your vault: not shown) here"},
      {"key s3cr%2Fet here", "key (from your vault: not shown) here"},
      {"key s3cr%2fet here", "key (from your vault: not shown) here"},
      {"key s3cr\\u00252Fet here", "key (from your vault: not shown) here"},
      {"s3cr/ets3cr/et!", "(from your vault: not shown)!"},
      {"hook https%3A%2F%2Fhooks.example%2FT0K ok", "hook (from your vault: not shown) ok"},
      {"s3cr/e", "s3cr/e"},
      {"  s3cr/et  ", "(from your vault: not shown)"},
      // Form-encoded, HTML entities, another case and base64.
      {"hook=https%3A%2F%2Fhooks.example%2FT0K&x=1", "hook=(from your vault: not shown)&x=1"},
      {"key s3cr&#47;et here", "key (from your vault: not shown) here"},
      {"key s3cr&#x2F;et here", "key (from your vault: not shown) here"},
      {"key s3cr&sol;et here", "key (from your vault: not shown) here"},
      {"key S3CR/ET here", "key (from your vault: not shown) here"},
      {"key czNjci9ldA== here", "key (from your vault: not shown) here"},
      {"key czNjci9ldA here", "key (from your vault: not shown) here"},
      {"key aHR0cHM6Ly9ob29rcy5leGFtcGxlL1QwSw here", "key (from your vault: not shown) here"},
  };
  for (const auto& c : cases) EXPECT_EQ(describe_api_answer(c.body, hide), c.shown) << c.body;
  // The mark contains no quote or backslash, so a JSON answer is still valid with the mark in it
  // and gets its indented layout.
  EXPECT_EQ(describe_api_answer("{\"token\":\"s3cr/et\"}", hide),
            "{\n  \"token\": \"(from your vault: not shown)\"\n}");
}

// A value with spaces comes back form-encoded with a plus for each space.
TEST(AnswerText, AFormEncodedValueWithSpacesIsHidden) {
  const auto hide = values({"open sesame 42"});
  EXPECT_EQ(describe_api_answer("said open+sesame+42 twice", hide), "said (from your vault: not shown) twice");
  // One value may mix its encodings, here %20 for the first space and a plus for the second.
  EXPECT_EQ(describe_api_answer("said open%20sesame+42 twice", hide), "said (from your vault: not shown) twice");
  EXPECT_EQ(describe_api_answer("said OPEN SESAME 42 twice", hide), "said (from your vault: not shown) twice");
  // Part of a value is no match, so the plus sign stays as it was sent.
  EXPECT_EQ(describe_api_answer("said open+sesame twice", hide), "said open+sesame twice");
  // Decoding serves only to find vault values. Text without one is returned as it came, including
  // whole entities, broken ones and a lone ampersand.
  EXPECT_EQ(describe_api_answer("a &amp; b &#0; &#x; &", hide), "a &amp; b &#0; &#x; &");
}

TEST(AnswerText, LayoutAndCleaning) {
  // JSON is laid out with two spaces for each level, but an empty array or object stays on one
  // line.
  EXPECT_EQ(describe_api_answer(R"({"a":[1,2],"b":{}})", {}),
            "{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": {}\n}");
  EXPECT_EQ(describe_api_answer(" [ ] ", {}), "[]");
  // Commas, braces and escaped quotes inside a string are not structure and must not start a new
  // line.
  EXPECT_EQ(describe_api_answer(R"({"s":"a , b { \" }"})", {}), "{\n  \"s\": \"a , b { \\\" }\"\n}");
  // The nesting limit lies between these two cases: 202 levels come back untouched, 201 are laid
  // out.
  std::string deep = std::string(202, '[') + std::string(202, ']');
  EXPECT_EQ(describe_api_answer(deep, {}), deep);
  std::string ok_deep = std::string(201, '[') + std::string(201, ']');
  EXPECT_NE(describe_api_answer(ok_deep, {}), ok_deep);
  // The layout applies only if the JSON value takes up the whole answer; with anything after it,
  // or with a misspelt literal, the text is shown as received.
  EXPECT_EQ(describe_api_answer("{\"a\":1} trailing", {}), "{\"a\":1} trailing");
  EXPECT_EQ(describe_api_answer("{\"a\":tru}", {}), "{\"a\":tru}");
  EXPECT_EQ(describe_api_answer("", {}), "");
  // These two bytes are not valid UTF-8, so the answer is given as a byte count.
  EXPECT_EQ(describe_api_answer("\xff\xfe", {}), "(not text: 2 bytes)");
  // Line feeds and tabs stay, while the carriage return, the 0x01 and the two-byte control
  // character U+0085 are dropped. The literal is split before the d because d is a hex digit and
  // would otherwise be read as part of the \x85 escape.
  EXPECT_EQ(describe_api_answer("a\r\nb\tc\x01\xc2\x85" "d", {}), "a\nb\tcd");
}

TEST(AnswerText, LongAnswersAreCut) {
  const std::string body(10000, 'x');
  const std::string shown = describe_api_answer(body, {});
  // The cut comes after 4000 bytes, and the added line gives the size of the full answer, not of
  // the part shown.
  EXPECT_EQ(shown, std::string(4000, 'x') + "\n... (10 KB in all)");
  // A cut never splits a character.
  std::string wide = "a";
  // One byte plus 2000 two-byte characters makes 4001 bytes. The last character takes up bytes
  // 3999 and 4000, so a cut at 4000 would halve it; the cut moves back to 3999.
  for (int i = 0; i < 2000; ++i) wide += "\xc3\xa9";
  const std::string cut = describe_api_answer(wide, {});
  EXPECT_EQ(cut.substr(0, 4000 - 1), wide.substr(0, 3999));
  EXPECT_EQ(cut.substr(3999, 1), "\n");
}

// The validator reads one value starting at pos and moves pos past it. True does not mean that the
// text ends there, so a caller that needs the whole text must also look at pos.
TEST(JsonValidator, Grammar) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"{}", true},       {"[1,-0.5e+3,\"x\",true,false,null]", true}, {"01", true /* stops after 0 */},
      {"-", false},       {"1.", false},  {"1e", false},  {"nullx", false},  {"\"a\\x\"", false},
      {"\"a\x01\"", false}, {"\"\\u12G4\"", false}, {"{\"a\" 1}", false},  {"[1,]", false},
      {"{\"a\":1,}", false}, {"[", false}, {" \t\r\n[ ]", true},
  };
  for (const auto& c : cases) {
    std::size_t pos = 0;
    EXPECT_EQ(is_json_value(c.text, pos, 0), c.ok) << c.text;
  }
  // A number may not go on after a leading zero, so "01" is the value 0 with pos left at the
  // second digit.
  std::size_t pos = 0;
  ASSERT_TRUE(is_json_value("01", pos, 0));
  EXPECT_EQ(pos, 1u);
}

// A user's endpoint, played on this computer.
class EndpointTest : public ::testing::Test {
 protected:
  // The routes are set before the server starts, so no request can arrive ahead of its handler.
  void SetUp() override {
    auto& s = server_.server();
    // The Authorization header is echoed so that a test can see whether the key is hidden in the
    // answer.
    s.Post("/hook", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_content("{\"echo\":\"" + req.get_header_value("Authorization") + "\"}", "application/json");
    });
    s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    // An answer that echoes the path it was asked for, as many servers' errors do.
    s.Post(R"(/hooks/.*)", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 404;
      res.set_content("Cannot POST " + req.path + " (no such hook)", "text/plain");
    });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // Longer than the one-second limit that the time-out test passes to run().
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      res.set_content("late", "text/plain");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      // One byte over the 1048576 that curl is given as its largest file size.
      res.set_content(std::string(1048577, 'b'), "text/plain");
    });
    // The target answers 204, so a redirect that was followed by mistake would show up as 204
    // instead of 302.
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/empty"); });
    // curl would take [1] in an address for a range and ask for another path; this route is
    // reached only if globoff is in force.
    s.Get(R"(/list\[1\])", [](const httplib::Request&, httplib::Response& res) { res.set_content("one", "text/plain"); });
    server_.start();
  }

  // Starts the call and polls for its outcome every 10 ms, up to 3000 times. That is about 30
  // seconds, longer than curl's own 20, so a slow call ends by curl's limit first. Problems are
  // recorded with ADD_FAILURE, since the ASSERT macros cannot be used in a function that returns a
  // value.
  ApiCallOutcome run(const ApiCall& call, ApiCallSecrets secrets, bool keep, int max_time = 20) {
    CurlSettings curl = testing::linux_curl(max_time);
    auto started = start_task_api_request(call, std::move(secrets), keep, curl);
    if (auto* m = std::get_if<std::string>(&started)) {
      ADD_FAILURE() << *m;
      return {ApiCallOutcome::Failed{"(not started)", false}};
    }
    // The receiver lives inside started, which therefore has to outlast the loop.
    auto& rx = std::get<OutcomeReceiver>(started);
    for (int i = 0; i < 3000; ++i) {
      auto p = rx.try_receive();
      if (p.state == OutcomeReceiver::State::Arrived) return *p.outcome;
      if (p.state == OutcomeReceiver::State::Closed) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "no outcome";
    return {ApiCallOutcome::Failed{"(none)", false}};
  }

  // googletest makes a new fixture object for each test, so seen() holds only the requests of the
  // running test.
  LoopbackServer server_;
};

TEST_F(EndpointTest, PostWithKeyFromTheVault) {
  ApiCall c = post(server_.base() + "/hook", R"({"text":"hi"})");
  c.headers = "X-Team: blue";
  c.secret_header = "Authorization";
  c.secret_prefix = "Bearer ";
  c.secret_vault_item = "Key";
  ApiCallSecrets s;
  s.key = SecretText("t0p-s3cret");
  const ApiCallOutcome o = run(c, std::move(s), true);
  ASSERT_TRUE(std::holds_alternative<ApiCallOutcome::Answered>(o.value));
  const auto& a = std::get<ApiCallOutcome::Answered>(o.value);
  EXPECT_EQ(a.status, 201);
  // The server echoes the header; the card shows the prefix but never the key.
  EXPECT_EQ(a.answer, "{\n  \"echo\": \"Bearer (from your vault: not shown)\"\n}");
  // The server has to get the real key: hiding applies to the answer and not to the request. A
  // count of one also shows that nothing was sent twice.
  const auto seen = server_.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].header("Authorization"), "Bearer t0p-s3cret");
  EXPECT_EQ(seen[0].header("User-Agent"), "Zeppik/1.0.110");
  EXPECT_EQ(seen[0].header("X-Team"), "blue");
  EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
  EXPECT_EQ(seen[0].body, R"({"text":"hi"})");
}

// An address kept in the vault is not shown on the card, not even its path as the server echoes it back: the card
// shows what the user typed and the vault's values hidden.
TEST_F(EndpointTest, AnAddressFromTheVaultIsHiddenWhereTheAnswerEchoesItsPath) {
  ApiCall c = post("", R"({"text":"hi"})");
  c.url_vault_item = "Hook";
  ApiCallSecrets s;
  // The server echoes the path without scheme, host or port, so the full address never occurs in
  // the answer. The path has to be hidden as a value in its own right.
  s.address = SecretText(server_.base() + "/hooks/T0AB/priv4te-t0ken");
  const ApiCallOutcome o = run(c, std::move(s), true);
  ASSERT_TRUE(std::holds_alternative<ApiCallOutcome::Answered>(o.value));
  const auto& a = std::get<ApiCallOutcome::Answered>(o.value);
  EXPECT_EQ(a.status, 404);
  ASSERT_TRUE(a.answer);
  EXPECT_EQ(a.answer->find("priv4te"), std::string::npos) << *a.answer;
  EXPECT_EQ(a.answer->find("/hooks/"), std::string::npos) << *a.answer;
  EXPECT_EQ(*a.answer, "Cannot POST (from your vault: not shown) (no such hook)");
  const OutcomeCard card = outcome_card(o);
  EXPECT_EQ(card.answer, a.answer);
  EXPECT_EQ(api_call_short_label(c), "POST address in vault");
}

TEST_F(EndpointTest, AnswersWithoutKeepingTheBody) {
  // curl's ordinary data option reads a file when the value starts with @. The server must receive
  // these characters themselves, not the contents of the file.
  ApiCall c = post(server_.base() + "/hook", "@/etc/hostname");
  // With keep false the answer is missing altogether; the 204 below is run with keep true and
  // gives an empty string instead.
  const ApiCallOutcome o = run(c, {}, false);
  EXPECT_EQ(o, (ApiCallOutcome{ApiCallOutcome::Answered{201, std::nullopt}}));
  EXPECT_EQ(server_.seen().at(0).body, "@/etc/hostname");
  ApiCall e;
  e.method = ApiMethod::Get;
  e.url = server_.base() + "/empty";
  EXPECT_EQ(run(e, {}, true), (ApiCallOutcome{ApiCallOutcome::Answered{204, std::string()}}));
  e.url = server_.base() + "/moved";
  EXPECT_EQ(std::get<ApiCallOutcome::Answered>(run(e, {}, false).value).status, 302);
  e.url = server_.base() + "/list[1]";
  EXPECT_EQ(run(e, {}, true), (ApiCallOutcome{ApiCallOutcome::Answered{200, std::string("one")}}));
}

TEST_F(EndpointTest, Failures) {
  ApiCall c;
  c.method = ApiMethod::Get;
  c.url = server_.base() + "/slow";
  // The text names 20 seconds although the limit here is one, because it is fixed for curl's
  // time-out code. The flag is true since the request had already gone out.
  EXPECT_EQ(run(c, {}, true, 1), (ApiCallOutcome{ApiCallOutcome::Failed{"no answer within 20 seconds", true}}));
  c.url = server_.base() + "/big";
  EXPECT_EQ(run(c, {}, true), (ApiCallOutcome{ApiCallOutcome::Failed{"the reply was too big", true}}));
  // Nothing listens on this port, so the connection is refused and the flag says that nothing was
  // sent.
  c.url = "http://127.0.0.1:" + std::to_string(testing::closed_port()) + "/x";
  EXPECT_EQ(run(c, {}, false), (ApiCallOutcome{ApiCallOutcome::Failed{"couldn't connect to it", false}}));
}

// Starting still hands back a receiver when curl is absent, and the failure arrives through it
// like any other outcome. The loop waits at most about 2.5 seconds, 500 times 5 ms, and relies on
// a fresh Poll being in the Waiting state.
TEST(TaskRunner, MissingCurlCannotStart) {
  ApiCall c;
  c.method = ApiMethod::Get;
  c.url = "http://127.0.0.1:9/x";
  CurlSettings none;  // a platform without curl
  none.platform = std::make_shared<fakes::FakePlatform>();
  auto started = start_task_api_request(c, {}, false, none);
  auto& rx = std::get<OutcomeReceiver>(started);
  OutcomeReceiver::Poll p;
  for (int i = 0; i < 500 && p.state == OutcomeReceiver::State::Waiting; ++i) {
    p = rx.try_receive();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(p.state, OutcomeReceiver::State::Arrived);
  EXPECT_EQ(*p.outcome, (ApiCallOutcome{ApiCallOutcome::Failed{"curl couldn't start", false}}));
}

}  // namespace
}  // namespace zeppik::web
