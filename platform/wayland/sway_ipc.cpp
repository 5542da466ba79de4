/*
 * Talks to sway over Unix sockets and turns its JSON tree into a window list. Requests go out
 * through Connection, which frames them, gathers incoming bytes in in_ and lets take_message cut
 * whole answers out; answers carry no request number, so their order and the unanswered_ count
 * decide which request they belong to. Provider looks a window up in the tree and sends a command
 * on its container, while a second socket only tells that something changed. OwnWindowPlacer sends
 * without waiting and remembers each place, so that it can repeat it when a window turns up
 * elsewhere. Separate mutexes guard the provider's requests, its events and the placer.
 */
#include "platform/wayland/sway_ipc.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/desktop_model.h"
#include "src/base/text.h"

namespace zeppik::sway {

using nlohmann::json;

namespace {

constexpr char kMagic[] = "i3-ipc";
constexpr std::size_t kMagicSize = 6;
// Magic, then a length and a type of four bytes each: 6 + 4 + 4 = 14 bytes before the payload.
constexpr std::size_t kHeaderSize = kMagicSize + 8;
constexpr uint32_t kMaxPayload = 64u << 20;
// Set in an event's type and clear in an answer's, so one test tells the two apart.
constexpr uint32_t kEventBit = 0x80000000u;

std::string read_comm(int32_t pid) {
  if (pid <= 0) return "";
  std::ifstream f("/proc/" + std::to_string(pid) + "/comm");
  std::string s;
  if (!f || !std::getline(f, s)) return "";
  return std::string(base::trim_unicode(s));
}

// Gives a connected descriptor that the caller must close, or -1 for an unusable path or a failed
// call. The path must leave room in sun_path for its closing zero byte, hence >= in the check.
int open_socket(const std::string& path) {
  sockaddr_un a{};
  if (path.empty() || path.size() >= sizeof(a.sun_path)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  a.sun_family = AF_UNIX;
  std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// send may take only part of the bytes, so `at` moves on until all are out. MSG_NOSIGNAL turns a
// closed peer into a false return instead of a SIGPIPE, which would by default end the program.
bool write_all(int fd, const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads what has come without waiting; false when the socket was closed or failed.
bool read_ready(int fd, std::string& into) {
  char buf[65536];
  for (;;) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) {
      into.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    // A read of 0 is the peer's close and gives false even when bytes were appended just before;
    // an open socket with nothing more to read ends at EAGAIN below and gives true.
    if (n == 0) return false;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

// Copies the bytes because the length sits at offset 6 and the type at 10, neither aligned for a
// uint32_t. The caller must have checked that four bytes are there.
uint32_t read_u32(const std::string& s, std::size_t at) {
  uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

float num(const json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : 0.0f;
}

// A missing key, a null or another type gives an empty string, so callers can fall back, as
// collect does from app_id to the X class.
std::string str(const json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The children of a container, front to back: floating ones above tiled ones, the last floating one on top.
std::vector<const json*> front_to_back(const json& n) {
  // The pointers lead into `n`, so they hold only while the parsed tree lives unchanged.
  std::vector<const json*> out;
  if (auto f = n.find("floating_nodes"); f != n.end() && f->is_array())
    for (auto it = f->rbegin(); it != f->rend(); ++it) out.push_back(&*it);
  if (auto t = n.find("nodes"); t != n.end() && t->is_array())
    for (const auto& c : *t) out.push_back(&c);
  return out;
}

// Walks the tree depth first, so the order of front_to_back becomes the order of `out`. The name
// of the nearest workspace above travels down in `workspace`.
void collect(const json& n, const std::string& workspace, std::vector<ProvidedWindow>& out) {
  const std::string type = str(n, "type");
  std::string ws = workspace;
  if (type == "workspace") ws = str(n, "name");
  // A container that only holds others can have the type "con" too, so a window must also carry an
  // app_id or window key (null will do) and have no tiled children.
  const bool leaf = (type == "con" || type == "floating_con") && (n.contains("app_id") || n.contains("window")) &&
                    n.value("nodes", json::array()).empty();
  if (leaf) {
    ProvidedWindow w;
    const auto id = n.find("id");
    if (id == n.end() || !id->is_number_integer()) return;
    // Keeps the low 62 bits of the container id and sets the tag bit above them: id 7 becomes 2^62
    // + 7, and act and move clear the bit to get 7 back.
    w.info.window_id = kProvidedWindowTag | (static_cast<uint64_t>(id->get<int64_t>()) & (kProvidedWindowTag - 1));
    w.title = base::decode_utf8_lossy(std::string(base::first_code_points(str(n, "name"), 300)));
    w.app_id = str(n, "app_id");
    if (auto x = n.find("window"); x != n.end() && x->is_number_unsigned()) w.x11_window = x->get<uint64_t>();
    if (auto props = n.find("window_properties"); props != n.end() && props->is_object() && w.app_id.empty())
      w.app_id = str(*props, "class");
    if (auto pid = n.find("pid"); pid != n.end() && pid->is_number_integer())
      w.info.owner_pid = static_cast<int32_t>(pid->get<int64_t>());
    XWindowRecord rec;
    rec.wm_class_class = w.app_id;
    rec.comm = read_comm(w.info.owner_pid);
    w.info.owner_name = owner_name_of(rec);
    w.info.wm_class = w.app_id;
    const json rect = n.value("rect", json::object()), deco = n.value("deco_rect", json::object());
    // The frame: the container with its title bar, which sway keeps outside the rectangle it reports.
    const float title = num(deco, "height");
    // With a rect at y 100, 400 high, and a title bar of 25, the frame starts at y 75 and is 425
    // high; without a deco_rect it is the rect itself.
    w.info.x = num(rect, "x");
    w.info.y = num(rect, "y") - title;
    w.info.width = num(rect, "width");
    w.info.height = num(rect, "height") + title;
    w.workspace = ws;
    // The scratchpad is where action_command sends a minimised window, so lying in its workspace
    // counts as minimised and overrules sway's visible flag below.
    w.minimised = ws == "__i3_scratch";
    w.focused = n.value("focused", false);
    w.visible = n.value("visible", false) && !w.minimised;
    out.push_back(std::move(w));
    return;
  }
  for (const json* c : front_to_back(n)) collect(*c, ws, out);
}

}  // namespace

// The magic is copied by its size, since the array also holds a closing zero byte. Both numbers go
// out in host byte order, as i3-ipc has them. The 16-byte payload "[con_id=7] focus" makes a
// message of 30 bytes.
std::string frame_message(uint32_t type, const std::string& payload) {
  std::string out(kMagic, kMagicSize);
  const uint32_t len = static_cast<uint32_t>(payload.size());
  out.append(reinterpret_cast<const char*>(&len), 4);
  out.append(reinterpret_cast<const char*>(&type), 4);
  out += payload;
  return out;
}

Result<std::optional<std::pair<uint32_t, std::string>>> take_message(std::string& buffer) {
  using Out = std::optional<std::pair<uint32_t, std::string>>;
  if (buffer.size() < kHeaderSize) {
    // Even part of a header is checked as far as it goes: "i3-i" waits for more, "HTTP" fails at
    // once, and an empty buffer waits.
    if (buffer.compare(0, std::min(buffer.size(), kMagicSize), kMagic, std::min(buffer.size(), kMagicSize)) != 0) {
      buffer.clear();
      return err("not an i3-ipc message");
    }
    return Out{};
  }
  if (buffer.compare(0, kMagicSize, kMagic, kMagicSize) != 0) {
    buffer.clear();
    return err("not an i3-ipc message");
  }
  const uint32_t len = read_u32(buffer, kMagicSize), type = read_u32(buffer, kMagicSize + 4);
  // The length is judged before waiting for the payload, so a wrong one cannot make the buffer
  // grow towards 4 GiB.
  if (len > kMaxPayload) {
    buffer.clear();
    return err("an i3-ipc message too long");
  }
  if (buffer.size() < kHeaderSize + len) return Out{};
  std::string payload = buffer.substr(kHeaderSize, len);
  // Bytes after the message stay for the next call: of 20 bytes with a payload of 2, 16 go and 4
  // remain.
  buffer.erase(0, kHeaderSize + len);
  return Out{std::pair{type, std::move(payload)}};
}

Result<std::vector<ProvidedWindow>> windows_of_tree(const std::string& tree_json) {
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
  // turns into an error.
  json tree = json::parse(tree_json, nullptr, false);
  if (tree.is_discarded() || !tree.is_object()) return err("sway's tree is not JSON");
  std::vector<ProvidedWindow> out;
  // The outputs in sway's order; each showing workspace's windows front to back.
  collect(tree, "", out);
  return out;
}

std::string action_command(int64_t con_id, WindowAction action, bool minimised) {
  const std::string on = "[con_id=" + std::to_string(con_id) + "] ";
  switch (action) {
    // A window in the scratchpad has to be brought out before it is given the focus.
    case WindowAction::raise: return minimised ? on + "scratchpad show, focus" : on + "focus";
    case WindowAction::minimise: return on + "move scratchpad";
    case WindowAction::close: return on + "kill";
  }
  return on + "focus";
}

// Container 7 to (100.5, 20) at 800 by 600 gives "[con_id=7] floating enable, resize set width 800
// px height 600 px, move absolute position 101 px 20 px". Floating comes first because a tiled
// window has no free position.
std::string move_command(int64_t con_id, PointF to, std::optional<PointF> size) {
  const std::string on = "[con_id=" + std::to_string(con_id) + "] ";
  auto n = [](float v) { return std::to_string(static_cast<long>(std::lround(v))); };
  std::string c = on + "floating enable";
  // The size first: sway keeps a resized floating window's centre, so the place comes after it.
  if (size) c += ", resize set width " + n(size->x) + " px height " + n(size->y) + " px";
  c += ", move absolute position " + n(to.x) + " px " + n(to.y) + " px";
  return c;
}

Result<void> command_answer(const std::string& reply_json) {
  json r = json::parse(reply_json, nullptr, false);
  if (r.is_discarded() || !r.is_array()) return err("sway gave no answer to the command");
  // sway answers with one result for each command in the chain. The first failure decides, though
  // commands before it may have taken effect; an empty array passes as success.
  for (const auto& c : r) {
    if (!c.is_object() || !c.value("success", false)) {
      const std::string e = c.is_object() ? str(c, "error") : std::string();
      return err(e.empty() ? "sway refused the command" : e);
    }
  }
  return {};
}

// ---- connection ----

Connection::~Connection() {
  if (fd_ >= 0) ::close(fd_);
}

bool Connection::connect() {
  if (fd_ >= 0) return true;
  fd_ = open_socket(path_);
  // A new socket starts a new stream: half a message left from the old one would spoil the
  // framing, and an old count would swallow a real answer.
  in_.clear();
  unanswered_ = 0;
  return fd_ >= 0;
}

// Drops answers to earlier sends; events taken out on the way do not lower unanswered_. It may
// close the socket, so callers look at fd_ again afterwards.
void Connection::drain() {
  if (fd_ < 0) return;
  if (!read_ready(fd_, in_)) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  while (unanswered_ > 0) {
    auto m = take_message(in_);
    if (!m || !*m) break;
    if (((*m)->first & kEventBit) == 0) --unanswered_;
  }
}

// The kept socket may turn out dead in the drain or in the write, and the second attempt then
// opens a new one. True means the bytes were handed over, not that sway carried the command out.
bool Connection::send_only(uint32_t type, const std::string& payload) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!connect()) return false;
    drain();
    if (fd_ < 0) continue;
    if (write_all(fd_, frame_message(type, payload))) {
      ++unanswered_;
      return true;
    }
    ::close(fd_);
    fd_ = -1;
  }
  return false;
}

Result<std::string> Connection::request(uint32_t type, const std::string& payload, int limit_ms) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!connect()) return err("sway's socket does not answer");
    drain();
    if (fd_ < 0) continue;
    if (!write_all(fd_, frame_message(type, payload))) {
      ::close(fd_);
      fd_ = -1;
      continue;
    }
    // The time limit starts once the message is out, and anew for a second attempt.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    for (;;) {
      auto m = take_message(in_);
      if (!m) {
        ::close(fd_);
        fd_ = -1;
        return Error{m.error()};
      }
      if (*m) {
        if (((*m)->first & kEventBit) != 0) continue;
        // Answers come in the order of the messages: with two sends still unanswered, the first
        // two are skipped and the third is this request's.
        if (unanswered_ > 0) {  // an answer to an earlier send
          --unanswered_;
          continue;
        }
        return std::move((*m)->second);
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      // Closing the socket here keeps a late answer from being taken for the next request's.
      if (left.count() <= 0) {
        ::close(fd_);
        fd_ = -1;
        return err("sway did not answer in time");
      }
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
      if (!read_ready(fd_, in_)) {
        ::close(fd_);
        fd_ = -1;
        break;
      }
    }
  }
  return err("sway closed its socket");
}

std::string session_socket() {
  for (const char* name : {"SWAYSOCK", "I3SOCK"}) {
    // A variable set to an empty text counts as unset, so I3SOCK still gets its turn.
    const char* v = std::getenv(name);
    if (v && *v) return v;
  }
  return "";
}

// ---- the provider ----

Provider::Provider(std::string path, int32_t own_pid) : requests_(std::move(path)), own_pid_(own_pid) {}

Provider::~Provider() {
  if (events_fd_ >= 0) ::close(events_fd_);
}

Result<std::vector<ProvidedWindow>> Provider::windows() {
  // act and move call this through find before they lock m_ themselves; calling it with m_ held
  // would deadlock, as std::mutex cannot be locked twice by one thread.
  std::lock_guard<std::mutex> lock(m_);
  auto tree = requests_.request(kGetTree, "");
  if (!tree) return Error{tree.error()};
  return windows_of_tree(*tree);
}

// Expects events_m_ to be held. A socket that opened but could not take the subscription is kept,
// and the next call sends it again.
void Provider::subscribe() {
  if (events_fd_ >= 0 && subscribed_) return;
  if (events_fd_ < 0) events_fd_ = open_socket(requests_.path());
  if (events_fd_ < 0) return;
  subscribed_ = write_all(events_fd_, frame_message(kSubscribe, R"(["window","workspace"])"));
  // The first call after subscribing counts as a change: the list is read at once.
  if (subscribed_) events_in_ = "";
}

bool Provider::take_change() {
  std::lock_guard<std::mutex> lock(events_m_);
  // Read before subscribe(), which changes both fields.
  const bool fresh = events_fd_ < 0 || !subscribed_;
  subscribe();
  if (events_fd_ < 0) return false;
  // Events may have been lost with the socket, so its end counts as a change; the next call opens
  // a new one.
  if (!read_ready(events_fd_, events_in_)) {
    ::close(events_fd_);
    events_fd_ = -1;
    subscribed_ = false;
    return true;
  }
  bool changed = fresh;
  for (;;) {
    auto m = take_message(events_in_);
    if (!m || !*m) break;
    // sway's answer to the subscription has no event bit and so does not count as a change.
    if (((*m)->first & kEventBit) != 0) changed = true;
  }
  return changed;
}

Result<ProvidedWindow> Provider::find(uint64_t id) {
  auto list = windows();
  if (!list) return Error{list.error()};
  for (auto& w : *list)
    if (w.info.window_id == id) return std::move(w);
  return err("not found");
}

Result<void> Provider::act(uint64_t id, WindowAction action) {
  auto w = find(id);
  if (!w) return Error{w.error()};
  // This program's own windows are left alone.
  if (w->info.owner_pid != 0 && w->info.owner_pid == own_pid_) return err("not found");
  const int64_t con = static_cast<int64_t>(id & ~kProvidedWindowTag);
  std::lock_guard<std::mutex> lock(m_);
  auto reply = requests_.request(kRunCommand, action_command(con, action, w->minimised));
  if (!reply) return Error{reply.error()};
  return command_answer(*reply);
}

Result<void> Provider::move(uint64_t id, PointF to, std::optional<PointF> size) {
  auto w = find(id);
  if (!w) return Error{w.error()};
  if (w->info.owner_pid != 0 && w->info.owner_pid == own_pid_) return err("not found");
  const int64_t con = static_cast<int64_t>(id & ~kProvidedWindowTag);
  std::lock_guard<std::mutex> lock(m_);
  auto reply = requests_.request(kRunCommand, move_command(con, to, size));
  if (!reply) return Error{reply.error()};
  return command_answer(*reply);
}

// ---- this program's own windows ----

bool OwnWindowPlacer::place(uint64_t x11_window, int x, int y) {
  std::lock_guard<std::mutex> lock(m_);
  const std::string on = "[id=" + std::to_string(x11_window) + "] ";
  // The whole chain each time: a first command sent before sway managed the window matched nothing.
  const std::string c = on + "floating enable, sticky enable, border none, move absolute position " +
                        std::to_string(x) + " px " + std::to_string(y) + " px";
  if (!conn_.send_only(kRunCommand, c)) return false;
  // Remembered only once sent, so place_again and moved repeat nothing but places that went out.
  placed_[x11_window] = {x, y};
  return true;
}

void OwnWindowPlacer::place_again(uint64_t x11_window) {
  std::pair<int, int> at;
  {
    // Copies the place and lets the lock go, because place takes m_ again.
    std::lock_guard<std::mutex> lock(m_);
    auto it = placed_.find(x11_window);
    if (it == placed_.end()) return;
    at = it->second;
  }
  (void)place(x11_window, at.first, at.second);
}

void OwnWindowPlacer::watch(uint64_t x11_window, std::chrono::steady_clock::time_point now) {
  std::lock_guard<std::mutex> lock(m_);
  // Windows whose watch is over (a speech bubble's window is made anew for each line) are let go.
  std::erase_if(watched_, [&](const auto& w) { return w.second.until <= now; });
  // Showing or resizing the window again starts a new deadline and a full count.
  watched_[x11_window] = {now + kWatch, kWatchPlaces};
}

// A window placed at (100, 50) and reported at (400, 300) is sent back to (100, 50), and
// places_left falls from 8 to 7. The count ends a tug of war in which sway keeps moving the window
// away.
bool OwnWindowPlacer::moved(uint64_t x11_window, int x, int y, std::chrono::steady_clock::time_point now) {
  std::pair<int, int> at;
  {
    std::lock_guard<std::mutex> lock(m_);
    auto w = watched_.find(x11_window);
    if (w == watched_.end()) return false;
    if (now >= w->second.until || w->second.places_left <= 0) {
      watched_.erase(w);
      return false;
    }
    auto it = placed_.find(x11_window);
    // A window never placed, or already in its place, uses up none of the count.
    if (it == placed_.end() || it->second == std::pair{x, y}) return false;
    --w->second.places_left;
    at = it->second;
  }
  return place(x11_window, at.first, at.second);
}

OwnWindowPlacer* own_window_placer() {
  // The environment is read at the first call, and its outcome, null included, holds for the rest
  // of the run.
  static OwnWindowPlacer* placer = [] () -> OwnWindowPlacer* {
    const char* sock = std::getenv("SWAYSOCK");
    if (!sock || !*sock) return nullptr;
    return new OwnWindowPlacer(sock);  // lives as long as the program
  }();
  return placer;
}

}  // namespace zeppik::sway
