#pragma once
// What the program needs of the desktop. The rest of the program calls only this interface; platform/x11/ is the
// Linux implementation and tests/fakes/ a scripted one. Coordinates are points with the origin at the top-left of
// the primary display, x to the right and y downward.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/session.h"
#include "platform/tools.h"
#include "platform/voice.h"

namespace zeppik {

// One display. For a normal display left < right and top <= usable_top <= usable_bottom <= bottom.
struct ScreenRect {
  float left = 0;
  float right = 0;
  float top = 0;
  float usable_top = 0;     // the line below the top panels
  float bottom = 0;
  float usable_bottom = 0;  // the line above the bottom panels
  bool operator==(const ScreenRect&) const = default;
};

struct PointF {
  float x = 0;
  float y = 0;
  bool operator==(const PointF&) const = default;
};

// Displays and the pointer read together.
struct ScreenList {
  std::vector<ScreenRect> screens;  // primary first
  std::optional<PointF> pointer;
};

// One visible window of another application.
struct WindowInfo {
  std::string owner_name;  // empty when unknown
  int32_t owner_pid = 0;
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  // Who the window is: its X window id, its client leader (WM_CLIENT_LEADER, else 0) and its WM_CLASS class. A
  // window is found again by these, never by a position alone nor by a pid of 0.
  uint64_t window_id = 0;
  uint64_t leader = 0;
  std::string wm_class{};
  bool operator==(const WindowInfo&) const = default;
};

using WindowList = std::vector<WindowInfo>;  // front to back
using WindowListResult = Result<WindowList>;

struct BatteryState {
  uint32_t percent = 0;
  bool on_mains = false;  // on external power and not discharging
  bool operator==(const BatteryState&) const = default;
};

enum class DarkModeRequest { off, on, toggle };

// A line for the speech tool: spoken as its pieces back to back (each with its own rate, pitch and volume), or as
// one stretch by the whole-line speaker (voices the tool did not list).
struct SpeechLine {
  std::string text;                   // the line as it was asked for
  std::vector<SpeechRequest> pieces;  // what the tool is given, in order
  bool whole_line = false;
  std::chrono::steady_clock::time_point queued = std::chrono::steady_clock::now();
};

// A sound to play in the background. The file is made (or found) on the player's worker thread.
struct SoundPlay {
  std::string name;
  float volume = 1.0f;
  std::function<std::optional<std::filesystem::path>()> file;
};

// The login session's state as the session manager reports it; each part unknown when not reported.
struct SessionLock {
  std::optional<bool> locked;      // the screen is locked
  std::optional<bool> on_console;  // the session is the one in front of the user
  bool operator==(const SessionLock&) const = default;
};

// What the desktop's file chooser is asked.
struct FileChoice {
  std::string title;
  bool save = false;            // a new file (confirming an overwrite), else an existing one
  std::string suggested_path;   // save: the proposed file
  std::string filter;           // open: "Label | *.ext"
  bool operator==(const FileChoice&) const = default;
};

// Standard folders. Creating them is left to their users, except the private cache folder.
struct Folders {
  std::filesystem::path data;          // $XDG_DATA_HOME/Zeppik
  std::filesystem::path earlier_data;  // $XDG_DATA_HOME/Ambleroo
  std::filesystem::path log;           // $XDG_STATE_HOME/Zeppik
  std::filesystem::path autostart_file;  // $XDG_CONFIG_HOME/autostart/zeppik.desktop
  // The applications folders: $XDG_DATA_HOME/applications, then each of $XDG_DATA_DIRS (default
  // /usr/local/share:/usr/share) with /applications.
  std::vector<std::filesystem::path> applications;
  std::filesystem::path desktop;       // xdg-user-dir DESKTOP (fallback ~/Desktop)
  std::filesystem::path downloads;     // xdg-user-dir DOWNLOAD (fallback ~/Downloads)
  std::filesystem::path pictures;      // xdg-user-dir PICTURES (fallback ~/Pictures)
};

// The two keys that work from anywhere on the desktop.
enum class HotKey : uint8_t { hide_show, mute };  // Ctrl+Alt+W, Ctrl+Alt+M

// A click on the tray icon: which button and where (the shared space), so a menu can open beside it.
struct TrayClick {
  int button = 1;
  PointF at;
  bool operator==(const TrayClick&) const = default;
};

// Another program's window, found once so that several steps act on the same window.
struct WindowHandle {
  uint64_t id = 0;
  WindowInfo info;
  bool operator==(const WindowHandle&) const = default;
};

// The pixels of a rectangle of the shared space: 8-bit RGBA, rows top to bottom, width x height x 4 bytes.
struct RegionCapture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;
};

