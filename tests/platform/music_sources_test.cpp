// What plays on the desktop, asked for real: media players published on a private session bus by this test, and a
// sound server that is not there (or does not answer).
#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <utility>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/music_probe.h"
#include "platform/process.h"
#include "platform/x11/x11_platform.h"
#include "tests/support/private_bus.h"
#include "tests/support/temp_dir.h"

namespace zeppik {
namespace {

namespace fs = std::filesystem;
using zeppik::testing::PrivateBus;
using zeppik::testing::ScopedEnv;
using zeppik::testing::TempDir;

constexpr const char* kPlayer = "org.mpris.MediaPlayer2.testplayer";
// Both names carry the MPRIS prefix. This one also has an instance suffix, and the first test
// expects it to be listed with its browser flag set.
constexpr const char* kBrowser = "org.mpris.MediaPlayer2.firefox.instance123";

// Two media players on one connection, answering Properties.Get from a thread of their own: a music player that
// plays a song, and a paused browser. Whoever asks is noted by its unique name.
class FakePlayers {
 public:
  // The connection is private, so this object alone may close it. The names are requested with
  // blocking calls before the serving thread starts, so the constructor has the connection to
  // itself until then. If the address cannot be reached, c_ stays null, no thread starts and
  // ready() is false.
  explicit FakePlayers(const std::string& address) {
    DBusError e;
    dbus_error_init(&e);
    c_ = dbus_connection_open_private(address.c_str(), &e);
    if (c_ && dbus_bus_register(c_, &e)) {
      for (const char* name : {kPlayer, kBrowser, "org.example.NotAPlayer"})
        owned_ += dbus_bus_request_name(c_, name, DBUS_NAME_FLAG_DO_NOT_QUEUE, &e) ==
                  DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    }
    dbus_error_free(&e);
    if (c_) serving_ = std::thread([this] { serve(); });
  }
  // The order matters: the thread uses c_, so it has to be joined before the connection goes.
  // serve() sees stop_ after at most one 50 ms wait. libdbus wants a private connection closed
  // before its last reference is dropped.
  ~FakePlayers() {
    stop_ = true;
    if (serving_.joinable()) serving_.join();
    if (c_) {
      dbus_connection_close(c_);
      dbus_connection_unref(c_);
    }
  }
  // Three is the number of names the constructor asks for. With DO_NOT_QUEUE a name somebody else
  // holds is not counted, so a partial set reads as not ready.
  bool ready() const { return owned_ == 3; }
  void set(const std::string& name, std::string status, std::string title) {
    std::lock_guard<std::mutex> lock(m_);
    state_[name] = {std::move(status), std::move(title)};
  }
  std::set<std::string> askers() {
    std::lock_guard<std::mutex> lock(m_);
    return askers_;
  }

 private:
  struct State {
    std::string status, title;
  };

  void serve() {
    // The call returns after 50 ms without traffic, which lets stop_ be looked at, and returns
    // false once the bus has disconnected, which ends the thread as well.
    while (!stop_ && dbus_connection_read_write(c_, 50)) {
      while (DBusMessage* m = dbus_connection_pop_message(c_)) {
        // Whatever else arrives, such as the bus's own NameAcquired signals, is dropped without an
        // answer. A popped message belongs to this loop, hence the unref after either path.
        if (dbus_message_is_method_call(m, DBUS_INTERFACE_PROPERTIES, "Get")) answer(m);
        dbus_message_unref(m);
      }
    }
  }

