// The placer of the program's own windows under sway, on a listening socket that stands in for sway's: what it
// sends when a window is shown or resized and sway then puts the window somewhere else.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/wayland/sway_ipc.h"

namespace zeppik {
namespace {

using sway::OwnWindowPlacer;
using std::chrono::milliseconds;
using Time = std::chrono::steady_clock::time_point;

const std::string kAt100 =
    "[id=7] floating enable, sticky enable, border none, move absolute position 100 px 200 px";

// sway's socket: takes the placer's one connection and reads the commands that came on it.
class FakeSway {
 public:
  FakeSway() {
    dir_ = std::filesystem::temp_directory_path() / ("zeppik-sway-placer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "sway-ipc.sock").string();
    ::unlink(path_.c_str());
    listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path_.c_str(), path_.size() + 1);
    EXPECT_EQ(::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::listen(listen_fd_, 4), 0);
  }
  ~FakeSway() {
    if (fd_ >= 0) ::close(fd_);
    ::close(listen_fd_);
    std::filesystem::remove_all(dir_);
  }
  const std::string& path() const { return path_; }

  // The commands the placer has sent since the last call (its writes are done by the time it returns).
  std::vector<std::string> commands() {
    if (fd_ < 0) {
      pollfd p{listen_fd_, POLLIN, 0};
      if (::poll(&p, 1, 0) <= 0) return {};
      fd_ = ::accept(listen_fd_, nullptr, nullptr);
    }
    char buf[4096];
    for (ssize_t n; (n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT)) > 0;) in_.append(buf, static_cast<std::size_t>(n));
    std::vector<std::string> out;
    for (;;) {
      auto m = sway::take_message(in_);
      if (!m || !*m) break;
      EXPECT_EQ((*m)->first, sway::kRunCommand);
      out.push_back((*m)->second);
      const std::string answer = sway::frame_message(sway::kRunCommand, R"([{"success": true}])");
      EXPECT_EQ(::send(fd_, answer.data(), answer.size(), MSG_NOSIGNAL), static_cast<ssize_t>(answer.size()));
    }
    return out;
  }

 private:
  std::filesystem::path dir_;
  std::string path_;
  int listen_fd_ = -1, fd_ = -1;
  std::string in_;
};

using Commands = std::vector<std::string>;

TEST(SwayPlacer, AWindowJustShownOrResizedIsPutBackWhereverSwayPutsIt) {
  FakeSway sway;
  OwnWindowPlacer placer(sway.path());
  const Time t0{};
  ASSERT_TRUE(placer.place(7, 100, 200));
  EXPECT_EQ(sway.commands(), Commands{kAt100});
  // Not watched (a walking window's events come after its next place): nothing is sent for them.
  EXPECT_FALSE(placer.moved(7, 620, 421, t0));
  EXPECT_EQ(sway.commands(), Commands{});

  placer.watch(7, t0);
  // Where it was placed: nothing to do.
  EXPECT_FALSE(placer.moved(7, 100, 200, t0 + milliseconds(10)));
  EXPECT_EQ(sway.commands(), Commands{});
  // Centred by sway when it took the window's own resize, after the place: placed again, and again if sway does it
  // once more.
  EXPECT_TRUE(placer.moved(7, 613, 421, t0 + milliseconds(20)));
  EXPECT_EQ(sway.commands(), Commands{kAt100});
  EXPECT_TRUE(placer.moved(7, 613, 421, t0 + milliseconds(30)));
  EXPECT_EQ(sway.commands(), Commands{kAt100});
  // Moved on meanwhile: the window goes to the latest place, whatever an older event says.
  ASSERT_TRUE(placer.place(7, 110, 200));
  EXPECT_TRUE(placer.moved(7, 100, 200, t0 + milliseconds(40)));
  const std::string at110 =
      "[id=7] floating enable, sticky enable, border none, move absolute position 110 px 200 px";
  EXPECT_EQ(sway.commands(), (Commands{at110, at110}));
  // Another window of the program is not touched by this one's watch.
  EXPECT_FALSE(placer.moved(8, 613, 421, t0 + milliseconds(50)));
  EXPECT_EQ(sway.commands(), Commands{});
}

TEST(SwayPlacer, TheWatchEndsInTimeAndAfterSoManyPlaces) {
  FakeSway sway;
  OwnWindowPlacer placer(sway.path());
  const Time t0{};
  ASSERT_TRUE(placer.place(7, 100, 200));
  (void)sway.commands();

  // Over in its time: a later move is the user's or sway's for good reasons, and stays.
  placer.watch(7, t0);
  EXPECT_FALSE(placer.moved(7, 613, 421, t0 + OwnWindowPlacer::kWatch));
  EXPECT_EQ(sway.commands(), Commands{});
  EXPECT_FALSE(placer.moved(7, 613, 421, t0 + milliseconds(10)));
  EXPECT_EQ(sway.commands(), Commands{});

  // A sway that keeps moving it back is not fought for ever.
  placer.watch(7, t0);
  for (int i = 0; i < OwnWindowPlacer::kWatchPlaces; ++i) EXPECT_TRUE(placer.moved(7, 613, 421 + i, t0)) << i;
  EXPECT_EQ(sway.commands(), Commands(OwnWindowPlacer::kWatchPlaces, kAt100));
  EXPECT_FALSE(placer.moved(7, 613, 400, t0));
  EXPECT_EQ(sway.commands(), Commands{});

  // A window shown again is watched again.
  placer.watch(7, t0 + milliseconds(100));
  EXPECT_TRUE(placer.moved(7, 645, 365, t0 + milliseconds(110)));
  EXPECT_EQ(sway.commands(), Commands{kAt100});
}

TEST(SwayPlacer, AWindowNeverPlacedIsNotPlacedByItsEvents) {
  FakeSway sway;
  OwnWindowPlacer placer(sway.path());
  placer.watch(9, Time{});
  EXPECT_FALSE(placer.moved(9, 613, 421, Time{}));
  EXPECT_EQ(sway.commands(), Commands{});
}

}  // namespace
}  // namespace zeppik