// One icon on the desktop: its name and the point it stands at (the shared space).
struct DesktopIcon {
  std::string name;
  float x = 0, y = 0;
  bool operator==(const DesktopIcon&) const = default;
};
using DesktopIconList = std::vector<DesktopIcon>;
// A path an icon is moved along: a point, or a pause (none).
using IconPath = std::vector<std::optional<PointF>>;

// A button of another program's dialog as its accessibility tree shows it (the shared space).
struct DialogButton {
  std::string name;
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const DialogButton&) const = default;
};
// One dialog (a dialog, alert or file-chooser window) of another program, with its buttons in the tree's order.
struct DialogReading {
  std::string title;
  float x = 0, y = 0, width = 0, height = 0;
  std::vector<DialogButton> buttons;
  bool has_text_field = false;  // an editable field (a save panel's file name)
  bool operator==(const DialogReading&) const = default;
};

// One field or button of a web page as the browser's accessibility tree shows it, in the page's order.
struct WebField {
  bool button = false;  // else a text field
  // Lower case. A button's name (else its description); a text field's description, name, placeholder and id,
  // joined with single spaces.
  std::string label;
  bool secure = false;        // a password field
  std::string frame_address;  // the address of the document or inner frame it sits in
  bool operator==(const WebField&) const = default;
};
// The page shown in a browser's focused window: its document's address and its fields (search boxes left out).
struct WebPage {
  std::string address;
  std::vector<WebField> fields;
  bool operator==(const WebPage&) const = default;
};
// A piece of typed input: text, or one of the keys between fields.
struct KeyStroke {
  enum class Kind : uint8_t { text, tab, select_all } kind = Kind::text;  // select_all: Ctrl+A
  std::string text;  // UTF-8, for Kind::text
};

// What can be done to another program's window (never script text).
enum class WindowAction : uint8_t { raise, minimise, close };

// A media player on the session bus (MPRIS: music players, and browsers that publish their media).
struct MprisPlayer {
  std::string bus_name;  // org.mpris.MediaPlayer2.<name>
  bool browser = false;  // a web browser publishing a page's media
  bool playing = false;  // PlaybackStatus is "Playing"
  std::string title, artist;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // ---- displays and pointer (interface thread) ----
  // Displays in points, primary first; empty when none can be read.
  virtual std::vector<ScreenRect> screen_rects() = 0;
  // The pointer in the shared space; nothing when it cannot be read.
  virtual std::optional<PointF> pointer_position() = 0;
  // Where the shared space's origin (the primary display's top-left) lies in X root-window coordinates, which GLFW
  // uses for window positions: root = point × the desktop's scale (DesktopScale) + primary_origin().
  virtual PointF primary_origin() = 0;
  // Both at once (one reading of the display arrangement).
  virtual ScreenList list_screens();

  // ---- other applications (any thread) ----
  // Normal visible windows of other processes, front to back; error "no window list" when none can be read.
  virtual WindowListResult list_windows() = 0;
  // The socket on which the window system tells of changes to what the window list is made of (a window shown,
  // hidden, moved, resized or restacked, another active window or desktop), for the standing window scan to wait
  // on between lists; -1 where it tells of none, and the scan keeps its pace. Its events are taken by
  // take_window_changes, on the scan's thread.
  virtual int window_change_socket();
  // Whether such a change was told since the last list was made or the last call (taking what came; never waits).
  // True where nothing tells of changes.
  virtual bool take_window_changes();
  // The frontmost application's name; nothing when there is none or it is this program.
  virtual std::optional<std::string> frontmost_app_name() = 0;
  // Names of the running applications that have windows, each once, in window-list order.
  virtual std::vector<std::string> running_app_names() = 0;
  // The program file of a running process (its executable), to reopen the application later; nothing when the
  // process is gone or not ours to read.
  virtual std::optional<std::string> app_path_for_pid(int32_t pid) = 0;
  // Brings the window of process `pid` to the front. Errors: "no window" when the process has none.
  virtual Result<void> activate_process(int32_t pid) = 0;

