// The Linux desktop: X11 (XRandR, EWMH, XScreenSaver), /sys, /etc/os-release, gsettings, fontconfig, xdg tools.
#include "platform/x11/x11_platform.h"

#include <ctime>

#include "platform/app_entries.h"
#include "platform/desktop_icons.h"
#include "platform/icon_places.h"
#include "platform/x11/calendar_linux.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/scrnsaver.h>
#include <fontconfig/fontconfig.h>
#include <GLFW/glfw3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include "platform/desktop_model.h"
#include "platform/display_scale.h"
#include "platform/mathx.h"
#include "platform/music_probe.h"
#include "platform/process.h"
#include "platform/runners.h"
#include "platform/secrets.h"
#include "platform/settings_watch.h"
#include "platform/sound_player.h"
#include "platform/speaker.h"
#include "platform/system_answers.h"
#include "platform/x11/accessible_dialogs.h"
#include "platform/x11/key_typing.h"
#include "platform/x11/web_pages.h"
#include "platform/x11/hooks.h"
#include "platform/x11/idle_watch.h"
#include "platform/x11/screen_capture.h"
#include "platform/x11/secret_selection.h"
#include "platform/x11/window_actions.h"
#include "platform/x11/window_records_xcb.h"
#include "platform/x11/x11_util.h"
#include "platform/job_runner.h"
#include "platform/window_provider.h"
#include "src/base/text.h"

namespace fs = std::filesystem;

namespace zeppik {
namespace {

constexpr auto kToolLimit = std::chrono::milliseconds(2000);

// A root-window pixel in the shared space: from the primary display's top-left, in points of `k` pixels.
PointF in_points(const x11::PointerReading& p, PointF origin, float k) {
  return PointF{static_cast<float>(p.x - origin.x) / k, static_cast<float>(p.y - origin.y) / k};
}

std::string read_comm(int32_t pid) {
  if (pid <= 0) return "";
  std::ifstream f("/proc/" + std::to_string(pid) + "/comm");
  std::string s;
  if (!f || !std::getline(f, s)) return "";
  return std::string(base::trim_unicode(s));
}

// One X connection used by one thread at a time.
class Connection {
 public:
  explicit Connection(std::string name) : name_(std::move(name)) {}
  ~Connection() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  // Opens on first use; nothing when no X server answers.
  Display* get() {
    if (!dpy_ && !tried_) {
      tried_ = true;
      dpy_ = XOpenDisplay(name_.empty() ? nullptr : name_.c_str());
      if (dpy_) x11::quiet_errors(dpy_);
    }
    return dpy_;
  }
  // The connection when it is open already (nothing is opened for it).
  Display* get_if_open() const { return dpy_; }
  std::mutex& mutex() { return m_; }
  // The monitor list and the pointer as this connection is told of them (under its lock).
  x11::RootWatch& watch() { return watch_; }

 private:
  std::string name_;
  Display* dpy_ = nullptr;
  bool tried_ = false;
  std::mutex m_;
  x11::RootWatch watch_;
};

// The user's Desktop, Downloads and Pictures folders as xdg-user-dir names them, else the usual names under home.
struct UserFolders {
  fs::path desktop, downloads, pictures;
};
UserFolders read_user_folders(const fs::path& home) {
  auto user_dir = [&](const char* key, const char* fallback) {
    auto out = run_capture_output("xdg-user-dir", {key}, kToolLimit);
    auto p = out ? parse_xdg_user_dir(*out, home) : std::nullopt;
    return p ? *p : home / fallback;
  };
  UserFolders u;
  u.desktop = user_dir("DESKTOP", "Desktop");
  u.downloads = user_dir("DOWNLOAD", "Downloads");
  u.pictures = user_dir("PICTURES", "Pictures");
  return u;
}

class X11Platform final : public Platform {
 public:
  X11Platform(std::string display, int32_t own_pid)
      : display_name_(display), ui_(display), scan_(display), acts_(display), capture_(display), hooks_(display), secret_clip_(display), own_pid_(own_pid) {
    x11::init_threads();
    read_app_names_once();
  }

  // The applications' names from their desktop entries, read once on a thread of their own; until they are in,
  // windows go by their WM_CLASS.
  static void read_app_names_once() {
    static std::once_flag once;
    std::call_once(once, [] {
      std::vector<std::filesystem::path> folders;
      const char* home = std::getenv("HOME");
      const char* data_home = std::getenv("XDG_DATA_HOME");
      if (data_home && *data_home) folders.emplace_back(std::filesystem::path(data_home) / "applications");
      else if (home && *home) folders.emplace_back(std::filesystem::path(home) / ".local/share/applications");
      const char* dirs = std::getenv("XDG_DATA_DIRS");
      std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
      for (std::size_t i = 0; i <= list.size();) {
        std::size_t j = list.find(':', i);
        if (j == std::string::npos) j = list.size();
        if (j > i) folders.emplace_back(std::filesystem::path(list.substr(i, j - i)) / "applications");
        i = j + 1;
      }
      try {
        program_jobs().start([folders] { use_app_names(std::make_shared<const AppNames>(read_app_names(folders))); });
      } catch (const std::system_error&) {
        // No thread: the windows keep their WM_CLASS names.
      }
    });
  }

  std::vector<ScreenRect> screen_rects() override {
    std::lock_guard<std::mutex> lock(ui_.mutex());
    Display* d = ui_.get();
    if (!d) return {};
    return screens_from_monitors(display_inputs(d), scale());
  }