  void answer(DBusMessage* call) {
    const char *interface = nullptr, *property = nullptr;
    const char* to = dbus_message_get_destination(call);
    State s;
    {
      // The lock covers only the note and the copy. The reply is built from the copy, so set() and
      // askers() never wait for a send.
      std::lock_guard<std::mutex> lock(m_);
      // The bus gives each connection its own unique name, so the size of this set is the number
      // of connections that asked.
      askers_.insert(dbus_message_get_sender(call));
      // Both players share one connection, so only the destination tells which of them is meant. A
      // name that was never set gets empty strings.
      s = state_[to ? to : ""];
    }
    DBusMessage* reply = nullptr;
    // The arguments are read first: if that fails, the || skips the strcmp, which would otherwise
    // be handed a null interface. Unknown interfaces and properties get an error reply, so the
    // caller is not left waiting for its timeout.
    if (!dbus_message_get_args(call, nullptr, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                               DBUS_TYPE_INVALID) ||
        std::strcmp(interface, "org.mpris.MediaPlayer2.Player") != 0) {
      reply = dbus_message_new_error(call, DBUS_ERROR_UNKNOWN_INTERFACE, "no such interface");
    } else if (std::strcmp(property, "PlaybackStatus") == 0) {
      reply = dbus_message_new_method_return(call);
      DBusMessageIter top, v;
      const char* status = s.status.c_str();
      dbus_message_iter_init_append(reply, &top);
      // Properties.Get returns its value inside a variant, so even a plain string needs a
      // container with its signature. append_basic takes the address of the pointer, which is why
      // the status has a variable of its own.
      dbus_message_iter_open_container(&top, DBUS_TYPE_VARIANT, "s", &v);
      dbus_message_iter_append_basic(&v, DBUS_TYPE_STRING, &status);
      dbus_message_iter_close_container(&top, &v);
    } else if (std::strcmp(property, "Metadata") == 0) {
      reply = dbus_message_new_method_return(call);
      DBusMessageIter top, v, dict;
      dbus_message_iter_init_append(reply, &top);
      dbus_message_iter_open_container(&top, DBUS_TYPE_VARIANT, "a{sv}", &v);
      dbus_message_iter_open_container(&v, DBUS_TYPE_ARRAY, "{sv}", &dict);
      const char* track = "/org/mpris/MediaPlayer2/Track/1";
      entry(dict, "mpris:trackid", DBUS_TYPE_OBJECT_PATH, {track});
      entry(dict, "xesam:title", DBUS_TYPE_STRING, {s.title.c_str()});
      // Two artists are sent as an array; the first test expects only "Band", the first of them,
      // to be reported.
      entry(dict, "xesam:artist", DBUS_TYPE_ARRAY, {"Band", "Guest"});
      entry(dict, "xesam:album", DBUS_TYPE_STRING, {"Album"});
      // Containers are closed in the reverse order of opening, the dictionary before the variant
      // around it.
      dbus_message_iter_close_container(&v, &dict);
      dbus_message_iter_close_container(&top, &v);
    } else {
      reply = dbus_message_new_error(call, DBUS_ERROR_UNKNOWN_PROPERTY, "no such property");
    }
    // The connection keeps its own reference to a message it sends, so the reply can be released
    // right away. Anything not yet written goes out with the next read_write in serve().
    dbus_connection_send(c_, reply, nullptr);
    dbus_message_unref(reply);
  }

  // One dictionary entry: a string or object path, or an array of strings.
  static void entry(DBusMessageIter& dict, const char* key, int type, std::vector<const char*> values) {
    DBusMessageIter e, v, a;
    dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &e);
    dbus_message_iter_append_basic(&e, DBUS_TYPE_STRING, &key);
    // The variant's signature has to match what is appended below: "as" for the array, "o" for an
    // object path, "s" otherwise.
    const char* signature = type == DBUS_TYPE_ARRAY ? "as" : type == DBUS_TYPE_OBJECT_PATH ? "o" : "s";
    dbus_message_iter_open_container(&e, DBUS_TYPE_VARIANT, signature, &v);
    if (type == DBUS_TYPE_ARRAY) {
      dbus_message_iter_open_container(&v, DBUS_TYPE_ARRAY, "s", &a);
      for (const char* s : values) dbus_message_iter_append_basic(&a, DBUS_TYPE_STRING, &s);
      dbus_message_iter_close_container(&v, &a);
    } else {
      // Only the first value is used here, so a caller passing a string or path must give at least
      // one.
      dbus_message_iter_append_basic(&v, type, &values[0]);
    }
    dbus_message_iter_close_container(&e, &v);
    dbus_message_iter_close_container(&dict, &e);
  }

