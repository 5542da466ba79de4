#pragma once
// A Platform from scripted data: tests set the answers, then read what the code under test asked for.
// Every field is public on purpose; nothing here touches X11, the file system outside the given folders, or tools.
#include <cmath>
#include <condition_variable>
#include <deque>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <functional>
#include <vector>

#include "platform/platform.h"
#include "platform/window_moves.h"

namespace zeppik::fakes {

// A scripted running tool: it ends when the test ends it (finish), when it is stopped, or when a wait runs out.
// Without holding it ends at once.
class FakeTool final : public RunningTool {
 public:
  struct State {
    std::mutex m;
    std::condition_variable cv;
    bool ended = false;
    bool stopped = false;  // ended by stop() or by destroying the handle while running
    ProcessOutput ending{0, 0, false, {}, {}};
  };
  explicit FakeTool(std::shared_ptr<State> s) : s_(std::move(s)) {}
  ~FakeTool() override { stop(); }
  bool running() override {
    std::lock_guard<std::mutex> lock(s_->m);
    return !s_->ended;
  }
  void stop() override {
    std::lock_guard<std::mutex> lock(s_->m);
    if (s_->ended) return;
    s_->ended = s_->stopped = true;
    s_->ending = ProcessOutput{-1, 9, false, {}, {}};
    s_->cv.notify_all();
  }
  ProcessOutput wait(std::chrono::milliseconds limit) override {
    std::unique_lock<std::mutex> lock(s_->m);
    if (!s_->cv.wait_for(lock, limit, [this] { return s_->ended; })) {
      s_->ended = s_->stopped = true;
      s_->ending = ProcessOutput{-1, 9, true, {}, {}};
    }
    return s_->ending;
  }

 private:
  std::shared_ptr<State> s_;
};

// A scripted listening session: the test writes what has been heard into its hearing record and reads how often
// the microphone was closed.
struct FakeHearing {
  std::mutex m;
  HeardSpeech heard;
  int stops = 0;
  bool ended = false;  // the session was destroyed
};
class FakeListeningSession final : public ListeningSession {
 public:
  explicit FakeListeningSession(std::shared_ptr<FakeHearing> h) : h_(std::move(h)) {}
  ~FakeListeningSession() override {
    std::lock_guard<std::mutex> lock(h_->m);
    h_->ended = true;
  }
  HeardSpeech heard() override {
    std::lock_guard<std::mutex> lock(h_->m);
    return h_->heard;
  }
  void stop() override {
    std::lock_guard<std::mutex> lock(h_->m);
    ++h_->stops;
  }

 private:
  std::shared_ptr<FakeHearing> h_;
};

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
  // The day helpers' readings: the calendar (not available by default: no source), disk and memory texts.
  Result<std::string> calendar_answer = not_available("no calendar on this system");
  Result<std::string> disk_answer = not_available("no disk reading");
  Result<std::string> memory_answer = not_available("no memory reading");
  // Presentation mode: the desktop's icon setting as read, and the answer of a change.
  Result<std::string> icons_setting = not_available("no desktop icons I can hide here");
  Result<void> icons_change_answer{};
  // Pids whose windows can be activated; others answer "no window".
  std::vector<int32_t> activatable;
  int32_t pid = 4242;
  // Answers of run_tool by tool name (argv[0]); a tool without an answer cannot be started ("No such file or
  // directory").
  std::map<std::string, Result<ProcessOutput>> tool_answers;
  // A scripted tool that answers by what it is asked (its arguments, its standard input), ahead of tool_answers;
  // none from it: the request goes on to tool_answers. Called under the fake's lock.
  std::function<std::optional<Result<ProcessOutput>>(const ToolRequest&)> tool_script;
  // Tools run for real by run_tool (still recorded), e.g. curl against a loopback server.
  std::vector<std::string> real_tools;
  // Tools with these names cannot be started by start_tool; others start.
  std::vector<std::string> missing_tools;
  // Started tools (start_tool, start_sound) keep running until finished, stopped or waited out.
  bool hold_tools = false;
  Result<std::string> voice_listing = err("No such file or directory");
  Result<SessionLock> session_lock = err("No such file or directory");
  // The desktop session: an X11 session under an EWMH manager that keeps windows above, by default.
  Result<SessionReport> session = SessionReport{"x11", false, true, "Openbox", {"_NET_WM_STATE", "_NET_WM_STATE_ABOVE"}};
  int session_reports = 0;
  Result<std::string> file_choice = err("cancelled");
  std::optional<std::string> clipboard;   // what the clipboard holds
  bool clipboard_works = true;            // false: copies do not take
  bool clipboard_secret = false;          // the clipboard holds an offered secret, marked for clipboard managers
  // Screen captures: a picture of this colour per capture (none: not available), and the rectangles asked for.
  std::optional<std::array<uint8_t, 3>> capture_colour;
  // The screen-reading permission: without asking, and once the user was asked (counted).
  bool capture_access = true, capture_access_after_asking = true;
  int capture_access_asked = 0;
  std::vector<std::array<int64_t, 4>> captures;
  std::vector<bool> saver_suspends;