  // ---- system state ----
  // Seconds since the last keyboard or pointer input; nothing when unknown.
  virtual std::optional<double> idle_seconds() = 0;
  // Blocks briefly (reads files); nothing without a battery.
  virtual std::optional<BatteryState> battery_state() = 0;
  // The system's version text (at most 20 characters), read once per process; empty when unknown.
  virtual std::string os_version() = 0;
  // Whether the desktop prefers a dark appearance; nothing when unknown.
  virtual std::optional<bool> dark_mode() = 0;
  // Switches the desktop's appearance; fire and forget (does not wait for the tool).
  virtual void set_dark_mode(DarkModeRequest request) = 0;
  // The user asked the desktop for fewer animations. Cheap enough for the interface thread: after the first reading
  // it answers the last known value and refreshes it in the background every few seconds.
  virtual bool reduce_motion() = 0;

  // ---- readings of the day's helpers (blocking: worker threads only) ----
  // The calendar's events as "ok" and tab-separated lines (title, start and end in seconds from now, about text);
  // not_available where the system has no calendar to read.
  virtual Result<std::string> calendar_reading(bool ask_for_access, int64_t horizon_seconds);
  // The root file system in the columns of "df -k /" (a heading line, then name, size, used and available in
  // 1,024-byte blocks, use percentage, mount point).
  virtual Result<std::string> disk_usage_text();
  // The memory state as one line "System-wide memory free percentage: N%".
  virtual Result<std::string> memory_free_text();

  // ---- presentation mode (blocking: worker threads only) ----
  // The desktop's own setting for its icons, as a text to keep and give back later ("xfce:2", "nemo:true",
  // "mate:true", "gnome:<extension>", "pcmanfm:on"); not_available, naming what is missing, where no desktop shows
  // icons that a program may hide.
  virtual Result<std::string> desktop_icons_setting() = 0;
  // Hides the icons of the desktop that a kept setting names (hide), or puts that setting back.
  virtual Result<void> set_desktop_icons(const std::string& kept, bool hide) = 0;

  // ---- folders and files ----
  virtual Folders folders() = 0;
  // The application data folder (folders().data), which a platform may tell without reading the others.
  virtual std::filesystem::path data_folder();
  // A private folder for caches and temporary files (created 0700, owner checked).
  virtual Result<std::filesystem::path> private_cache_folder() = 0;
  // Path of the system sans-serif font file (regular or bold weight); empty when none is found.
  virtual std::string system_font_path(bool bold = false) = 0;
  // Opens a file (absolute path) or a link (full URL) with the desktop's handler. Refuses text starting with '-'.
  virtual Result<void> open_path_or_url(const std::string& target) = 0;

  // ---- alerts ----
  // The modal "already open" alert; blocks until dismissed or 20 s pass. Falls back to standard error.
  virtual void show_alert(const std::string& title, const std::string& text) = 0;

  // ---- tools (any thread) ----
  // Runs a tool and waits for it, at most request.time_limit (then it is killed and the answer says timed_out).
  // Fails only when the tool cannot be started.
  virtual Result<ProcessOutput> run_tool(const ToolRequest& request) = 0;
  // Starts a tool that runs on; its outputs go to /dev/null.
  virtual Result<RunningToolPtr> start_tool(const ToolRequest& request) = 0;

  // ---- speech (interface thread; returns at once) ----
  // Speaks a line: at once when the speaker is idle; else the line waits, replacing any waiting line, and is
  // dropped when it waited 3.5 seconds. A line being spoken is never cut off by a newer one.
  virtual void speak(SpeechLine line) = 0;
  // Silences the speakers at once and drops their waiting lines.
  virtual void stop_speech() = 0;
  // A line is being spoken or waits.
  virtual bool speech_busy() = 0;
  // The speech tool's listing of its English voices (time-limited); an error when the tool cannot be run.
  virtual Result<std::string> speech_voice_listing() = 0;

  // ---- sounds (any thread; returns at once) ----
  // Plays a sound on a worker: at most 6 players at once (further sounds are dropped), each ended after 6 s.
  virtual void play_sound(SoundPlay play) = 0;
  // Starts the player on a WAV file and hands back the running player (loops and long sounds).
  virtual Result<RunningToolPtr> start_sound(const SoundRequestFile& sound) = 0;

