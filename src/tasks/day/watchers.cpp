/*
 * Watches the downloads folder and the computer's health, and speaks when downloads finish or
 * something runs low. Both steps follow one pattern: a reader started through the environment is
 * held in DayState, later calls poll it, and its result is weighed against what the state
 * remembers. While a reader is held no second one is started. The text helpers give no value for
 * input they cannot parse, so odd output leads to silence.
 */
#include "src/tasks/day/watchers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "src/base/text.h"
#include "src/chat/text.h"

namespace zeppik::day {

namespace {

bool in_progress_name(std::string_view name) {
  for (std::string_view end : {".download", ".crdownload", ".part", ".tmp", ".partial"})
    if (name.ends_with(end)) return true;
  return false;
}

// The whole text must be a number: "12" is accepted, "12G" is not.
std::optional<double> decimal(std::string_view s) {
  std::string t(s);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size()) return std::nullopt;
  return v;
}

// Lines count from 0, so disk_warning's 1 skips the heading. A missing line comes back empty, and
// a trailing carriage return is removed.
std::string_view nth_line(std::string_view text, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return {};
    text = text.substr(nl + 1);
  }
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

// Names starting with a dot are left out. Links are not followed, and like folders they are
// recorded with size 0. An entry whose status or size cannot be read, such as one deleted during
// the scan, is skipped; if stepping through the folder fails, the entries found so far are
// returned.
std::optional<FolderReading> scan_folder_sizes(const std::filesystem::path& folder) {
  std::error_code ec;
  FolderReading r;
  r.folder = folder;
  std::filesystem::directory_iterator it(folder, ec);
  // A folder that is not there (yet) holds nothing; one that cannot be opened is no reading at all.
  if (ec == std::errc::no_such_file_or_directory) return r;
  if (ec) return std::nullopt;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::filesystem::path raw = it->path().filename();
    const std::string name = base::decode_utf8_lossy(raw.native());
    if (name.starts_with('.')) continue;
    std::error_code sec;
    const std::filesystem::file_status st = std::filesystem::symlink_status(it->path(), sec);
    if (sec) continue;
    std::uint64_t size = 0;
    if (std::filesystem::is_regular_file(st)) {
      size = std::filesystem::file_size(it->path(), sec);
      if (sec) continue;
    }
    r.entries[name] = FolderEntry{size, raw};
  }
  return r;
}

std::optional<std::string> disk_warning(std::string_view df_text) {
  const std::vector<std::string_view> fields = base::split_white_space(nth_line(df_text, 1));
  if (fields.size() < 2) return std::nullopt;
  const double size = decimal(fields[1]).value_or(0);
  // Starting from the largest value means a missing or unreadable field never triggers the
  // warning.
  double available = std::numeric_limits<double>::max();
  if (fields.size() >= 4)
    if (auto a = decimal(fields[3])) available = *a;
  const double free_gb = available / 1024 / 1024;
  // Either limit is enough, with the fields counted in KiB. A 100 GB disk with 8 GB free has 8%
  // left but is under 10 GB, and a 1000 GB disk with 40 GB free is at 4%; both warn.
  if (!(size > 0) || !(available / size < 0.05 || free_gb < 10)) return std::nullopt;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", free_gb);
  return "Heads up: your disk only has " + std::string(buf) +
         " GB free. Maybe empty the Trash or clear old downloads?";
}

// The first line holding "percentage:" decides: "percentage: 8%" gives 8. If what follows it is
// not a plain number, the result is nothing and later lines are not tried.
std::optional<std::uint32_t> memory_free_percentage(std::string_view text) {
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    const std::size_t at = line.find("percentage:");
    if (at == std::string_view::npos) continue;
    std::string_view v = base::trim_unicode(line.substr(at + 11));
    while (v.ends_with('%')) v.remove_suffix(1);
    if (v.starts_with('+')) v.remove_prefix(1);
    if (v.empty() || !chat::all_ascii_digits(v)) return std::nullopt;
    return chat::parse_unsigned(v);
  }
  return std::nullopt;
}

