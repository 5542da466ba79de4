#include "src/web/address.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "src/web/runner.h"
#include "src/web/transport.h"
#include "src/web/web_call.h"
#include "web/curl_platform.h"
#include "web/loopback_server.h"

namespace zeppik::web {
namespace {

constexpr const char* kRefused = "The address has to start with https:// (plain http only to this computer: http://localhost).";
constexpr const char* kUserInfo =
    "The address has a name or password before its host (the part before @): I won't send that. Put a key in a "
    "header instead.";

// Every address as curl reads it: the host checked is the host reached.
TEST(WebAddress, CheckedByItsParsedHost) {
  struct Case {
    const char* address;
    const char* refusal;  // nullptr: accepted
    bool local;
    const char* url;  // the form curl is given
  };
  const Case cases[] = {
      {"https://example.org/hook", nullptr, false, "https://example.org/hook"},
      {"http://localhost:8080/a", nullptr, true, "http://localhost:8080/a"},
      {"http://127.0.0.1:1/x", nullptr, true, "http://127.0.0.1:1/x"},
      {"http://127.9.8.7/", nullptr, true, "http://127.9.8.7/"},
      {"http://[::1]:8080/", nullptr, true, "http://[::1]:8080/"},
      {"http://[0:0:0:0:0:0:0:1]/", nullptr, true, "http://[::1]/"},
      {"HTTP://LOCALHOST/", nullptr, true, "http://LOCALHOST/"},
      {"HTTPS://Example.ORG/", nullptr, false, "https://Example.ORG/"},
      {"http://127.1/", nullptr, true, "http://127.0.0.1/"},        // numbers curl reads as 127.0.0.1
      {"http://2130706433/", nullptr, true, "http://127.0.0.1/"},
      {"http://%6c%6fcalhost/", nullptr, true, "http://localhost/"},  // an encoded name, read as curl reads it
      // The bypass forms: the host is what follows the @.
      {"http://localhost:x@example.org/", kUserInfo, false, ""},
      {"http://127.0.0.1:1@example.org/", kUserInfo, false, ""},
      {"http://[::1]:1@example.org/", kUserInfo, false, ""},
      {"http://localhost%2f@example.org/", kUserInfo, false, ""},
      {"http://user@localhost/", kUserInfo, false, ""},
      {"https://user:pass@example.org/", kUserInfo, false, ""},
      // Plain http to anything but this computer.
      {"http://example.org/", kRefused, false, ""},
      {"http://localhost./", kRefused, false, ""},  // a name the resolver may send on
      {"http://localhost.example.org/", kRefused, false, ""},
      {"http://127.0.0.1.example.org/", kRefused, false, ""},
      {"http://[::ffff:127.0.0.1]/", kRefused, false, ""},
      {"http://[::2]/", kRefused, false, ""},
      {"http://128.0.0.1/", kRefused, false, ""},
      {"http://evil.org?@localhost/", kRefused, false, ""},
      {"ftp://localhost/", kRefused, false, ""},
      {"localhost:8080", kRefused, false, ""},
      {"", kRefused, false, ""},
  };
  for (const auto& c : cases) {
    const auto got = check_web_address(c.address);
    if (c.refusal) {
      ASSERT_TRUE(std::holds_alternative<std::string>(got)) << c.address;
      EXPECT_EQ(std::get<std::string>(got), c.refusal) << c.address;
      EXPECT_FALSE(is_local_http_address(c.address)) << c.address;
      EXPECT_FALSE(is_local_maker_url(c.address)) << c.address;
      EXPECT_EQ(maker_api_base_from_setting(c.address), kDefaultMakerApiBase) << c.address;
    } else {
      ASSERT_TRUE(std::holds_alternative<CheckedAddress>(got)) << c.address << ": " << std::get<std::string>(got);
      EXPECT_EQ(std::get<CheckedAddress>(got).local, c.local) << c.address;
      EXPECT_EQ(std::get<CheckedAddress>(got).url, c.url) << c.address;
      EXPECT_EQ(is_local_http_address(c.address), c.local) << c.address;
    }
    // A task's address passes the same check.
    EXPECT_EQ(check_api_address(c.address).has_value(), c.refusal != nullptr) << c.address;
  }
}

TEST(WebAddress, LoopbackHosts) {
  for (const char* h : {"localhost", "LocalHost", "127.0.0.1", "127.255.255.254", "[::1]"})
    EXPECT_TRUE(is_loopback_host(h)) << h;
  for (const char* h : {"localhost.", "localhost6", "126.0.0.1", "[::]", "::1", "[fe80::1]", "", "127.0.0"})
    EXPECT_FALSE(is_loopback_host(h)) << h;
}

// A listener on a second loopback address stands for another computer: an address that names this computer
// before an @ must never reach it, through a task's call or as the maker's server.
class SecondLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.server().Get(R"(/.*)", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{}", "application/json");
    });
    server_.start("127.0.0.2");
    ASSERT_GT(server_.port(), 0) << "no listener on 127.0.0.2";
    bypass_ = "http://localhost:x@127.0.0.2:" + std::to_string(server_.port()) + "/";
  }
  testing::LoopbackServer server_;
  std::string bypass_;
};

TEST_F(SecondLoopback, ATaskCallIsRefusedAndSendsNothing) {
  ApiCall c;
  c.method = ApiMethod::Get;
  c.url = bypass_;
  auto started = start_task_api_request(c, {}, true, testing::linux_curl(5));
  ASSERT_TRUE(std::holds_alternative<std::string>(started));
  EXPECT_EQ(std::get<std::string>(started), kUserInfo);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(server_.seen().empty());
  // The listener is there to be reached: the same call to its own address arrives.
  ApiCall plain = c;
  plain.url = server_.base() + "/ok";
  auto sent = start_task_api_request(plain, {}, true, testing::linux_curl(5));
  ASSERT_TRUE(std::holds_alternative<OutcomeReceiver>(sent));
  auto& rx = std::get<OutcomeReceiver>(sent);
  for (int i = 0; i < 1000 && rx.try_receive().state == OutcomeReceiver::State::Waiting; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(server_.seen().size(), 1u);
  EXPECT_EQ(server_.seen()[0].path, "/ok");
}

TEST_F(SecondLoopback, TheMakerServerAddressIsRefusedAndSendsNothing) {
  EXPECT_EQ(maker_api_base_from_setting(bypass_), kDefaultMakerApiBase);
  // Even handed the address as it stands, the request is not made.
  auto ch = call_maker_api(reply_kind::kNews, "GET", "news", std::nullopt, std::nullopt, bypass_,
                           testing::linux_curl(5));
  auto r = ch->recv_for(std::chrono::seconds(30));
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(std::holds_alternative<MakerReply::Failed>(r->value));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(server_.seen().empty());
}

}  // namespace
}  // namespace zeppik::web
