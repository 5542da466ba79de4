#pragma once
// A Platform from scripted data: tests set the answers, then read what the code under test asked for.
// Every field is public on purpose; nothing here touches X11, the file system outside the given folders, or tools.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zeppik::fakes {

class FakePlatform : public Platform {
 public:
  // ---- scripted answers ----
  std::vector<ScreenRect> screens{{0, 1440, 0, 25, 900, 900}};
  std::optional<PointF> pointer = PointF{100, 100};
  PointF origin{};
  WindowListResult windows = WindowList{};
  std::optional<std::string> frontmost;
  std::vector<std::string> app_names;
  std::map<int32_t, std::string> app_paths;
  std::optional<double> idle;
  std::optional<BatteryState> battery;
  std::string version = "12";
  std::optional<bool> dark;
  bool reduce = false;
  Folders folder_set;
  Result<std::filesystem::path> cache_folder = std::filesystem::path("/nonexistent/zeppik-cache");
  std::string font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold_font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  Result<void> open_answer{};
  // Pids whose windows can be activated; others answer "no window".
  std::vector<int32_t> activatable;
  int32_t pid = 4242;
  // When set, the script runners answer this instead of not-available (to test how features read script answers).
  std::optional<Result<std::string>> script_answer;

  // ---- what was asked (guarded by `m`, since window scans run on worker threads) ----
  mutable std::mutex m;
  std::vector<DarkModeRequest> dark_requests;
  std::vector<std::string> opened;
  std::vector<std::pair<std::string, std::string>> alerts;
  std::vector<int32_t> activated;
  std::vector<std::string> scripts;
  int window_list_calls = 0;

  std::vector<ScreenRect> screen_rects() override { return screens; }
  std::optional<PointF> pointer_position() override { return pointer; }
  PointF primary_origin() override { return origin; }

  WindowListResult list_windows() override {
    std::lock_guard<std::mutex> lock(m);
    ++window_list_calls;
    return windows;
  }
  std::optional<std::string> frontmost_app_name() override { return frontmost; }
  std::vector<std::string> running_app_names() override { return app_names; }
  std::optional<std::string> app_path_for_pid(int32_t p) override {
    auto it = app_paths.find(p);
    if (it == app_paths.end()) return std::nullopt;
    return it->second;
  }
  Result<void> activate_process(int32_t p) override {
    std::lock_guard<std::mutex> lock(m);
    activated.push_back(p);
    for (auto a : activatable)
      if (a == p) return {};
    return err("no window");
  }

  std::optional<double> idle_seconds() override { return idle; }
  std::optional<BatteryState> battery_state() override { return battery; }
  std::string os_version() override { return version; }
  std::optional<bool> dark_mode() override { return dark; }
  void set_dark_mode(DarkModeRequest r) override {
    std::lock_guard<std::mutex> lock(m);
    dark_requests.push_back(r);
    switch (r) {
      case DarkModeRequest::on: dark = true; break;
      case DarkModeRequest::off: dark = false; break;
      case DarkModeRequest::toggle: dark = !dark.value_or(false); break;
    }
  }
  bool reduce_motion() override { return reduce; }

  Folders folders() override { return folder_set; }
  Result<std::filesystem::path> private_cache_folder() override { return cache_folder; }
  std::string system_font_path(bool bold) override { return bold ? bold_font_path : font_path; }
  Result<void> open_path_or_url(const std::string& target) override {
    std::lock_guard<std::mutex> lock(m);
    opened.push_back(target);
    if (target.empty() || target[0] == '-') return err("refused");
    return open_answer;
  }

  void show_alert(const std::string& title, const std::string& text) override {
    std::lock_guard<std::mutex> lock(m);
    alerts.emplace_back(title, text);
  }

  Result<std::string> run_applescript(const std::string& script) override {
    std::lock_guard<std::mutex> lock(m);
    scripts.push_back(script);
    if (script_answer) return *script_answer;
    return not_available("AppleScript does not exist on Linux");
  }
  Result<std::string> run_jxa(const std::string& script, const std::vector<std::string>&) override {
    std::lock_guard<std::mutex> lock(m);
    scripts.push_back(script);
    if (script_answer) return *script_answer;
    return not_available("JavaScript for Automation does not exist on Linux");
  }

  int32_t own_pid() const override { return pid; }

  // Points the folders at `root` (data, earlier data, log, autostart, the user folders and the cache).
  void use_folders_under(const std::filesystem::path& root) {
    folder_set.data = root / "share/Zeppik";
    folder_set.earlier_data = root / "share/Ambleroo";
    folder_set.log = root / "state/Zeppik";
    folder_set.autostart_file = root / "config/autostart/zeppik.desktop";
    folder_set.desktop = root / "Desktop";
    folder_set.downloads = root / "Downloads";
    folder_set.pictures = root / "Pictures";
    cache_folder = root / "cache";
  }
};

}  // namespace zeppik::fakes