  // The keys from anywhere and the tray: the combinations another program holds, the presses and clicks waiting
  // to be taken, and whether a tray takes the icon.
  Result<std::vector<std::string>> hot_key_grab = std::vector<std::string>{};
  std::vector<HotKey> hot_key_presses;
  bool window_list_change = false;  // the window manager told of a change, not yet taken
  std::vector<TrayClick> tray_clicks;
  bool tray_available = true;
  std::vector<std::vector<uint8_t>> tray_icons;  // every icon handed over, in order
  int hot_key_grabs = 0;

  // ---- what was asked (guarded by `m`, since window scans run on worker threads) ----
  std::vector<bool> calendar_asks;
  std::vector<std::pair<std::string, bool>> icons_changes;  // (kept setting, hide), in order
  mutable std::mutex m;
  std::vector<DarkModeRequest> dark_requests;
  std::vector<std::string> opened;
  std::vector<std::pair<std::string, std::string>> alerts;
  std::vector<int32_t> activated;
  int window_list_calls = 0;
  std::vector<ToolRequest> tool_runs;        // run_tool, in order
  std::vector<ToolRequest> tool_starts;      // start_tool, in order
  std::vector<std::shared_ptr<FakeTool::State>> started;  // every started tool (start_tool, start_sound)
  std::vector<SpeechLine> spoken;            // speak, in order
  int speech_stops = 0;
  std::vector<SoundPlay> played;             // play_sound, in order
  std::vector<SoundRequestFile> sound_starts;  // start_sound, in order
  std::vector<std::string> session_reads;      // session ids asked about
  std::vector<FileChoice> choices;             // file choosers shown

  // The texts of the lines spoken and the names of the sounds played so far.
  std::vector<std::string> spoken_texts() const {
    std::lock_guard<std::mutex> lock(m);
    std::vector<std::string> out;
    for (const auto& l : spoken) out.push_back(l.text);
    return out;
  }
  std::vector<std::pair<std::string, float>> played_sounds() const {
    std::lock_guard<std::mutex> lock(m);
    std::vector<std::pair<std::string, float>> out;
    for (const auto& p : played) out.emplace_back(p.name, p.volume);
    return out;
  }
  // Ends every held tool as if it exited with status 0.
  void finish_tools() {
    std::lock_guard<std::mutex> lock(m);
    for (auto& t : started) {
      std::lock_guard<std::mutex> l(t->m);
      t->ended = true;
      t->cv.notify_all();
    }
  }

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

  Result<std::string> calendar_reading(bool ask, int64_t) override {
    std::lock_guard<std::mutex> lock(m);
    calendar_asks.push_back(ask);
    return calendar_answer;
  }
  Result<std::string> desktop_icons_setting() override {
    std::lock_guard<std::mutex> lock(m);
    return icons_setting;
  }
  Result<void> set_desktop_icons(const std::string& kept, bool hide) override {
    std::lock_guard<std::mutex> lock(m);
    icons_changes.emplace_back(kept, hide);
    return icons_change_answer;
  }
  Result<std::string> disk_usage_text() override { return disk_answer; }
  Result<std::string> memory_free_text() override { return memory_answer; }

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