  PointF primary_origin() override {
    std::lock_guard<std::mutex> lock(ui_.mutex());
    Display* d = ui_.get();
    if (!d) return {};
    return primary_origin_of(x11::read_display_inputs(d, false, &ui_.watch()));
  }

  std::optional<PointF> pointer_position() override {
    std::lock_guard<std::mutex> lock(ui_.mutex());
    Display* d = ui_.get();
    if (!d) return std::nullopt;
    PointF origin = primary_origin_of(x11::read_display_inputs(d, false, &ui_.watch()));
    // Asked of the server only after the pointer moved or when the last answer has grown old.
    auto p = ui_.watch().pointer(d, std::chrono::steady_clock::now());
    if (!p) return std::nullopt;
    return in_points(*p, origin, scale());
  }

  ScreenList list_screens() override {
    std::lock_guard<std::mutex> lock(ui_.mutex());
    ScreenList l;
    Display* d = ui_.get();
    if (!d) return l;
    DisplayInputs in = display_inputs(d);
    l.screens = screens_from_monitors(in, scale());
    PointF origin = primary_origin_of(in);
    if (auto p = ui_.watch().pointer(d, std::chrono::steady_clock::now())) l.pointer = in_points(*p, origin, scale());
    return l;
  }

  WindowListResult list_windows() override {
    std::lock_guard<std::mutex> lock(scan_.mutex());
    Display* d = scan_.get();
    if (!d) return err("no window list");
    // Over XCB when the window manager keeps a stacking list (a few round trips in all), else the X tree.
    if (!fast_) fast_ = std::make_unique<x11::FastWindowReader>(display_name_);
    auto records = fast_->read();
    if (!records) records = x11::read_window_records(d);
    if (!records) return err("no window list");
    PointF origin = primary_origin_of(x11::read_display_inputs(d, false, &scan_.watch()));
    for (auto& r : *records) r.comm = read_comm(r.pid);
    WindowList x11 = filter_windows(*records, own_pid_, origin, scale());
    // The Wayland desktop's own windows, where the session offers a provider that knows them.
    if (WindowProvider* p = provider()) {
      if (auto provided = p->windows()) return merge_window_lists(x11, *provided, own_pid_, origin_points(origin));
    }
    return x11;
  }

  int window_change_socket() override {
    // The desktop's own windows come from a provider that tells of no change here: the scan keeps its pace.
    if (provider_made_.load() && provider_) return -1;
    std::lock_guard<std::mutex> lock(scan_.mutex());
    return fast_ ? fast_->watch_changes() : -1;  // the reader is made by the first list
  }
  bool take_window_changes() override {
    std::lock_guard<std::mutex> lock(scan_.mutex());
    return !fast_ || fast_->take_changes();
  }

  std::optional<std::string> frontmost_app_name() override {
    // Asked every second by the interface pass: on the interface connection, never waiting for a window scan.
    std::lock_guard<std::mutex> lock(ui_.mutex());
    Display* d = ui_.get();
    if (!d) return std::nullopt;
    // The window manager's active window over XCB (a round trip while it stays the same), else the X tree's focus.
    if (!front_) front_ = std::make_unique<x11::FastWindowReader>(display_name_);
    auto fast = front_->read_active();
    auto rec = fast ? std::move(*fast) : x11::read_active_window(d);
    if (!rec || (rec->pid != 0 && rec->pid == own_pid_)) return std::nullopt;
    rec->comm = read_comm(rec->pid);
    std::string name = owner_name_of(*rec);
    if (name.empty()) return std::nullopt;
    return name;
  }

  std::vector<std::string> running_app_names() override {
    auto windows = list_windows();
    std::vector<std::string> names;
    if (!windows) return names;
    for (const auto& w : *windows)
      if (!w.owner_name.empty() && std::find(names.begin(), names.end(), w.owner_name) == names.end())
        names.push_back(w.owner_name);
    return names;
  }

  Result<void> activate_process(int32_t pid) override {
    if (pid <= 0) return err("no window");
    std::lock_guard<std::mutex> lock(ui_.mutex());
    Display* d = ui_.get();
    if (!d) return err("no display");
    if (!x11::activate_window_of_pid(d, pid)) return err("no window");
    return {};
  }

  std::optional<double> idle_seconds() override {
    std::lock_guard<std::mutex> lock(ui_.mutex());
    Display* d = ui_.get();
    if (!d) return std::nullopt;
    // Told by the server's alarms as the pass reads the connection, where it has the SYNC extension's IDLETIME.
    if (!idle_alarms_tried_) {
      idle_alarms_tried_ = true;
      if (idle_alarms_.start(d))
        ui_.watch().also_read([this](const XEvent& e) { idle_alarms_.take(e, x11::IdleClock::now()); });
    }
    if (idle_alarms_.started()) {
      ui_.watch().drain_unless_held(d);
      if (auto idle = idle_alarms_.idle(x11::IdleClock::now())) return idle;
    }
    return asked_idle_seconds(d);
  }

  // The idle time asked of the screen saver extension (a round trip).
  static std::optional<double> asked_idle_seconds(Display* d) {
    int ev, er;
    if (!XScreenSaverQueryExtension(d, &ev, &er)) return std::nullopt;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info) return std::nullopt;
    std::optional<double> out;
    if (XScreenSaverQueryInfo(d, DefaultRootWindow(d), info)) out = static_cast<double>(info->idle) / 1000.0;
    XFree(info);
    return out;
  }

  std::optional<BatteryState> battery_state() override {
    return battery_from_supplies(read_power_supplies("/sys/class/power_supply"));
  }

