// The fake platform's answers and records of what it was asked.
#include "fakes/fake_platform.h"

#include <algorithm>
#include <cmath>
#include <unistd.h>

#include "platform/window_moves.h"

namespace zeppik::fakes {

// Plays the platform for tests: calls answer from fields the test has set, and many also note what
// was asked so the test can check it afterwards. The calls on other programs' windows, dialogs and
// pages go further and change the scripted state, so closing, moving or typing shows in later
// calls. The mutex m guards the records and the state that changes, while started tools and
// listening sessions have records with locks of their own, shared between the handle given out and
// the test. Where both locks are needed, m is taken first.
FakePlatform::FakePlatform() = default;
FakePlatform::~FakePlatform() = default;

// The state is shared with the platform's list of started tools, so a test can still read how the
// tool ended after the handle is gone.
FakeTool::~FakeTool() { stop(); }

bool FakeTool::running() {
  std::lock_guard<std::mutex> lock(s_->m);
  return !s_->ended;
}

// Does nothing to a tool that has already ended, so one that finished by itself keeps its ending
// and isn't marked as stopped. The notification wakes a wait on another thread.
void FakeTool::stop() {
  std::lock_guard<std::mutex> lock(s_->m);
  if (s_->ended) return;
  s_->ended = s_->stopped = true;
  s_->ending = ProcessOutput{-1, 9, false, {}, {}};
  s_->cv.notify_all();
}

// Returns at once for a tool that has ended. Otherwise the lock is released while waiting, which
// lets finish_tools or stop end the tool from another thread. When the limit runs out, the tool
// counts as stopped, and the true in its ending tells this case from a plain stop.
ProcessOutput FakeTool::wait(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(s_->m);
  if (!s_->cv.wait_for(lock, limit, [this] { return s_->ended; })) {
    s_->ended = s_->stopped = true;
    s_->ending = ProcessOutput{-1, 9, true, {}, {}};
  }
  return s_->ending;
}

// The test holds the same record through hearings, so it can see the end of the session after the
// object is gone.
FakeListeningSession::~FakeListeningSession() {
  std::lock_guard<std::mutex> lock(h_->m);
  h_->ended = true;
}

HeardSpeech FakeListeningSession::heard() {
  std::lock_guard<std::mutex> lock(h_->m);
  return h_->heard;
}

// Only counts: the session goes on answering heard, and ended stays false until destruction.
void FakeListeningSession::stop() {
  std::lock_guard<std::mutex> lock(h_->m);
  ++h_->stops;
}

std::vector<std::string> FakePlatform::spoken_texts() const {
  std::lock_guard<std::mutex> lock(m);
  std::vector<std::string> out;
  for (const auto& l : spoken) out.push_back(l.text);
  return out;
}

std::vector<std::pair<std::string, float>> FakePlatform::played_sounds() const {
  std::lock_guard<std::mutex> lock(m);
  std::vector<std::pair<std::string, float>> out;
  for (const auto& p : played) out.emplace_back(p.name, p.volume);
  return out;
}

// Leaves each ending as it is, so a tool that was stopped earlier keeps its stop result and a held
// one reports the zero status it was created with.
void FakePlatform::finish_tools() {
  std::lock_guard<std::mutex> lock(m);
  for (auto& t : started) {
    // This lock is taken while m is held. FakeTool's methods take only the tool's own lock, so the
    // order can't be reversed there.
    std::lock_guard<std::mutex> l(t->m);
    t->ended = true;
    t->cv.notify_all();
  }
}

// Like the other plain answers here, read without m, so a test should set it before other threads
// start calling.
std::vector<ScreenRect> FakePlatform::screen_rects() { return screens; }

std::optional<PointF> FakePlatform::pointer_position() { return pointer; }

PointF FakePlatform::primary_origin() { return origin; }

WindowListResult FakePlatform::list_windows() {
  std::lock_guard<std::mutex> lock(m);
  ++window_list_calls;
  return windows;
}

int FakePlatform::window_change_socket() {
  std::lock_guard<std::mutex> lock(m);
  return change_socket;
}

// Without a socket the answer is always true, as nothing could tell that the windows stayed the
// same. With one, the result comes from change_told and not from the bytes read.
bool FakePlatform::take_window_changes() {
  std::lock_guard<std::mutex> lock(m);
  if (change_socket < 0) return true;
  char bytes[64];
  // Drains what the test wrote, so the socket doesn't stay readable. It has to be non-blocking:
  // otherwise the read after the last byte would wait with m held.
  while (::read(change_socket, bytes, sizeof bytes) > 0) {
  }
  // Reading and clearing in one step reports each told change once.
  return std::exchange(change_told, false);
}

std::optional<std::string> FakePlatform::frontmost_app_name() { return frontmost; }

std::vector<std::string> FakePlatform::running_app_names() { return app_names; }

std::optional<std::string> FakePlatform::app_path_for_pid(int32_t p) {
  auto it = app_paths.find(p);
  if (it == app_paths.end()) return std::nullopt;
  return it->second;
}

// The attempt is noted before the answer is chosen, so refused pids appear in activated too.
Result<void> FakePlatform::activate_process(int32_t p) {
  std::lock_guard<std::mutex> lock(m);
  activated.push_back(p);
  for (auto a : activatable)
    if (a == p) return {};
  return err("no window");
}

std::optional<double> FakePlatform::idle_seconds() { return idle; }

std::optional<BatteryState> FakePlatform::battery_state() { return battery; }

std::string FakePlatform::os_version() { return version; }

std::optional<bool> FakePlatform::dark_mode() { return dark; }

void FakePlatform::set_dark_mode(DarkModeRequest r) {
  std::lock_guard<std::mutex> lock(m);
  dark_requests.push_back(r);
  switch (r) {
    case DarkModeRequest::on: dark = true; break;
    case DarkModeRequest::off: dark = false; break;
    // An unknown setting counts as light, so toggling it gives dark: empty becomes true, and the
    // next toggle gives false.
    case DarkModeRequest::toggle: dark = !dark.value_or(false); break;
  }
}

bool FakePlatform::reduce_motion() { return reduce; }

// The ask is noted before the wait, so a test can see that a reading has begun while it is still
// held up.
Result<std::string> FakePlatform::calendar_reading(bool ask, int64_t) {
  std::unique_lock<std::mutex> lock(m);
  calendar_asks.push_back(ask);
  // Waiting releases m, which lets release_calendar_reading and the other calls go on. The
  // condition is checked first, so a reading that isn't held returns without waiting.
  calendar_released.wait(lock, [&] { return !calendar_held; });
  return calendar_answer;
}

void FakePlatform::release_calendar_reading() {
  {
    // The flag changes under m so that a reader between its check and its sleep can't miss the
    // wake-up. The block ends before the notification, so woken readers don't find m still taken.
    std::lock_guard<std::mutex> lock(m);
    calendar_held = false;
  }
  calendar_released.notify_all();
}

Result<std::string> FakePlatform::desktop_icons_setting() {
  std::lock_guard<std::mutex> lock(m);
  return icons_setting;
}

Result<void> FakePlatform::set_desktop_icons(const std::string& kept, bool hide) {
  std::lock_guard<std::mutex> lock(m);
  icons_changes.emplace_back(kept, hide);
  return icons_change_answer;
}

Result<std::string> FakePlatform::disk_usage_text() { return disk_answer; }

Result<std::string> FakePlatform::memory_free_text() { return memory_answer; }

Folders FakePlatform::folders() { return folder_set; }

Result<std::filesystem::path> FakePlatform::private_cache_folder() { return cache_folder; }

std::string FakePlatform::system_font_path(bool bold) { return bold ? bold_font_path : font_path; }

Result<void> FakePlatform::open_path_or_url(const std::string& target) {
  std::lock_guard<std::mutex> lock(m);
  opened.push_back(target);
  // Refused targets are already in opened by now. An empty one must be tested first, before its
  // first character is looked at; "-x" is refused whatever open_answer says.
  if (target.empty() || target[0] == '-') return err("refused");
  return open_answer;
}

void FakePlatform::show_alert(const std::string& title, const std::string& text) {
  std::lock_guard<std::mutex> lock(m);
  alerts.emplace_back(title, text);
}

// Looks for an answer in a fixed order: a tool listed in real_tools is run, then the script is
// asked, then the table by tool name. The request is recorded in each case, even when nothing
// answers.
Result<ProcessOutput> FakePlatform::run_tool(const ToolRequest& request) {
  std::unique_lock<std::mutex> lock(m);
  tool_runs.push_back(request);
  for (const auto& name : real_tools)
    if (!request.argv.empty() && request.argv[0] == name) {
      // A real process can take a while, and m must not block the other calls meanwhile. Nothing
      // guarded is touched after this.
      lock.unlock();
      return run_tool_process(request);
    }
  // The script must not call back into methods that lock m, since std::mutex isn't recursive and
  // the thread would wait for itself.
  if (tool_script)
    if (auto scripted = tool_script(request)) return std::move(*scripted);
  // A request with no arguments goes straight to the failure answer, without reading argv[0].
  auto it = request.argv.empty() ? tool_answers.end() : tool_answers.find(request.argv[0]);
  if (it == tool_answers.end()) return err("No such file or directory");
  return it->second;
}

// A missing tool leaves an entry in tool_starts but none in started, so the two lists needn't line
// up.
Result<RunningToolPtr> FakePlatform::start_tool(const ToolRequest& request) {
  std::lock_guard<std::mutex> lock(m);
  tool_starts.push_back(request);
  for (const auto& name : missing_tools)
    if (!request.argv.empty() && request.argv[0] == name) return err("No such file or directory");
  return new_tool();
}

void FakePlatform::speak(SpeechLine line) {
  std::lock_guard<std::mutex> lock(m);
  spoken.push_back(std::move(line));
}

void FakePlatform::stop_speech() {
  std::lock_guard<std::mutex> lock(m);
  ++speech_stops;
}

bool FakePlatform::speech_busy() { return false; }

Result<std::string> FakePlatform::speech_voice_listing() {
  std::lock_guard<std::mutex> lock(m);
  return voice_listing;
}

void FakePlatform::play_sound(SoundPlay play) {
  std::lock_guard<std::mutex> lock(m);
  played.push_back(std::move(play));
}

Result<RunningToolPtr> FakePlatform::start_sound(const SoundRequestFile& sound) {
  std::lock_guard<std::mutex> lock(m);
  sound_starts.push_back(sound);
  return new_tool();
}

Result<std::vector<std::string>> FakePlatform::grab_hot_keys() {
  ++hot_key_grabs;
  return hot_key_grab;
}

// Swapping with an empty list hands over the waiting presses and clears them, so a second call
// gets nothing new.
std::vector<HotKey> FakePlatform::take_hot_key_presses() {
  std::vector<HotKey> out;
  out.swap(hot_key_presses);
  return out;
}

bool FakePlatform::take_window_list_change() { return std::exchange(window_list_change, false); }

// An icon refused for want of a tray isn't recorded, whereas set_tray_icon records its icon either
// way.
Result<void> FakePlatform::show_tray_icon(const std::vector<uint8_t>& rgba, const std::string&) {
  if (!tray_available) return not_available("no system tray");
  tray_icons.push_back(rgba);
  return {};
}

void FakePlatform::set_tray_icon(const std::vector<uint8_t>& rgba) { tray_icons.push_back(rgba); }

bool FakePlatform::tray_icon_docked() { return tray_available; }

std::vector<TrayClick> FakePlatform::take_tray_clicks() {
  std::vector<TrayClick> out;
  out.swap(tray_clicks);
  return out;
}

int32_t FakePlatform::own_pid() const { return pid; }

Result<std::vector<DialogReading>> FakePlatform::read_dialogs(int32_t app_pid) {
  std::lock_guard<std::mutex> lock(m);
  if (dialog_trouble) return err(*dialog_trouble);
  auto it = dialogs.find(app_pid);
  // A process without an entry has no dialogs, which is a success with an empty list;
  // press_dialog_button treats the same case as an error.
  return it == dialogs.end() ? std::vector<DialogReading>{} : it->second;
}

Result<void> FakePlatform::press_dialog_button(int32_t app_pid, const std::string& name, PointF at) {
  std::lock_guard<std::mutex> lock(m);
  if (dialog_trouble) return err(*dialog_trouble);
  auto it = dialogs.find(app_pid);
  if (it == dialogs.end()) return err("not found");
  for (std::size_t d = 0; d < it->second.size(); ++d)
    for (const auto& b : it->second[d].buttons)
      if (b.name == name && std::abs(b.x - at.x) <= 4 && std::abs(b.y - at.y) <= 4) {
        pressed_buttons.emplace_back(app_pid, name);
        // Erasing the dialog invalidates b and the list being walked, so nothing may use them from
        // here on and the method returns from inside the loops.
        it->second.erase(it->second.begin() + static_cast<std::ptrdiff_t>(d));
        if (std::find(closing_buttons.begin(), closing_buttons.end(), name) != closing_buttons.end() && windows)
          std::erase_if(*windows, [&](const WindowInfo& w) { return w.owner_pid == app_pid; });
        return {};
      }
  return err("not found");
}

// Checks go from the general to the particular: scripted trouble, no tree, then a page that no
// longer fits. The index is compared with the field count before the field is read, and a button
// where a text field is expected, or the reverse, also counts as a changed page.
std::optional<std::string> FakePlatform::page_refuses(int32_t app_pid, const std::string& address, std::size_t index, bool button) const {
  if (page_trouble) return page_trouble;
  auto it = web_pages.find(app_pid);
  if (it == web_pages.end()) return std::string("no accessibility tree");
  if (it->second.address != address || index >= it->second.fields.size() || it->second.fields[index].button != button)
    return std::string("the page changed");
  return std::nullopt;
}

Result<WebPage> FakePlatform::read_web_page(int32_t app_pid) {
  std::lock_guard<std::mutex> lock(m);
  ++page_reads;
  if (page_trouble) return err(*page_trouble);
  auto it = web_pages.find(app_pid);
  if (it == web_pages.end()) return err("no accessibility tree");
  // Either an address or a field is enough to count as a page; only an entry with neither is
  // refused.
  if (it->second.address.empty() && it->second.fields.empty()) return err("no page");
  return it->second;
}

// The text goes into filled alone, so read_web_page still returns the fields as scripted. Filling
// the same place again replaces the earlier text, and a refused call leaves it untouched.
Result<void> FakePlatform::fill_web_field(int32_t app_pid, const std::string& address, std::size_t index, const std::string& text) {
  std::lock_guard<std::mutex> lock(m);
  if (auto why = page_refuses(app_pid, address, index, false)) return err(*why);
  if (typed_only_fields.count({app_pid, index})) return err("typed text only");
  if (refusing_fields.count({app_pid, index})) return err("the field didn't take the text");
  filled[{app_pid, index}] = text;
  return {};
}

// Fields that take typed text only can be focused, unlike filled. This doesn't touch focused, the
// window that type_into_window checks.
Result<void> FakePlatform::focus_web_field(int32_t app_pid, const std::string& address, std::size_t index) {
  std::lock_guard<std::mutex> lock(m);
  if (auto why = page_refuses(app_pid, address, index, false)) return err(*why);
  focused_field = std::make_pair(app_pid, index);
  return {};
}

Result<void> FakePlatform::press_web_button(int32_t app_pid, const std::string& address, std::size_t index) {
  std::function<void(FakePlatform&, int32_t, std::size_t)> after;
  {
    std::lock_guard<std::mutex> lock(m);
    if (auto why = page_refuses(app_pid, address, index, true)) return err(*why);
    web_presses.emplace_back(app_pid, index);
    after = on_press;
  }
  // Runs without m, so the callback may use the fake's locking methods. It is a copy, so the
  // callback can even replace on_press while it runs.
  if (after) after(*this, app_pid, index);
  return {};
}

std::optional<WindowInfo> FakePlatform::focused_window() {
  std::lock_guard<std::mutex> lock(m);
  return focused;
}

// Turns the strokes into single keys, a tab or select-all being one key and a text one key per
// char, and checks the focus before each. With no keys at all the focus isn't checked, and an
// empty text is recorded as a success.
Result<void> FakePlatform::type_into_window(uint64_t window_id, const std::vector<KeyStroke>& strokes) {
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
      // Checked before the key goes in. With a threshold of 3 and a fresh count, typing "hello"
      // puts in "hel"; the fourth key finds the focus elsewhere, "hel" is recorded and the call
      // fails.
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

Result<WindowHandle> FakePlatform::find_window(const WindowInfo& info) {
  if (!window_desk) return not_available("no display");
  std::lock_guard<std::mutex> lock(m);
  if (!windows) return err("not found");
  for (std::size_t i = 0; i < windows->size(); ++i) {
    const WindowInfo& w = (*windows)[i];
    // The id is the window's place in the list plus one, which keeps 0 free to mean no window. It
    // holds only while the list keeps its order: after a raise or a close, look the window up
    // again.
    if (is_same_window(w, info)) return WindowHandle{i + 1, w};
  }
  return err("not found");
}

Result<void> FakePlatform::act_on_window(const WindowHandle& h, WindowAction action) {
  if (!window_desk) return not_available("no display");
  std::lock_guard<std::mutex> lock(m);
  if (!windows || h.id == 0 || h.id > windows->size()) return err("not found");
  // Noted before the list changes, since the entry may be gone or moved afterwards.
  window_acts.emplace_back((*windows)[h.id - 1], action);
  if (action == WindowAction::raise) {
    // A copy, because erasing would destroy the entry before it could be put in front. Raising the
    // third of three windows turns ids 1, 2, 3 into 2, 3, 1.
    WindowInfo w = (*windows)[h.id - 1];
    windows->erase(windows->begin() + static_cast<std::ptrdiff_t>(h.id - 1));
    windows->insert(windows->begin(), w);
  } else if (!(action == WindowAction::close && windows_stay_open)) {
    windows->erase(windows->begin() + static_cast<std::ptrdiff_t>(h.id - 1));
  } else if (dialog_on_close) {
    // Reached only by a close that leaves the window open. A process that already shows a dialog
    // doesn't get a second one, however often the close is repeated.
    auto& up = dialogs[(*windows)[h.id - 1].owner_pid];
    if (up.empty()) up.push_back(*dialog_on_close);
  }
  return {};
}

Result<void> FakePlatform::quit_app(int32_t app_pid) {
  if (!window_desk) return not_available("no display");
  std::lock_guard<std::mutex> lock(m);
  quits.push_back(app_pid);
  // Noted above even when refused. Pids up to 1 and the fake's own are turned down; another pid
  // succeeds even if it owns no window.
  if (app_pid <= 1) return err("not found");
  if (app_pid == pid) return err("kept");
  if (windows) std::erase_if(*windows, [&](const WindowInfo& w) { return w.owner_pid == app_pid; });
  return {};
}

Result<void> FakePlatform::move_window(const WindowHandle& h, PointF to, std::optional<PointF> size, bool confirm) {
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
  // Only the position is confirmed, not the size, and a difference below 2 passes. If moves are
  // ignored and the window stays at x 100, asking for 101.4 rounds to 101 and succeeds, while 102
  // fails.
  if (confirm && (std::abs(w.x - std::round(to.x)) >= 2 || std::abs(w.y - std::round(to.y)) >= 2))
    return err("the window didn't move");
  return {};
}

Result<void> FakePlatform::open_app(const std::string& name, const std::string& program) {
  std::lock_guard<std::mutex> lock(m);
  apps_opened.emplace_back(name, program);
  if (!open_app_answer) return open_app_answer;
  // The new window goes to the end of the list, so ids found earlier stay valid. An application
  // without a scripted window still opens successfully.
  if (auto it = app_windows.find(name); it != app_windows.end() && windows) windows->push_back(it->second);
  return {};
}

Result<DesktopIconList> FakePlatform::read_desktop_icons() {
  std::lock_guard<std::mutex> lock(m);
  return icons_answer;
}

Result<void> FakePlatform::move_desktop_icon(const DesktopIcon& icon, const IconPath& path, double, double) {
  std::lock_guard<std::mutex> lock(m);
  icon_moves.emplace_back(icon, path);
  return icon_move_answer;
}

Result<SessionReport> FakePlatform::session_report() {
  std::lock_guard<std::mutex> lock(m);
  ++session_reports;
  return session;
}

Result<SessionLock> FakePlatform::session_lock_state(const std::string& id) {
  std::lock_guard<std::mutex> lock(m);
  session_reads.push_back(id);
  return session_lock;
}

Result<std::string> FakePlatform::choose_file(const FileChoice& c) {
  std::lock_guard<std::mutex> lock(m);
  choices.push_back(c);
  return file_choice;
}

Result<RegionCapture> FakePlatform::capture_region(int32_t x, int32_t y, uint32_t width, uint32_t height) {
  std::lock_guard<std::mutex> lock(m);
  captures.push_back({x, y, width, height});
  if (!capture_colour) return not_available("no display");
  RegionCapture c{width, height, {}};
  // The cast comes before the multiplication, so a large area isn't cut to 32 bits. A 2 by 1
  // capture in colour 10, 20, 30 yields eight bytes: 10, 20, 30, 255, twice.
  c.pixels.reserve(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i)
    c.pixels.insert(c.pixels.end(), {(*capture_colour)[0], (*capture_colour)[1], (*capture_colour)[2], 255});
  return c;
}

bool FakePlatform::screen_capture_access(bool ask) {
  std::lock_guard<std::mutex> lock(m);
  if (ask) ++capture_access_asked;
  // Asking doesn't change capture_access, so a later call that doesn't ask still gets the old
  // answer.
  return ask ? capture_access_after_asking : capture_access;
}

Result<void> FakePlatform::suspend_screen_saver(bool on) {
  std::lock_guard<std::mutex> lock(m);
  saver_suspends.push_back(on);
  return {};
}

std::optional<std::string> FakePlatform::clipboard_text() {
  std::lock_guard<std::mutex> lock(m);
  // Empty text reads as no text, though the field itself keeps the empty string.
  if (clipboard && clipboard->empty()) return std::nullopt;
  return clipboard;
}

bool FakePlatform::set_clipboard_text(const std::string& text) {
  std::lock_guard<std::mutex> lock(m);
  if (!clipboard_works) return false;
  clipboard = text;
  // An ordinary copy replaces an offered secret and drops its mark, so a later withdrawal leaves
  // the new text alone.
  clipboard_secret = false;
  return true;
}

bool FakePlatform::offer_secret_clipboard(const std::string& text) {
  std::lock_guard<std::mutex> lock(m);
  if (!clipboard_works || text.empty()) return false;
  clipboard = text;
  clipboard_secret = true;
  return true;
}

bool FakePlatform::withdraw_secret_clipboard() {
  std::lock_guard<std::mutex> lock(m);
  // Returns false when no secret is on offer, whether none was made, it was withdrawn already or
  // another copy took its place.
  if (!clipboard_secret) return false;
  clipboard.reset();
  clipboard_secret = false;
  return true;
}

Result<ListeningSessionPtr> FakePlatform::start_listening() {
  // The error is rebuilt because the result types differ, and it keeps its not-available mark
  // along with the message.
  if (!listening_answer) return Error{listening_answer.error(), listening_answer.not_available()};
  hearings.push_back(std::make_shared<FakeHearing>());
  return ListeningSessionPtr(std::make_unique<FakeListeningSession>(hearings.back()));
}

std::optional<std::size_t> FakePlatform::playing_stream_count() {
  std::lock_guard<std::mutex> lock(m);
  ++stream_asks;
  streams_asked_here = true;
  return stream_count;
}

std::vector<MprisPlayer> FakePlatform::media_players() {
  std::lock_guard<std::mutex> lock(m);
  ++player_asks;
  return players;
}

RunningToolPtr FakePlatform::new_tool() {
  auto st = std::make_shared<FakeTool::State>();
  // Without holding, the tool is over before the caller gets it, with its default ending; a later
  // stop then changes nothing.
  st->ended = !hold_tools;
  started.push_back(st);
  return std::make_unique<FakeTool>(st);
}

// Only composes paths and creates no folders. With root "/tmp/t", data becomes
// "/tmp/t/share/Zeppik".
void FakePlatform::use_folders_under(const std::filesystem::path& root) {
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

}  // namespace zeppik::fakes