  Result<ProcessOutput> run_tool(const ToolRequest& request) override {
    std::unique_lock<std::mutex> lock(m);
    tool_runs.push_back(request);
    for (const auto& name : real_tools)
      if (!request.argv.empty() && request.argv[0] == name) {
        lock.unlock();
        return run_tool_process(request);
      }
    if (tool_script)
      if (auto scripted = tool_script(request)) return std::move(*scripted);
    auto it = request.argv.empty() ? tool_answers.end() : tool_answers.find(request.argv[0]);
    if (it == tool_answers.end()) return err("No such file or directory");
    return it->second;
  }
  Result<RunningToolPtr> start_tool(const ToolRequest& request) override {
    std::lock_guard<std::mutex> lock(m);
    tool_starts.push_back(request);
    for (const auto& name : missing_tools)
      if (!request.argv.empty() && request.argv[0] == name) return err("No such file or directory");
    return new_tool();
  }
  void speak(SpeechLine line) override {
    std::lock_guard<std::mutex> lock(m);
    spoken.push_back(std::move(line));
  }
  void stop_speech() override {
    std::lock_guard<std::mutex> lock(m);
    ++speech_stops;
  }
  bool speech_busy() override { return false; }
  Result<std::string> speech_voice_listing() override {
    std::lock_guard<std::mutex> lock(m);
    return voice_listing;
  }
  void play_sound(SoundPlay play) override {
    std::lock_guard<std::mutex> lock(m);
    played.push_back(std::move(play));
  }
  Result<RunningToolPtr> start_sound(const SoundRequestFile& sound) override {
    std::lock_guard<std::mutex> lock(m);
    sound_starts.push_back(sound);
    return new_tool();
  }

  Result<std::vector<std::string>> grab_hot_keys() override {
    ++hot_key_grabs;
    return hot_key_grab;
  }
  std::vector<HotKey> take_hot_key_presses() override {
    std::vector<HotKey> out;
    out.swap(hot_key_presses);
    return out;
  }
  bool take_window_list_change() override { return std::exchange(window_list_change, false); }
  Result<void> show_tray_icon(const std::vector<uint8_t>& rgba, const std::string&) override {
    if (!tray_available) return not_available("no system tray");
    tray_icons.push_back(rgba);
    return {};
  }
  void set_tray_icon(const std::vector<uint8_t>& rgba) override { tray_icons.push_back(rgba); }
  bool tray_icon_docked() override { return tray_available; }
  std::vector<TrayClick> take_tray_clicks() override {
    std::vector<TrayClick> out;
    out.swap(tray_clicks);
    return out;
  }

  int32_t own_pid() const override { return pid; }

  // ---- other programs' windows: with `window_desk` on, the entries of `windows` are the windows ----
  // Off: finding, moving and acting on windows answer not_available, as without a display.
  bool window_desk = false;
  // A window manager that leaves windows where they are (moves and size changes do nothing).
  bool ignore_moves = false;
  // Answer of open_app; on success an application in `app_windows` gets its window added to the list.
  Result<void> open_app_answer{};
  std::map<std::string, WindowInfo> app_windows;
  std::vector<std::pair<std::string, std::string>> apps_opened;  // (name, program) asked for, in order
  std::vector<std::pair<WindowInfo, WindowAction>> window_acts;    // act_on_window, in order
  int window_moves = 0;                                            // move_window calls
  bool windows_stay_open = false;  // a close is asked for but the windows stay (a program asking to save)
  std::vector<int32_t> quits;      // quit_app, in order
  // Other programs' dialogs by process, as their accessibility trees show them; read_dialogs fails with
  // `dialog_trouble` when set ("no accessibility tree"). A close asked of a window that stays open puts
  // `dialog_on_close` up for its process. A press takes its dialog down; a press of one of `closing_buttons` also
  // closes the process's windows (the program saved or discarded and went).
  std::map<int32_t, std::vector<DialogReading>> dialogs;
  std::optional<std::string> dialog_trouble;
  std::optional<DialogReading> dialog_on_close;
  std::vector<std::string> closing_buttons;
  std::vector<std::pair<int32_t, std::string>> pressed_buttons;  // press_dialog_button that took, in order

  Result<std::vector<DialogReading>> read_dialogs(int32_t app_pid) override {
    std::lock_guard<std::mutex> lock(m);
    if (dialog_trouble) return err(*dialog_trouble);
    auto it = dialogs.find(app_pid);
    return it == dialogs.end() ? std::vector<DialogReading>{} : it->second;
  }
  Result<void> press_dialog_button(int32_t app_pid, const std::string& name, PointF at) override {
    std::lock_guard<std::mutex> lock(m);
    if (dialog_trouble) return err(*dialog_trouble);
    auto it = dialogs.find(app_pid);
    if (it == dialogs.end()) return err("not found");
    for (std::size_t d = 0; d < it->second.size(); ++d)
      for (const auto& b : it->second[d].buttons)
        if (b.name == name && std::abs(b.x - at.x) <= 4 && std::abs(b.y - at.y) <= 4) {
          pressed_buttons.emplace_back(app_pid, name);
          it->second.erase(it->second.begin() + static_cast<std::ptrdiff_t>(d));
          if (std::find(closing_buttons.begin(), closing_buttons.end(), name) != closing_buttons.end() && windows)
            std::erase_if(*windows, [&](const WindowInfo& w) { return w.owner_pid == app_pid; });
          return {};
        }
    return err("not found");
  }

