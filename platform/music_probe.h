#pragma once
// What plays on the desktop, asked in-process: the media players on the session bus (libdbus, one private
// connection kept between asks) and the playing streams of the sound server (libpulse). Every call waits a moment
// at most; worker threads only. Nothing here logs or keeps a title.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

struct DBusConnection;
struct pa_mainloop;
struct pa_context;

namespace zeppik {

inline constexpr std::chrono::milliseconds kMusicToolLimit{1500};  // the sound server's whole answer
inline constexpr std::chrono::milliseconds kMusicBusCallLimit{1000};  // each call on the session bus

// Whether a bus name is a media player's to ask: org.mpris.MediaPlayer2.<name> of plain ASCII words and dots.
bool mpris_player_name(std::string_view bus_name);
// Whether a player's bus name is a browser's (chromium, chrome, firefox, brave, edge, vivaldi, opera, epiphany).
bool mpris_is_browser(std::string_view bus_name);

// The session bus's address: DBUS_SESSION_BUS_ADDRESS, else the user's bus socket in XDG_RUNTIME_DIR; empty when
// there is none (no bus is started for the asking).
std::string session_bus_address();

// The media players on one bus, over a private connection that is opened on the first ask and again after it
// broke or the address changed. Any thread; one ask at a time.
class MediaBus {
 public:
  MediaBus() = default;
  MediaBus(const MediaBus&) = delete;
  MediaBus& operator=(const MediaBus&) = delete;
  ~MediaBus();
  // Every player on the bus at `address` (empty: none) with its state, and the titles of those playing.
  std::vector<MprisPlayer> players(const std::string& address);

 private:
  void drop();
  std::mutex m_;
  DBusConnection* connection_ = nullptr;
  std::string address_;
};

// Where a local sound server listens, as libpulse looks for it: the socket PULSE_SERVER names first ("unix:PATH"
// or an absolute path), else "native" in PULSE_RUNTIME_PATH or in XDG_RUNTIME_DIR's "pulse". Empty when the
// server is named otherwise (over the network) or no place is known.
std::string sound_server_socket_path();

// Which socket file stands at a path: its device, inode and change time. Nothing while no file is there.
struct SocketMark {
  unsigned long long device = 0, inode = 0;
  long long changed_ns = 0;
  friend bool operator==(const SocketMark&, const SocketMark&) = default;
};
std::optional<SocketMark> socket_mark(const std::string& path);

// When to try a sound server again that did not answer: after a wait that starts at 3 s and doubles with each
// failure up to a minute, or at once when the file at its socket's path changed since (a server started there,
// went, or was started again). Reaching the server ends the waits.
class SoundServerRetry {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kFirstWait = std::chrono::seconds(3);
  static constexpr Clock::duration kLongestWait = std::chrono::seconds(60);
  bool due(Clock::time_point now, const std::optional<SocketMark>& mark) const;
  void failed(Clock::time_point now, const std::optional<SocketMark>& mark);
  void reached();
  // The wait after the last failure (0 while none).
  Clock::duration wait() const { return wait_; }

 private:
  Clock::time_point failed_at_{};
  Clock::duration wait_{0};
  std::optional<SocketMark> mark_;
};

// The sound server's playing streams over a kept context, connected again when the server went away. The server
// is never started for the asking; one that does not answer is tried again as SoundServerRetry says (the asks
// between answer nothing at once). Any thread; one ask at a time.
class SoundStreams {
 public:
  SoundStreams() = default;
  SoundStreams(const SoundStreams&) = delete;
  SoundStreams& operator=(const SoundStreams&) = delete;
  ~SoundStreams();
  // The streams that are not corked, or nothing when no server answers within `limit`.
  std::optional<std::size_t> playing(std::chrono::milliseconds limit = kMusicToolLimit);

 private:
  void drop();
  bool connect(std::chrono::steady_clock::time_point deadline);
  SoundServerRetry retry_;
  std::mutex m_;
  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
};

// The desktop's own: the players on the session bus and the sound server's playing streams, each over a
// connection kept for the whole run (never destroyed, as a probe's thread may outlive the platform).
std::vector<MprisPlayer> session_media_players();
std::optional<std::size_t> sound_server_playing_streams();

}  // namespace zeppik