  DBusConnection* c_ = nullptr;
  int owned_ = 0;
  // Set by the test's thread and read by the serving one, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread serving_;
  // Guards state_ and askers_, which the test's thread and the serving thread both use.
  std::mutex m_;
  std::map<std::string, State> state_;
  std::set<std::string> askers_;
};

// The result points into the given vector, so the vector has to outlive it; null means no player
// has that name.
const MprisPlayer* find(const std::vector<MprisPlayer>& players, const std::string& name) {
  for (const auto& p : players)
    if (p.bus_name == name) return &p;
  return nullptr;
}

class MusicSources : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so a machine without the daemon reports a
    // skip and not a failure.
    if (!find_program("dbus-daemon")) GTEST_SKIP() << "dbus-daemon is not installed";
    ASSERT_FALSE(tmp.path().empty());
  }
  TempDir tmp;
};

TEST_F(MusicSources, PlayersOnTheBusAreListedWithTheirStateAndSongOverOneKeptConnection) {
  PrivateBus bus(tmp.path());
  ASSERT_FALSE(bus.address().empty()) << "the private bus did not start";
  FakePlayers players(bus.address());
  ASSERT_TRUE(players.ready());
  players.set(kPlayer, "Playing", "Say \"Hi\" Now");
  players.set(kBrowser, "Paused", "Not read while paused");

  MediaBus media;
  const auto first = media.players(bus.address());
  // The connection owns three names, but org.example.NotAPlayer lacks the MPRIS prefix and must
  // not be listed.
  ASSERT_EQ(first.size(), 2u) << "only the two media players";
  const MprisPlayer* player = find(first, kPlayer);
  const MprisPlayer* browser = find(first, kBrowser);
  ASSERT_TRUE(player && browser);
  EXPECT_TRUE(player->playing);
  EXPECT_FALSE(player->browser);
  EXPECT_EQ(player->title, "Say \"Hi\" Now");
  EXPECT_EQ(player->artist, "Band");
  EXPECT_FALSE(browser->playing);
  EXPECT_TRUE(browser->browser);
  EXPECT_EQ(browser->title, "") << "a paused player's song is not asked for";

  players.set(kBrowser, "Playing", "Song (Official Audio)");
  const auto second = media.players(bus.address());
  browser = find(second, kBrowser);
  ASSERT_TRUE(browser);
  EXPECT_TRUE(browser->playing);
  EXPECT_EQ(browser->title, "Song (Official Audio)");
  // A second connection would have had another unique name and made this 2.
  EXPECT_EQ(players.askers().size(), 1u) << "both asks came over the same connection";
}

TEST_F(MusicSources, ABusThatWentAwayIsReachedAgainWhenItIsBack) {
  // Declared outside the block so that it outlives the first bus and still holds its connection
  // when the second one starts.
  MediaBus media;
  std::string address;
  {
    PrivateBus bus(tmp.path());
    ASSERT_FALSE(bus.address().empty());
    address = bus.address();
    FakePlayers players(address);
    ASSERT_TRUE(players.ready());
    players.set(kPlayer, "Playing", "Tune");
    ASSERT_EQ(media.players(address).size(), 2u);
  }
  // Restarted between two asks: the kept connection is found broken and opened again at once.
  PrivateBus again(tmp.path());
  // With another address the ask below would not show that a broken connection to the same one is
  // replaced.
  ASSERT_EQ(again.address(), address);
  FakePlayers players(address);
  ASSERT_TRUE(players.ready());
  players.set(kPlayer, "Playing", "Tune");
  const auto back = media.players(address);
  const MprisPlayer* player = find(back, kPlayer);
  ASSERT_TRUE(player) << "the bus was reached again";
  EXPECT_EQ(player->title, "Tune");
}

TEST_F(MusicSources, ThePlatformAsksTheSessionBusOfItsEnvironment) {
  // Made before the environment changes, so the asks below can find the later bus only if the
  // address is looked up when asking.
  auto platform = make_x11_platform_for(":65123", static_cast<int32_t>(getpid()));
  ScopedEnv env;
  // No bus anywhere: nothing is started for the asking and the answer is empty.
  env.set("XDG_RUNTIME_DIR", tmp.path().string());
  env.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (tmp.path() / "no-bus").string());
  EXPECT_TRUE(platform->media_players().empty());
  env.unset("DBUS_SESSION_BUS_ADDRESS");
  // XDG_RUNTIME_DIR is set, but no bus socket exists in it yet, so no address is made up from the
  // directory alone.
  EXPECT_EQ(session_bus_address(), "");
  EXPECT_TRUE(platform->media_players().empty());

  PrivateBus bus(tmp.path());
  ASSERT_FALSE(bus.address().empty());
  FakePlayers players(bus.address());
  ASSERT_TRUE(players.ready());
  players.set(kPlayer, "Playing", "Tune");
  // The user's bus socket in XDG_RUNTIME_DIR is found without the variable.
  EXPECT_EQ(session_bus_address(), "unix:path=" + (tmp.path() / "bus").string());
  const auto found = platform->media_players();
  ASSERT_TRUE(find(found, kPlayer));
  EXPECT_EQ(find(found, kPlayer)->title, "Tune");
}