  // The desktop settings' tools, each given at most 10 s.
  static IconToolRunner icon_tool_runner() {
    return [](const std::vector<std::string>& argv) {
      return run_program_output(argv[0], std::vector<std::string>(argv.begin() + 1, argv.end()),
                                std::chrono::milliseconds(10000));
    };
  }

  // Evolution Data Server's calendars and the .ics files and addresses of the Calendars folder. Nothing asks for
  // access on Linux: the calendars of the user's session are theirs to read.
  Result<std::string> calendar_reading(bool, int64_t horizon_seconds) override {
    // The user names and passwords of subscribed addresses live in the Secret Service, one item per address.
    CalendarSecretStore secrets;
    secrets.store = [this](const std::string& address, const std::string& credentials) {
      return store_secret(*this, kCalendarSecretService, calendar_secret_account(address), credentials, "Zeppik calendar address") ==
             SecretTrouble::none;
    };
    secrets.find = [this](const std::string& address) -> std::optional<std::string> {
      SecretRead r = read_secret(*this, kCalendarSecretService, calendar_secret_account(address));
      if (r.kind != SecretRead::found) return std::nullopt;
      return std::string(r.text.view());
    };
    return read_desktop_calendars(folders().data / "Calendars", static_cast<int64_t>(std::time(nullptr)),
                                  horizon_seconds, secrets);
  }

  Result<std::string> desktop_icons_setting() override {
    const char* desk = std::getenv("XDG_CURRENT_DESKTOP");
    return read_desktop_icons_setting(icon_tool_runner(), desk ? desk : "");
  }

  Result<void> set_desktop_icons(const std::string& kept, bool hide) override {
    auto steps = desktop_icons_commands(kept, hide);
    if (!steps) return Error{steps.error()};
    const IconToolRunner run = icon_tool_runner();
    for (const auto& argv : *steps)
      if (auto r = run(argv); !r) return err(argv[0] + ": " + r.error());
    return {};
  }

  // The desktop's icons where it keeps places another program can change (xfdesktop, the GNOME extension), on
  // the primary display's shared space; each tool is given at most 10 s.
  IconDesktop icon_desktop() {
    IconDesktop d;
    d.run = icon_tool_runner();
    const EnvLookup env = process_env();
    d.config_home = xdg_base(env, "XDG_CONFIG_HOME", home_folder(env), ".config");
    d.current_desktop = env("XDG_CURRENT_DESKTOP").value_or("");
    {
      std::lock_guard<std::mutex> lock(acts_.mutex());
      if (Display* x = acts_.get()) {
        const DisplayInputs in = x11::read_display_inputs(x, false);
        d.space.origin = primary_origin_of(in);
        if (in.workarea) d.workarea = {static_cast<float>(in.workarea->x), static_cast<float>(in.workarea->y)};
      }
    }
    d.space.scale = scale();
    d.sleep_until = [](std::chrono::steady_clock::time_point t) { std::this_thread::sleep_until(t); };
    // Counted here and, for a program started again, in the session's runtime folder.
    const auto runtime = env("XDG_RUNTIME_DIR");
    const fs::path kept = runtime && !runtime->empty() ? fs::path(*runtime) / "zeppik-xfdesktop-rebuilds" : fs::path();
    d.xfce_rebuilds_left = [this, kept] {
      const auto run = xfdesktop_run("/proc", ::getuid());
      if (!run) return kXfceRebuilds;
      std::lock_guard<std::mutex> lock(xfce_mu_);
      const int spent = std::max(xfce_rebuilds_[*run], kept.empty() ? 0 : xfce_rebuilds_spent(kept, *run));
      return kXfceRebuilds - spent;
    };
    d.spend_xfce_rebuild = [this, kept] {
      const auto run = xfdesktop_run("/proc", ::getuid());
      if (!run) return;
      std::lock_guard<std::mutex> lock(xfce_mu_);
      ++xfce_rebuilds_[*run];
      if (!kept.empty()) (void)note_xfce_rebuild(kept, *run);
    };
    return d;
  }
  std::mutex xfce_mu_;
  std::map<std::string, int> xfce_rebuilds_;  // by xfdesktop run, the rebuilds asked of it

  Result<DesktopIconList> read_desktop_icons() override { return read_icon_places(icon_desktop()); }

  Result<void> move_desktop_icon(const DesktopIcon& icon, const IconPath& path, double step_seconds,
                                 double pause_seconds) override {
    return move_icon_place(icon_desktop(), icon, path, step_seconds, pause_seconds);
  }

  Result<std::string> disk_usage_text() override {
    struct statvfs v {};
    if (statvfs("/", &v) != 0) return err(std::strerror(errno));
    const uint64_t unit = v.f_frsize ? v.f_frsize : v.f_bsize;
    return disk_usage_columns(v.f_blocks, v.f_bfree, v.f_bavail, unit);
  }

  Result<std::string> memory_free_text() override {
    std::ifstream f("/proc/meminfo", std::ios::binary);
    if (!f) return err("no /proc/meminfo");
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (auto line = memory_free_line(text)) return *line;
    return err("unreadable /proc/meminfo");
  }

  std::string os_version() override {
    static std::once_flag once;
    static std::string version;
    std::call_once(once, [] {
      for (const char* p : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream f(p, std::ios::binary);
        if (!f) continue;
        std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        version = os_version_from_release(base::decode_utf8_lossy(text));
        break;
      }
    });
    return version;
  }

