#pragma once
// KDE Plasma's windows through a KWin script that the program loads over KWin's scripting interface on the session
// bus (org.kde.KWin /Scripting). The script reports the window list, and again at every change, by calling the
// program's Update method on its own bus connection; an action on one window is a short script of its own, loaded,
// run and unloaded, that finds the window by KWin's id for it and does that one thing.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/window_provider.h"

typedef struct DBusConnection DBusConnection;

namespace zeppik::kwin {

// The list script, reporting to the bus connection `unique_name` (":1.42"; nothing for any other text).
std::optional<std::string> list_script(const std::string& unique_name);
// The script of one action on the window KWin knows by `uuid` ("{8-4-4-4-12 hex}"; nothing for any other text).
std::optional<std::string> action_script(const std::string& uuid, WindowAction action);
std::optional<std::string> move_script(const std::string& uuid, PointF to, std::optional<PointF> size);
// The KWin ids of the windows of an Update answer (the list's "uuid" by its "id").
std::map<uint64_t, std::string> uuids_of_list(const std::string& list_json);

class Provider final : public WindowProvider {
 public:
  Provider(int32_t own_pid, std::string folder);
  ~Provider() override;
  // Loads the list script and waits (at most 2 s) for its first list; false when KWin does not take it.
  bool start();
  const char* name() const override { return "kwin"; }
  Result<std::vector<ProvidedWindow>> windows() override;
  bool take_change() override;
  Result<void> act(uint64_t id, WindowAction action) override;
  Result<void> move(uint64_t id, PointF to, std::optional<PointF> size) override;

 private:
  Result<void> run_script(const std::string& name, const std::string& text);
  void listen(std::stop_token stop);
  std::string folder_;  // private (0700): the scripts' files
  int32_t own_pid_;
  std::mutex calls_m_;
  DBusConnection* calls_ = nullptr;   // loading and running scripts
  DBusConnection* listen_ = nullptr;  // the script's reports (its own thread)
  std::mutex m_;
  std::condition_variable got_;
  std::optional<std::string> list_;   // the last list reported
  std::atomic<bool> changed_{false};
  int scripts_ = 0;
  std::jthread thread_;
};

// The provider where KWin runs and takes the script; else nothing.
std::unique_ptr<WindowProvider> make_provider(int32_t own_pid);

}  // namespace zeppik::kwin