// A socket that takes connections and never says a word.
int silent_socket(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof(a.sun_path) - 1);
  // Nobody has to accept: the kernel completes connections up to the backlog, so a client gets
  // through and then waits for bytes that never come. The caller closes the returned descriptor.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(fd, 4) != 0) return -1;
  return fd;
}

TEST(SoundServer, NoServerOrASilentOneAnswersNothing) {
  TempDir tmp;
  ASSERT_FALSE(tmp.path().empty());
  const int silent = silent_socket(tmp.path() / "silent");
  ASSERT_GE(silent, 0);
  // A path that exists but cannot be connected to, between the missing one and the silent one.
  std::ofstream(tmp.path() / "file") << "not a socket";
  ScopedEnv env;
  env.set("XDG_RUNTIME_DIR", tmp.path().string());
  env.set("HOME", tmp.path().string());
  for (const char* server : {"no-such-socket", "file", "silent"}) {
    SCOPED_TRACE(server);
    env.set("PULSE_SERVER", "unix:" + (tmp.path() / server).string());
    // A new object for each server, so a failure with one cannot affect the next.
    SoundStreams streams;
    EXPECT_EQ(streams.playing(), std::nullopt);
  }
  env.set("PULSE_SERVER", "unix:" + (tmp.path() / "no-such-socket").string());
  auto platform = make_x11_platform_for(":65123", static_cast<int32_t>(getpid()));
  // nullopt means no answer was had, which is not the same as a count of zero.
  EXPECT_EQ(platform->playing_stream_count(), std::nullopt);
  ::close(silent);
}

// The waits between tries of a sound server that did not answer, on a clock of the test's own.
TEST(SoundServer, ATryThatFailedWaitsLongerEachTimeUnlessTheSocketChanged) {
  using std::chrono::seconds;
  using Clock = SoundServerRetry::Clock;
  // Times are passed in, so the waits are checked without sleeping.
  const Clock::time_point t0{seconds(1000)};
  const std::optional<SocketMark> none, first = SocketMark{1, 10, 5}, again = SocketMark{1, 11, 9};
  SoundServerRetry retry;
  EXPECT_TRUE(retry.due(t0, none)) << "never tried";
  // Each failure waits twice as long as the one before, up to a minute.
  Clock::time_point at = t0;
  // 48 doubled would be 96, which is held to 60; the second 60 shows that it stays there.
  for (int wait : {3, 6, 12, 24, 48, 60, 60}) {
    SCOPED_TRACE(wait);
    retry.failed(at, none);
    EXPECT_EQ(retry.wait(), seconds(wait));
    EXPECT_FALSE(retry.due(at, none));
    // One millisecond early is still too early, while the exact end of the wait is due.
    EXPECT_FALSE(retry.due(at + seconds(wait) - std::chrono::milliseconds(1), none));
    EXPECT_TRUE(retry.due(at + seconds(wait), none));
    at += seconds(wait);
  }
  // A socket that appears, is made again or goes ends the wait at once; the same socket does not.
  struct Row {
    std::optional<SocketMark> failed_with, now;
    bool due;
  };
  for (const Row& row : {Row{none, first, true}, Row{first, first, false}, Row{first, again, true},
                         Row{first, none, true}}) {
    SoundServerRetry r;
    r.failed(t0, row.failed_with);
    // One second is well inside the first wait of three, so only a changed socket can make the try
    // due.
    EXPECT_EQ(r.due(t0 + seconds(1), row.now), row.due)
        << (row.failed_with ? row.failed_with->inode : 0) << " -> " << (row.now ? row.now->inode : 0);
  }
  // Reached, the waits start again from the first.
  retry.reached();
  EXPECT_TRUE(retry.due(at, none));
  retry.failed(at, none);
  // Without the reset this would still be 60.
  EXPECT_EQ(retry.wait(), seconds(3));
}