  // ---- session, file chooser, clipboard ----
  // The lock state of login session `session_id` (only a plain word of letters, digits, '_' and '.' is passed on);
  // waits for the session manager at most 1.5 s. An error when it cannot be read.
  virtual Result<SessionLock> session_lock_state(const std::string& session_id) = 0;
  // The session type and the window manager as the X server reports it (an error without a display).
  virtual Result<SessionReport> session_report() = 0;
  // The desktop's file chooser; waits until the user answers (at most 15 minutes). The chosen path (one absolute
  // line), or an error when cancelled or no chooser can be shown.
  virtual Result<std::string> choose_file(const FileChoice& choice) = 0;
  // The clipboard's text (nothing when empty or unreadable) and replacing it (false when the copy did not take).
  virtual std::optional<std::string> clipboard_text() = 0;
  virtual bool set_clipboard_text(const std::string& text) = 0;
  // A secret on the clipboard: offered beside its text with the mark that clipboard managers honour to leave it
  // out of their history (`x-kde-passwordManagerHint` = "secret"), until another program copies something or it
  // is withdrawn. False when the copy did not take.
  virtual bool offer_secret_clipboard(const std::string& text) = 0;
  // Empties the clipboard when it still holds the secret last offered (nothing was copied since): true then.
  virtual bool withdraw_secret_clipboard() = 0;

  // ---- keys from anywhere and the tray icon (interface thread; none of these waits) ----
  // Takes Ctrl+Alt+W and Ctrl+Alt+M from every program. Answers the names of the keys another program already
  // holds (those do nothing here), or not_available without a display.
  virtual Result<std::vector<std::string>> grab_hot_keys();
  // The presses since the last call, in order.
  virtual std::vector<HotKey> take_hot_key_presses();
  // The socket on which the keys' presses and the tray icon's clicks come, for the interface thread's wait to wake
  // on (they are taken with take_hot_key_presses and take_tray_clicks); -1 when there is none.
  virtual int desktop_hooks_socket();
  // Whether the window manager's list of windows changed (a window was shown, hidden or closed) since the last
  // call, as it tells on the same socket; false where no manager tells of it (the window scan keeps its pace).
  virtual bool take_window_list_change() = 0;
  // A line about the desktop's window service to say once (how to turn on Zeppik's GNOME Shell extension where it
  // is installed but off), given once; nothing otherwise, and nothing before the window list was first read. Never
  // waits.
  virtual std::optional<std::string> take_window_service_note();
  // Puts a 44 x 44 RGBA icon (straight alpha, rows top to bottom) into the desktop's system tray, with a tool
  // tip. The icon docks whenever a tray appears, also later; not_available without a display.
  virtual Result<void> show_tray_icon(const std::vector<uint8_t>& rgba, const std::string& tooltip);
  virtual void set_tray_icon(const std::vector<uint8_t>& rgba);
  // The icon sits in a tray now.
  virtual bool tray_icon_docked();
  // Clicks on the icon since the last call, in order.
  virtual std::vector<TrayClick> take_tray_clicks();

