// A maker server for the end-to-end runs, on 127.0.0.1 at a port the system picks: the account (sign-up, e-mail
// code 123456, log-in, session), a news feed of one item signed with the test key pair, and feedback. It writes its
// port to the file named first, every request line ("METHOD PATH SESSION BODY") to the second, and runs until killed.
// Usage: zeppik_test_maker_server <port file> <request log> <private key PEM>
#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

#include "online/news_signer.h"
#include "src/web/transport.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string port_file = argv[1], log_file = argv[2];
  EVP_PKEY* key = zeppik::online::testing::load_private_key(argv[3]);
  if (!key) return 3;
  std::mutex m;
  bool confirmed = false;
  const std::string token = "tok_e2e_1";
  httplib::Server s;
  s.set_logger([&](const httplib::Request& req, const httplib::Response&) {
    std::lock_guard<std::mutex> lock(m);
    std::ofstream(log_file, std::ios::app) << req.method << " " << req.path << " "
                                           << req.get_header_value("X-Zeppik-Session") << " " << req.body << "\n";
  });
  auto account = [&](bool with_token) {
    return std::string("{\"accountId\":\"acc_e2e\",\"name\":\"Ana Lee\",\"email\":\"ana@example.com\",\"emailVerified\":") +
           (confirmed ? "true" : "false") + (with_token ? ",\"token\":\"" + token + "\"" : "") + "}";
  };
  auto authorised = [&](const httplib::Request& req) { return req.get_header_value("X-Zeppik-Session") == token; };
  s.Post("/zeppik/v1/signup", [&](const httplib::Request&, httplib::Response& res) {
    res.status = 201;
    res.set_content(account(true), "application/json");
  });
  s.Post("/zeppik/v1/login", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(account(true), "application/json");
  });
  s.Post("/zeppik/v1/email/verify", [&](const httplib::Request& req, httplib::Response& res) {
    if (!authorised(req)) {
      res.status = 401;
      return;
    }
    if (req.body != "{\"code\":\"123456\"}") {
      res.status = 400;
      res.set_content("{\"code\":\"invalid_code\"}", "application/json");
      return;
    }
    confirmed = true;
    res.set_content(account(false), "application/json");
  });
  s.Get("/zeppik/v1/session", [&](const httplib::Request& req, httplib::Response& res) {
    if (!authorised(req)) {
      res.status = 401;
      return;
    }
    res.set_content(account(false), "application/json");
  });
  s.Delete("/zeppik/v1/session", [&](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  s.Post("/zeppik/v1/feedback", [&](const httplib::Request&, httplib::Response& res) { res.status = 201; });
  const std::string payload = "zeppik-news-v1\nchecked=7\n" +
                              zeppik::online::testing::item_line("skates-1", "news", 1765000000, "Zeppik learned to skate",
                                                                 "Say \"skate\" and watch.", "Read more",
                                                                 "https://example.com/skate");
  const std::string signature = zeppik::online::testing::sign_payload(key, payload);
  s.Get("/zeppik/v1/news", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content("{\"payload\":" + zeppik::web::json_string(payload) + ",\"signature\":\"" + signature + "\"}",
                    "application/json");
  });
  const int port = s.bind_to_any_port("127.0.0.1");
  if (port <= 0) return 4;
  {
    std::ofstream f(port_file + ".part");
    f << port << "\n";
  }
  std::rename((port_file + ".part").c_str(), port_file.c_str());
  s.listen_after_bind();
  return 0;
}