TEST(SoundServer, TheSocketLookedAtIsTheOneTheLibraryTriesFirst) {
  ScopedEnv env;
  env.unset("PULSE_SERVER");
  env.unset("PULSE_RUNTIME_PATH");
  env.set("XDG_RUNTIME_DIR", "/run/user/1000");
  EXPECT_EQ(sound_server_socket_path(), "/run/user/1000/pulse/native");
  // The runtime path is used ahead of XDG_RUNTIME_DIR, which is still set, and has no "pulse"
  // folder added to it.
  env.set("PULSE_RUNTIME_PATH", "/tmp/pulse-own");
  EXPECT_EQ(sound_server_socket_path(), "/tmp/pulse-own/native");
  // PULSE_SERVER goes before both directories. The first server in its list counts, with or
  // without "unix:", so "/tmp/s/native tcp:host" gives "/tmp/s/native". A network server has no
  // socket file and gives an empty path.
  for (auto [named, path] : std::vector<std::pair<std::string, std::string>>{
           {"unix:/tmp/s/native", "/tmp/s/native"}, {"/tmp/s/native tcp:host", "/tmp/s/native"},
           {"tcp:host:4713", ""}, {"host", ""}}) {
    env.set("PULSE_SERVER", named);
    EXPECT_EQ(sound_server_socket_path(), path) << named;
  }
  env.unset("PULSE_SERVER");
  env.unset("PULSE_RUNTIME_PATH");
  env.unset("XDG_RUNTIME_DIR");
  EXPECT_EQ(sound_server_socket_path(), "");
}

// Connections the socket took since the last look, without waiting for any.
int connections_taken(int listening) {
  int n = 0;
  // SOCK_NONBLOCK applies to the accepted descriptor, not to the listening one. The caller must
  // have made the listening socket non-blocking, or the last accept would wait for ever instead of
  // ending the loop.
  for (int fd; (fd = ::accept4(listening, nullptr, nullptr, SOCK_NONBLOCK)) >= 0; ++n) ::close(fd);
  return n;
}

// Through the program's platform: a sound server that does not answer is tried once, then left alone between
// the asks that follow until its wait is over; a server made again at its socket is tried at the next ask.
TEST(SoundServer, TheDesktopsServerIsNotTriedAgainUntilItsWaitIsOverOrItsSocketChanged) {
  TempDir tmp;
  ASSERT_FALSE(tmp.path().empty());
  const fs::path socket = tmp.path() / "pulse-native";
  int silent = silent_socket(socket);
  ASSERT_GE(silent, 0);
  ::fcntl(silent, F_SETFL, O_NONBLOCK);
  ScopedEnv env;
  env.set("XDG_RUNTIME_DIR", tmp.path().string());
  env.set("HOME", tmp.path().string());
  env.set("PULSE_SERVER", "unix:" + socket.string());
  auto platform = make_x11_platform_for(":65123", static_cast<int32_t>(getpid()));
  EXPECT_EQ(platform->playing_stream_count(), std::nullopt);
  EXPECT_EQ(connections_taken(silent), 1) << "tried once";
  // This runs on the real clock, so these asks have to come before the first wait is over.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(platform->playing_stream_count(), std::nullopt);
  EXPECT_EQ(connections_taken(silent), 0) << "not tried again within its wait";

  // Another server at the same place: tried at the next ask.
  ::close(silent);
  // Closing a Unix socket leaves its file behind, and bind fails on a path that exists.
  fs::remove(socket);
  silent = silent_socket(socket);
  ASSERT_GE(silent, 0);
  ::fcntl(silent, F_SETFL, O_NONBLOCK);
  EXPECT_EQ(platform->playing_stream_count(), std::nullopt);
  EXPECT_EQ(connections_taken(silent), 1) << "a new socket is tried at once";
  EXPECT_EQ(platform->playing_stream_count(), std::nullopt);
  EXPECT_EQ(connections_taken(silent), 0);
  ::close(silent);
}

}  // namespace
}  // namespace zeppik
