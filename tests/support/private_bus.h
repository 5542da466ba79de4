#pragma once
// A session bus of a test's own, for what the program asks of the desktop's services over D-Bus. Header-only.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/process.h"

namespace zeppik::testing {

// A session bus of its own: dbus-daemon listening on `dir`/bus, ready once it printed its address.
class PrivateBus {
 public:
  explicit PrivateBus(const std::filesystem::path& dir) {
    const std::filesystem::path config = dir / "bus.conf";
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:path="
                          << (dir / "bus").string()
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                             "<allow own=\"*\"/></policy></busconfig>\n";
    ChildProcess::SpawnOptions o;
    o.out = Stream::capture;
    o.keep_output = true;
    auto child = ChildProcess::spawn(
        {"dbus-daemon", "--nofork", "--print-address", "--config-file=" + config.string()}, o);
    if (!child) return;
    daemon_ = std::move(child.value());
    std::string printed;
    char c = 0;
    while (::read(daemon_.output_fd(), &c, 1) == 1 && c != '\n') printed += c;
    // The address as a desktop's environment gives it: the socket alone, without the guid of this run.
    if (!printed.empty()) address_ = "unix:path=" + (dir / "bus").string();
  }
  const std::string& address() const { return address_; }

 private:
  ChildProcess daemon_;  // killed and reaped with this
  std::string address_;
};

}  // namespace zeppik::testing
