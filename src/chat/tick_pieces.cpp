#include "src/chat/tick_pieces.h"

#include <cmath>

#include "platform/mathx.h"

namespace zeppik::chat {

std::string clean_window_name(std::string_view text) {
  std::string out;
  for (char c : text)
    if (std::string_view("<>\"'()[]{},;").find(c) == std::string_view::npos) out += c;
  return out;
}

std::vector<TickEvent> calendar_events_from_raw(const std::vector<RawCalendarEvent>& raw, std::int64_t now_unix, float run_clock) {
  std::vector<TickEvent> out;
  for (const auto& r : raw) {
    TickEvent e;
    e.title = r.title;
    e.about = clean_window_name(r.about);
    double minute = std::round((static_cast<double>(now_unix) + r.start) / 60.0);
    e.start_minute = sat_cast<std::int64_t>(minute);
    e.start = run_clock + static_cast<float>(r.start);
    e.end = run_clock + static_cast<float>(r.end);
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<std::string> upcoming_event_lines(const std::vector<TickEvent>& events, float now, std::size_t count) {
  std::vector<std::string> out;
  for (const auto& e : events) {
    if (out.size() >= count) break;
    if (!(e.start > now - 60.0f)) continue;
    double m = std::round(static_cast<double>(e.start - now) / 60.0);
    std::int64_t minutes = sat_cast<std::int64_t>(m);
    if (minutes < 0) minutes = 0;
    if (minutes < 60) {
      out.push_back(e.title + " in " + std::to_string(minutes) + " min");
    } else {
      std::int64_t rest = minutes % 60;
      out.push_back(e.title + " in " + std::to_string(minutes / 60) + "h " + (rest < 10 ? "0" : "") + std::to_string(rest) + "m");
    }
  }
  return out;
}

std::optional<std::pair<std::string, LocalNow>> todays_event_line(const TickEvent& event, const WallClock& clock, float run_clock) {
  if (!(event.start > run_clock - 60.0f)) return std::nullopt;
  std::int64_t now = clock.now_unix();
  std::int64_t at = now + sat_cast<std::int64_t>(std::trunc(static_cast<double>(event.start - run_clock)));
  LocalNow when = local_at(clock, at);
  if (!(when.date == local_now(clock).date)) return std::nullopt;
  return std::make_pair(event.title, when);
}

void forget_vanished_downloads(std::map<std::string, DownloadWatch>& watch, const std::map<std::string, std::uint64_t>& latest) {
  for (auto it = watch.begin(); it != watch.end();) {
    if (latest.count(it->first) == 0) it = watch.erase(it);
    else ++it;
  }
}

}  // namespace zeppik::chat
