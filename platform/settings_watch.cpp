/*
 * Runs a monitor command as a child and turns its printed lines into SettingChange values. The
 * constructor starts a thread on read_loop, which starts the child, splits its output into lines,
 * passes them through parse_monitor_line and sends the results over changes_; take_changes empties
 * that channel from the owner's side. The stop pipe wakes the thread: the destructor writes to it,
 * joins, then closes it.
 */
#include "platform/settings_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/process.h"

namespace zeppik {

std::optional<SettingChange> parse_monitor_line(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  // The split is at the first ': ', so a value may hold more of them. In "color-scheme:
  // 'prefer-dark'" colon is 12 and the value starts at 14.
  const auto colon = line.find(": ");
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string_view key = line.substr(0, colon);
  for (char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return std::nullopt;
  }
  std::string_view value = line.substr(colon + 2);
  if (value.empty()) return std::nullopt;
  return SettingChange{std::string(key), std::string(value)};
}

std::vector<std::string> settings_monitor_argv(const std::string& schema, bool with_setpriv) {
  std::vector<std::string> a;
  if (with_setpriv) a = {"setpriv", "--pdeathsig", "KILL", "--"};
  for (const char* s : {"gsettings", "monitor"}) a.push_back(s);
  a.push_back(schema);
  return a;
}

SettingsWatch::SettingsWatch(std::vector<std::string> argv) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    alive_ = false;
    return;
  }
  stop_read_ = fds[0];
  stop_write_ = fds[1];
  try {
    thread_ = std::thread([this, argv = std::move(argv)]() mutable { read_loop(std::move(argv)); });
  } catch (const std::system_error&) {
    alive_ = false;
  }
}

SettingsWatch::~SettingsWatch() {
  if (thread_.joinable()) {
    const char b = 1;
    // The thread waits in poll without a time limit, so the byte has to be written before the
    // join, which could otherwise wait for ever.
    while (::write(stop_write_, &b, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  if (stop_read_ >= 0) ::close(stop_read_);
  if (stop_write_ >= 0) ::close(stop_write_);
}

std::vector<SettingChange> SettingsWatch::take_changes() {
  std::vector<SettingChange> out;
  while (auto c = changes_->try_recv()) out.push_back(std::move(*c));
  return out;
}

void SettingsWatch::read_loop(std::vector<std::string> argv) {
  // Started from this thread, which lives as long as the child: the parent-death signal follows the thread that
  // started the child, not the process.
  ChildProcess::SpawnOptions o;
  o.out = Stream::capture;
  o.err = Stream::discard;
  o.keep_output = true;
  auto child = ChildProcess::spawn(argv, o);
  if (!child.ok() || child->output_fd() < 0) {
    alive_ = false;
    return;
  }
  child_pid_ = child->pid();
  std::string pending;
  char buf[4096];
  bool stop = false;
  while (!stop) {
    pollfd p[2] = {{child->output_fd(), POLLIN, 0}, {stop_read_, POLLIN, 0}};
    const int n = ::poll(p, 2, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // The stop pipe is looked at before the child's output, so a child that keeps printing cannot
    // delay the end.
    if (p[1].revents) {
      stop = true;
      break;
    }
    if (!p[0].revents) continue;
    const ssize_t got = ::read(child->output_fd(), buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the child ended: its output closed
    pending.append(buf, static_cast<size_t>(got));
    size_t start = 0;
    for (size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1) {
      // A read may end inside a line: of 'a: 1\nb: ' the first line is sent and 'b: ' waits in
      // pending for the rest.
      if (auto c = parse_monitor_line(std::string_view(pending).substr(start, nl - start))) changes_->send(*c);
    }
    pending.erase(0, start);
    if (pending.size() > 65536) pending.clear();  // no line is this long
  }
  child->kill();  // killed and reaped, whether it ended by itself or not
  child_pid_ = -1;
  alive_ = false;
}

}  // namespace zeppik
