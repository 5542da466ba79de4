#pragma once
// A long-lived `gsettings monitor` child for one schema, read on its own thread: every changed key comes over a
// channel as the key and its printed value, the same text `gsettings get` prints for it. The child is tied to this
// program's life (a parent-death signal through setpriv where installed) and is killed and reaped when the watch
// ends. When the child cannot start or ends (no gsettings, no such schema), the watch says so and its owner goes
// back to reading the settings itself.
#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/channel.h"

namespace zeppik {

struct SettingChange {
  std::string key;
  std::string value;  // as printed: "'prefer-dark'", "false"
  bool operator==(const SettingChange&) const = default;
};

// One line of `gsettings monitor`: "key: value". Nothing for a line that is not one (an empty key or value, a key
// with characters no settings key has).
std::optional<SettingChange> parse_monitor_line(std::string_view line);

// The command that watches `schema`: behind `setpriv --pdeathsig KILL` when setpriv is there, so the child ends
// with the thread that started it even when this program is killed.
std::vector<std::string> settings_monitor_argv(const std::string& schema, bool with_setpriv);

class SettingsWatch {
 public:
  // Starts the reading thread, which starts `argv`.
  explicit SettingsWatch(std::vector<std::string> argv);
  ~SettingsWatch();  // kills and reaps the child, joins the thread
  SettingsWatch(const SettingsWatch&) = delete;
  SettingsWatch& operator=(const SettingsWatch&) = delete;

  // The changes that arrived since the last call, oldest first. Never blocks.
  std::vector<SettingChange> take_changes();
  // False once the child could not be started or has ended.
  bool alive() const { return alive_.load(); }
  // The child's process id while it runs, else -1.
  pid_t child_pid() const { return child_pid_.load(); }

 private:
  void read_loop(std::vector<std::string> argv);

  ChannelPtr<SettingChange> changes_ = make_channel<SettingChange>();
  std::atomic<bool> alive_{true};
  std::atomic<pid_t> child_pid_{-1};
  int stop_read_ = -1, stop_write_ = -1;  // a byte on this pipe ends the reading thread
  std::thread thread_;
};

}  // namespace zeppik