  std::optional<bool> dark_mode() override {
    if (!watching()) return read_dark_mode();
    {
      std::lock_guard<std::mutex> lock(interface_->m);
      if (interface_->dark) return *interface_->dark;
    }
    // The first answer is read once; the watch keeps it up to date from then on.
    std::optional<bool> value = read_dark_mode();
    std::lock_guard<std::mutex> lock(interface_->m);
    if (!interface_->dark) interface_->dark = value;
    return *interface_->dark;
  }

  void set_dark_mode(DarkModeRequest request) override {
    // Fire and forget: the thread uses nothing of this object, which may be gone before it ends.
    program_jobs().start([request] {
      // One change at a time, so two toggles in a row really come back to the first appearance.
      static std::mutex serial;
      std::lock_guard<std::mutex> lock(serial);
      std::optional<bool> now;
      if (request == DarkModeRequest::toggle) now = read_dark_mode();
      std::string value = "'";
      value += color_scheme_for(request, now);
      value += '\'';
      RunOptions o;
      o.timeout = kToolLimit;
      o.out = Stream::discard;
      o.err = Stream::discard;
      (void)run_process({"gsettings", "set", "org.gnome.desktop.interface", "color-scheme", value}, o);
    });
  }

  bool reduce_motion() override {
    if (watching()) {
      {
        std::lock_guard<std::mutex> lock(interface_->m);
        if (interface_->reduce_motion) return *interface_->reduce_motion;
      }
      bool value = read_reduce_motion();
      std::lock_guard<std::mutex> lock(interface_->m);
      if (!interface_->reduce_motion) interface_->reduce_motion = value;
      return *interface_->reduce_motion;
    }
    auto cell = reduce_motion_;
    std::unique_lock<std::mutex> lock(cell->m);
    const auto now = std::chrono::steady_clock::now();
    if (!cell->read) {
      // The first answer is read on the spot, so the program starts with the right one.
      lock.unlock();
      bool value = read_reduce_motion();
      lock.lock();
      cell->value = value;
      cell->read = true;
      cell->at = now;
    } else if (!cell->refreshing && now - cell->at > std::chrono::seconds(4)) {
      cell->refreshing = true;
      program_jobs().start([cell] {
        bool value = read_reduce_motion();
        std::lock_guard<std::mutex> l(cell->m);
        cell->value = value;
        cell->at = std::chrono::steady_clock::now();
        cell->refreshing = false;
      });
    }
    return cell->value;
  }

  std::optional<std::string> app_path_for_pid(int32_t pid) override {
    if (pid <= 0) return std::nullopt;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
    if (ec || exe.empty()) return std::nullopt;
    std::string p = exe.string();
    // A program replaced since it started reads "... (deleted)"; that file cannot be opened again.
    const std::string deleted = " (deleted)";
    if (p.size() > deleted.size() && p.compare(p.size() - deleted.size(), deleted.size(), deleted) == 0)
      return std::nullopt;
    return p;
  }

  // The data folder alone, without waiting for xdg-user-dir: its three answers are asked for here, in the
  // background, for the folders() call that follows (the instance lock at start needs only this folder).
  fs::path data_folder() override {
    std::lock_guard<std::mutex> lock(cache_m_);
    if (folders_) return folders_->data;
    auto env = process_env();
    if (!user_folders_.valid()) {
      const fs::path home = home_folder(env);
      try {
        user_folders_ = std::async(std::launch::async, [home] { return read_user_folders(home); });
      } catch (const std::system_error&) {
        // No thread: folders() asks for them itself.
      }
    }
    return base_folders(env).data;
  }

  Folders folders() override {
    std::lock_guard<std::mutex> lock(cache_m_);
    if (folders_) return *folders_;
    auto env = process_env();
    Folders f = base_folders(env);
    const UserFolders u = user_folders_.valid() ? user_folders_.get() : read_user_folders(home_folder(env));
    f.desktop = u.desktop;
    f.downloads = u.downloads;
    f.pictures = u.pictures;
    folders_ = f;
    return f;
  }

  Result<fs::path> private_cache_folder() override {
    std::lock_guard<std::mutex> lock(cache_m_);
    if (cache_folder_) return *cache_folder_;
    auto r = make_private_cache_folder(process_env(), geteuid());
    if (r) cache_folder_ = *r;
    return r;
  }

  std::string system_font_path(bool bold) override {
    std::string found = fontconfig_sans(bold);
    if (!found.empty()) return found;
    const char* fallback = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code ec;
    if (fs::is_regular_file(fallback, ec)) return fallback;
    return "";
  }

  Result<void> open_path_or_url(const std::string& target) override {
    auto checked = check_open_target(target);
    if (!checked) return Error{checked.error()};
    auto child = ChildProcess::spawn({"xdg-open", *checked});
    if (!child) return Error{child.error()};
    // The opener may stay until the opened program ends; it is reaped, never killed. At this program's end it is
    // let go to run on.
    program_jobs().start([c = std::move(child.value())](std::stop_token stop) mutable {
      while (c.running() && !stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(250));
      if (stop.stop_requested()) c.let_go();
    });
    return {};
  }

