#pragma once
// A small HTTP server on 127.0.0.1 (port chosen by the system) for requests made through curl in tests.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zeppik::web::testing {

struct SeenRequest {
  std::string method;
  std::string path;
  std::string body;
  httplib::Headers headers;
  std::string header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

class LoopbackServer {
 public:
  LoopbackServer() {
    // Noted before the answer goes out (the logger runs only after it is written): a client that has its answer
    // finds its request among those seen.
    server_.set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard<std::mutex> lock(m_);
      seen_.push_back(SeenRequest{req.method, req.path, req.body, req.headers});
    });
  }
  ~LoopbackServer() { stop(); }

  httplib::Server& server() { return server_; }

  // Listens on `host`, a loopback address (127.0.0.1 unless another is given).
  void start(const std::string& host = "127.0.0.1") {
    host_ = host;
    port_ = server_.bind_to_any_port(host_);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 200 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void stop() {
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }
  int port() const { return port_; }
  std::string base() const { return "http://" + host_ + ":" + std::to_string(port_); }
  std::vector<SeenRequest> seen() {
    std::lock_guard<std::mutex> lock(m_);
    return seen_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::string host_ = "127.0.0.1";
  int port_ = 0;
  std::mutex m_;
  std::vector<SeenRequest> seen_;
};

// A port on 127.0.0.1 where nothing listens (bound, then released).
inline int closed_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace zeppik::web::testing
