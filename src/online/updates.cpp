/*
 * Decides whether the server offers a newer release than the running one, and words the lines that
 * tell the user. A step either starts a request or polls the one in flight, so the caller has to
 * keep calling it with the same `UpdateCheck`. An answer goes through `parse_release`, then
 * `compare_versions`, and ends up in `found` and the returned outcome.
 */
#include "src/online/updates.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "src/web/transport.h"

namespace zeppik::online {

// Gives at least one number: empty text yields {0}, and "1..2" yields {1, 0, 2}.
std::vector<std::uint32_t> parse_version(std::string_view text) {
  std::vector<std::uint32_t> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t dot = text.find('.', from);
    std::string_view part = text.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from);
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) part.remove_prefix(1);
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.remove_suffix(1);
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    std::uint64_t v = 0;
    bool ok = !part.empty();
    for (char c : part) {
      if (c < '0' || c > '9') {
        ok = false;
        break;
      }
      v = v * 10 + static_cast<std::uint64_t>(c - '0');
      // Tested after each digit, so `v` is at most 4294967295 before the next multiplication and
      // the 64-bit sum can't wrap.
      if (v > std::numeric_limits<std::uint32_t>::max()) {
        ok = false;
        break;
      }
    }
    out.push_back(ok ? static_cast<std::uint32_t>(v) : 0);
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  return out;
}

// Compares numbers, not characters, so "1.10" beats "1.9". Missing parts are not filled with
// zeros: "1.0" is smaller than "1.0.0".
int compare_versions(std::string_view a, std::string_view b) {
  const std::vector<std::uint32_t> x = parse_version(a), y = parse_version(b);
  for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  if (x.size() == y.size()) return 0;
  return x.size() < y.size() ? -1 : 1;
}

std::optional<Release> parse_release(std::string_view body) {
  std::optional<std::string> version = web::parse_json_value(body, "version");
  std::optional<std::string> page = web::parse_json_value(body, "page");
  if (!version || !page || version->empty() || version->size() > 20) return std::nullopt;
  if (version->front() == '.' || version->back() == '.') return std::nullopt;
  for (char c : *version)
    if (!(c == '.' || (c >= '0' && c <= '9'))) return std::nullopt;
  // Together with the check of both ends, this leaves no empty part between dots.
  if (version->find("..") != std::string::npos) return std::nullopt;
  if (!web::is_https_url(*page) || page->size() > 2000) return std::nullopt;
  // Read as unsigned, or bytes above 0x7f could turn negative and be refused as control
  // characters.
  for (unsigned char c : *page)
    if (c <= ' ' || c == 0x7f) return std::nullopt;
  return Release{*version, *page};
}

CheckOutcome update_check_step(UpdateCheck& check, bool automatic, bool asked, float run_clock, std::string_view own,
                               const MakerLink& link) {
  // Set even while a request is in flight, so a user who asks during an automatic check hears that
  // check's result.
  if (asked) check.user_waits = true;
  if (!check.request) {
    const bool due = automatic && run_clock >= check.next_check;
    if (due || asked) {
      // Only a due check moves the timer; one merely asked for leaves the automatic schedule as it
      // was. The time is set at the start, so a failure also waits the full interval.
      if (due) check.next_check = run_clock + kUpdateCheckEvery;
      check.request = web::call_maker_api(web::reply_kind::kVersion, "GET", "version", std::nullopt, std::nullopt,
                                          link.base, link.curl);
    }
    return CheckOutcome::none;
  }
  std::optional<web::MakerReply> reply = check.request->try_recv();
  if (!reply) return CheckOutcome::none;
  check.request.reset();
  // Taken and cleared before any outcome returns, so one question is answered once.
  const bool told = check.user_waits;
  check.user_waits = false;
  const auto* body = std::get_if<web::MakerReply::News>(&reply->value);
  const std::optional<Release> release = body ? parse_release(body->body) : std::nullopt;
  if (!release) return told ? CheckOutcome::failed : CheckOutcome::none;
  if (compare_versions(release->version, own) > 0) {
    check.found = release;
    return told ? CheckOutcome::newer : CheckOutcome::none;
  }
  // The server's release is the same or older, so an earlier find no longer holds.
  check.found.reset();
  return told ? CheckOutcome::up_to_date : CheckOutcome::none;
}

std::string update_ready_line(std::string_view version) {
  return "A new version of me is ready: Zeppik " + std::string(version) +
         "! Click Update now at the top of my window.";
}

std::string update_menu_label(std::string_view version, std::string_view own) {
  return "Update to Zeppik " + std::string(version) + "\u2026  (you have " + std::string(own) + ")";
}

std::string up_to_date_line(std::string_view own) {
  return "You're up to date: Zeppik " + std::string(own) + " is the newest version.";
}

std::string opening_release_line(std::string_view version) {
  return "Opening the page of Zeppik " + std::string(version) +
         ": download it there and install it over this one. Your tasks, notes, reminders and settings stay as they "
         "are.";
}

}  // namespace zeppik::online