  // Browsers' pages by process; a process not listed has no accessibility tree. `page_trouble` set: every page
  // call fails with it ("no accessibility bus"). A filled field's text goes into `filled`, by process and place (the
  // page's own record of its fields' texts); a press is noted in `web_presses` and runs `on_press`, which may change
  // the pages (the site moved on).
  std::map<int32_t, WebPage> web_pages;
  std::optional<std::string> page_trouble;
  std::map<std::pair<int32_t, std::size_t>, std::string> filled;
  std::vector<std::pair<int32_t, std::size_t>> web_presses;
  std::function<void(FakePlatform&, int32_t, std::size_t)> on_press;
  std::set<std::pair<int32_t, std::size_t>> refusing_fields;  // fields that don't take text
  // Fields that take typed text only (a Chromium page's), and the field focus_web_field last focused.
  std::set<std::pair<int32_t, std::size_t>> typed_only_fields;
  std::optional<std::pair<int32_t, std::size_t>> focused_field;
  int page_reads = 0;
  // The focused window (none: nothing can be told), and the keys typed into windows: (window id, strokes) as each
  // call typed them. `focus_after_keys` moves the focus to that window once that many keys went (a user clicking
  // elsewhere while typing goes on); `keys_typed` counts keys across calls.
  std::optional<WindowInfo> focused;
  std::optional<std::string> typing_trouble;  // "no key typing"
  std::vector<std::pair<uint64_t, std::string>> typed;  // text as it went in, a tab as "\t", Ctrl+A as "^A"
  std::optional<std::pair<std::size_t, WindowInfo>> focus_after_keys;
  std::size_t keys_typed = 0;

  // Why a call on the field or button at `index` of the page at `address` is refused; none when it isn't. Under m.
  std::optional<std::string> page_refuses(int32_t app_pid, const std::string& address, std::size_t index,
                                          bool button) const {
    if (page_trouble) return page_trouble;
    auto it = web_pages.find(app_pid);
    if (it == web_pages.end()) return std::string("no accessibility tree");
    if (it->second.address != address || index >= it->second.fields.size() || it->second.fields[index].button != button)
      return std::string("the page changed");
    return std::nullopt;
  }
  Result<WebPage> read_web_page(int32_t app_pid) override {
    std::lock_guard<std::mutex> lock(m);
    ++page_reads;
    if (page_trouble) return err(*page_trouble);
    auto it = web_pages.find(app_pid);
    if (it == web_pages.end()) return err("no accessibility tree");
    if (it->second.address.empty() && it->second.fields.empty()) return err("no page");
    return it->second;
  }
  Result<void> fill_web_field(int32_t app_pid, const std::string& address, std::size_t index,
                              const std::string& text) override {
    std::lock_guard<std::mutex> lock(m);
    if (auto why = page_refuses(app_pid, address, index, false)) return err(*why);
    if (typed_only_fields.count({app_pid, index})) return err("typed text only");
    if (refusing_fields.count({app_pid, index})) return err("the field didn't take the text");
    filled[{app_pid, index}] = text;
    return {};
  }
  Result<void> focus_web_field(int32_t app_pid, const std::string& address, std::size_t index) override {
    std::lock_guard<std::mutex> lock(m);
    if (auto why = page_refuses(app_pid, address, index, false)) return err(*why);
    focused_field = std::make_pair(app_pid, index);
    return {};
  }
  Result<void> press_web_button(int32_t app_pid, const std::string& address, std::size_t index) override {
    std::function<void(FakePlatform&, int32_t, std::size_t)> after;
    {
      std::lock_guard<std::mutex> lock(m);
      if (auto why = page_refuses(app_pid, address, index, true)) return err(*why);
      web_presses.emplace_back(app_pid, index);
      after = on_press;
    }
    if (after) after(*this, app_pid, index);
    return {};
  }
  std::optional<WindowInfo> focused_window() override {
    std::lock_guard<std::mutex> lock(m);
    return focused;
  }
  Result<void> type_into_window(uint64_t window_id, const std::vector<KeyStroke>& strokes) override {
    std::lock_guard<std::mutex> lock(m);
    if (typing_trouble) return err(*typing_trouble);
    std::string went;
    for (const auto& s : strokes) {
      std::vector<std::string> keys;
      if (s.kind == KeyStroke::Kind::tab) keys.push_back("\t");
      else if (s.kind == KeyStroke::Kind::select_all) keys.push_back("^A");
      else
        for (char c : s.text) keys.push_back(std::string(1, c));
      for (const auto& k : keys) {
        if (focus_after_keys && keys_typed >= focus_after_keys->first) focused = focus_after_keys->second;
        if (!focused || focused->window_id != window_id) {
          typed.emplace_back(window_id, went);
          return err("focus moved");
        }
        went += k;
        ++keys_typed;
      }
    }
    typed.emplace_back(window_id, went);
    return {};
  }