  // The alert answers what the user just did (a second start): it comes above every window, the program's own
  // always-on-top ones too, and closes by itself after 8 s; the caller goes on when it is closed.
  void show_alert(const std::string& title, const std::string& text) override {
    constexpr int kSeconds = 8;
    bool display = false;
    {
      std::lock_guard<std::mutex> lock(ui_.mutex());
      display = ui_.get() != nullptr;
    }
    if (find_program("zenity")) {
      // --no-markup: the text is shown as written; "--text=" keeps a text starting with '-' from reading as an option.
      auto child = ChildProcess::spawn({"zenity", "--warning", "--no-markup", "--timeout", std::to_string(kSeconds),
                                        "--title=" + title, "--text=" + text});
      if (child) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds + 2);
        bool on_top = false;
        while (child->running() && std::chrono::steady_clock::now() < until) {
          if (!on_top) {
            std::lock_guard<std::mutex> lock(ui_.mutex());
            if (Display* d = ui_.get()) on_top = x11::bring_window_of_pid_on_top(d, child->pid());
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(on_top ? 100 : 40));
        }
        const ProcessOutput r = child->wait(std::chrono::milliseconds(500));
        // 0 OK, 1 closed, 5 timed out; a zenity that could not reach the display gives up at once, with nothing shown.
        if (on_top && (r.exit_code == 0 || r.exit_code == 1 || r.exit_code == 5 || r.timed_out)) return;
        if (!on_top && r.exit_code == 5) return;
        // Without a connection of the program's own nothing is raised: an answer from the tool is enough.
        if (!display && (r.exit_code == 0 || r.exit_code == 1)) return;
      }
    }
    if (find_program("xmessage")) {
      RunOptions o;
      o.timeout = std::chrono::milliseconds((kSeconds + 2) * 1000);
      o.out = Stream::discard;
      // The text on standard input, so nothing in it can be read as an option.
      o.stdin_data = title + "\n\n" + text + "\n";
      o.err = Stream::discard;
      auto r = run_process({"xmessage", "-center", "-timeout", std::to_string(kSeconds), "-file", "-"}, o);
      if (r && r->exit_code == 0) return;
    }
    std::cerr << title << ": " << text << std::endl;
  }

  Result<ProcessOutput> run_tool(const ToolRequest& request) override { return run_tool_process(request); }
  Result<RunningToolPtr> start_tool(const ToolRequest& request) override { return start_tool_process(request); }

  void speak(SpeechLine line) override { (line.whole_line ? whole_lines_ : pieces_).speak(std::move(line)); }
  void stop_speech() override {
    whole_lines_.silence();
    pieces_.silence();
  }
  bool speech_busy() override { return pieces_.busy() || whole_lines_.busy(); }
  Result<std::string> speech_voice_listing() override {
    ToolRequest t;
    t.argv = {"espeak-ng", "--voices=en"};
    t.time_limit = std::chrono::milliseconds(5000);
    t.capture_err = false;
    auto r = run_tool_process(t);
    if (!r) return Error{r.error()};
    if (!r->success()) return err(r->timed_out ? "timed out" : "the speech tool failed");
    return base::decode_utf8_lossy(r->out);
  }

  void play_sound(SoundPlay play) override {
    // A one-shot job: it uses nothing of this object, which may be gone before the sound ends.
    try {
      program_jobs().start([p = std::move(play)] {
        auto file = p.file ? p.file() : std::nullopt;
        if (!file) return;
        auto cmd = player_command(detect_player(), *file, p.volume);
        if (!cmd) return;
        (void)run_player([&cmd] { return start_tool_process(*cmd); });
      });
    } catch (const std::system_error&) {
      // No thread to play it on: the sound is dropped.
    }
  }
  Result<RunningToolPtr> start_sound(const SoundRequestFile& sound) override {
    auto cmd = player_command(detect_player(), sound.file, sound.volume);
    if (!cmd) return err("no sound player");
    return start_tool_process(*cmd);
  }

  Result<SessionReport> session_report() override {
    std::lock_guard<std::mutex> lock(ui_.mutex());
    Display* d = ui_.get();
    if (!d) return err("no display");
    SessionReport r;
    read_session_environment(r);
    x11::read_session_manager(d, r);
    return r;
  }

  Result<SessionLock> session_lock_state(const std::string& id) override {
    if (!plausible_session_id(id)) return err("no usable session id");
    ToolRequest t;
    t.argv = {"loginctl", "show-session", id, "-p", "LockedHint", "-p", "Active"};
    t.time_limit = std::chrono::milliseconds(1500);
    t.capture_err = false;
    auto r = run_tool_process(t);
    if (!r) return Error{r.error()};
    if (!r->success()) return err(r->timed_out ? "timed out" : "the session manager did not answer");
    return session_lock_from_loginctl(r->out);
  }

  Result<std::string> choose_file(const FileChoice& c) override {
    ToolRequest t;
    t.argv = {"zenity", "--file-selection"};
    if (c.save) {
      t.argv.push_back("--save");
      t.argv.push_back("--confirm-overwrite");
      t.argv.push_back("--title=" + c.title);
      t.argv.push_back("--filename=" + c.suggested_path);
    } else {
      t.argv.push_back("--title=" + c.title);
      if (!c.filter.empty()) t.argv.push_back("--file-filter=" + c.filter);
    }
    t.time_limit = std::chrono::minutes(15);
    t.capture_err = false;
    auto r = run_tool_process(t);
    if (!r) return not_available("no file chooser: " + r.error());  // zenity is not installed
    if (!r->success()) return err("cancelled");
    auto path = chosen_path(r->out);
    if (!path) return err("no file chosen");
    return *path;
  }

  // The windowing library copies the text and serves it to other programs while it owns the selection (any of its
  // windows does; without the library running there is no clipboard).
  std::optional<std::string> clipboard_text() override {
    const char* now = glfwGetClipboardString(nullptr);
    if (!now || !*now) return std::nullopt;
    return std::string(now);
  }
  bool set_clipboard_text(const std::string& text) override {
    glfwSetClipboardString(nullptr, text.c_str());
    const char* now = glfwGetClipboardString(nullptr);
    return now && text == now;
  }

  bool offer_secret_clipboard(const std::string& text) override { return secret_clip_.offer(text); }
  bool withdraw_secret_clipboard() override { return secret_clip_.withdraw(); }

  // ---- keys from anywhere and the tray icon ----
  Result<std::vector<std::string>> grab_hot_keys() override { return hooks_.grab_hot_keys(); }
  std::vector<HotKey> take_hot_key_presses() override {
    // Asked in every pass, hidden or not: the interface connection's events are read here as well.
    {
      std::lock_guard<std::mutex> lock(ui_.mutex());
      if (Display* d = ui_.get_if_open()) ui_.watch().drain(d);
    }
    return hooks_.take_hot_key_presses();
  }
  Result<void> show_tray_icon(const std::vector<uint8_t>& rgba, const std::string& tooltip) override {
    return hooks_.show_tray_icon(rgba, tooltip);
  }
  void set_tray_icon(const std::vector<uint8_t>& rgba) override { hooks_.set_tray_icon(rgba); }
  bool tray_icon_docked() override { return hooks_.tray_icon_docked(); }
  int desktop_hooks_socket() override { return hooks_.socket(); }
  std::optional<std::string> take_window_service_note() override {
    if (!provider_made_.load()) return std::nullopt;
    std::lock_guard<std::mutex> lock(note_m_);
    return std::exchange(note_, std::nullopt);
  }
  bool take_window_list_change() override {
    const bool x11 = hooks_.take_window_list_change();
    WindowProvider* p = provider_made_.load() ? provider_.get() : nullptr;  // never made on the interface thread
    const bool provided = p && p->take_change();
    return x11 || provided;
  }
  std::vector<TrayClick> take_tray_clicks() override {
    auto clicks = hooks_.take_tray_clicks();
    if (clicks.empty()) return clicks;
    const PointF origin = primary_origin();
    const float k = scale();
    for (auto& c : clicks) c.at = PointF{(c.at.x - origin.x) / k, (c.at.y - origin.y) / k};
    return clicks;
  }

  // ---- other programs' windows, on their own connection (worker threads) ----
  Result<WindowHandle> find_window(const WindowInfo& info) override {
    if (is_provided_window_id(info.window_id)) {
      WindowProvider* p = provider();
      if (!p) return err("not found");
      auto list = p->windows();
      if (!list) return Error{list.error()};
      auto entry = provided_entry(*list, info.window_id, own_pid_, provided_origin());
      if (!entry) return err("not found");
      return WindowHandle{info.window_id, *entry};
    }
    std::lock_guard<std::mutex> lock(acts_.mutex());
    Display* d = acts_.get();
    if (!d) return not_available("no display");
    // The records are in pixels.
    const float k = scale();
    WindowInfo px = info;
    px.x *= k, px.y *= k, px.width *= k, px.height *= k;
    return x11::find_window(d, px, own_pid_, primary_origin_of(x11::read_display_inputs(d, false)));
  }
  Result<void> act_on_window(const WindowHandle& w, WindowAction action) override {
    if (is_provided_window_id(w.id)) {
      WindowProvider* p = provider();
      if (!p) return err("not found");
      return p->act(w.id, action);
    }
    std::lock_guard<std::mutex> lock(acts_.mutex());
    Display* d = acts_.get();
    if (!d) return not_available("no display");
    return x11::act_on_window(d, w, action, own_pid_);
  }
  Result<void> move_window(const WindowHandle& w, PointF to, std::optional<PointF> size, bool confirm) override {
    if (is_provided_window_id(w.id)) return move_provided_window(w.id, to, size, confirm);
    std::lock_guard<std::mutex> lock(acts_.mutex());
    Display* d = acts_.get();
    if (!d) return not_available("no display");
    const float k = scale();
    std::optional<PointF> size_px;
    if (size) size_px = PointF{size->x * k, size->y * k};
    return x11::move_window(d, w, PointF{to.x * k, to.y * k}, size_px, confirm,
                            primary_origin_of(x11::read_display_inputs(d, false)));
  }
  Result<std::vector<DialogReading>> read_dialogs(int32_t pid) override {
    if (pid == own_pid_) return err("no accessibility tree");  // this program's own windows are never pressed
    return x11::read_accessible_dialogs(pid, shared_origin());
  }
  Result<void> press_dialog_button(int32_t pid, const std::string& name, PointF at) override {
    if (pid == own_pid_) return err("not found");
    return x11::press_accessible_button(pid, name, at, shared_origin());
  }
  Result<WebPage> read_web_page(int32_t pid) override {
    if (pid == own_pid_) return err("no accessibility tree");
    return x11::read_accessible_page(pid);
  }
  Result<void> fill_web_field(int32_t pid, const std::string& address, std::size_t index,
                              const std::string& text) override {
    if (pid == own_pid_) return err("the page changed");
    return x11::fill_accessible_field(pid, address, index, text);
  }
  Result<void> focus_web_field(int32_t pid, const std::string& address, std::size_t index) override {
    if (pid == own_pid_) return err("the page changed");
    return x11::focus_accessible_field(pid, address, index);
  }
  Result<void> press_web_button(int32_t pid, const std::string& address, std::size_t index) override {
    if (pid == own_pid_) return err("the page changed");
    return x11::press_accessible_page_button(pid, address, index);
  }
  std::optional<WindowInfo> focused_window() override {
    std::lock_guard<std::mutex> lock(acts_.mutex());
    Display* d = acts_.get();
    if (!d) return std::nullopt;
    auto rec = x11::read_active_window(d);
    if (!rec) return std::nullopt;
    rec->comm = read_comm(rec->pid);
    return window_info_of(*rec, primary_origin_of(x11::read_display_inputs(d, false)), scale());
  }
  Result<void> type_into_window(uint64_t window_id, const std::vector<KeyStroke>& strokes) override {
    std::lock_guard<std::mutex> lock(acts_.mutex());
    Display* d = acts_.get();
    if (!d) return not_available("no display");
    return x11::type_into(d, window_id, strokes);
  }
  Result<void> quit_app(int32_t pid) override {
    std::lock_guard<std::mutex> lock(acts_.mutex());
    Display* d = acts_.get();
    if (!d) return not_available("no display");
    return x11::quit_app(d, pid, own_pid_);
  }

  Result<void> open_app(const std::string& name, const std::string& program) override {
    auto entry = find_app_entry(read_app_entries(app_entry_folders()), name, program);
    if (!entry) return err("no such application");
    // setsid -f starts the program in a session of its own and returns at once: the application outlives this one.
    std::vector<std::string> argv{"setsid", "-f"};
    argv.insert(argv.end(), entry->exec.begin(), entry->exec.end());
    RunOptions o;
    o.out = Stream::discard;
    o.err = Stream::discard;
    auto r = run_process(argv, o);
    if (!r) return err(r.error());
    if (!r.value().success()) return err("couldn't start " + entry->name);
    return {};
  }

  Result<ListeningSessionPtr> start_listening() override {
    return start_listening_from(microphone_capture_command(), speech_model_folder());
  }

  std::optional<std::size_t> playing_stream_count() override { return sound_server_playing_streams(); }
  std::vector<MprisPlayer> media_players() override { return session_media_players(); }

  // ---- screen captures and the screen saver, on their own connection (worker threads) ----
  Result<RegionCapture> capture_region(int32_t x, int32_t y, uint32_t width, uint32_t height) override {
    std::lock_guard<std::mutex> lock(capture_.mutex());
    Display* d = capture_.get();
    if (!d) return not_available("no display");
    const PointF origin = primary_origin_of(x11::read_display_inputs(d, false));
    // The rectangle is in points: the pixels under it, from the first one it touches to the last.
    const double k = scale();
    const double left = std::floor(x * k) + origin.x, top = std::floor(y * k) + origin.y;
    const double right = std::ceil((static_cast<double>(x) + width) * k) + origin.x;
    const double bottom = std::ceil((static_cast<double>(y) + height) * k) + origin.y;
    return x11::capture_root(d, sat_cast<int32_t>(left), sat_cast<int32_t>(top), sat_cast<uint32_t>(right - left),
                             sat_cast<uint32_t>(bottom - top));
  }
  Result<void> suspend_screen_saver(bool on) override {
    std::lock_guard<std::mutex> lock(capture_.mutex());
    Display* d = capture_.get();
    if (!d) return not_available("no display");
    int ev = 0, er = 0;
    if (!XScreenSaverQueryExtension(d, &ev, &er)) return not_available("no screen saver extension");
    XScreenSaverSuspend(d, on ? True : False);
    XFlush(d);
    return {};
  }

  int32_t own_pid() const override { return own_pid_; }

 private:
  // The session's Wayland window provider, looked for once on the first worker thread that asks; nothing where the
  // session offers none.
  WindowProvider* provider() {
    std::call_once(provider_once_, [this] {
      std::optional<std::string> note;
      provider_ = make_session_window_provider(own_pid_, note);
      {
        std::lock_guard<std::mutex> lock(note_m_);
        note_ = std::move(note);
      }
      provider_made_.store(true);
    });
    return provider_.get();
  }
  // The shared space's origin in the compositor's layout coordinates (points).
  PointF origin_points(PointF root_origin) {
    const float k = scale();
    return PointF{root_origin.x / k, root_origin.y / k};
  }
  PointF provided_origin() { return origin_points(shared_origin()); }
  Result<void> move_provided_window(uint64_t id, PointF to, std::optional<PointF> size, bool confirm) {
    WindowProvider* p = provider();
    if (!p) return err("not found");
    const PointF o = provided_origin();
    if (auto r = p->move(id, PointF{to.x + o.x, to.y + o.y}, size); !r) return r;
    if (!confirm) return {};
    // Read back: the compositor may keep the window elsewhere (a tiled layout, a full-screen window).
    for (int i = 0; i < 10; ++i) {
      auto list = p->windows();
      if (!list) return Error{list.error()};
      auto e = provided_entry(*list, id, own_pid_, o);
      if (!e) return err("not found");
      const bool there = std::fabs(e->x - to.x) <= 2 && std::fabs(e->y - to.y) <= 2 &&
                         (!size || (std::fabs(e->width - size->x) <= 2 && std::fabs(e->height - size->y) <= 2));
      if (there) return {};
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return err("the window didn't move");
  }
  std::mutex note_m_;
  std::optional<std::string> note_;  // the window service's line, until it is taken
  std::once_flag provider_once_;
  std::unique_ptr<WindowProvider> provider_;
  std::atomic<bool> provider_made_{false};

  // Takes in what the desktop settings watch saw; true while it runs. The watch is started on the first call;
  // without gsettings, or once its child has ended (no such schema), the answers are read as they are asked for.
  bool watching() {
    std::lock_guard<std::mutex> lock(interface_->m);
    InterfaceSettings& c = *interface_;
    if (!c.started) {
      c.started = true;
      if (find_program("gsettings"))
        c.watch = std::make_unique<SettingsWatch>(
            settings_monitor_argv("org.gnome.desktop.interface", find_program("setpriv").has_value()));
    }
    if (!c.watch) return false;
    for (const SettingChange& ch : c.watch->take_changes()) {
      if (ch.key == "color-scheme") {
        c.dark = dark_from_color_scheme(ch.value);
      } else if (ch.key == "enable-animations") {
        auto animations = parse_gsettings_bool(ch.value);
        c.reduce_motion = animations.has_value() && !*animations;
      }
    }
    if (c.watch->alive()) return true;
    c.watch.reset();
    c.dark.reset();
    c.reduce_motion.reset();
    return false;
  }

  static std::optional<bool> read_dark_mode() {
    auto out = run_tool_output("gsettings", {"get", "org.gnome.desktop.interface", "color-scheme"}, kToolLimit);
    if (!out) return std::nullopt;
    return dark_from_color_scheme(*out);
  }

  static bool read_reduce_motion() {
    auto out = run_tool_output("gsettings", {"get", "org.gnome.desktop.interface", "enable-animations"}, kToolLimit);
    auto animations = out ? parse_gsettings_bool(*out) : std::nullopt;
    return animations.has_value() && !*animations;
  }

  static std::string fontconfig_sans(bool bold) {
    static std::mutex fc_mutex;
    std::lock_guard<std::mutex> lock(fc_mutex);
    if (!FcInit()) return "";
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pat) return "";
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    std::string out;
    if (match) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        std::string p = reinterpret_cast<const char*>(file);
        std::string ext = p.size() > 4 ? p.substr(p.size() - 4) : "";
        for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::error_code ec;
        // Only outline files the font baker can read.
        if ((ext == ".ttf" || ext == ".otf" || ext == ".ttc") && fs::is_regular_file(p, ec)) out = p;
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return out;
  }

  static Result<RunningToolPtr> start_speech_tool(const std::vector<SpeechRequest>& pieces) {
    return start_tool_process(speech_tool_request(pieces));
  }

  std::string display_name_;
  // The desktop's pixels per point, asked from every thread.
  std::mutex scale_mu_;
  DesktopScale scale_{display_name_};
  float scale() {
    std::lock_guard<std::mutex> lock(scale_mu_);
    return scale_.scale();
  }
  std::unique_ptr<x11::FastWindowReader> fast_;  // the window list's own XCB connection (with scan_'s lock)
  std::unique_ptr<x11::FastWindowReader> front_;  // the active window's and the panels' XCB connection (ui_'s lock)

  // The displays with the work area and the panels (the monitors from the interface connection's watch, the
  // panels over XCB in two round trips); with ui_'s lock held.
  DisplayInputs display_inputs(Display* d) {
    DisplayInputs in = x11::read_display_inputs(d, false, &ui_.watch());
    if (!front_) front_ = std::make_unique<x11::FastWindowReader>(display_name_);
    if (!front_->read_panels(in)) in = x11::read_display_inputs(d, true, &ui_.watch());
    return in;
  }
  // The shared space's origin in root coordinates, read on the actions' connection (worker threads).
  PointF shared_origin() {
    std::lock_guard<std::mutex> lock(acts_.mutex());
    Display* d = acts_.get();
    return d ? primary_origin_of(x11::read_display_inputs(d, false)) : PointF{};
  }
  Connection ui_;    // displays, pointer, idle time, frontmost application, activation
  Connection scan_;  // the window list (worker threads)
  Connection acts_;  // moving, raising, minimising and closing other programs' windows (worker threads)
  Connection capture_;  // screen captures and the screen saver (worker threads)
  // The idle time as the server's alarms tell it, on the interface connection (made before it closes, gone first).
  x11::IdleAlarms idle_alarms_;
  bool idle_alarms_tried_ = false;
  x11::DesktopHooks hooks_;  // the keys from anywhere and the tray icon (interface thread)
  x11::SecretSelection secret_clip_;  // a copied secret's clipboard (its own connection and thread)
  int32_t own_pid_;

  std::mutex cache_m_;
  std::optional<Folders> folders_;
  std::future<UserFolders> user_folders_;  // xdg-user-dir's answers, asked for by data_folder()
  std::optional<fs::path> cache_folder_;
  // Shared with the refreshing thread, which may outlive this object.
  struct ReduceMotionCell {
    std::mutex m;
    bool read = false;
    bool value = false;
    bool refreshing = false;
    std::chrono::steady_clock::time_point at{};
  };
  std::shared_ptr<ReduceMotionCell> reduce_motion_ = std::make_shared<ReduceMotionCell>();
  // The appearance and motion settings as the watch of their schema last saw them (nothing: not read yet).
  struct InterfaceSettings {
    std::mutex m;
    bool started = false;
    std::unique_ptr<SettingsWatch> watch;
    std::optional<std::optional<bool>> dark;
    std::optional<bool> reduce_motion;
  };
  std::unique_ptr<InterfaceSettings> interface_ = std::make_unique<InterfaceSettings>();
  Speaker pieces_{start_speech_tool};       // lines in pieces, each with its own rate, pitch and volume
  Speaker whole_lines_{start_speech_tool};  // lines at one rate, for voices the tool did not list
};

}  // namespace

std::unique_ptr<Platform> make_x11_platform_for(const std::string& display_name, int32_t own_pid) {
  return std::make_unique<X11Platform>(display_name, own_pid);
}

std::unique_ptr<Platform> make_x11_platform() {
  return make_x11_platform_for("", static_cast<int32_t>(getpid()));
}

}  // namespace zeppik
