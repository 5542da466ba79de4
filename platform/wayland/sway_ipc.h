#pragma once
// sway's (and i3's) IPC: a Unix socket named by SWAYSOCK or I3SOCK, messages framed as "i3-ipc", a 32-bit length
// and a 32-bit type, then JSON. The window list is get_tree, its changes the "window" events, the actions commands
// on one window's con_id. Under sway the program also places its own XWayland windows through it: sway keeps a
// floating X window centred whatever the window asks, and moves it where an IPC command says.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/window_provider.h"

namespace zeppik::sway {

// Message types.
inline constexpr uint32_t kRunCommand = 0;
inline constexpr uint32_t kSubscribe = 2;
inline constexpr uint32_t kGetTree = 4;

// One framed message: the bytes of its header and payload.
std::string frame_message(uint32_t type, const std::string& payload);
// Takes the first whole message out of `buffer` (type and payload); nothing while it is incomplete. A header that
// does not start with the magic, or a length over 64 MiB, clears the buffer and answers an error.
Result<std::optional<std::pair<uint32_t, std::string>>> take_message(std::string& buffer);

// The windows of a get_tree answer, front to back. `own_pid` marks nothing here (the merge leaves those out); the
// owner names come from the desktop entries by app id, else the app id, else the process's name.
Result<std::vector<ProvidedWindow>> windows_of_tree(const std::string& tree_json);

// The commands, on one container (never on a criterion that could match another window): one criterion, then the
// commands it applies to, comma-separated.
std::string action_command(int64_t con_id, WindowAction action, bool minimised);
std::string move_command(int64_t con_id, PointF to, std::optional<PointF> size);
// Every command of a RUN_COMMAND answer succeeded; else the first error sway gave.
Result<void> command_answer(const std::string& reply_json);

// A connection for requests and answers (one at a time, each given a time limit).
class Connection {
 public:
  explicit Connection(std::string path) : path_(std::move(path)) {}
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  // Sends the message and waits at most `limit_ms` for its answer (reconnecting once when the socket was closed).
  Result<std::string> request(uint32_t type, const std::string& payload, int limit_ms = 1000);
  // Sends without waiting; answers already in are read and dropped (for the interface thread).
  bool send_only(uint32_t type, const std::string& payload);
  const std::string& path() const { return path_; }

 private:
  bool connect();
  void drain();
  std::string path_;
  int fd_ = -1;
  std::string in_;
  int unanswered_ = 0;  // answers to sends still to be dropped
};

// The socket of the session's i3-IPC compositor: SWAYSOCK, else I3SOCK; empty when neither is set.
std::string session_socket();

// The provider: a request connection for the tree and the commands, a second one subscribed to the window events.
class Provider final : public WindowProvider {
 public:
  Provider(std::string path, int32_t own_pid);
  ~Provider() override;
  const char* name() const override { return "sway"; }
  Result<std::vector<ProvidedWindow>> windows() override;
  bool take_change() override;
  Result<void> act(uint64_t id, WindowAction action) override;
  Result<void> move(uint64_t id, PointF to, std::optional<PointF> size) override;

 private:
  Result<ProvidedWindow> find(uint64_t id);
  std::mutex m_;
  Connection requests_;
  int32_t own_pid_;
  // The events: their own socket, read without waiting.
  std::mutex events_m_;
  int events_fd_ = -1;
  bool subscribed_ = false;
  std::string events_in_;
  void subscribe();
};

// Places this program's own XWayland windows through sway: made floating, sticky and borderless once, then moved
// to the position asked for, without waiting for sway's answers.
class OwnWindowPlacer {
 public:
  explicit OwnWindowPlacer(std::string path) : conn_(std::move(path)) {}
  // Moves the X window to (x, y) of the root window (layout coordinates).
  bool place(uint64_t x11_window, int x, int y);
  // Places the window again where it was last sent (sway centres a floating window again when it is resized).
  void place_again(uint64_t x11_window);
  // The window was just shown or resized: for a while after, sway may still put it where it likes. It does so once
  // it manages a window just mapped (a place sent before that matched nothing), and whenever it takes a floating X
  // window's own resize, which may reach it after the place that followed the resize.
  void watch(uint64_t x11_window, std::chrono::steady_clock::time_point now);
  // The window's events say it is at (x, y). While it is watched and that is not where it was placed, it is placed
  // there again; true when it was.
  bool moved(uint64_t x11_window, int x, int y, std::chrono::steady_clock::time_point now);

  // How long a window is watched after it was shown or resized, and how many times it is placed again in that time.
  static constexpr std::chrono::milliseconds kWatch{3000};
  static constexpr int kWatchPlaces = 8;

 private:
  struct Watch {
    std::chrono::steady_clock::time_point until;
    int places_left = 0;
  };
  std::mutex m_;
  Connection conn_;
  std::unordered_map<uint64_t, std::pair<int, int>> placed_;
  std::unordered_map<uint64_t, Watch> watched_;
};

// The placer of this session: one under sway (SWAYSOCK set), nothing elsewhere.
OwnWindowPlacer* own_window_placer();

}  // namespace zeppik::sway
