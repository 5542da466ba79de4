#pragma once
// A Platform from scripted data: tests set the answers, then read what the code under test asked for.
// Every field is public on purpose; nothing here touches X11, the file system outside the given folders, or tools.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <functional>
#include <vector>

#include "platform/platform.h"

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
  ~FakeTool() override;
  bool running() override;
  void stop() override;
  ProcessOutput wait(std::chrono::milliseconds limit) override;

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
  ~FakeListeningSession() override;
  HeardSpeech heard() override;
  void stop() override;

 private:
  std::shared_ptr<FakeHearing> h_;
};

class FakePlatform : public Platform {
 public:
  FakePlatform();
  ~FakePlatform() override;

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
  // While set, a calendar reading waits (a big calendar still being read) until release_calendar_reading.
  bool calendar_held = false;
  void release_calendar_reading();
  std::condition_variable calendar_released;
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
  std::vector<std::string> spoken_texts() const;
  std::vector<std::pair<std::string, float>> played_sounds() const;
  // Ends every held tool as if it exited with status 0.
  void finish_tools();

  std::vector<ScreenRect> screen_rects() override;
  std::optional<PointF> pointer_position() override;
  PointF primary_origin() override;

  WindowListResult list_windows() override;
  // The window system's word of changes: a socket the test writes to (-1: none), and whether a change was told
  // (both guarded by `m`); taking the changes reads what was written.
  int change_socket = -1;
  bool change_told = false;
  int window_change_socket() override;
  bool take_window_changes() override;
  std::optional<std::string> frontmost_app_name() override;
  std::vector<std::string> running_app_names() override;
  std::optional<std::string> app_path_for_pid(int32_t p) override;
  Result<void> activate_process(int32_t p) override;

  std::optional<double> idle_seconds() override;
  std::optional<BatteryState> battery_state() override;
  std::string os_version() override;
  std::optional<bool> dark_mode() override;
  void set_dark_mode(DarkModeRequest r) override;
  bool reduce_motion() override;

  Result<std::string> calendar_reading(bool ask, int64_t) override;
  Result<std::string> desktop_icons_setting() override;
  Result<void> set_desktop_icons(const std::string& kept, bool hide) override;
  Result<std::string> disk_usage_text() override;
  Result<std::string> memory_free_text() override;

  Folders folders() override;
  Result<std::filesystem::path> private_cache_folder() override;
  std::string system_font_path(bool bold) override;
  Result<void> open_path_or_url(const std::string& target) override;

  void show_alert(const std::string& title, const std::string& text) override;

  Result<ProcessOutput> run_tool(const ToolRequest& request) override;
  Result<RunningToolPtr> start_tool(const ToolRequest& request) override;
  void speak(SpeechLine line) override;
  void stop_speech() override;
  bool speech_busy() override;
  Result<std::string> speech_voice_listing() override;
  void play_sound(SoundPlay play) override;
  Result<RunningToolPtr> start_sound(const SoundRequestFile& sound) override;

  Result<std::vector<std::string>> grab_hot_keys() override;
  std::vector<HotKey> take_hot_key_presses() override;
  bool take_window_list_change() override;
  Result<void> show_tray_icon(const std::vector<uint8_t>& rgba, const std::string&) override;
  void set_tray_icon(const std::vector<uint8_t>& rgba) override;
  bool tray_icon_docked() override;
  std::vector<TrayClick> take_tray_clicks() override;

  int32_t own_pid() const override;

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

  Result<std::vector<DialogReading>> read_dialogs(int32_t app_pid) override;
  Result<void> press_dialog_button(int32_t app_pid, const std::string& name, PointF at) override;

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
                                          bool button) const;
  Result<WebPage> read_web_page(int32_t app_pid) override;
  Result<void> fill_web_field(int32_t app_pid, const std::string& address, std::size_t index,
                              const std::string& text) override;
  Result<void> focus_web_field(int32_t app_pid, const std::string& address, std::size_t index) override;
  Result<void> press_web_button(int32_t app_pid, const std::string& address, std::size_t index) override;
  std::optional<WindowInfo> focused_window() override;
  Result<void> type_into_window(uint64_t window_id, const std::vector<KeyStroke>& strokes) override;

  Result<WindowHandle> find_window(const WindowInfo& info) override;
  Result<void> act_on_window(const WindowHandle& h, WindowAction action) override;
  Result<void> quit_app(int32_t app_pid) override;
  Result<void> move_window(const WindowHandle& h, PointF to, std::optional<PointF> size, bool confirm) override;
  Result<void> open_app(const std::string& name, const std::string& program) override;

  // Desktop icons: not available by default, as on Linux; a test may script a list (or an error) and the answer
  // of the move, and reads the moves asked for.
  Result<DesktopIconList> icons_answer = not_available("no desktop icons");
  Result<void> icon_move_answer = not_available("no desktop icons");
  std::vector<std::pair<DesktopIcon, IconPath>> icon_moves;
  Result<DesktopIconList> read_desktop_icons() override;
  Result<void> move_desktop_icon(const DesktopIcon& icon, const IconPath& path, double, double) override;

  Result<SessionReport> session_report() override;
  Result<SessionLock> session_lock_state(const std::string& id) override;
  Result<std::string> choose_file(const FileChoice& c) override;
  Result<RegionCapture> capture_region(int32_t x, int32_t y, uint32_t width, uint32_t height) override;
  bool screen_capture_access(bool ask) override;
  Result<void> suspend_screen_saver(bool on) override;
  std::optional<std::string> clipboard_text() override;
  bool set_clipboard_text(const std::string& text) override;
  bool offer_secret_clipboard(const std::string& text) override;
  bool withdraw_secret_clipboard() override;

  // Listening: an error here makes start_listening fail with it; each session started gets a new hearing record.
  Result<void> listening_answer{};
  std::vector<std::shared_ptr<FakeHearing>> hearings;
  Result<ListeningSessionPtr> start_listening() override;

  // What plays on the desktop: the sound server's playing streams (nothing: no sound server) and the players on
  // the session bus; the asks of each are counted.
  std::optional<std::size_t> stream_count;
  std::vector<MprisPlayer> players;
  int stream_asks = 0, player_asks = 0;
  // Set on a thread once it asked for the streams (a thread made later starts without it, whatever its id).
  static inline thread_local bool streams_asked_here = false;
  std::optional<std::size_t> playing_stream_count() override;
  std::vector<MprisPlayer> media_players() override;

  // A new scripted tool (with `m` held).
  RunningToolPtr new_tool();

  // Points the folders at `root` (data, earlier data, log, autostart, applications, the user folders and the cache).
  void use_folders_under(const std::filesystem::path& root);
};

}  // namespace zeppik::fakes