  // ---- other programs' windows (worker threads: these wait for the window manager a moment) ----
  // The window of the list entry: same process, its frame's top-left within 2 points. "not found" otherwise.
  virtual Result<WindowHandle> find_window(const WindowInfo& info);
  // Raises (and activates), minimises or closes the window. Windows of this program are never closed.
  virtual Result<void> act_on_window(const WindowHandle& w, WindowAction action);
  // Moves the window's frame to (x, y), and to the size when given. With `confirm` it reads the frame back and
  // fails with "the window didn't move" when the window manager left it elsewhere.
  virtual Result<void> move_window(const WindowHandle& w, PointF to, std::optional<PointF> size, bool confirm);
  // The open dialogs of process `pid` and their buttons, through the desktop's accessibility tree (AT-SPI).
  // Errors: "no accessibility bus" when the desktop runs none, "no accessibility tree" when the program publishes
  // none (programs of toolkits without an accessibility bridge).
  virtual Result<std::vector<DialogReading>> read_dialogs(int32_t pid) = 0;
  // Presses the button named exactly `name` whose top-left corner lies within 4 points of `at` in one of the
  // process's dialogs, through its action. "not found" when there is none; the errors of read_dialogs.
  virtual Result<void> press_dialog_button(int32_t pid, const std::string& name, PointF at) = 0;
  // The page in the focused window of process `pid` (a browser), through its accessibility tree. Errors: "no
  // accessibility bus", "no accessibility tree" (the program isn't on the bus), "no page" (its focused window
  // shows no document).
  virtual Result<WebPage> read_web_page(int32_t pid) = 0;
  // Puts `text` into the text field at `index` of that page, read again: it must still show `address` with a text
  // field there ("the page changed" otherwise). The field is focused, then its text replaced; "the field didn't
  // take the text" when it refuses, "typed text only" when the browser lets its fields be typed into but not set
  // (Chromium). The text is never logged.
  virtual Result<void> fill_web_field(int32_t pid, const std::string& address, std::size_t index,
                                      const std::string& text) = 0;
  // Gives the keyboard focus to the text field at `index` of that page and sees that it holds it ("the field didn't
  // take the focus" otherwise), for typed input into it.
  virtual Result<void> focus_web_field(int32_t pid, const std::string& address, std::size_t index) = 0;
  // Presses the button at `index` of that page through its action; "the page changed" as above.
  virtual Result<void> press_web_button(int32_t pid, const std::string& address, std::size_t index) = 0;
  // The window that has the keyboard focus (the window manager's active window, else the X focus), as a window
  // list entry; nothing when none can be told.
  virtual std::optional<WindowInfo> focused_window() = 0;
  // Types the strokes as key presses (XTest) into the window with id `window_id`, looking before every key that
  // it still has the focus: "focus moved" the moment it hasn't, with nothing more typed. "no display" without
  // one, "no key typing" where the X server has no XTest.
  virtual Result<void> type_into_window(uint64_t window_id, const std::vector<KeyStroke>& strokes) = 0;
  // Asks every window of the process to close (quitting the program). This program is never quit: "kept".
  virtual Result<void> quit_app(int32_t pid);
  // Starts the application named `name` from its desktop entry and leaves it running on its own. `program` (a
  // program file remembered for it, may be empty) only helps to find the entry: nothing is started from it as it
  // stands. Errors: "no such application" when no entry matches.
  virtual Result<void> open_app(const std::string& name, const std::string& program);

  // ---- desktop icons (worker threads) ----
  // The icons on the desktop with their places; the error "sorted" when the desktop keeps them arranged.
  // not_available where the desktop keeps no icon places that a program can change (only xfdesktop and the GNOME
  // desktop icons extension do).
  virtual Result<DesktopIconList> read_desktop_icons() = 0;
  // Moves the icon along the path, one point every `step_seconds`, waiting `pause_seconds` at a pause, as far as
  // the desktop can show it (xfdesktop from grid cell to grid cell). "That icon's gone." when it has no place now.
  virtual Result<void> move_desktop_icon(const DesktopIcon& icon, const IconPath& path, double step_seconds,
                                         double pause_seconds) = 0;

  // Opens the microphone and recognises what is said, on this computer only. Not available without a recogniser,
  // its model or a capture tool; the error kVoiceNoLanguage when the user's language is one the model lacks.
  virtual Result<ListeningSessionPtr> start_listening();

  // ---- what plays on the desktop (worker threads; each answer waits a moment at most) ----
  // The sound server's playing (not corked) streams: their count, or nothing when no sound server answers.
  virtual std::optional<std::size_t> playing_stream_count();
  // Every media player on the session bus with its state, and the title and artist of those playing; empty
  // without a session bus. Nothing of the titles is logged or kept.
  virtual std::vector<MprisPlayer> media_players();

  // ---- screen captures and the screen saver (any thread) ----
  // The pixels of a rectangle of the shared space, in points rounded to whole pixels; not_available without a
  // display, an error when the rectangle lies off every screen.
  virtual Result<RegionCapture> capture_region(int32_t x, int32_t y, uint32_t width, uint32_t height);
  // Whether the program may read the screen's pixels; with `ask` set the user may be asked first. The X server
  // gives every client its pixels, so on X11 this always answers yes.
  virtual bool screen_capture_access(bool ask);
  // Holds the screen saver and display blanking off (or lets them run again).
  virtual Result<void> suspend_screen_saver(bool on);

  // The program's own process id (the window list leaves its windows out).
  virtual int32_t own_pid() const = 0;
};

// The Linux (X11) platform. Opens its own X connections; never fails: without a display the X answers are empty.
std::unique_ptr<Platform> make_x11_platform();

}  // namespace zeppik