void downloads_step(Day& d, float dt) {
  DayState& s = d.s;
  if (s.downloads_lister) {
    if (std::optional<std::optional<FolderReading>> got = s.downloads_lister->try_recv()) {
      s.downloads_lister.reset();
      if (!*got) {
        if (!s.downloads_denied_said) {
          s.downloads_denied_said = true;
          d.cx.host.say_line(
              "I can't see your Downloads folder, so I can't tell you when downloads finish. To allow it, make sure "
              "Zeppik may read your Downloads folder.");
        }
      } else {
        // Lets the message about denied access be said again if access is lost later.
        s.downloads_denied_said = false;
        const FolderReading& r = **got;
        if (!s.download_sizes) {
          auto& map = s.download_sizes.emplace();
          // The first reading is a silent baseline. Steady starts at 9, already past the 2 that
          // announces a file, so what was there before is not reported unless its size changes.
          for (const auto& [name, e] : r.entries) map[name] = DownloadWatchEntry{e.size, 9, e.raw};
        } else {
          auto& map = *s.download_sizes;
          std::vector<std::pair<std::uint64_t, std::string>> finished;
          for (const auto& [name, e] : r.entries) {
            auto it = map.find(name);
            if (it == map.end()) {
              // Has no continue, unlike the size change below, so a new file reaches 1 in this
              // same reading and 2 in the next one if its size holds. After a size change it takes
              // two further equal readings.
              it = map.emplace(name, DownloadWatchEntry{e.size, 0, e.raw}).first;
            } else if (it->second.size != e.size) {
              it->second = DownloadWatchEntry{e.size, 0, e.raw};
              continue;
            }
            // The cap matters: a wrap from 255 to 0 would pass 2 again and announce an old file a
            // second time.
            if (it->second.steady < 255) ++it->second.steady;
            // Testing for exactly 2 announces a file once. When a browser renames a partial file,
            // the final name is a new entry and starts its own count.
            if (it->second.steady == 2 && !in_progress_name(name)) finished.emplace_back(e.size, name);
          }
          // Forgetting names that are gone lets a file that was deleted and downloaded again count
          // as new.
          std::erase_if(map, [&](const auto& kv) { return r.entries.count(kv.first) == 0; });
          std::stable_sort(finished.begin(), finished.end(),
                           [](const auto& a, const auto& b) { return a.first < b.first; });
          if (finished.size() == 1) {
            // The question keeps the path's raw bytes, so revealing finds the very file.
            const std::filesystem::path full = r.folder / r.entries.at(finished[0].second).raw;
            d.cx.chat().question = chat::PendingQuestion{chat::question_kinds::reveal_file, full.native(), std::nullopt};
            d.cx.host.say_line("Your download is done: " + finished[0].second + ". Want me to show it?");
          } else if (finished.size() > 1) {
            std::vector<std::string> names;
            for (const auto& f : finished) names.push_back(f.second);
            d.cx.chat().question = chat::PendingQuestion{chat::question_kinds::reveal_file, r.folder.native(), std::nullopt};
            d.cx.host.say_line(std::to_string(names.size()) + " downloads are done: " + chat::join(names, ", ") +
                               ". Want me to show them?");
          }
          if (!finished.empty()) {
            d.cx.host.play_effect("Glass", 0.4f);
            d.cx.host.play_quirk(10);
          }
        }
      }
    }
  }
  s.downloads_poll_countdown -= dt;
  // The countdown keeps falling while a reader is out, so after a slow reading the next one starts
  // in the same call that took the result.
  if (s.downloads_poll_countdown <= 0 && !s.downloads_lister) {
    s.downloads_poll_countdown = 3;
    if (auto folder = d.env.downloads_folder()) s.downloads_lister = d.env.start_folder_read(*folder);
  }
}

namespace {
// Far beyond any run: the poll never comes due while the broom works.
constexpr float kHeld = 1e30f;
}  // namespace

// Dropping the reader discards a reading under way. Clearing the sizes makes the first reading
// after release_download_news a new silent baseline, so files moved in between are not announced.
void hold_download_news(DayState& s) {
  s.downloads_lister.reset();
  s.download_sizes.reset();
  s.downloads_poll_countdown = kHeld;
}

void release_download_news(DayState& s) {
  s.downloads_lister.reset();
  s.download_sizes.reset();
  s.downloads_poll_countdown = 0;
}

void health_step(Day& d, float dt) {
  DayState& s = d.s;
  const float now = d.cx.now;
  if (s.health_sampler) {
    if (std::optional<HealthSample> got = s.health_sampler->try_recv()) {
      s.health_sampler.reset();
      // A stored time of 0 means no warning yet and lets the first one through; after that disk
      // warnings are over 6 hours apart and memory warnings over 1 hour.
      if (got->disk && (s.last_disk_warning == 0 || now - s.last_disk_warning > 21600))
        if (auto line = disk_warning(*got->disk)) {
          s.last_disk_warning = now;
          d.cx.host.say_line(*line);
        }
      if (got->memory && (s.last_memory_warning == 0 || now - s.last_memory_warning > 3600))
        if (auto pct = memory_free_percentage(*got->memory); pct && *pct < 10) {
          s.last_memory_warning = now;
          d.cx.host.say_line("Your computer is running low on memory. Closing a few apps or browser tabs might help.");
        }
    }
  }
  s.health_poll_countdown -= dt;
  // With alerts off the countdown is not wound up again, so sampling starts on the first call
  // after they are switched on.
  if (s.health_poll_countdown > 0 || !d.cx.block.health_alerts) return;
  s.health_poll_countdown = 300;
  if (!s.health_sampler) s.health_sampler = d.env.start_health_sample();
  const std::optional<BatteryState> battery = d.env.battery();
  if (!battery) return;
  if (battery->on_mains) {
    // Levels from before charging say nothing about the drain afterwards, so the record starts
    // afresh on battery.
    s.battery_samples.clear();
    return;
  }
  s.battery_samples.emplace_back(now, battery->percent);
  // With a sample about every 300 seconds, the 660-second window holds roughly ten minutes.
  // Samples at 0, 300 and 600 all stay, and a fall from 80 to 68 gives a drop of 12 over 600
  // seconds, enough to warn.
  std::erase_if(s.battery_samples, [&](const auto& p) { return !(now - p.first < 660); });
  if (s.battery_samples.empty()) return;
  const auto& oldest = s.battery_samples.front();
  // The percentages are subtracted only when the level fell, as an unsigned difference would
  // otherwise wrap to a huge drop.
  const std::uint32_t drop = oldest.second > battery->percent ? oldest.second - battery->percent : 0;
  if (now - oldest.first > 500 && drop >= 10 && now - s.last_battery_warning > 3600) {
    s.last_battery_warning = now;
    d.cx.host.say_line("Your battery dropped " + std::to_string(drop) +
                       "% in about ten minutes. Something might be working the computer hard.");
  }
}

}  // namespace zeppik::day