  Result<WindowHandle> find_window(const WindowInfo& info) override {
    if (!window_desk) return not_available("no display");
    std::lock_guard<std::mutex> lock(m);
    if (!windows) return err("not found");
    for (std::size_t i = 0; i < windows->size(); ++i) {
      const WindowInfo& w = (*windows)[i];
      if (is_same_window(w, info)) return WindowHandle{i + 1, w};
    }
    return err("not found");
  }
  Result<void> act_on_window(const WindowHandle& h, WindowAction action) override {
    if (!window_desk) return not_available("no display");
    std::lock_guard<std::mutex> lock(m);
    if (!windows || h.id == 0 || h.id > windows->size()) return err("not found");
    window_acts.emplace_back((*windows)[h.id - 1], action);
    if (action == WindowAction::raise) {
      WindowInfo w = (*windows)[h.id - 1];
      windows->erase(windows->begin() + static_cast<std::ptrdiff_t>(h.id - 1));
      windows->insert(windows->begin(), w);
    } else if (!(action == WindowAction::close && windows_stay_open)) {
      windows->erase(windows->begin() + static_cast<std::ptrdiff_t>(h.id - 1));
    } else if (dialog_on_close) {
      auto& up = dialogs[(*windows)[h.id - 1].owner_pid];
      if (up.empty()) up.push_back(*dialog_on_close);
    }
    return {};
  }
  Result<void> quit_app(int32_t app_pid) override {
    if (!window_desk) return not_available("no display");
    std::lock_guard<std::mutex> lock(m);
    quits.push_back(app_pid);
    if (app_pid <= 1) return err("not found");
    if (app_pid == pid) return err("kept");
    if (windows) std::erase_if(*windows, [&](const WindowInfo& w) { return w.owner_pid == app_pid; });
    return {};
  }
  Result<void> move_window(const WindowHandle& h, PointF to, std::optional<PointF> size, bool confirm) override {
    if (!window_desk) return not_available("no display");
    std::lock_guard<std::mutex> lock(m);
    ++window_moves;
    if (!windows || h.id == 0 || h.id > windows->size()) return err("not found");
    WindowInfo& w = (*windows)[h.id - 1];
    if (!ignore_moves) {
      w.x = std::round(to.x);
      w.y = std::round(to.y);
      if (size) w.width = std::round(size->x), w.height = std::round(size->y);
    }
    if (confirm && (std::abs(w.x - std::round(to.x)) >= 2 || std::abs(w.y - std::round(to.y)) >= 2))
      return err("the window didn't move");
    return {};
  }
  Result<void> open_app(const std::string& name, const std::string& program) override {
    std::lock_guard<std::mutex> lock(m);
    apps_opened.emplace_back(name, program);
    if (!open_app_answer) return open_app_answer;
    if (auto it = app_windows.find(name); it != app_windows.end() && windows) windows->push_back(it->second);
    return {};
  }

  // Desktop icons: not available by default, as on Linux; a test may script a list (or an error) and the answer
  // of the move, and reads the moves asked for.
  Result<DesktopIconList> icons_answer = not_available("no desktop icons");
  Result<void> icon_move_answer = not_available("no desktop icons");
  std::vector<std::pair<DesktopIcon, IconPath>> icon_moves;
  Result<DesktopIconList> read_desktop_icons() override {
    std::lock_guard<std::mutex> lock(m);
    return icons_answer;
  }
  Result<void> move_desktop_icon(const DesktopIcon& icon, const IconPath& path, double, double) override {
    std::lock_guard<std::mutex> lock(m);
    icon_moves.emplace_back(icon, path);
    return icon_move_answer;
  }

