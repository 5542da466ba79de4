// The answers of the desktop services a platform may lack: what a platform without them gives.
#include "platform/platform.h"

namespace zeppik {

ScreenList Platform::list_screens() {
  ScreenList l;
  l.screens = screen_rects();
  l.pointer = pointer_position();
  return l;
}

Result<std::string> Platform::calendar_reading(bool, int64_t) {
  return not_available("no calendar");
}

Result<std::string> Platform::disk_usage_text() {
  return not_available("no disk reading");
}

Result<std::string> Platform::memory_free_text() {
  return not_available("no memory reading");
}

std::filesystem::path Platform::data_folder() {
  return folders().data;
}

Result<std::vector<std::string>> Platform::grab_hot_keys() {
  return not_available("no display");
}

int Platform::desktop_hooks_socket() {
  return -1;
}

int Platform::window_change_socket() { return -1; }

bool Platform::take_window_changes() { return true; }

Result<void> Platform::show_tray_icon(const std::vector<uint8_t>&, const std::string&) {
  return not_available("no system tray");
}

void Platform::set_tray_icon(const std::vector<uint8_t>&) {}

bool Platform::tray_icon_docked() {
  return false;
}

std::optional<std::string> Platform::take_window_service_note() {
  return std::nullopt;  // a platform without a desktop window service has nothing to say of one
}

Result<WindowHandle> Platform::find_window(const WindowInfo&) {
  return not_available("no display");
}

Result<void> Platform::act_on_window(const WindowHandle&, WindowAction) {
  return not_available("no display");
}

Result<void> Platform::move_window(const WindowHandle&, PointF, std::optional<PointF>, bool) {
  return not_available("no display");
}

Result<void> Platform::quit_app(int32_t) {
  return not_available("no display");
}

Result<void> Platform::open_app(const std::string&, const std::string&) {
  return not_available("no desktop entries");
}

Result<ListeningSessionPtr> Platform::start_listening() {
  return not_available("no recogniser");
}

std::optional<std::size_t> Platform::playing_stream_count() {
  return std::nullopt;
}

Result<RegionCapture> Platform::capture_region(int32_t, int32_t, uint32_t, uint32_t) {
  return not_available("no display");
}

bool Platform::screen_capture_access(bool) {
  return true;
}

Result<void> Platform::suspend_screen_saver(bool) {
  return not_available("no display");
}

std::vector<HotKey> Platform::take_hot_key_presses() { return {}; }

std::vector<TrayClick> Platform::take_tray_clicks() { return {}; }

std::vector<MprisPlayer> Platform::media_players() { return {}; }

}  // namespace zeppik
