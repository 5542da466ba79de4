#include "platform/x11/idle_query.h"

#include <X11/Xlib-xcb.h>
#include <xcb/screensaver.h>

#include <cstdlib>

namespace zeppik::x11 {

bool IdleQuery::has_extension(Display* d) {
  if (!extension_) {
    // Asked of the server once; xcb keeps the answer for the connection.
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(XGetXCBConnection(d), &xcb_screensaver_id);
    extension_ = ext && ext->present;
  }
  return *extension_;
}

void IdleQuery::ask(Display* d, std::chrono::steady_clock::time_point now) {
  if (pending_ || !has_extension(d)) return;
  xcb_connection_t* c = XGetXCBConnection(d);
  asked_at_ = now;
  pending_ = xcb_screensaver_query_info(c, static_cast<xcb_drawable_t>(DefaultRootWindow(d))).sequence;
  // Sent now, so the answer is in by the time it is read.
  xcb_flush(c);
}

std::optional<double> IdleQuery::read(Display* d, std::chrono::steady_clock::time_point now) {
  // An answer that waited too long tells of a time long past.
  if (pending_ && now - asked_at_ > kFresh) take(d);
  if (!pending_) ask(d, now);
  return take(d);
}

std::optional<double> IdleQuery::take(Display* d) {
  if (!pending_) return std::nullopt;
  xcb_connection_t* c = XGetXCBConnection(d);
  xcb_screensaver_query_info_cookie_t cookie{*pending_};
  pending_.reset();
  xcb_generic_error_t* error = nullptr;
  xcb_screensaver_query_info_reply_t* reply = xcb_screensaver_query_info_reply(c, cookie, &error);
  std::free(error);
  if (!reply) return std::nullopt;
  const double seconds = static_cast<double>(reply->ms_since_user_input) / 1000.0;
  std::free(reply);
  return seconds;
}

}  // namespace zeppik::x11