  Result<SessionReport> session_report() override {
    std::lock_guard<std::mutex> lock(m);
    ++session_reports;
    return session;
  }
  Result<SessionLock> session_lock_state(const std::string& id) override {
    std::lock_guard<std::mutex> lock(m);
    session_reads.push_back(id);
    return session_lock;
  }
  Result<std::string> choose_file(const FileChoice& c) override {
    std::lock_guard<std::mutex> lock(m);
    choices.push_back(c);
    return file_choice;
  }
  Result<RegionCapture> capture_region(int32_t x, int32_t y, uint32_t width, uint32_t height) override {
    std::lock_guard<std::mutex> lock(m);
    captures.push_back({x, y, width, height});
    if (!capture_colour) return not_available("no display");
    RegionCapture c{width, height, {}};
    c.pixels.reserve(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i)
      c.pixels.insert(c.pixels.end(), {(*capture_colour)[0], (*capture_colour)[1], (*capture_colour)[2], 255});
    return c;
  }
  bool screen_capture_access(bool ask) override {
    std::lock_guard<std::mutex> lock(m);
    if (ask) ++capture_access_asked;
    return ask ? capture_access_after_asking : capture_access;
  }
  Result<void> suspend_screen_saver(bool on) override {
    std::lock_guard<std::mutex> lock(m);
    saver_suspends.push_back(on);
    return {};
  }
  std::optional<std::string> clipboard_text() override {
    std::lock_guard<std::mutex> lock(m);
    if (clipboard && clipboard->empty()) return std::nullopt;
    return clipboard;
  }
  bool set_clipboard_text(const std::string& text) override {
    std::lock_guard<std::mutex> lock(m);
    if (!clipboard_works) return false;
    clipboard = text;
    clipboard_secret = false;
    return true;
  }
  bool offer_secret_clipboard(const std::string& text) override {
    std::lock_guard<std::mutex> lock(m);
    if (!clipboard_works || text.empty()) return false;
    clipboard = text;
    clipboard_secret = true;
    return true;
  }
  bool withdraw_secret_clipboard() override {
    std::lock_guard<std::mutex> lock(m);
    if (!clipboard_secret) return false;
    clipboard.reset();
    clipboard_secret = false;
    return true;
  }

  // Listening: an error here makes start_listening fail with it; each session started gets a new hearing record.
  Result<void> listening_answer{};
  std::vector<std::shared_ptr<FakeHearing>> hearings;
  Result<ListeningSessionPtr> start_listening() override {
    if (!listening_answer) return Error{listening_answer.error(), listening_answer.not_available()};
    hearings.push_back(std::make_shared<FakeHearing>());
    return ListeningSessionPtr(std::make_unique<FakeListeningSession>(hearings.back()));
  }

  // What plays on the desktop: the sound server's playing streams (nothing: no sound server) and the players on
  // the session bus; the asks of each are counted.
  std::optional<std::size_t> stream_count;
  std::vector<MprisPlayer> players;
  int stream_asks = 0, player_asks = 0;
  std::optional<std::size_t> playing_stream_count() override {
    std::lock_guard<std::mutex> lock(m);
    ++stream_asks;
    return stream_count;
  }
  std::vector<MprisPlayer> media_players() override {
    std::lock_guard<std::mutex> lock(m);
    ++player_asks;
    return players;
  }

  // A new scripted tool (with `m` held).
  RunningToolPtr new_tool() {
    auto st = std::make_shared<FakeTool::State>();
    st->ended = !hold_tools;
    started.push_back(st);
    return std::make_unique<FakeTool>(st);
  }

  // Points the folders at `root` (data, earlier data, log, autostart, applications, the user folders and the cache).
  void use_folders_under(const std::filesystem::path& root) {
    folder_set.data = root / "share/Zeppik";
    folder_set.earlier_data = root / "share/Ambleroo";
    folder_set.log = root / "state/Zeppik";
    folder_set.autostart_file = root / "config/autostart/zeppik.desktop";
    folder_set.applications = {root / "share/applications", root / "system/applications"};
    folder_set.desktop = root / "Desktop";
    folder_set.downloads = root / "Downloads";
    folder_set.pictures = root / "Pictures";
    cache_folder = root / "cache";
  }
};

}  // namespace zeppik::fakes
